#include "fade/frame_view.h"

#include "editor/editor_state.h"
#include "editor/events.h"
#include "editor/fadedata.h"
#include "editor/video.h"
#include "c64/fade/c64_fade.h"
#include "draw/font.h"
#include "draw/main_screen.h"
#include "draw/screen_layout.h"
#include "fade/c64_preview.h"
#include "fade/cost_page.h"
#include "picture/c64_background.h"
#include "preview/fade_frame.h"

#include <algorithm>
#include <string>

namespace {

constexpr SDL_Rect monitor_rect{125, 80, 429, 400};
// The label stands on the status line from the value field up to the C64 colours note.
constexpr SDL_Rect label_erase{value_field_position.x, value_field_position.y, c64_indicator_position.x - 7 -
                                                                                   value_field_position.x,
                               8};

std::string frame_view_label(const frame_view_place& place)
{
    return "frame " + std::to_string(place.frame) + " of " + std::to_string(last_preview_frame) + ", " +
           (place.mode == fade_out ? "fade-out" : "fade-in");
}

// The frame's 320x200 pixels, as `dusklet-fade frame` makes them for the same picture and grid.
void make_frame_pixels(frame_view_canvas& canvas, const frame_view_place& place)
{
    const std::span<std::uint32_t, c64_pixel_count> out(canvas.frame.data(), c64_pixel_count);
    if (editor_state.c64_colours && c64_background.kind != picture_kind::other) {
        const c64_fade_settings settings{place.mode, default_ladder, c64_fade_table_paths()};
        if (c64_frame_pixels(c64_background.kind, c64_background.picture, fadedata, settings, place.frame, out))
            return;
    }
    draw_fade_frame(std::span<const std::uint32_t, c64_pixel_count>(canvas.picture.data(), c64_pixel_count),
                    fadedata, place.mode, place.frame, out);
}

enum class view_turn { same_ground, new_ground, stop };

// What a key does to the place: whether the ground under the frame must be composed again
// (after the C64 colours, their table, the scale or the cost page), or whether the view ends.
view_turn step_by_key(SDL_Keycode key, frame_view_place& place)
{
    view_turn turn = view_turn::same_ground;
    switch (key) {
    case SDLK_RIGHT: place.frame += 1; break;
    case SDLK_LEFT: place.frame -= 1; break;
    case SDLK_UP: place.frame += fade_length; break;
    case SDLK_DOWN: place.frame -= fade_length; break;
    case SDLK_HOME: place.frame = 0; break;
    case SDLK_END: place.frame = last_preview_frame; break;
    case SDLK_SPACE: place.mode = fade_in; break;
    case SDLK_RETURN: place.mode = fade_out; break;
    case SDLK_c:
        toggle_c64_preview();
        turn = view_turn::new_ground;
        break;
    case SDLK_l:
        next_c64_fade_table();
        turn = view_turn::new_ground;
        break;
    case SDLK_p:
        editor_state.preview_scale = editor_state.preview_scale == 1 ? 2 : 1;
        turn = view_turn::new_ground;
        break;
    case SDLK_k:
        if (const auto picked = show_cost_page(place.mode))
            place = *picked;
        turn = view_turn::new_ground;
        break;
    case SDLK_ESCAPE:
    case SDLK_v:
        return view_turn::stop;
    default:
        break;
    }
    place.frame = std::clamp(place.frame, 0, last_preview_frame);
    return turn;
}

}  // namespace

bool make_frame_view_canvas(frame_view_canvas& canvas)
{
    canvas.picture.assign(c64_pixel_count, 0xFF000000u);
    canvas.frame.assign(c64_pixel_count, 0xFF000000u);
    canvas.texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, c64_width, c64_height);
    if (canvas.texture == nullptr)
        return false;
    SDL_SetRenderTarget(renderer, background_texture);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, canvas.picture.data(),
                         c64_width * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetRenderTarget(renderer, screen_texture);
    return true;
}

void free_frame_view_canvas(frame_view_canvas& canvas)
{
    if (canvas.texture != nullptr)
        SDL_DestroyTexture(canvas.texture);
    canvas.texture = nullptr;
}

void draw_frame_view_ground()
{
    compose_screen();
    if (preview_layout_for(editor_state.preview_scale == 2 ? 2 : 1).monitor)
        SDL_RenderCopy(renderer, monitor_texture, nullptr, &monitor_rect);
}

void draw_frame_view_frame(frame_view_canvas& canvas, const frame_view_place& place)
{
    const int scale = editor_state.preview_scale == 2 ? 2 : 1;
    const preview_layout layout = preview_layout_for(scale);
    make_frame_pixels(canvas, place);
    SDL_UpdateTexture(canvas.texture, nullptr, canvas.frame.data(), c64_width * static_cast<int>(sizeof(std::uint32_t)));
    const SDL_Rect picture{layout.origin_x * scale, layout.origin_y * scale, c64_width * scale, c64_height * scale};
    SDL_RenderCopy(renderer, canvas.texture, nullptr, &picture);
    draw_preview_field(static_cast<std::int16_t>(place.frame));
    SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
    SDL_RenderFillRect(renderer, &label_erase);
    draw_text(label_erase.x, label_erase.y, frame_view_label(place));
}

int frame_at_scrub_x(int x)
{
    return std::clamp((x - picture_area.x) * (last_preview_frame + 1) / picture_area.w, 0, last_preview_frame);
}

void show_frame_view(frame_view_place place)
{
    frame_view_canvas canvas;
    if (!make_frame_view_canvas(canvas)) {
        redraw_screen();
        return;
    }
    bool scrubbing = false;
    bool going = true;
    bool changed = true;
    draw_frame_view_ground();
    while (going) {
        if (changed) {
            draw_frame_view_frame(canvas, place);
            present_screen();
        }
        changed = true;
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            break;
        switch (event.type) {
        case SDL_QUIT:
            going = false;
            break;
        case SDL_KEYDOWN: {
            const view_turn turn = step_by_key(event.key.keysym.sym, place);
            going = turn != view_turn::stop;
            if (turn == view_turn::new_ground)
                draw_frame_view_ground();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            scrubbing = event.button.button == SDL_BUTTON_LEFT;
            if (scrubbing)
                place.frame = frame_at_scrub_x(event.button.x);
            break;
        case SDL_MOUSEBUTTONUP:
            scrubbing = scrubbing && event.button.button != SDL_BUTTON_LEFT;
            changed = false;
            break;
        case SDL_MOUSEMOTION:
            changed = scrubbing && frame_at_scrub_x(event.motion.x) != place.frame;
            if (changed)
                place.frame = frame_at_scrub_x(event.motion.x);
            break;
        case SDL_MOUSEWHEEL:
            place.frame = std::clamp(place.frame + (event.wheel.y > 0 ? 1 : -1), 0, last_preview_frame);
            break;
        default:
            // A change of the window's size shows the screen again at the new size.
            changed = window_size_changed(event) || (event.type == SDL_WINDOWEVENT &&
                                                     event.window.event == SDL_WINDOWEVENT_EXPOSED);
            discard_event(event);
            break;
        }
    }
    free_frame_view_canvas(canvas);
    redraw_screen();
}

void open_frame_view() { show_frame_view({fade_in, 0}); }
