// Pictures in a palette that no published one fits.  A graphician cannot
// always know which palette a tool exported with, and a picture in an
// unknown palette often still says plainly which C64 colour each of its
// colours means.  The rule: no more than 16 colours, each within
// clear_ceiling of its nearest colour in the published palette that fits
// best, and at most clear_margin times as far from it as from the next
// nearest (so every other C64 colour lies at least 1.67 times as far as its
// own), and no two colours on the same C64 colour.  Such a picture is read in
// that palette (with a warning, c64_image.h); one whose colours could mean
// two colour numbers is refused with the colours in doubt; anything else,
// a photo or a colour far from every C64 colour, is refused as before.
#pragma once

#include "c64/picture/c64_image_colours.h"
#include "c64/picture/c64_palette_match.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The farthest a colour may lie from its C64 colour in the palette that fits best. The real
// pictures in unknown palettes seen so far lie up to 53.4 from theirs; a pure colour that no
// C64 palette holds (magenta) lies about 200 from the palette of a C64 picture around it.
inline constexpr double clear_ceiling = 60.0;

// The most a colour's distance from its nearest C64 colour may be of that from the next
// nearest: a colour halfway between two has 1.0. Tried on pictures of 4 to 16 colours drawn
// in each published palette and read in the others, 0.6 took the right colours for 97.5 in
// 100 of the pictures it read; 0.5 for 98 but read 30 in 100 fewer, 0.75 for 96.
inline constexpr double clear_margin = 0.6;

// The most colours a picture in an unknown palette may have.
inline constexpr std::size_t clear_most_colours = 16;

// The nearest two colours of palette to colour: numbers and distances (the lower number among
// equals).
struct nearest_two {
    nearest_colour first, second;
};

nearest_two nearest_two_in(const palette_channels& palette, const pixel_rgb& colour);

// Whether a colour lies clearly nearest to one colour of a palette, as the rule above says, or
// within colour_tolerance of it.
bool clearly_nearest(const nearest_two& nearest);

// A colour of the picture that could mean two colour numbers: another colour lies nearest to
// the same C64 colour (other), or it lies not clearly nearer its own than the next (other is
// none).
struct doubtful_colour {
    std::uint32_t colour = 0;  // 0x00RRGGBB
    nearest_two nearest;
    std::optional<std::uint32_t> other;  // the colour that shares its C64 colour
};

enum class clear_verdict {
    clear,     // read it in the palette, with a warning
    doubtful,  // refused: the colours in doubt
    beyond,    // refused as before: too many colours, or one too far from every C64 colour
};

// Judges area's colours (numbered in area.number by their nearest colour of palette) by the
// rule above; doubtful gets the colours in doubt, in the order the colours were met.
clear_verdict judge_unknown_palette(const area_colours& area, const palette_channels& palette,
                                    std::vector<doubtful_colour>& doubtful);
