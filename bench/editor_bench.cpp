// Drawing figures of the editor next to their floors, in one run: loading a
// picture against raw uploads of the same pixels, composing the screen,
// preview frames and painting, and how the cost grows with the active cells;
// one frame of the frame view, and the cost page after a stroke (after the
// idle moment in which the editor works it out ahead, timed on its own);
// undo of a whole-grid change with its present, and the memory of a long
// undo history.
// Every iteration ends by reading back one pixel, which waits for the GPU, so
// that queued work is counted where it was caused.
#define SDL_MAIN_HANDLED
#include "app/history.h"
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/video.h"
#include "core/grid_history.h"
#include "core/preview_rules.h"
#include "draw/cell_markers.h"
#include "draw/main_screen.h"
#include "draw/screen_layout.h"
#include "fade/cost_page.h"
#include "fade/frame_view.h"
#include "fade/preview.h"
#include "picture/background.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// While heap_counting is on, operator new and delete keep heap_in_use as the heap chunks they
// take: the usable size malloc gives plus its 8-byte header. (mallinfo2 cannot tell: memory freed
// earlier and cached by malloc counts as in use there.)
std::atomic<bool> heap_counting{false};
std::atomic<long long> heap_in_use{0};

void* operator new(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    if (heap_counting)
        heap_in_use += static_cast<long long>(malloc_usable_size(p) + 8);
    return p;
}

void operator delete(void* p) noexcept
{
    if (p != nullptr && heap_counting)
        heap_in_use -= static_cast<long long>(malloc_usable_size(p) + 8);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// The project's own pictures: the example Koala picture and the hires test picture.
const std::string koala_picture = std::string(DUSKLET_SOURCE_DIR) + "/examples/dusk.koa";
const std::string art_studio_picture = std::string(DUSKLET_SOURCE_DIR) + "/tests/fixtures/hires.art";

void wait_for_gpu()
{
    const SDL_Rect one{0, 0, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

// Gives the first `active` cells the value 100 and the rest 0: in frame 107 only the first ones fade.
void set_active_cells(int active)
{
    for (int i = 0; i < fade_cell_count; ++i)
        fadedata[i] = i < active ? 100 : 0;
}

constexpr int busy_frame = 107;

struct upload_target {
    SDL_Texture* streaming;
    SDL_Texture* target;
    std::vector<Uint32> pixels;
};

upload_target make_upload_target(int width, int height)
{
    upload_target made{
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height),
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height),
        std::vector<Uint32>(static_cast<std::size_t>(width) * height)};
    for (std::size_t i = 0; i < made.pixels.size(); ++i)
        made.pixels[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
    return made;
}

// One raw upload of a pixel buffer, copied onto a render target.
void upload(upload_target& t, int width)
{
    SDL_UpdateTexture(t.streaming, nullptr, t.pixels.data(), width * 4);
    SDL_SetRenderTarget(renderer, t.target);
    SDL_RenderCopy(renderer, t.streaming, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, screen_texture);
}

void floor_upload(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    upload_target t = make_upload_target(width, height);
    for (auto _ : state) {
        upload(t, width);
        wait_for_gpu();
    }
    SDL_DestroyTexture(t.streaming);
    SDL_DestroyTexture(t.target);
}

// The raw-upload floor for what load_background produces: the picture and its doubled grid.
void floor_upload_picture_and_grid(benchmark::State& state)
{
    upload_target picture = make_upload_target(320, 200);
    upload_target grid = make_upload_target(640, 400);
    for (auto _ : state) {
        upload(picture, 320);
        upload(grid, 640);
        wait_for_gpu();
    }
    for (SDL_Texture* t : {picture.streaming, picture.target, grid.streaming, grid.target})
        SDL_DestroyTexture(t);
}

// The floor of everything that shows a frame: presenting the unchanged screen.
void floor_present(benchmark::State& state)
{
    redraw_screen();
    for (auto _ : state) {
        present_screen();
        wait_for_gpu();
    }
}

// The least any change of the whole picture area costs to show: one copy of the picture over it
// and the present.
void floor_picture_area_and_present(benchmark::State& state)
{
    redraw_screen();
    for (auto _ : state) {
        SDL_RenderCopy(renderer, grid_texture, nullptr, &picture_area);
        present_screen();
        wait_for_gpu();
    }
}

void load_background_file(benchmark::State& state, const std::string& path)
{
    std::string error;
    for (auto _ : state) {
        if (!load_background(path, error))
            state.SkipWithError(error.c_str());
        wait_for_gpu();
    }
}

void redraw_with_all_markers(benchmark::State& state)
{
    set_active_cells(fade_cell_count);
    for (auto _ : state) {
        redraw_screen();
        wait_for_gpu();
    }
}

void preview_frame(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    set_active_cells(static_cast<int>(state.range(1)));
    SDL_Texture* backup = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 140, 86);
    redraw_screen();
    for (auto _ : state) {
        show_preview_frame(fade_in, busy_frame, scale, scale == 1 ? backup : nullptr);
        wait_for_gpu();
    }
    SDL_DestroyTexture(backup);
}

void paint_one_marker(benchmark::State& state)
{
    redraw_screen();
    int cell = 0;
    for (auto _ : state) {
        draw_cell_marker(16 * (cell % 40), 16 * (cell / 40), static_cast<std::uint8_t>(cell | 1));
        present_screen();
        wait_for_gpu();
        cell = (cell + 1) % fade_cell_count;
    }
}

void all_cell_markers(benchmark::State& state)
{
    set_active_cells(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        draw_all_cell_markers();
        wait_for_gpu();
    }
}

// Undo of a step that changed all 1000 cells, as Ctrl+Z runs it: the grid, the cells on the
// screen and one present. markers_back 0: the step filled an empty grid, so the undo takes 1000
// markers away; 1: the step was a Delete, so the undo brings 1000 markers back. Each redo is
// outside the timing.
void undo_whole_grid(benchmark::State& state)
{
    const bool markers_back = state.range(0) == 1;
    fade_grid full{};
    for (int i = 0; i < fade_cell_count; ++i)
        full[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + i % 255);
    fadedata = markers_back ? full : fade_grid{};
    redraw_screen();
    const fade_grid before = fadedata;
    fadedata = markers_back ? fade_grid{} : full;
    history_record(before);
    redraw_screen();
    for (auto _ : state) {
        if (!history_undo())
            state.SkipWithError("nothing to undo");
        wait_for_gpu();
        state.PauseTiming();
        history_redo();
        wait_for_gpu();
        state.ResumeTiming();
    }
}

// The heap an undo history of 1000 one-cell strokes takes, in bytes.
void history_of_1000_strokes(benchmark::State& state)
{
    long long bytes = 0;
    for (auto _ : state) {
        heap_in_use = 0;
        heap_counting = true;
        {
            grid_history history;
            fade_grid grid{};
            for (int i = 0; i < 1000; ++i) {
                const fade_grid before = grid;
                grid[static_cast<std::size_t>((i * 7) % fade_cell_count)] = static_cast<std::uint8_t>(1 + i % 255);
                record_step(history, before, grid);
            }
            bytes = heap_in_use;
            benchmark::DoNotOptimize(history);
        }
        heap_counting = false;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// One frame of the frame view shown, as a key or a scrub shows it: the frame made whole,
// uploaded, copied to its place and presented, with 1000 cells in their fade window.
void frame_view_frame(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    editor_state.preview_scale = static_cast<std::int16_t>(scale);
    editor_state.c64_colours = state.range(1) == 1;
    set_active_cells(fade_cell_count);
    frame_view_canvas canvas;
    if (!make_frame_view_canvas(canvas))
        state.SkipWithError("no frame view texture");
    draw_frame_view_ground();
    int step = 0;
    for (auto _ : state) {
        draw_frame_view_frame(canvas, {fade_in, busy_frame + step});
        present_screen();
        wait_for_gpu();
        step ^= 1;
    }
    free_frame_view_canvas(canvas);
    editor_state.preview_scale = 1;
    editor_state.c64_colours = false;
}

// The cost page after a one-cell stroke, as the user meets it: the stroke, the idle moment the
// editor's loop takes before the next event, in which it works the page out ahead (not timed
// here: idle_work_after_stroke times it), then the page shown and presented.
void cost_page_after_stroke(benchmark::State& state)
{
    for (int i = 0; i < fade_cell_count; ++i)
        fadedata[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + (i * 37) % 255);
    int cell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fadedata[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(fadedata[static_cast<std::size_t>(cell)] % 254 + 1);
        count_fade_costs_ahead();
        wait_for_gpu();
        state.ResumeTiming();
        draw_cost_page(fade_in);
        present_screen();
        wait_for_gpu();
        cell = (cell + 7) % fade_cell_count;
    }
}

// The idle moment after a one-cell stroke: the C64 library's figures worked out afresh for the
// changed grid (the show program's players built and their steps counted) and the page drawn ahead.
void idle_work_after_stroke(benchmark::State& state)
{
    for (int i = 0; i < fade_cell_count; ++i)
        fadedata[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + (i * 37) % 255);
    int cell = 0;
    for (auto _ : state) {
        fadedata[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(fadedata[static_cast<std::size_t>(cell)] % 254 + 1);
        count_fade_costs_ahead();
        wait_for_gpu();
        cell = (cell + 7) % fade_cell_count;
    }
}

// The cost page drawn and presented again with the grid unchanged (its figures kept).
void cost_page_unchanged(benchmark::State& state)
{
    for (int i = 0; i < fade_cell_count; ++i)
        fadedata[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + (i * 37) % 255);
    for (auto _ : state) {
        draw_cost_page(fade_in);
        present_screen();
        wait_for_gpu();
    }
}

}  // namespace

BENCHMARK(frame_view_frame)->ArgsProduct({{1, 2}, {0, 1}})->ArgNames({"scale", "c64"})->Unit(benchmark::kMillisecond);
BENCHMARK(cost_page_after_stroke)->Unit(benchmark::kMillisecond);
BENCHMARK(cost_page_unchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(idle_work_after_stroke)->Unit(benchmark::kMillisecond);
BENCHMARK(floor_upload)->Args({320, 200})->Args({640, 400})->Unit(benchmark::kMillisecond);
BENCHMARK(floor_upload_picture_and_grid)->Unit(benchmark::kMillisecond);
BENCHMARK(floor_present)->Unit(benchmark::kMillisecond);
BENCHMARK(floor_picture_area_and_present)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_background_file, koala, koala_picture)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_background_file, art_studio, art_studio_picture)->Unit(benchmark::kMillisecond);
BENCHMARK(redraw_with_all_markers)->Unit(benchmark::kMillisecond);
BENCHMARK(preview_frame)->ArgsProduct({{1, 2}, {0, 100, 500, 1000}})->ArgNames({"scale", "cells"})->Unit(benchmark::kMillisecond);
BENCHMARK(paint_one_marker)->Unit(benchmark::kMillisecond);
BENCHMARK(undo_whole_grid)->Arg(0)->Arg(1)->ArgName("markers_back")->Unit(benchmark::kMillisecond);
BENCHMARK(history_of_1000_strokes)->Unit(benchmark::kMillisecond);
BENCHMARK(all_cell_markers)->Arg(0)->Arg(100)->Arg(500)->Arg(1000)->ArgName("cells")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    set_editor_defaults();
    init_video();
    std::string error;
    if (!load_background(koala_picture, error))
        return 1;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    benchmark::AddCustomContext("renderer", info.name);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    close_video();
    return 0;
}
