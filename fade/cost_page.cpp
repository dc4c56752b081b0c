#include "fade/cost_page.h"

#include "editor/editor_state.h"
#include "editor/events.h"
#include "editor/fadedata.h"
#include "editor/given_tune.h"
#include "editor/video.h"
#include "core/number_text.h"
#include "draw/cell_refresh.h"
#include "draw/font.h"
#include "draw/main_screen.h"
#include "picture/c64_background.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// What the kept costs were worked out from.
struct cost_inputs {
    picture_kind kind = picture_kind::other;
    c64_picture picture;
    fade_grid grid{};
    preview_mode mode = fade_in;
    int delay_ms = 0;
    colour_paths paths{};
    long play_cycles = 0;
    std::string tune;  // its name, which the title shows
};

bool same_inputs(const cost_inputs& a, const cost_inputs& b)
{
    return a.kind == b.kind && a.picture.bitmap == b.picture.bitmap && a.picture.screen == b.picture.screen &&
           a.picture.colram == b.picture.colram && a.picture.background == b.picture.background && a.grid == b.grid &&
           a.mode == b.mode && a.delay_ms == b.delay_ms && a.paths == b.paths && a.play_cycles == b.play_cycles &&
           a.tune == b.tune;
}

struct kept_costs {
    bool made = false;
    int generation = 0;  // counts the times the costs were worked out
    cost_inputs inputs;
    bool valid = false;
    fade_costs costs;
    std::string reason;
};

kept_costs kept;

// The page as last drawn, for the costs of one generation: drawn again, it is copied back.
// Made the first time the page is drawn, shown or ahead, and kept from then on (1.3 MB), so that
// the editor can draw it ahead while idle (count_fade_costs_ahead).
struct kept_page {
    SDL_Texture* texture = nullptr;  // 680x500, a render target
    int generation = -1;
};

kept_page page;

// Whether the kept page's texture is there, made now if it was not.
bool page_texture_made()
{
    if (page.texture == nullptr)
        page.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, window_width,
                                         window_height);
    return page.texture != nullptr;
}

// Keeps what screen_texture holds as the page of the kept costs.
void keep_page()
{
    if (!page_texture_made())
        return;
    SDL_SetRenderTarget(renderer, page.texture);
    SDL_RenderCopy(renderer, screen_texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, screen_texture);
    page.generation = kept.generation;
}

constexpr std::array<const SDL_Rect*, machine_count> machine_strips{&cost_pal_strip, &cost_ntsc_strip};

void fill_rects(const std::vector<SDL_Rect>& rects)
{
    if (!rects.empty())
        SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
}

// A bar of frame f (1..272) from the strip's foot up to height.
SDL_Rect bar(const SDL_Rect& strip, int frame, int height)
{
    height = std::clamp(height, 0, strip.h);
    return {strip.x + 2 * (frame - 1), strip.y + strip.h - height, 2, height};
}

void draw_cells_strip(const fade_costs& costs)
{
    std::vector<SDL_Rect> bars;
    for (int f = 1; f <= preview_frame_count; ++f) {
        const int cells = costs.frames[static_cast<std::size_t>(f - 1)].cells;
        bars.push_back(bar(cost_cells_strip, f, (cells * cost_cells_strip.h + fade_cell_count - 1) / fade_cell_count));
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    fill_rects(bars);
    draw_text(8, cost_cells_strip.y, "1000");
    draw_text(8, cost_cells_strip.y + cost_cells_strip.h - 8, "cells");
}

// One machine's strip: the cycles each step needs, scaled so that the budget and the dearest
// step both fit, the budget as a white line and a mark for every video frame a step is late.
void draw_machine_strip(const fade_costs& costs, std::size_t m)
{
    const SDL_Rect& strip = *machine_strips[m];
    long top = costs.available[m];
    for (const frame_cost& f : costs.frames)
        top = std::max(top, f.needed[m]);
    top += top / 8;
    std::vector<SDL_Rect> fitting, late, marks;
    for (int f = 1; f <= preview_frame_count; ++f) {
        const frame_cost& cost = costs.frames[static_cast<std::size_t>(f - 1)];
        const int height = static_cast<int>((cost.needed[m] * strip.h + top - 1) / top);
        (cost.late[m] > 0 ? late : fitting).push_back(bar(strip, f, height));
        for (int k = 0; k < std::min(cost.late[m], 4); ++k)
            marks.push_back({strip.x + 2 * (f - 1), strip.y + strip.h + 3 + 4 * k, 2, 3});
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    fill_rects(fitting);
    SDL_SetRenderDrawColor(renderer, tool_outline_colour.r, tool_outline_colour.g, tool_outline_colour.b, 255);
    fill_rects(late);
    fill_rects(marks);
    const int budget_y = strip.y + strip.h - static_cast<int>(costs.available[m] * strip.h / top);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    const SDL_Rect line{strip.x, budget_y, strip.w, 1};
    SDL_RenderFillRect(renderer, &line);
    draw_text(8, strip.y, std::string(cost_machines[m].name));
    draw_text(8, std::max(strip.y + 12, budget_y - 4), with_commas(costs.available[m]));
}

void draw_frame_axis()
{
    for (int f = 0; f <= preview_frame_count; f += 32) {
        const std::string number = std::to_string(std::max(f, 1));
        const int x = cost_plot_x + 2 * (std::max(f, 1) - 1);
        draw_text(x - static_cast<int>(number.size()) * glyph_width / 2, cost_axis_y, number);
    }
}

// The dropped tune's file name without its folder, at most 24 characters.
std::string tune_name(const given_tune& tune)
{
    const std::size_t slash = tune.file_name.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? tune.file_name : tune.file_name.substr(slash + 1);
    return name.size() <= 24 ? name : name.substr(0, 21) + "...";
}

std::string title_line(preview_mode mode, const fade_costs& costs)
{
    std::string title = std::string("C64 costs of the ") + (mode == fade_out ? "fade-out" : "fade-in") + ", " +
                        std::to_string(costs.delay_ms) + " ms a frame, ";
    if (costs.play_cycles > 0)
        title += "tune " + (editor_tune ? tune_name(*editor_tune) : std::string("given")) + " - " +
                 with_commas(costs.play_cycles) + " a play call";
    else
        title += "no tune";
    return title;
}

// The whole page for the costs (or the reason there are none) onto the current render target.
void draw_page(preview_mode mode, bool valid, const fade_costs& costs, const std::string& reason)
{
    // Cleared with alpha 0 as the help page: the window shows the colour only.
    SDL_SetRenderDrawColor(renderer, 128, 128, 255, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
    const SDL_Rect panel{1, cost_lines_y - 8, 680, 500 - (cost_lines_y - 8)};
    SDL_RenderFillRect(renderer, &panel);
    const SDL_Rect logo{23, 412, 634, 78};
    SDL_RenderCopy(renderer, logo_texture, nullptr, &logo);
    if (!valid) {
        draw_text(8, 8, "C64 costs: none");
        draw_text(8, cost_lines_y, reason);
        draw_text(8, cost_lines_y + 36, "ESC - back");
        return;
    }
    draw_text(8, 8, title_line(mode, costs));
    draw_cells_strip(costs);
    for (std::size_t m = 0; m < machine_count; ++m)
        draw_machine_strip(costs, m);
    draw_frame_axis();
    const std::vector<std::string> lines = fade_cost_lines(costs);
    for (std::size_t i = 0; i < lines.size(); ++i)
        draw_text(8, cost_lines_y + 12 * static_cast<int>(i), lines[i]);
    draw_text(8, cost_lines_y + 12 * static_cast<int>(lines.size()),
              "click - view that frame, space / enter - fade-in / fade-out, ESC - back");
}

}  // namespace

bool current_fade_costs(preview_mode mode, const fade_costs*& costs, std::string& reason)
{
    cost_inputs inputs;
    inputs.kind = c64_background.kind;
    inputs.picture = c64_background.picture;
    inputs.grid = fadedata;
    inputs.mode = mode;
    inputs.delay_ms = editor_state.preview_delay;
    inputs.paths = c64_fade_table_paths();
    inputs.play_cycles = editor_state.tune_worst_play_cycles;
    if (inputs.play_cycles > 0 && editor_tune)
        inputs.tune = tune_name(*editor_tune);
    if (!kept.made || !same_inputs(kept.inputs, inputs)) {
        kept.made = true;
        ++kept.generation;
        kept.inputs = inputs;
        const c64_fade_settings settings{mode, default_ladder, inputs.paths};
        kept.valid = count_fade_costs(inputs.kind, inputs.picture, inputs.grid, settings, inputs.delay_ms,
                                      inputs.play_cycles, kept.costs, kept.reason);
    }
    costs = &kept.costs;
    reason = kept.reason;
    return kept.valid;
}

void forget_cost_page()
{
    if (page.texture != nullptr)
        SDL_DestroyTexture(page.texture);
    page = kept_page{};
}

void count_fade_costs_ahead()
{
    const fade_costs* costs = nullptr;
    std::string reason;
    const bool valid = current_fade_costs(fade_in, costs, reason);
    if ((page.texture != nullptr && page.generation == kept.generation) || !page_texture_made())
        return;
    SDL_SetRenderTarget(renderer, page.texture);
    draw_page(fade_in, valid, *costs, reason);
    SDL_SetRenderTarget(renderer, screen_texture);
    page.generation = kept.generation;
}

std::optional<int> cost_frame_at(int x, int y)
{
    if (x < cost_plot_x || x >= cost_plot_x + cost_plot_width || y < cost_cells_strip.y ||
        y >= cost_axis_y)
        return std::nullopt;
    return (x - cost_plot_x) / 2 + 1;
}

void draw_cost_page(preview_mode mode)
{
    const fade_costs* costs = nullptr;
    std::string reason;
    const bool valid = current_fade_costs(mode, costs, reason);
    if (page.texture != nullptr && page.generation == kept.generation) {
        SDL_RenderCopy(renderer, page.texture, nullptr, nullptr);
        return;
    }
    draw_page(mode, valid, *costs, reason);
    keep_page();
}

std::optional<frame_view_place> show_cost_page(preview_mode mode)
{
    std::optional<frame_view_place> picked;
    bool changed = true;
    while (true) {
        if (changed) {
            draw_cost_page(mode);
            present_screen();
        }
        changed = false;
        SDL_Event event;
        if (!SDL_WaitEvent(&event) || event.type == SDL_QUIT)
            break;
        if (event.type == SDL_KEYDOWN) {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key != SDLK_SPACE && key != SDLK_RETURN)
                break;
            changed = (key == SDLK_RETURN) != (mode == fade_out);
            mode = key == SDLK_RETURN ? fade_out : fade_in;
        } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            if (const auto frame = cost_frame_at(event.button.x, event.button.y)) {
                picked = frame_view_place{mode, *frame};
                break;
            }
        } else {
            changed = window_size_changed(event) ||
                      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED);
            discard_event(event);
        }
    }
    return picked;
}

void open_cost_page()
{
    if (const auto picked = show_cost_page(fade_in))
        show_frame_view(*picked);
    else
        redraw_screen();
}
