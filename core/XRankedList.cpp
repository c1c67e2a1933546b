/*
 * Keeps scores in eight sorted slots, the last of which takes new entries and is left out by Next
 * and Save. Load and Add both end in Sort, so the shown slots stay in descending order, while Load
 * and Save exchange them with the rows of the options file.
 */
#include "core/XRankedList.h"

#include "core/NumberText.h"
#include "core/XOptions.h"
#include "core/XRankedItem.h"
#include "host/Paths.h"

#include <cstdio>

#include <utility>

XRankedList::XRankedList() : options(std::make_unique<XOptions>())
{
    for (auto& item : this->items)
        item = std::make_unique<XRankedItem>();
}

XRankedList::~XRankedList() = default;

bool XRankedList::Load(std::string path)
{
    bool opened = this->options->Open(path);
    this->loaded = true;
    uint32_t k = 0;
    for (this->options->First(); !this->options->Eof() && k <= this->last_index; this->options->Next(), ++k) {
        int32_t score = 0;
        if (!StrToIntInRange(this->options->GetValue(), score))
            std::fprintf(stderr,
                         "quellmark: %s: the score \"%s\" of \"%s\" is beyond the range of a score; %d is used\n",
                         host::NativePath(path).c_str(), this->options->GetValue().c_str(),
                         this->options->GetName().c_str(), score);
        this->items[k] = std::make_unique<XRankedItem>(this->options->GetName(), score);
    }
    Sort();
    return opened;
}

bool XRankedList::Save()
{
    if (!this->loaded)
        return true;
    this->options->Clear();
    // Append is true so that two entries of the same name each get a row; otherwise the second
    // would overwrite the score of the first.
    for (uint32_t i = 0; i < this->last_index; ++i)
        this->options->Set(this->items[i]->GetName(), IntToStr(this->items[i]->GetScore()), true);
    return this->options->Save();
}

void XRankedList::Add(std::string name, int32_t score)
{
    this->items[this->last_index] = std::make_unique<XRankedItem>(std::move(name), score);
    Sort();
}

XRankedItem* XRankedList::Next(bool restart)
{
    if (restart)
        this->cursor = 0;
    if (this->cursor >= this->last_index)
        return nullptr;
    return this->items[this->cursor++].get();
}

void XRankedList::Sort()
{
    // Only a strictly greater score swaps, yet equal ones can still change places: with 5 (a), 5
    // (b) and 7, the 7 swaps with a at i = 0, leaving 7, b, a.
    for (uint32_t i = 0; i < kItemCount; ++i)
        for (uint32_t j = i; j < kItemCount; ++j)
            if (this->items[i] && this->items[j] && this->items[j]->GetScore() > this->items[i]->GetScore())
                std::swap(this->items[i], this->items[j]);
}
