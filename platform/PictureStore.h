// The picture map one graphic back-end keeps: pictures named by ids that
// are never reused, with their position, depth, visibility, source
// rectangle and colour key, and the drawing operations on them. The three
// device kinds each own one store and differ only in their Rules.
#pragma once

#include "host/Surface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

using COLORREF = std::uint32_t;

constexpr int32_t kPictureBaseDepth = 10000000;

struct PictureRecord;

// What a back-end keeps beside a picture's fields (kind 3: the sprite with
// its shared resource); told whenever the picture moves, changes depth or
// is shown or hidden.
class PictureAttachment {
public:
    virtual ~PictureAttachment() = default;
    virtual void Placed(const PictureRecord& record) = 0;
};

// Where a new picture's surface comes from.
enum class PictureOrigin { Created, Loaded, BackBuffer };

struct PictureRecord {
    std::unique_ptr<host::Surface> own; // null for the back-buffer picture
    host::Surface* surface = nullptr;   // own.get() or the device's back buffer
    std::string path;                   // file it was loaded from, or empty
    int32_t left = 0;
    int32_t top = 0;
    int32_t depth = kPictureBaseDepth;
    int32_t width = 0;
    int32_t height = 0;
    bool whole = true; // the source rectangle is unusable
    int32_t source_left = 0;
    int32_t source_top = 0;
    int32_t source_width = 0;
    int32_t source_height = 0;
    bool visible = false;
    bool keyed = false;
    COLORREF key = 0;
    bool back_buffer = false;
    // Grows with every drawing into the picture.
    uint64_t version = 0;
    // Something was drawn into it: a loaded picture no longer holds its file.
    bool written = false;
    // Destroyed first: it may hold the surface the record points at.
    std::unique_ptr<PictureAttachment> attachment;
};

class PictureStore {
public:
    struct Rules {
        int32_t kind = 2;
        bool key_set_once = true; // later keys are ignored (and succeed)
        bool visible_when_made = false;
        int32_t created_depth = kPictureBaseDepth; // CreatePicture
        int32_t loaded_depth = kPictureBaseDepth;  // LoadPicture
        bool reads_pixels = true;                  // false: GetPicturePixel is always 0
        bool empty_rect_succeeds = true;           // DrawPictureRect with right/bottom < 1
        bool offers_fill = true;
        bool offers_lines = true;
        // Reads a picture file (system path) into a surface, null on failure.
        std::unique_ptr<host::Surface> (*decode)(const std::string& path) = nullptr;
        // Back-ends whose pictures share resources: sets record.surface (for
        // a created or loaded picture from record.width, height and path; for
        // the back buffer to the store's back buffer) and returns what it
        // keeps beside the record; a null surface refuses the picture.
        std::unique_ptr<PictureAttachment> (*attach)(PictureRecord& record, PictureOrigin origin, int32_t id) = nullptr;
    };

    explicit PictureStore(const Rules& rules);
    // The lookup cache points into the map: a copy would point into another.
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    int32_t CreatePicture(int32_t width, int32_t height);
    int32_t LoadPicture(std::string path);
    int32_t AttachBackBuffer(int32_t kind);
    bool DeletePicture(int32_t id, bool destroy);
    bool SetPictureLeft(int32_t id, int32_t value);
    bool SetPictureTop(int32_t id, int32_t value);
    bool SetPictureZOrder(int32_t id, int32_t depth);
    int32_t GetPictureZOrder(int32_t id) const;
    bool SetPictureVisible(int32_t id, bool visible);
    bool IsPictureVisible(int32_t id) const;
    bool SetPictureSourceRect(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool SetPictureColorKey(int32_t id, COLORREF color);
    bool PictureHasColorKey(int32_t id) const;
    // Tiles of the picture drawn over another from its corner cover every
    // pixel of it with the picture's own.
    bool TilesOpaquely(int32_t id) const;
    COLORREF GetPicturePixel(int32_t id, int32_t x, int32_t y) const;
    bool DrawPicture(int32_t target, int32_t source, int32_t x, int32_t y);
    // DrawPicture as if the source had the colour key, whatever its own.
    bool DrawPictureKeyed(int32_t target, int32_t source, int32_t x, int32_t y, COLORREF key);
    bool DrawPictureRect(int32_t target, int32_t source, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                         int32_t bottom);
    bool CopyPicture(int32_t target, int32_t source, int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool PaintPictureTextures(int32_t target, int32_t source, int32_t offset, int32_t mode);
    bool FillPicture(int32_t id, COLORREF color);
    bool DrawPictureLine(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color);
    int32_t GetPictureWidth(int32_t id) const;
    int32_t GetPictureHeight(int32_t id) const;

    // The device's back buffer (not owned), or null before a mode set-up.
    void SetBackBuffer(host::Surface* back_buffer);
    host::Surface* GetBackBuffer() const { return this->back_buffer; }
    // Whether anything was drawn into a back-buffer picture since the last
    // call (the device presents only then), and where: the write limits in
    // force while it was drawn into, or the whole back buffer for a drawing
    // without a limit. Writers that reach a surface without the store's
    // drawing operations report with NoteWrite.
    bool TakeBackBufferDamage(std::vector<host::Rect>& rects);
    void NoteWrite(int32_t id);
    // Limits the writes into the picture to the rectangles (none: no limit).
    bool LimitPictureWrites(int32_t id, std::vector<host::Rect> rects);
    // Deletes every picture; the counter keeps growing.
    void Clear();
    // Decoded files kept from deleted pictures for their next load.
    size_t KeptFiles() const { return this->kept.size(); }

    // The pixels of the pictures held, made or loaded, the back buffer
    // aside: a running sum.
    int64_t HeldPixels() const { return this->held_pixels; }
    const PictureRecord* Find(int32_t id) const;
    const std::map<int32_t, PictureRecord>& Pictures() const { return this->pictures; }
    const Rules& GetRules() const { return this->rules; }

private:
    PictureRecord* Lookup(int32_t id);
    // Lookup of a picture about to be drawn into.
    PictureRecord* Target(int32_t id);
    int32_t Enter(PictureRecord record);
    // Gives the record its attachment; false when the back-end refuses it.
    bool Attach(PictureRecord& record, PictureOrigin origin);
    static void Placed(const PictureRecord& record);
    bool Copy(PictureRecord& target, const PictureRecord& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
              int32_t x, int32_t y);
    bool PaintEdge(PictureRecord& target, const PictureRecord& source, int32_t mode);
    bool PaintCorner(PictureRecord& target, const PictureRecord& source, int32_t mode);
    bool PaintFill(PictureRecord& target, const PictureRecord& source, int32_t mode);
    bool PaintScrolled(PictureRecord& target, const PictureRecord& source, int32_t offset);

    // Keeps the surface of a deleted picture that still holds its file.
    void Keep(PictureRecord& record);
    // False for a file the active form budget of this store refuses, by
    // the size its header gives.
    bool FitsBudget(const std::string& path);

    // The record of an id that holds a picture (null for id 0 or none),
    // through the cache of records found lately (one slot per id modulo
    // its size; ids are never used again, and a removal empties its slot).
    PictureRecord* Cached(int32_t id) const;
    void Forget(int32_t id);

    Rules rules;
    std::map<int32_t, PictureRecord> pictures;
    static constexpr std::size_t kRecentSlots = 4096;
    struct Recent {
        int32_t id = 0;
        PictureRecord* record = nullptr;
    };
    mutable std::vector<Recent> recent = std::vector<Recent>(kRecentSlots);
    // Decoded small files by path, taken by the next load of the path, so a
    // file loaded, deleted and loaded again (animation frames reloaded for
    // every cell of a level) is read and decoded once.
    std::map<std::string, std::unique_ptr<host::Surface>> kept;
    size_t kept_pixels = 0;
    int64_t held_pixels = 0;
    int32_t next_id = 1;
    host::Surface* back_buffer = nullptr; // not owned: the device's
    bool back_buffer_written = false;
    bool damage_whole = false;
    bool limit_noted = false; // the back buffer's limit is in damage
    std::vector<host::Rect> damage;
};
