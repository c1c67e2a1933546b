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

private:
    // A canvas as the composition drew it: a child (slot 0) or a part of
    // the owner (slot 1 + its index), drawn from origin, seen within place.
    struct Look {
        const XControl* control = nullptr;
        int slot = 0;
        std::int32_t picture = 0;
        std::uint64_t version = 0;
        int origin_x = 0;
        int origin_y = 0;
        host::Rect place;
    };
    // What the owner's own background and frame are painted from.
    struct Background {
        std::string textures[9];
        int colour = 0;
        int width = 0;
        int height = 0;
        bool transparent = false;
        int transparent_colour = 0;
        int bevels[10] = {};
        bool settled = false;
        bool operator==(const Background&) const = default;
    };

    static std::vector<Look> LooksOf(XWinControl* owner, const std::vector<Part>& parts);
    static Background BackgroundOf(XWinControl* owner);
    // False when the whole owner is to be composed.
    bool FindDamage(const std::vector<Look>& now, const host::Rect& whole, std::vector<host::Rect>& damage) const;

    std::vector<Look> looks; // as last composed
    Background background;   // as last composed
    std::vector<Look> pending;
    Background pending_background;
    std::vector<host::Rect> damage; // of the last composition
    std::uint64_t from_version = 0;
    std::uint64_t to_version = 0;
    bool whole_next = true;
    bool limited = false;
    std::uint64_t round = 0; // of whole compositions, as last seen

    inline static std::uint64_t whole_round = 0;
};
