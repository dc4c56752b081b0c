// The per-frame costs of the cost page against the C64 library: a grid with a
// heavy stretch (a block of cells that all fade at once) among light frames,
// whose worst step and budget are those `prg --map` prints, whose cells are
// the grid's, and whose slow frames are the heavy stretch's alone; and the
// arithmetic of the video frames a step gets and is late by.
#include "c64/program/fade_costs.h"

#include "c64/program/show_program.h"
#include "tests/support/c64_files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int heavy_start = 100;

// 600 cells start at heavy_start (frames 100..115 carry them all), the others spread thinly.
fade_grid heavy_stretch_grid()
{
    fade_grid grid{};
    for (int i = 0; i < fade_cell_count; ++i)
        grid[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(i < 600 ? heavy_start : 140 + (i * 37) % 100);
    return grid;
}

}  // namespace

TEST(fade_costs, frames_a_step_gets_and_is_late_by)
{
    struct frames_case {
        std::size_t machine;
        int delay_ms;
        int frames;
    };
    for (const frames_case& c : {frames_case{0, 40, 2}, {1, 40, 2}, {0, 20, 1}, {1, 20, 1}, {0, 1, 1}, {1, 1, 1},
                                 {0, 60, 3}, {1, 60, 3}, {0, 99, 5}, {1, 99, 5}, {1, 80, 4}})
        EXPECT_EQ(frames_per_step_on(cost_machines[c.machine], c.delay_ms), c.frames)
            << cost_machines[c.machine].name << " at " << c.delay_ms << " ms";

    struct late_case {
        std::size_t machine;
        int frames;
        long step;
        long play;
        int late;
    };
    const long pal = cost_machines[0].usable_cycles;
    const long ntsc = cost_machines[1].usable_cycles;
    for (const late_case& c : {late_case{0, 1, pal, 0, 0}, {0, 1, pal + 1, 0, 1}, {0, 2, 2 * pal, 0, 0},
                               {0, 2, 2 * (pal - 3000), 3000, 0}, {0, 2, 2 * (pal - 3000) + 1, 3000, 1},
                               {0, 1, 3 * (pal - 5000), 5000, 2}, {1, 1, ntsc + 1, 0, 1}, {1, 2, 2 * ntsc, 0, 0},
                               {1, 1, 2 * ntsc, 0, 1}, {0, 1, 0, 0, 0}})
        EXPECT_EQ(late_video_frames(cost_machines[c.machine], c.frames, c.step, c.play), c.late)
            << cost_machines[c.machine].name << ", " << c.frames << " frames, step " << c.step << ", play " << c.play;
}

TEST(fade_costs, a_heavy_stretch_against_the_library)
{
    const fade_grid grid = heavy_stretch_grid();
    const c64_picture picture = random_picture(5);
    struct library_case {
        picture_kind kind;
        preview_mode mode;
        int delay_ms;
        long play;
    };
    for (const library_case& c : {library_case{picture_kind::koala, fade_in, 20, 4000},
                                  {picture_kind::koala, fade_out, 40, 9000},
                                  {picture_kind::art_studio, fade_in, 20, 0}}) {
        SCOPED_TRACE(std::to_string(c.delay_ms) + " ms, play " + std::to_string(c.play));
        const c64_fade_settings settings{c.mode};
        fade_costs costs;
        std::string reason;
        ASSERT_TRUE(count_fade_costs(c.kind, picture, grid, settings, c.delay_ms, c.play, costs, reason)) << reason;
        ASSERT_EQ(costs.frames.size(), static_cast<std::size_t>(preview_frame_count));

        // The worst step and PAL's budget are those of prg --map for the same program.
        const tune_footprint counted{};
        show_settings show;
        show.delay_ms = c.delay_ms;
        show.footprint = &counted;
        show.fade_in = settings;
        show_program program;
        ASSERT_TRUE(build_show_program(c.kind, picture, grid, grid, show, program, reason)) << reason;
        const frame_cost& worst = costs.frames[static_cast<std::size_t>(costs.worst_frame - 1)];
        EXPECT_EQ(worst.step_cycles, program.worst_step_cycles);
        const show_budget budget = show_frame_budget(c.delay_ms, c.play, program.worst_step_cycles);
        EXPECT_EQ(costs.frames_per_step[0], budget.frames_per_step);
        EXPECT_EQ(costs.available[0], budget.available);
        EXPECT_EQ(worst.needed[0], budget.needed);
        EXPECT_GE(costs.worst_frame, heavy_start);
        EXPECT_LE(costs.worst_frame, heavy_start + fade_length);

        for (int frame = 1; frame <= preview_frame_count; ++frame) {
            const frame_cost& f = costs.frames[static_cast<std::size_t>(frame - 1)];
            // The show program's step also draws the frame before the last: frame 116 still has the stretch.
            const bool heavy = frame >= heavy_start && frame <= heavy_start + fade_length;
            EXPECT_EQ(f.cells, static_cast<int>(std::ranges::count_if(
                                   grid, [frame](int v) { return v <= frame && frame <= v + 15; })))
                << "frame " << frame;
            EXPECT_LE(f.step_cycles, worst.step_cycles);
            EXPECT_EQ(f.step_cycles, program.step_cycles.at(static_cast<std::size_t>(frame - 1))) << "frame " << frame;
            for (std::size_t m = 0; m < machine_count; ++m) {
                EXPECT_EQ(f.needed[m], costs.frames_per_step[m] * c.play + f.step_cycles);
                EXPECT_EQ(f.late[m] > 0, f.needed[m] > costs.available[m]) << "frame " << frame;
                if (!heavy) {
                    EXPECT_EQ(f.late[m], 0) << cost_machines[m].name << ", frame " << frame << " is light";
                }
            }
        }
        // At 20 ms the stretch of 600 changing cells is more than a frame holds on either machine.
        if (c.delay_ms == 20 && c.kind == picture_kind::koala)
            for (std::size_t m = 0; m < machine_count; ++m) {
                EXPECT_GT(costs.slow_frames[m], 0) << cost_machines[m].name;
                EXPECT_GE(costs.late_total[m], costs.slow_frames[m]);
            }
        EXPECT_GE(costs.slow_frames[1], costs.slow_frames[0]) << "NTSC has less room than PAL";
    }
}

TEST(fade_costs, a_picture_that_is_no_c64_one_is_refused_with_the_library_reason)
{
    fade_costs costs;
    std::string reason;
    EXPECT_FALSE(count_fade_costs(picture_kind::other, c64_picture{}, fade_grid{}, {}, 40, 0, costs, reason));
    EXPECT_EQ(reason, "the C64 program needs a Koala or Advanced Art Studio picture");
    EXPECT_TRUE(costs.frames.empty());
}
