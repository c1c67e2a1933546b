#include "platform/XFont.h"

#include "core/NumberText.h"
#include "core/PathNames.h"
#include "core/XPathResolver.h"
#include "platform/XCanvas.h"

#include <algorithm>

XFont::XFont() = default;

XFont::~XFont() = default;

void XFont::SetFontName(std::string name)
{
    if (name.empty() || name == this->font_name)
        return;
    this->font_name = std::move(name);
    this->size = SizeFromFontName(this->font_name);
    this->changed = 1;
}

void XFont::SetTexture(std::string path)
{
    // Compared before completion, so one relative path set twice marks the
    // font changed both times.
    if (path == this->texture)
        return;
    // System paths begin with "\" whether they are relative to the current
    // folder ("\Data\tex.bmp") or already complete (a resolved
    // "$CurrentDir\..."); only a path under the current folder, a native
    // absolute path or one with a drive colon is taken as complete.
    const std::string current = XPathResolver().ResolvePath("$CurrentDir");
    const bool complete = path.find(':') != std::string::npos || (!path.empty() && path[0] == '/') ||
                          (!current.empty() && path.compare(0, current.size() + 1, current + "\\") == 0);
    this->texture = complete ? std::move(path) : BelowFolder(current, path);
    this->changed = 1;
    this->texture_picture.reset();
    this->texture_tried = false;
}

XCanvas* XFont::GetTexturePicture()
{
    if (this->texture_tried || this->texture.empty())
        return this->texture_picture.get();
    this->texture_tried = true;
    auto picture = std::make_unique<XCanvas>();
    if (picture->LoadFromFile(this->texture))
        this->texture_picture = std::move(picture);
    return this->texture_picture.get();
}

std::string XFont::GetFontFileTitle() const
{
    const std::size_t slash = this->font_name.rfind('\\');
    return slash == std::string::npos ? this->font_name : this->font_name.substr(slash + 1);
}

void XFont::Assign(XFont* destination, const XFont* source)
{
    if (destination == nullptr || source == nullptr)
        return;
    destination->back_color = source->back_color;
    destination->changed = source->changed;
    destination->color = source->color;
    destination->SetFontName(source->font_name);
    destination->size = source->size;
    destination->SetText(source->text);
    destination->SetTexture(source->texture);
}

int32_t XFont::SizeFromFontName(const std::string& name)
{
    // Walk from the end: skip to the last ".", collect up to the last "_".
    std::string collected;
    bool collecting = false;
    for (std::size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (!collecting) {
            if (c == '.')
                collecting = true;
            continue;
        }
        if (c == '_')
            break;
        collected.insert(collected.begin(), c);
    }
    const int32_t size = StrToInt(collected);
    // A name such as "x_99999999.eng" would make glyph rows overflow.
    return std::clamp(size, 0, kMaxFontSize);
}
