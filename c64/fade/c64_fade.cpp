#include "c64/fade/c64_fade.h"

#include <algorithm>

bool parse_ladder(std::span<const std::uint8_t> bytes, colour_ladder& ladder, std::string& reason)
{
    if (bytes.size() != ladder_file_size) {
        reason = "a ladder file holds 16 colour numbers, one byte each, but this one has " +
                 std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes");
        return false;
    }
    std::array<int, 16> place{};
    place.fill(-1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int colour = bytes[i];
        if (colour > 15) {
            reason = "byte " + std::to_string(i + 1) + " is " + std::to_string(colour) + ", not a colour number 0..15";
            return false;
        }
        if (place[static_cast<std::size_t>(colour)] >= 0) {
            reason = "colour " + std::to_string(colour) + " appears twice (bytes " +
                     std::to_string(place[static_cast<std::size_t>(colour)] + 1) + " and " + std::to_string(i + 1) +
                     ")";
            return false;
        }
        place[static_cast<std::size_t>(colour)] = static_cast<int>(i);
    }
    if (bytes[0] != 0) {
        reason = "the ladder must start with black (0), not " + std::to_string(bytes[0]);
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), ladder.begin());
    return true;
}

colour_paths fade_paths_of(const c64_fade_settings& settings)
{
    return settings.paths ? *settings.paths : ladder_paths(settings.ladder);
}

fade_colour_table make_fade_colour_table(const c64_fade_settings& settings)
{
    const colour_paths paths = fade_paths_of(settings);
    fade_colour_table table;
    for (int k = 0; k < fade_length; ++k) {
        const int step = settings.mode == fade_out ? fade_length - 1 - k : k;
        for (std::size_t c = 0; c < 16; ++c)
            table.colour[static_cast<std::size_t>(k)][c] = paths[c][static_cast<std::size_t>(step)];
    }
    return table;
}

background_switch c64_background_switch(const fade_grid& grid, preview_mode mode, int picture_background)
{
    const auto colour = static_cast<std::uint8_t>(picture_background & 15);
    if (mode == fade_out)
        return {*std::min_element(grid.begin(), grid.end()) + 1, colour, 0};
    return {*std::max_element(grid.begin(), grid.end()) + fade_length - 1, 0, colour};
}

c64_picture c64_faded_picture(const c64_picture& picture, const fade_grid& grid, const c64_fade_settings& settings,
                              int frame)
{
    const fade_colour_table table = make_fade_colour_table(settings);
    c64_picture shown = picture;
    for (std::size_t cell = 0; cell < grid.size(); ++cell) {
        const auto& colour = table.colour[static_cast<std::size_t>(c64_fade_step(grid[cell], frame))];
        const std::uint8_t screen = picture.screen[cell];
        shown.screen[cell] = static_cast<std::uint8_t>(colour[screen >> 4] << 4 | colour[screen & 15]);
        shown.colram[cell] = colour[picture.colram[cell] & 15];
    }
    const background_switch rule = c64_background_switch(grid, settings.mode, picture.background);
    shown.background = static_cast<std::uint8_t>(c64_background_colour(rule, frame));
    return shown;
}

bool c64_colour_numbers(picture_kind kind, const c64_picture& picture, std::span<std::uint8_t, c64_pixel_count> colours)
{
    if (kind != picture_kind::koala && kind != picture_kind::art_studio)
        return false;
    decode_colour_numbers(picture, kind == picture_kind::koala, colours);
    return true;
}

bool c64_frame_colours(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                       const c64_fade_settings& settings, int frame, std::span<std::uint8_t, c64_pixel_count> colours)
{
    if (kind != picture_kind::koala && kind != picture_kind::art_studio)
        return false;
    return c64_colour_numbers(kind, c64_faded_picture(picture, grid, settings, frame), colours);
}

bool c64_frame_pixels(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                      const c64_fade_settings& settings, int frame, std::span<std::uint32_t, c64_pixel_count> pixels)
{
    if (kind == picture_kind::koala)
        decode_koala(c64_faded_picture(picture, grid, settings, frame), pixels);
    else if (kind == picture_kind::art_studio)
        decode_art_studio(c64_faded_picture(picture, grid, settings, frame), pixels);
    else
        return false;
    return true;
}
