#include "fade/preview.h"

#include "base/console.h"
#include "editor/editor_state.h"
#include "editor/events.h"
#include "editor/fadedata.h"
#include "editor/video.h"
#include "core/preview_rules.h"
#include "draw/batched_copy.h"
#include "draw/main_screen.h"
#include "fade/c64_preview.h"

#include <array>
#include <vector>

namespace {

constexpr SDL_Rect monitor_rect{125, 80, 429, 400};
constexpr SDL_Rect reflection_rect{305, 140, 140, 86};
constexpr const char* internal_error = "Internal Error in preview_fade();";

// Takes at most one pending event; false when the run must stop. Another key pauses here.
bool preview_goes_on(SDL_Event& event)
{
    if (!SDL_PollEvent(&event))
        return true;
    switch (event.type) {
    case SDL_QUIT:
    case SDL_MOUSEBUTTONDOWN:
        return false;
    case SDL_KEYDOWN:
        return event.key.keysym.sym != SDLK_ESCAPE && wait_for_key();
    default:
        discard_event(event);
        return true;
    }
}

// Fills the picture rectangle with its starting state: black for a fade-in, the picture for a fade-out.
void prepare_picture(std::int16_t mode, const SDL_Rect& picture)
{
    if (mode == fade_in) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer, &picture);
    } else if (mode == fade_out) {
        SDL_RenderFillRect(renderer, &picture);
        SDL_RenderCopy(renderer, background_texture, nullptr, &picture);
    } else {
        console_line(internal_error);
    }
}

// Presents the frame with the reflection laid over it, leaving no trace of it in screen_texture.
void present_with_reflection(SDL_Texture* backup_texture)
{
    SDL_SetRenderTarget(renderer, backup_texture);
    SDL_RenderCopy(renderer, screen_texture, &reflection_rect, nullptr);
    SDL_SetRenderTarget(renderer, screen_texture);
    SDL_RenderCopy(renderer, reflection_texture, nullptr, &reflection_rect);
    present_screen();
    SDL_RenderCopy(renderer, backup_texture, nullptr, &reflection_rect);
}

}  // namespace

void draw_preview_cells(std::int16_t mode, int frame, int scale)
{
    // Each active cell gets its picture, then black of its step's alpha. Cells never overlap, so
    // all pictures go in one draw call and the black in one call per alpha.
    const preview_layout layout = preview_layout_for(scale);
    std::vector<SDL_Rect> sources;
    std::vector<SDL_Rect> targets;
    std::array<std::vector<SDL_Rect>, fade_length> by_step;
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column) {
            const int value = fadedata[fade_cell_index(column, row)];
            if (!in_fade_window(value, frame))
                continue;
            sources.push_back({8 * column, 8 * row, 8, 8});
            targets.push_back({layout.origin_x + 8 * column, layout.origin_y + 8 * row, 8, 8});
            by_step[static_cast<std::size_t>(frame - value)].push_back(targets.back());
            if (mode != fade_in && mode != fade_out)
                console_line(internal_error);
        }
    SDL_RenderSetScale(renderer, static_cast<float>(scale), static_cast<float>(scale));
    copy_rects(background_texture, sources, targets);
    for (int step = 0; step < fade_length; ++step) {
        const std::vector<SDL_Rect>& cells = by_step[static_cast<std::size_t>(step)];
        if (cells.empty())
            continue;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, static_cast<Uint8>(overlay_alpha(mode, step)));
        SDL_RenderFillRects(renderer, cells.data(), static_cast<int>(cells.size()));
    }
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
}

void show_preview_frame(std::int16_t mode, int frame, int scale, SDL_Texture* backup_texture,
                        SDL_Texture* c64_texture)
{
    if (c64_texture != nullptr)
        draw_c64_preview_frame(c64_texture, mode, frame, scale);
    else
        draw_preview_cells(mode, frame, scale);
    draw_preview_field(static_cast<std::int16_t>(frame));
    if (backup_texture != nullptr)
        present_with_reflection(backup_texture);
    else
        present_screen();
}

void preview_fade(std::int16_t mode)
{
    const int scale = editor_state.preview_scale;
    SDL_Texture* backup_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                    reflection_rect.w, reflection_rect.h);
    SDL_Texture* c64_texture = create_c64_frame_texture();  // null while the preview blends
    const preview_layout layout = preview_layout_for(scale);
    if (!layout.valid)
        console_line(internal_error);
    if (layout.monitor)
        SDL_RenderCopy(renderer, monitor_texture, nullptr, &monitor_rect);
    const SDL_Rect picture{layout.origin_x * scale, layout.origin_y * scale, 320 * scale, 200 * scale};
    if (c64_texture != nullptr)
        draw_c64_preview_frame(c64_texture, mode, 0, scale);
    else
        prepare_picture(mode, picture);
    // Without its backup the reflection could not be taken off again: play without it. The C64
    // colours play without it too, as the glass would tint them out of the C64's 16.
    const bool reflection = layout.reflection && backup_texture != nullptr && c64_texture == nullptr;

    SDL_Event event;
    for (int frame = 1; frame <= preview_frame_count; ++frame) {
        if (!preview_goes_on(event))
            break;
        show_preview_frame(mode, frame, scale, reflection ? backup_texture : nullptr, c64_texture);
        SDL_Delay(static_cast<Uint32>(editor_state.preview_delay));
    }
    if (backup_texture != nullptr)
        SDL_DestroyTexture(backup_texture);
    if (c64_texture != nullptr)
        SDL_DestroyTexture(c64_texture);
    redraw_screen();
}
