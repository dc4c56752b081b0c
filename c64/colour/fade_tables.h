// The colour paths of the C64 colour fade.  A fade table gives every colour
// number c a path: path[c][k] is the colour c shows at fade-in step k
// (0..15), black at step 0 and c itself at step 15; a fade-out walks the
// same path backwards.  Two tables are built in: `ladder`, made from one
// ladder of the 16 colours (the colour of rank r climbs the ladder up to
// itself: path[c][k] = ladder[min(r, k)]), and `smooth`, in which every
// colour keeps its own hue as long as the palette has a darker colour of a
// near hue.  Any other table comes from a text file (parse_fade_table).
//
// Brightness is judged by the luma levels that Pepto measured on the VIC-II
// ("Calculating the color palette of the VIC II", pepto.de/projects/colorvic,
// the palette of c64/picture/c64_picture.h): the later chips give the 16 colours
// nine levels, two colours sharing each level above black.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The 16 colour numbers from black to white; ladder[0] is always 0.
using colour_ladder = std::array<std::uint8_t, 16>;

// A luminance order widely used for C64 fades.
inline constexpr colour_ladder default_ladder{0, 6, 9, 11, 2, 4, 8, 12, 14, 10, 5, 15, 3, 7, 13, 1};

// paths[c][k]: the colour that colour number c shows at fade-in step k.
using colour_path = std::array<std::uint8_t, 16>;
using colour_paths = std::array<colour_path, 16>;

// Luma level (0 black .. 8 white) of each colour number on the later VIC-II chips, after Pepto:
// 0 | 6 9 | 2 11 | 4 8 | 12 14 | 5 10 | 3 15 | 7 13 | 1.
inline constexpr std::array<std::uint8_t, 16> pepto_luma_level{0, 8, 2, 6, 3, 5, 1, 7, 3, 1, 5, 2, 4, 7, 4, 6};

// The paths of a ladder: path[c][k] = ladder[min(rank(c), k)], rank(c) being c's place in it
// (0 for a colour the ladder lacks).
constexpr colour_paths ladder_paths(const colour_ladder& ladder)
{
    std::array<std::size_t, 16> rank{};
    for (std::size_t r = 0; r < 16; ++r)
        rank[ladder[r] & 15u] = r;
    colour_paths paths{};
    for (std::size_t c = 0; c < 16; ++c)
        for (std::size_t k = 0; k < 16; ++k)
            paths[c][k] = ladder[rank[c] < k ? rank[c] : k];
    return paths;
}

// Made by tools/build/design-smooth-table from Pepto's PAL palette and luma levels: for every colour,
// of the paths that change only to a colour of a higher luma level and never pass a colour
// brighter than their own, the one closest, step by step, to blending the colour with black
// (luma times k / 15), hue weighing more as the colour grows brighter. Run the tool to see how.
inline constexpr colour_paths smooth_paths{{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},              // black
    {0, 0, 0, 11, 11, 11, 12, 12, 15, 15, 15, 15, 1, 1, 1, 1},      // black > dark grey > grey > light grey > white
    {0, 0, 0, 0, 0, 9, 9, 2, 2, 2, 2, 2, 2, 2, 2, 2},              // black > brown > red
    {0, 0, 0, 6, 6, 6, 11, 11, 11, 12, 3, 3, 3, 3, 3, 3},          // black > blue > dark grey > grey > cyan
    {0, 0, 0, 0, 6, 6, 6, 6, 6, 4, 4, 4, 4, 4, 4, 4},              // black > blue > purple
    {0, 0, 0, 0, 9, 9, 9, 11, 11, 5, 5, 5, 5, 5, 5, 5},            // black > brown > dark grey > green
    {0, 0, 0, 0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},              // black > blue
    {0, 0, 9, 9, 9, 9, 9, 8, 8, 5, 5, 5, 7, 7, 7, 7},              // black > brown > orange > green > yellow
    {0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 8, 8, 8, 8},              // black > brown > orange
    {0, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},              // black > brown
    {0, 0, 0, 9, 9, 2, 2, 2, 2, 2, 2, 2, 8, 10, 10, 10},           // black > brown > red > orange > light red
    {0, 0, 0, 0, 0, 0, 0, 0, 11, 11, 11, 11, 11, 11, 11, 11},      // black > dark grey
    {0, 0, 0, 0, 0, 11, 11, 11, 11, 11, 11, 11, 11, 12, 12, 12},   // black > dark grey > grey
    {0, 0, 0, 9, 9, 11, 5, 5, 5, 5, 5, 5, 5, 13, 13, 13},          // black > brown > dark grey > green > light green
    {0, 0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 14, 14, 14, 14},          // black > blue > light blue
    {0, 0, 0, 0, 11, 11, 11, 11, 11, 12, 12, 12, 12, 15, 15, 15},  // black > dark grey > grey > light grey
}};

struct built_in_fade_table {
    std::string_view name;
    colour_paths paths;
};

// The built-in tables, the default first.
inline constexpr std::array<built_in_fade_table, 2> built_in_fade_tables{{
    {"ladder", ladder_paths(default_ladder)},
    {"smooth", smooth_paths},
}};

// The paths of the built-in table of that name, if there is one.
std::optional<colour_paths> built_in_fade_table_named(std::string_view name);

// Far more than 16 lines of numbers with comments need; a longer file is no table.
inline constexpr std::size_t max_fade_table_file_size = 64 * 1024;

// Fills paths from the text of a fade table file: 16 lines of 16 colour numbers (0..15,
// decimal, separated by spaces or tabs), line c giving the path of colour c, each starting
// with 0 and ending with c; `#` starts a comment, and blank lines count for nothing. On
// failure returns false with a reason naming the line; paths is then untouched.
[[nodiscard]] bool parse_fade_table(std::span<const std::uint8_t> text, colour_paths& paths, std::string& reason);

// The text of a fade table file with these paths, one line per colour; parse_fade_table gives
// them back.
std::string format_fade_table(const colour_paths& paths);
