#include "fade/c64_preview.h"

#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/fatal.h"
#include "base/utf8_path.h"
#include "editor/video.h"
#include "c64/fade/c64_fade.h"
#include "draw/main_screen.h"
#include "picture/c64_background.h"

#include <filesystem>
#include <string>
#include <vector>

void toggle_c64_preview()
{
    if (!editor_state.c64_colours && c64_background.kind == picture_kind::other) {
        std::string message =
            "ERROR: C64 colours need a C64 picture (Koala, Advanced Art Studio, or an image that obeys the C64's "
            "rules) as the background.";
        if (!c64_background.reason.empty())
            message += " This one is not: " + c64_background.reason + ".";
        report_error(message);
        // The box may have covered the window, and its exposure is dropped with the key's events.
        editor_state.screen_dirty = true;
        return;
    }
    editor_state.c64_colours = !editor_state.c64_colours;
    redraw_screen();
}

void next_c64_fade_table()
{
    if (!editor_state.c64_colours)
        return;
    editor_state.c64_fade_table = static_cast<std::uint8_t>((editor_state.c64_fade_table + 1) % c64_fade_table_count());
    redraw_screen();
}

SDL_Texture* create_c64_frame_texture()
{
    if (!editor_state.c64_colours || c64_background.kind == picture_kind::other)
        return nullptr;
    // Without an alpha channel the texture is copied without blending, as the frames are opaque.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, c64_width, c64_height);
    if (texture == nullptr)
        report_error(std::string("ERROR: Cannot show the C64 colours; the preview blends. (") + SDL_GetError() + ")");
    return texture;
}

void take_given_fade_table(const std::string& file_name, const colour_paths& paths)
{
    editor_state.c64_given_table = given_fade_table{utf8_from_path(path_from_utf8(file_name).filename()), paths};
    editor_state.c64_fade_table = static_cast<std::uint8_t>(built_in_fade_tables.size());
}

void draw_c64_preview_frame(SDL_Texture* texture, std::int16_t mode, int frame, int scale)
{
    std::vector<std::uint32_t> pixels(c64_pixel_count);
    const c64_fade_settings settings{mode == fade_out ? fade_out : fade_in, default_ladder, c64_fade_table_paths()};
    if (!c64_frame_pixels(c64_background.kind, c64_background.picture, fadedata, settings, frame,
                          std::span<std::uint32_t, c64_pixel_count>(pixels.data(), c64_pixel_count)))
        return;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), c64_width * static_cast<int>(sizeof(std::uint32_t)));
    const preview_layout layout = preview_layout_for(scale);
    const SDL_Rect picture{layout.origin_x * scale, layout.origin_y * scale, c64_width * scale, c64_height * scale};
    SDL_RenderCopy(renderer, texture, nullptr, &picture);
}
