#include "core/grid_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

std::vector<int> indexes(const std::vector<cell_value>& cells)
{
    std::vector<int> out;
    for (const cell_value& c : cells)
        out.push_back(c.cell);
    return out;
}

}  // namespace

TEST(grid_tools, lines_run_from_end_to_end_without_gaps)
{
    struct row {
        grid_cell from, to;
        std::size_t length;
    };
    const row rows[] = {
        {{3, 4}, {3, 4}, 1},    {{0, 0}, {39, 0}, 40},  {{39, 0}, {0, 0}, 40},  {{5, 24}, {5, 0}, 25},
        {{0, 0}, {24, 24}, 25}, {{0, 0}, {39, 24}, 40}, {{39, 3}, {2, 20}, 38}, {{10, 10}, {12, 17}, 8},
    };
    for (const row& r : rows) {
        const std::vector<grid_cell> line = line_cells(r.from, r.to);
        ASSERT_EQ(line.size(), r.length) << r.from.column << "," << r.from.row << " to " << r.to.column << ","
                                         << r.to.row;
        EXPECT_EQ(line.front(), r.from);
        EXPECT_EQ(line.back(), r.to);
        for (std::size_t i = 1; i < line.size(); ++i) {
            EXPECT_LE(std::abs(line[i].column - line[i - 1].column), 1);
            EXPECT_LE(std::abs(line[i].row - line[i - 1].row), 1);
            EXPECT_FALSE(line[i] == line[i - 1]);
        }
    }
    // A line leaning by one row over 39 columns steps down once, in the middle.
    const std::vector<grid_cell> shallow = line_cells({0, 0}, {39, 1});
    EXPECT_EQ(std::count_if(shallow.begin(), shallow.end(), [](grid_cell c) { return c.row == 0; }), 20);
}

TEST(grid_tools, a_ramp_counts_up_from_the_value_and_wraps_past_255_to_1)
{
    const std::vector<cell_value> ramp = ramp_cells({2, 3}, {6, 3}, 253);
    ASSERT_EQ(ramp.size(), 5u);
    const int expected_values[] = {253, 254, 255, 1, 2};
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        EXPECT_EQ(ramp[i].cell, fade_cell_index(2 + static_cast<int>(i), 3));
        EXPECT_EQ(ramp[i].value, expected_values[i]);
    }
    // Backwards from the press cell.
    const std::vector<cell_value> back = ramp_cells({6, 3}, {2, 3}, 10);
    EXPECT_EQ(back.front().cell, fade_cell_index(6, 3));
    EXPECT_EQ(back.front().value, 10);
    EXPECT_EQ(back.back().cell, fade_cell_index(2, 3));
    EXPECT_EQ(back.back().value, 14);
    EXPECT_EQ(next_fade_value(255), 1);
    EXPECT_EQ(next_fade_value(1), 2);
}

TEST(grid_tools, a_rectangle_covers_the_cells_between_its_corners)
{
    const std::vector<cell_value> cells = rectangle_cells({5, 7}, {3, 6}, 9);
    EXPECT_EQ(indexes(cells), (std::vector<int>{fade_cell_index(3, 6), fade_cell_index(4, 6), fade_cell_index(5, 6),
                                                fade_cell_index(3, 7), fade_cell_index(4, 7), fade_cell_index(5, 7)}));
    for (const cell_value& c : cells)
        EXPECT_EQ(c.value, 9);
    EXPECT_EQ(rectangle_cells({0, 0}, {39, 24}, 1).size(), 1000u);
    EXPECT_EQ(rectangle_cells({8, 8}, {8, 8}, 1).size(), 1u);
}

TEST(grid_tools, flood_fill_takes_the_4_connected_region_of_equal_value)
{
    // A ring of 5s around (10, 10) with a diagonal gap: the inside stays apart (4-connected),
    // the outside of 0s is one region.
    fade_grid grid{};
    for (int c = 8; c <= 12; ++c) {
        grid[fade_cell_index(c, 8)] = 5;
        grid[fade_cell_index(c, 12)] = 5;
    }
    for (int r = 8; r <= 12; ++r) {
        grid[fade_cell_index(8, r)] = 5;
        grid[fade_cell_index(12, r)] = 5;
    }
    grid[fade_cell_index(12, 12)] = 0;  // the corner is open only diagonally
    grid[fade_cell_index(10, 10)] = 3;

    const std::vector<cell_value> inside = flood_cells(grid, {9, 9}, 7);
    EXPECT_EQ(inside.size(), 8u) << "3x3 inside less the 3 in the middle";
    for (const cell_value& c : inside)
        EXPECT_EQ(c.value, 7);
    EXPECT_EQ(flood_cells(grid, {10, 10}, 7).size(), 1u);
    EXPECT_EQ(flood_cells(grid, {8, 8}, 7).size(), 15u) << "the ring without its open corner";
    EXPECT_EQ(flood_cells(grid, {0, 0}, 7).size(), 1000u - 15u - 9u) << "the open corner belongs outside";
    const std::vector<cell_value> outside = flood_cells(grid, {0, 0}, 7);
    EXPECT_TRUE(std::is_sorted(outside.begin(), outside.end(),
                               [](const cell_value& a, const cell_value& b) { return a.cell < b.cell; }));
    EXPECT_TRUE(flood_cells(grid, {40, 0}, 7).empty()) << "off the grid";

    fade_grid filled = grid;
    apply_cells(filled, inside);
    EXPECT_EQ(filled[fade_cell_index(9, 9)], 7);
    EXPECT_EQ(filled[fade_cell_index(10, 10)], 3);
    EXPECT_EQ(filled[fade_cell_index(8, 8)], 5);
}
