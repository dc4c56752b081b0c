// When a commit may start: late for light steps, just below row 0 for heavy ones, earlier beside
// a heavier tune, and never for steps that cannot fit at all.
#include "c64/player/commit_timing.h"
#include "c64/player/fade_player.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// `load` cells at each of a few values 40 apart (so that `load` cells change in each step of
// their fade), or a dissolve (every cell at a random value below 230) for load 0.
fade_grid grid_with_load(int load)
{
    fade_grid grid{};
    std::mt19937 random(7);
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(load == 0 ? random() % 230 : 20 + 40 * (static_cast<int>(i) / load));
    return grid;
}

struct timing_case {
    int load;
    long play_cycles;
    bool ntsc_tune;
    int earliest;  // the latest line must be at least this
    int latest;    // ... and at most this
    bool too_heavy;
};

}  // namespace

TEST(commit_timing, starts_later_the_lighter_the_steps_and_the_tune)
{
    const timing_case cases[] = {
        // A dissolve may start well after the first block's rows, where the commit used to start.
        {0, 0, false, 0xc0, 240, false},
        {0, 3000, false, 0xc0, 240, false},
        // 250 cells a step beside a usual tune: later than $64, so a step drawn by then shows.
        {250, 3000, false, 0x80, 0xd0, false},
        // Every cell changing: only the first lines below row 0 leave the last rows their time.
        {1000, 0, false, 0x60, 0x90, false},
        {1000, 3000, false, buffered_arm_line, 0x50, false},
        // A play routine that runs into the picture: its interrupt ends after row 0.
        {0, 8100, false, 0x90, 0xd0, false},
        // Nothing fits beside a tune that takes nearly a frame, or a heavy step beside a long one.
        {0, 15000, false, buffered_arm_line, buffered_arm_line, true},
        {700, 8100, false, buffered_arm_line, buffered_arm_line, true},
    };
    for (const timing_case& c : cases) {
        const commit_start start = latest_commit_line(grid_with_load(c.load), {c.play_cycles, c.ntsc_tune});
        SCOPED_TRACE("load " + std::to_string(c.load) + ", play " + std::to_string(c.play_cycles));
        EXPECT_GE(start.latest_line, c.earliest);
        EXPECT_LE(start.latest_line, c.latest);
        EXPECT_EQ(start.steps_too_heavy > 0, c.too_heavy) << start.steps_too_heavy << " steps too heavy";
    }
}

TEST(commit_timing, an_ntsc_tune_on_pal_counts_two_calls_in_an_interrupt)
{
    const fade_grid grid = grid_with_load(500);
    const int pal_tune = latest_commit_line(grid, {3000, false}).latest_line;
    const int ntsc_tune = latest_commit_line(grid, {3000, true}).latest_line;
    EXPECT_LT(ntsc_tune, pal_tune);
    EXPECT_GT(ntsc_tune, buffered_arm_line);
}
