// What a container last composed from its own background and its
// children's canvases, so that the next composition covers only where a
// child changed, moved, came or went. It covers the whole container when
// the container's own look or canvas changed otherwise, when the children
// kept changed their order, when a paint handler may draw anything, or
// when much of the container changed at once.
#pragma once

#include "host/Surface.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class XCanvas;
class XControl;
class XWinControl;

class Composition {
public:
    // A canvas the container draws before its children (a form's title bar
    // and client panel, a panel's kept background), at a place on it.
    struct Part {
        const XCanvas* canvas = nullptr;
        int x = 0;
        int y = 0;
    };

    // Before composing the owner: limits its canvas to what changed since
    // the last composition, or leaves it whole (always when the caller's
    // own background is not settled). False when nothing changed; the
    // canvas then takes no writes at all.
    bool Begin(XWinControl* owner, const std::vector<Part>& parts, bool settled = true);
    // After composing: lifts the limit and keeps what was composed.
    void End(XWinControl* owner);
    void ComposeWholeNext() { this->whole_next = true; }
    // Every next composition is whole (a full repaint).
    static void ComposeAllWholeNext() { ++whole_round; }

    // The rectangles of the owner's canvas that changed between these two
    // versions of it, when the last composition took it from one to the
    // other; null when unknown.
    const std::vector<host::Rect>* ChangedBetween(std::uint64_t from, std::uint64_t to) const;

    // Between Begin and End: what Begin limited the canvas to (the whole
    // canvas when it left it whole), and what the plain comparison of every
    // look with every look before finds (false: the whole), for checks.
    const std::vector<host::Rect>& Damage() const { return this->damage; }
    bool FindDamagePlainly(XWinControl* owner, std::vector<host::Rect>& found) const;

private:
    // A canvas as the composition drew it: a child (slot 0) or a part of
    // the owner (slot 1 + its index), drawn from origin at its size, seen
    // within place.
    struct Look {
        const XControl* control = nullptr;
        int slot = 0;
        std::int32_t picture = 0;
        std::uint64_t version = 0;
        int origin_x = 0;
        int origin_y = 0;
        int width = 0;
        int height = 0;
        host::Rect place;
    };
    // Looks compare as bytes: equal bytes, the same canvas drawn unchanged.
    static_assert(std::has_unique_object_representations_v<Look>);
    // What the owner's own background and frame are painted from.
    struct Background {
        std::string textures[9]; // the texture names
        int colour = 0;          // as its state shows
        int width = 0;           // of its canvas
        int height = 0;
        bool transparent = false;
        int transparent_colour = 0;
        int bevel_inner = 0;
        int bevel_outer = 0;
        int bevel_width = 0;
        int border_width = 0;
        int outer_up_colour = 0;
        int outer_down_colour = 0;
        int inner_up_colour = 0;
        int inner_down_colour = 0;
        int frame_gap_left = 0;
        int frame_gap_right = 0;
        // The owner's background is kept as it was painted, and so is the
        // caller's.
        bool settled = false;
        bool operator==(const Background& other) const = default;
    };

    // The look of a canvas drawn at x, y on an owner of that size.
    static Look LookOf(const XControl* control, int slot, const XCanvas* picture, int x, int y, int width, int height);
    // Reads the owner's background into read.
    static void ReadBackground(XWinControl* owner, bool settled, Background& read);
    // Collects the looks of the canvases the owner draws into pending, in
    // the order it draws them.
    void CollectLooks(XWinControl* owner, const std::vector<Part>& parts);
    // Finds the damage between the looks before and pending, first look by
    // look while they come as before. False when the whole owner is to be
    // composed.
    bool CompareLooks(const host::Rect& whole);
    // Matches every look with the one of its canvas before; the first front
    // and the last back looks are known to match the looks before at the
    // same places from either end. False when the whole owner is to be
    // composed.
    // *wide is set when the answer is false only because the damage covers
    // much of the owner.
    bool FindDamage(const std::vector<Look>& now, const host::Rect& whole, std::vector<host::Rect>& damage,
                    std::size_t front, std::size_t back, bool* wide = nullptr) const;
    // Adds where a canvas drawn both times changed between them.
    static void AddChange(const Look& look, const Look& before, std::vector<host::Rect>& found);
    // Merges the damage; false when it covers much of the owner at once.
    static bool SettleDamage(const host::Rect& whole, std::vector<host::Rect>& found);

    std::vector<Look> looks; // as last composed
    Background background;   // as last composed
    std::vector<Look> pending;
    Background pending_background; // as read for this composition
    bool background_changed = false;
    std::vector<host::Rect> damage; // of the last composition
    std::uint64_t from_version = 0;
    std::uint64_t to_version = 0;
    bool whole_next = true;
    bool limited = false;
    // The damage found covers much of the owner: composed whole, but drawn
    // only where it changed.
    bool spread = false;
    bool narrowed = false;
    std::uint64_t round = 0; // of whole compositions, as last seen

    inline static std::uint64_t whole_round = 0;
};
