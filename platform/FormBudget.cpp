/*
 * Keeps pixel sums for the form being loaded and refuses every charge after the first one that
 * would pass the limit. Budgets nest through a file-level pointer: the constructor saves the
 * active one and the destructor puts it back, so they must be destroyed in reverse order of
 * construction. ChargePictureFile reads a header and hands it to ChargePicture, which leaves the
 * limit test to Charge.
 */
#include "platform/FormBudget.h"

#include "host/Paths.h"
#include "host/Picture.h"
#include "platform/PictureStore.h"
#include "platform/XCanvas.h"

#include <iostream>

namespace {

FormBudget* active = nullptr;

} // namespace

FormBudget::FormBudget(std::string x_form_path, int64_t x_limit, const PictureStore* x_store)
    : path(host::NativePath(x_form_path)), limit(x_limit), store(x_store), outer(active)
{
    this->held_at_start = this->Held();
    active = this;
}

FormBudget::~FormBudget()
{
    active = this->outer;
}

FormBudget* FormBudget::Active()
{
    return active;
}

int64_t FormBudget::Held() const
{
    return this->store != nullptr ? this->store->HeldPixels() : 0;
}

bool FormBudget::Charge(Cost cost, int64_t pixels, const std::string& what)
{
    if (this->spent)
        return false;
    // Growth of the store plus named pictures: with 40 held at the start, 90 now and 30 named, 80
    // are taken, so under a limit of 100 a charge of 20 passes and 21 is refused.
    const int64_t taken =
        cost == Cost::Canvas ? this->declared : this->Held() - this->held_at_start + this->named_pixels;
    if (taken + pixels <= this->limit) {
        // Only canvases are added here; other costs count later through Held() or named_pixels.
        if (cost == Cost::Canvas)
            this->declared += pixels;
        return true;
    }
    this->spent = true;
    std::cerr << "quellmark: form file " << this->path << ": " << this->control << " takes its controls past "
              << this->limit << " pixels of canvases" << (what.empty() ? "" : " with " + what)
              << "; the rest of the form is left out\n";
    return false;
}

bool FormBudget::ChargePicture(const std::string& x_path, int width, int height, Load load)
{
    auto known = this->named.find(x_path);
    if (known != this->named.end()) {
        // Its pixels move from the names to what the store holds.
        if (load == Load::Now) {
            this->named_pixels -= known->second;
            this->named.erase(known);
        }
        return !this->spent;
    }
    if (!host::IsShowablePictureSize(width, height) || (load == Load::Later && XCanvas::GetSharedUseCount(x_path) > 0))
        return !this->spent;
    // Widened before multiplying, so the product is computed in 64 bits.
    const int64_t pixels = int64_t{width} * height;
    const std::string what = "the picture " + host::NativePath(x_path) + " (" + std::to_string(width) + " x " +
                             std::to_string(height) + ")";
    if (!this->Charge(Cost::Picture, pixels, what))
        return false;
    if (load == Load::Later) {
        this->named.emplace(x_path, pixels);
        this->named_pixels += pixels;
    }
    return true;
}

bool FormBudget::ChargePictureFile(const std::string& x_path)
{
    if (this->spent)
        return false;
    const host::PictureHeader header = host::SniffPictureFile(x_path);
    return this->ChargePicture(x_path, header.width, header.height, Load::Later);
}
