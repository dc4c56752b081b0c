#include "preview/fade_frame.h"

#include <algorithm>
#include <array>

namespace {

using channel_table = std::array<std::uint8_t, 256>;

// What each channel value becomes under the black of every step of the mode.
std::array<channel_table, fade_length> darkening_tables(preview_mode mode)
{
    std::array<channel_table, fade_length> tables{};
    for (int step = 0; step < fade_length; ++step)
        for (std::uint32_t c = 0; c < 256; ++c)
            tables[static_cast<std::size_t>(step)][c] =
                static_cast<std::uint8_t>(under_black(c, overlay_alpha(mode, step)) & 0xFF);
    return tables;
}

}  // namespace

void draw_fade_frame(std::span<const std::uint32_t, c64_pixel_count> picture, const fade_grid& grid,
                     preview_mode mode, int frame, std::span<std::uint32_t, c64_pixel_count> out)
{
    static const std::array<std::array<channel_table, fade_length>, 2> tables{darkening_tables(fade_in),
                                                                              darkening_tables(fade_out)};
    const auto& by_step = tables[mode == fade_in ? 0 : 1];
    frame = std::clamp(frame, 0, last_preview_frame);
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column) {
            const int step = shown_step(grid[static_cast<std::size_t>(fade_cell_index(column, row))], frame);
            for (int line = 0; line < 8; ++line) {
                const std::size_t first = static_cast<std::size_t>((8 * row + line) * c64_width + 8 * column);
                for (std::size_t i = first; i < first + 8; ++i) {
                    const std::uint32_t p = picture[i];
                    if (step >= 0) {
                        const channel_table& t = by_step[static_cast<std::size_t>(step)];
                        out[i] = 0xFF000000u | std::uint32_t{t[p >> 16 & 0xFF]} << 16 |
                                 std::uint32_t{t[p >> 8 & 0xFF]} << 8 | t[p & 0xFF];
                    } else {
                        out[i] = mode == fade_in ? 0xFF000000u : 0xFF000000u | p;
                    }
                }
            }
        }
}
