#include "platform/GlyphSet.h"

#include "core/NumberText.h"
#include "core/PathLog.h"
#include "core/XPathResolver.h"
#include "host/FileBytes.h"
#include "host/Paths.h"
#include "host/Surface.h"
#include "platform/XCanvas.h"
#include "platform/XFont.h"

#include "core/XDataField.h"
#include "core/XDataFieldDef.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLTable.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

std::map<std::string, std::unique_ptr<GlyphSet>> glyph_sets;
COLORREF glyph_key_color = 0xFFFFFF;

constexpr int32_t kFieldInteger = 5;
// More than a cache file of every font takes.
constexpr uint64_t kCacheBytes = 64u << 10;

std::string CachePath()
{
    return XPathResolver().ResolvePath("$CurrentDir\\$Cache") + "\\font_cache.xml";
}

std::string TableName(const XFont* font)
{
    return font != nullptr ? font->GetFontFileTitle() : "FontTable";
}

} // namespace

GlyphSet::GlyphSet(XFont* x_font) : font(x_font) {}

GlyphSet::~GlyphSet() = default;

int32_t GlyphSet::GlyphFromChar(int32_t c)
{
    return c >= 32 && c <= 126 ? c - 32 : -1;
}

COLORREF GlyphSet::GetGlyphKeyColor()
{
    return glyph_key_color;
}

GlyphSet* GlyphSet::Find(const std::string& font_name)
{
    auto it = glyph_sets.find(font_name);
    return it == glyph_sets.end() ? nullptr : it->second.get();
}

ContentRows GlyphSet::LetterRowsOf(const XFont* x_font)
{
    const GlyphSet* set = x_font != nullptr ? Find(x_font->GetFontName()) : nullptr;
    return set != nullptr ? set->letter_rows : ContentRows();
}

GlyphSet* GlyphSet::Use(XFont* x_font)
{
    GlyphSet* set = Find(x_font->GetFontName());
    if (set != nullptr && set->font != nullptr)
        set->font = x_font;
    return set;
}

XCanvas* GlyphSet::GetTextCanvas(XFont* x_font)
{
    if (x_font == nullptr || x_font->GetText().empty())
        return nullptr;
    GlyphSet* set = UseOrCreate(x_font);
    return set != nullptr ? set->RenderText() : nullptr;
}

int32_t GlyphSet::MeasureTextWidth(XFont* x_font)
{
    if (x_font == nullptr)
        return 0;
    GlyphSet* set = Use(x_font);
    return set != nullptr ? set->TextWidth() : 0;
}

GlyphSet* GlyphSet::UseOrCreate(XFont* x_font)
{
    if (x_font == nullptr)
        return nullptr;
    GlyphSet* set = Use(x_font);
    return set != nullptr ? set : Create(x_font);
}

int32_t GlyphSet::MeasureWidthOf(XFont* x_font, const std::string& x_text)
{
    GlyphSet* set = UseOrCreate(x_font);
    if (set == nullptr)
        return 0;
    int32_t total = 0;
    for (char c : x_text)
        total += set->widths[static_cast<unsigned char>(c)];
    return total;
}

int32_t GlyphSet::MeasureLineHeight(XFont* x_font)
{
    GlyphSet* set = UseOrCreate(x_font);
    return set != nullptr ? x_font->GetSize() + 1 + set->descent[static_cast<unsigned char>('p')] : 0;
}

bool GlyphSet::CanDraw(XFont* x_font)
{
    const GlyphSet* set = UseOrCreate(x_font);
    return set != nullptr && set->strip != nullptr;
}

int32_t GlyphSet::CharIndexAtX(XFont* x_font, int32_t x, int32_t* index)
{
    if (x_font == nullptr)
        return 0;
    GlyphSet* set = Use(x_font);
    if (set == nullptr)
        return 0;
    const std::string text = set->font->GetText();
    int32_t left = 0, right = 0, at = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int32_t w = set->widths[static_cast<unsigned char>(text[i])];
        right += w;
        if (!(x > right - w / 2))
            break;
        left += w;
        at = static_cast<int32_t>(i) + 1;
    }
    if (index != nullptr)
        *index = at;
    return left;
}

void GlyphSet::ReleaseAllGlyphSets()
{
    glyph_sets.clear();
}

GlyphSet* GlyphSet::Create(XFont* x_font)
{
    if (x_font == nullptr)
        return nullptr;
    if (!x_font->GetFontName().empty()) {
        const int32_t size = XFont::SizeFromFontName(x_font->GetFontName());
        if (size != 0)
            x_font->SetSize(size);
    }
    auto set = std::make_unique<GlyphSet>(x_font);
    set->LoadStrip();
    GlyphSet* raw = set.get();
    glyph_sets[x_font->GetFontName()] = std::move(set);
    return raw;
}

void GlyphSet::LoadStrip()
{
    auto canvas = std::make_unique<XCanvas>();
    const int32_t size = this->font->GetSize();
    // A strip too short for 95 cells is refused: glyph rows past its end
    // would be read as missing ink, and a huge size would be allocated.
    const std::string& name = this->font->GetFontName();
    if (canvas->LoadFromFile(name)) {
        if (size >= 1 && canvas->GetHeight() >= 95 * size && canvas->GetWidth() >= size)
            this->strip = std::move(canvas);
        else
            host::TellOnce(name, "the font " + host::NativePath(name) + " is a picture of " +
                                     std::to_string(canvas->GetWidth()) + " x " + std::to_string(canvas->GetHeight()) +
                                     ", not a strip of 95 glyphs of " + std::to_string(size) +
                                     " pixels; it is left out");
    }
    FillDescents();
    MeasureLetterRows();
    MeasureGlyphWidths();
}

// The rows that at least half the capitals ink: the round letters' overshoot
// and a tail below the baseline (Q) are left out.
void GlyphSet::MeasureLetterRows()
{
    if (!this->strip || !this->strip->CanReadPixels())
        return;
    const int32_t size = this->font->GetSize();
    constexpr int32_t kCapitals = 26;
    std::vector<int32_t> inked(static_cast<std::size_t>(size), 0);
    for (int32_t c = 'A'; c <= 'Z'; ++c) {
        const int32_t row0 = GlyphFromChar(c) * size;
        for (int32_t y = 0; y <= size - 2; ++y) {
            for (int32_t x = 0; x <= size - 2; ++x) {
                if (this->strip->GetPixel(x, row0 + y) != 0) {
                    ++inked[static_cast<std::size_t>(y)];
                    break;
                }
            }
        }
    }
    auto most = [&](int32_t y) { return 2 * inked[static_cast<std::size_t>(y)] >= kCapitals; };
    int32_t top = 0;
    while (top < size && !most(top))
        ++top;
    int32_t bottom = size - 1;
    while (bottom > top && !most(bottom))
        --bottom;
    if (top < size)
        this->letter_rows = ContentRows{top, bottom};
}

// The descent table is the same however the widths were found, so a text
// has one height in the run that measures a font and in every later run.
void GlyphSet::FillDescents()
{
    static const int codes4[] = {40, 41, 44, 47, 59, 64, 91, 92, 93, 95, 103, 106, 112, 113, 121, 123, 124, 125};
    for (int c : codes4)
        this->descent[c] = 4;
    this->descent[36] = 2;
    this->descent[58] = 2;
}

// Scans columns from the right; the first inked one gives the advance x + 2
// (column 0 too, so every inked glyph is drawn). A glyph without ink gets
// the advance 1, the one a cached stored width of 0 reads back as.
int32_t GlyphSet::MeasureGlyph(int32_t c, int32_t size, bool* inked)
{
    if (!this->strip)
        return size + 1;
    const int32_t row0 = GlyphFromChar(c) * size;
    for (int32_t x = size - 2; x >= 0; --x) {
        bool ink = false;
        for (int32_t y = 0; y <= size - 3; ++y) {
            const COLORREF pixel = this->strip->GetPixel(x, row0 + y);
            if (pixel != 0) {
                glyph_key_color = pixel;
                ink = true;
            }
        }
        if (ink) {
            *inked = true;
            return x + 2;
        }
    }
    return 1;
}

void GlyphSet::MeasureGlyphWidths()
{
    const std::string cache_path = CachePath();
    LogPath(cache_path);
    bool file_opened = false;
    int32_t cached[256];
    std::fill(cached, cached + 256, -1);
    if (ReadCache(cache_path, &file_opened, cached))
        return;
    const int32_t size = this->font->GetSize();
    int32_t stored[256] = {};
    bool inked = false;
    for (int32_t c = 33; c <= 126; ++c) {
        this->widths[c] = MeasureGlyph(c, size, &inked);
        stored[c] = this->widths[c] - 1;
    }
    this->widths[32] = size / 2 + 1;
    stored[32] = size / 2;
    // A strip that is missing, or whose pixels all read as black (a device
    // that cannot read them), measures nothing worth keeping.
    // A table that held these very widths (an inkless glyph) stays as it is.
    const bool same = std::equal(stored + 32, stored + 127, cached + 32);
    if (inked && this->strip->CanReadPixels() && !same)
        WriteCache(cache_path, file_opened, stored);
}

// The cached table is taken only when every character 32..126 has a width
// that fits its cell (0 < Width <= size); else the strip is measured again.
// The cache is the program's own: a file or a table that does not read
// whole is told once and the file is made again (file_opened false).
bool GlyphSet::ReadCache(const std::string& cache_path, bool* file_opened, int32_t* read)
{
    XDatabase database;
    database.SetCacheMode(false);
    auto discard = [&](const std::string& what) {
        host::TellOnce(cache_path,
                       "the font width cache " + host::NativePath(cache_path) + " " + what + "; it is made again");
        *file_opened = false;
        return false;
    };
    if (!database.Open(cache_path)) {
        const host::ReadProblem problem = host::ProblemOf(cache_path);
        if (problem == host::ReadProblem::Missing)
            return false;
        // Nothing is made in the place of a folder, which the store names;
        // a FIFO, a device or a link is replaced as a damaged file is.
        if (problem == host::ReadProblem::NotAFile && !host::IsSymbolicLink(cache_path) &&
            host::DirectoryExists(cache_path))
            return false;
        return discard(problem == host::ReadProblem::None ? "does not read" : host::ProblemWords(problem, 0));
    }
    if (database.GetXMLDatabase()->IsPartlyRead())
        return discard("does not read whole");
    *file_opened = true;
    glyph_key_color = 0xFFFFFF;
    XDataTable* table = database.GetTable(TableName(this->font));
    if (table == nullptr)
        return false;
    XDataSet* records = table->GetDataSet();
    if (records == nullptr)
        return false;
    const XXMLTable* xml = table->GetXMLTable();
    if (xml == nullptr || xml->GetStructure().Peek("ID") == nullptr || xml->GetStructure().Peek("Width") == nullptr)
        return discard("has a table " + TableName(this->font) + " without the fields ID and Width");
    const int32_t size = std::max(this->font->GetSize(), 0);
    for (int32_t c = 0; c < 256; ++c)
        read[c] = -1;
    for (records->First(); !records->Eof(); records->Next()) {
        XDataRecord* record = records->GetRecord();
        if (record == nullptr)
            continue;
        XDataField* id_field = record->FieldByName("ID");
        const int32_t id = StrToInt(id_field != nullptr ? id_field->GetValue() : "");
        XDataField* width_field = record->FieldByName("Width");
        const int32_t stored = StrToInt(width_field != nullptr ? width_field->GetValue() : "");
        if (id < 0 || id > 255)
            continue;
        read[id] = stored;
    }
    for (int32_t c = 32; c <= 126; ++c) {
        if (read[c] < 1 || read[c] > size)
            return false;
    }
    for (int32_t c = 0; c < 256; ++c) {
        if (read[c] >= 0)
            this->widths[c] = std::clamp(read[c], 0, size) + 1;
    }
    return true;
}

void GlyphSet::WriteCache(const std::string& cache_path, bool file_opened, const int32_t* stored)
{
    XDatabase database;
    database.SetCacheMode(false);
    if (file_opened) {
        // Keep every table the file holds.
        if (!database.Open(cache_path))
            return;
    } else {
        // A file that does not read, also one this program may not read or
        // write, is its own to replace.
        if (!host::RemoveDisposableFile(cache_path))
            return;
        database.Create("FontWidthCache", cache_path);
        LogPath(cache_path);
    }
    auto write = [stored](XDataSet* records) {
        bool written[256] = {};
        for (records->First(); !records->Eof(); records->Next()) {
            XDataRecord* record = records->GetRecord();
            XDataField* id_field = record != nullptr ? record->FieldByName("ID") : nullptr;
            XDataField* width_field = record != nullptr ? record->FieldByName("Width") : nullptr;
            const int32_t id = id_field != nullptr ? StrToInt(id_field->GetValue()) : -1;
            if (width_field != nullptr && id >= 32 && id <= 126) {
                width_field->SetValue(IntToStr(stored[id]));
                written[id] = true;
            }
        }
        auto append = [&](int32_t c) {
            if (written[c])
                return;
            records->Append();
            XDataRecord* record = records->GetRecord();
            XDataField* id_field = record != nullptr ? record->FieldByName("ID") : nullptr;
            XDataField* width_field = record != nullptr ? record->FieldByName("Width") : nullptr;
            if (id_field != nullptr && width_field != nullptr) {
                id_field->SetValue(IntToStr(c));
                width_field->SetValue(IntToStr(stored[c]));
            }
        };
        for (int32_t c = 33; c <= 126; ++c)
            append(c);
        append(32);
    };
    // A table that failed the plausibility test is rewritten in place.
    if (XDataTable* old = database.GetTable(TableName(this->font))) {
        if (XDataSet* records = old->GetDataSet())
            write(records);
    } else {
        XDataTable table;
        table.SetName(TableName(this->font));
        table.AddField("ID")->SetType(kFieldInteger);
        table.AddField("Width")->SetType(kFieldInteger);
        table.Prepare();
        if (XDataSet* records = table.GetDataSet())
            write(records);
        database.AddTable(&table);
    }
    // The cache yields the last free space to the player's saves.
    if (!host::HasRoomToSpare(cache_path, kCacheBytes))
        return;
    database.Update();
    database.SaveDocument();
}

int32_t GlyphSet::TextWidth() const
{
    int32_t total = 0;
    for (char c : this->font->GetText())
        total += this->widths[static_cast<unsigned char>(c)];
    return total;
}

XCanvas* GlyphSet::RenderText() const
{
    const int32_t size = this->font->GetSize();
    std::string text = this->font->GetText();
    // A text wider than any picture can be is cut after the last character
    // that fits: what a control shows of it is its start.
    int32_t width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int32_t w = this->widths[static_cast<unsigned char>(text[i])];
        if (width + w > host::kMaxSurfaceSide) {
            text.resize(i);
            break;
        }
        width += w;
    }
    auto canvas = std::make_unique<XCanvas>();
    if (!this->strip || !canvas->Create(width, size + 1 + this->descent[static_cast<unsigned char>('p')], false))
        return nullptr;
    canvas->Fill(this->font->GetBackColor());
    int32_t x = 0;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const int32_t w = this->widths[c];
        const int32_t g = GlyphFromChar(c);
        this->strip->SetColorKey(0);
        if (g < 0 || w < 1 || !canvas->DrawRect(this->strip.get(), x, 0, 0, g * size, w - 1, g * size + size - 1))
            return nullptr;
        x += w;
    }
    return canvas.release();
}
