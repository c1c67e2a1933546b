/*
 * Looks up piece colours by number, counting from 1 and wrapping round.
 */
#include "tools/gen-pictures/Theme.h"

namespace gen::theme {

std::uint32_t SphereColour(int n)
{
    static const std::uint32_t colours[] = {
        Rgb(226, 48, 52),  // 1 red
        Rgb(52, 190, 72),  // 2 green
        Rgb(48, 110, 232), // 3 blue
        Rgb(246, 200, 40), // 4 yellow
        Rgb(170, 70, 220), // 5 violet
        Rgb(40, 200, 220), // 6 cyan
    };
    // Here 7 gives red again and 0 gives cyan; n must be at least -5.
    return colours[(n - 1 + 6) % 6];
}

std::uint32_t DiamondColour(int n)
{
    static const std::uint32_t colours[] = {
        Rgb(240, 60, 70),  // 1 ruby
        Rgb(60, 220, 110), // 2 emerald
        Rgb(70, 140, 255), // 3 sapphire
        Rgb(255, 210, 60), // 4 topaz
    };
    // Likewise 5 gives ruby; n must be at least -3.
    return colours[(n - 1 + 4) % 4];
}

} // namespace gen::theme
