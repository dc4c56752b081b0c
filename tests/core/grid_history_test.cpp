#include "core/grid_history.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

fade_grid grid_with(std::initializer_list<std::pair<int, int>> cells)
{
    fade_grid grid{};
    for (const auto& [cell, value] : cells)
        grid[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(value);
    return grid;
}

// Records the change to `after` and makes it the grid, as an editor action does.
void act(grid_history& history, fade_grid& grid, const fade_grid& after)
{
    ASSERT_TRUE(record_step(history, grid, after));
    grid = after;
}

}  // namespace

TEST(grid_history, undo_and_redo_walk_the_steps)
{
    grid_history history;
    fade_grid grid{};
    const fade_grid first = grid_with({{0, 5}, {999, 7}});
    const fade_grid second = grid_with({{0, 5}, {999, 9}, {40, 1}});
    act(history, grid, first);
    act(history, grid, second);

    EXPECT_EQ(undo_step(history, grid), (std::vector<int>{40, 999}));
    EXPECT_EQ(grid, first);
    EXPECT_EQ(undo_step(history, grid).size(), 2u);
    EXPECT_EQ(grid, fade_grid{});
    EXPECT_TRUE(undo_step(history, grid).empty()) << "nothing left to undo";
    EXPECT_EQ(grid, fade_grid{});

    EXPECT_EQ(redo_step(history, grid).size(), 2u);
    EXPECT_EQ(grid, first);
    EXPECT_EQ(redo_step(history, grid).size(), 2u);
    EXPECT_EQ(grid, second);
    EXPECT_TRUE(redo_step(history, grid).empty()) << "nothing left to redo";
    EXPECT_EQ(grid, second);
}

TEST(grid_history, a_new_action_after_undo_drops_the_redo_steps)
{
    grid_history history;
    fade_grid grid{};
    act(history, grid, grid_with({{1, 1}}));
    act(history, grid, grid_with({{1, 1}, {2, 2}}));
    act(history, grid, grid_with({{1, 1}, {2, 2}, {3, 3}}));
    undo_step(history, grid);
    undo_step(history, grid);
    EXPECT_EQ(redo_steps_left(history), 2u);

    act(history, grid, grid_with({{1, 1}, {4, 4}}));
    EXPECT_EQ(redo_steps_left(history), 0u);
    EXPECT_TRUE(redo_step(history, grid).empty());
    EXPECT_EQ(grid, grid_with({{1, 1}, {4, 4}}));
    EXPECT_EQ(undo_steps_left(history), 2u);
    undo_step(history, grid);
    EXPECT_EQ(grid, grid_with({{1, 1}}));
    undo_step(history, grid);
    EXPECT_EQ(grid, fade_grid{});
}

TEST(grid_history, an_action_that_changes_nothing_is_no_step)
{
    grid_history history;
    fade_grid grid = grid_with({{5, 5}});
    EXPECT_FALSE(record_step(history, grid, grid));
    EXPECT_EQ(undo_steps_left(history), 0u);
    // Nor does it drop what could be redone.
    act(history, grid, grid_with({{5, 6}}));
    undo_step(history, grid);
    EXPECT_FALSE(record_step(history, grid, grid));
    EXPECT_EQ(redo_steps_left(history), 1u);
}

TEST(grid_history, a_thousand_steps_and_more_keep_the_last_thousand)
{
    grid_history history;
    fade_grid grid{};
    // 1200 one-cell strokes, each painting a value into the next cell.
    for (int i = 0; i < 1200; ++i) {
        fade_grid after = grid;
        after[static_cast<std::size_t>(i % 1000)] = static_cast<std::uint8_t>(1 + i % 255);
        act(history, grid, after);
    }
    const fade_grid painted = grid;
    EXPECT_EQ(undo_steps_left(history), 1000u);
    // A step keeps only what it changed: one cell each.
    EXPECT_EQ(history.changes.size(), 1000u);

    int undone = 0;
    while (!undo_step(history, grid).empty())
        ++undone;
    EXPECT_EQ(undone, 1000);
    // Back to the grid after the first 200 strokes.
    fade_grid after_200{};
    for (int i = 0; i < 200; ++i)
        after_200[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + i % 255);
    EXPECT_EQ(grid, after_200);

    while (!redo_step(history, grid).empty()) {
    }
    EXPECT_EQ(grid, painted);
}

TEST(grid_history, whole_grid_steps_store_each_changed_cell_once)
{
    grid_history history;
    history.step_limit = 3;
    fade_grid grid{};
    fade_grid full{};
    full.fill(200);
    act(history, grid, full);
    act(history, grid, grid_with({}));
    act(history, grid, full);
    act(history, grid, grid_with({{10, 1}}));
    EXPECT_EQ(undo_steps_left(history), 3u);
    EXPECT_EQ(history.changes.size(), 1000u + 1000u + 1000u) << "the oldest step is forgotten";
    undo_step(history, grid);
    undo_step(history, grid);
    undo_step(history, grid);
    EXPECT_EQ(grid, full) << "as left by the first step, which can no longer be undone";
}

TEST(grid_history, a_thousand_one_cell_strokes_take_a_few_kilobytes)
{
    static_assert(sizeof(cell_change) == 4);
    const std::size_t start = mallinfo2().uordblks;
    grid_history history;
    fade_grid grid{};
    for (int i = 0; i < 1000; ++i) {
        fade_grid after = grid;
        after[static_cast<std::size_t>((i * 7) % 1000)] = static_cast<std::uint8_t>(1 + i % 200);
        act(history, grid, after);
    }
    const std::size_t used = mallinfo2().uordblks - start;
    if (used == 0)
        GTEST_SKIP() << "this allocator does not report to mallinfo2 (a sanitizer build)";
    EXPECT_LT(used, 16u * 1024u) << "about 6 bytes a step and the deques' blocks";
    EXPECT_EQ(undo_steps_left(history), 1000u);
}
