// The transforms of a whole grid and the text that names them.
#include "core/transforms.h"

#include <gtest/gtest.h>

namespace {

int cell(const fade_grid& grid, int column, int row) { return grid[static_cast<std::size_t>(fade_cell_index(column, row))]; }

fade_grid filled(std::uint8_t value)
{
    fade_grid grid;
    grid.fill(value);
    return grid;
}

// A grid whose cells differ from each other: 10 at the top left up to 200 at the bottom right.
fade_grid ramp()
{
    fade_grid grid;
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column)
            grid[static_cast<std::size_t>(fade_cell_index(column, row))] =
                static_cast<std::uint8_t>(10 + (column * 3 + row * 3) % 180);
    grid[static_cast<std::size_t>(fade_cell_index(39, 24))] = 200;
    return grid;
}

fade_grid transformed(const fade_grid& grid, const char* text) { return apply_transform(grid, parse_transform(text).value()); }

}  // namespace

TEST(transforms, parse_names_and_amounts)
{
    struct good_case {
        const char* text;
        transform_kind kind;
        int amount;
    };
    for (const good_case& c : {good_case{"reverse", transform_kind::reverse, 0},
                               {"mirror-x", transform_kind::mirror_x, 0},
                               {"mirror-y", transform_kind::mirror_y, 0},
                               {"shift:-3", transform_kind::shift, -3},
                               {"shift:+3", transform_kind::shift, 3},
                               {"shift:255", transform_kind::shift, 255},
                               {"shift:-255", transform_kind::shift, -255},
                               {"stretch:0", transform_kind::stretch, 0},
                               {"stretch:255", transform_kind::stretch, 255}}) {
        const auto parsed = parse_transform(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->kind, c.kind) << c.text;
        EXPECT_EQ(parsed->amount, c.amount) << c.text;
    }
    for (const char* bad : {"", "Reverse", "reverse:1", "mirror", "mirror-z", "shift", "shift:", "shift:256",
                            "shift:-256", "shift:3x", "shift: 3", "shift:+-3", "shift:3:4", "shift:0x10",
                            "stretch", "stretch:-1", "stretch:256", "stretch:1.5", "flip"})
        EXPECT_FALSE(parse_transform(bad)) << bad;
}

TEST(transforms, reverse_swaps_the_smallest_and_the_largest)
{
    const fade_grid grid = ramp();
    const fade_grid reversed = transformed(grid, "reverse");
    for (std::size_t i = 0; i < grid.size(); ++i)
        ASSERT_EQ(reversed[i], 210 - grid[i]) << i;
    EXPECT_EQ(transformed(reversed, "reverse"), grid);
    EXPECT_EQ(transformed(filled(77), "reverse"), filled(77));
}

TEST(transforms, mirrors)
{
    const fade_grid grid = ramp();
    const fade_grid x = transformed(grid, "mirror-x");
    const fade_grid y = transformed(grid, "mirror-y");
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column) {
            ASSERT_EQ(cell(x, column, row), cell(grid, 39 - column, row));
            ASSERT_EQ(cell(y, column, row), cell(grid, column, 24 - row));
        }
    EXPECT_EQ(cell(x, 0, 24), 200);
    EXPECT_EQ(cell(y, 39, 0), 200);
}

TEST(transforms, shift_clamps_at_both_ends)
{
    fade_grid grid = filled(100);
    grid[0] = 5;
    grid[1] = 250;
    const fade_grid up = transformed(grid, "shift:10");
    EXPECT_EQ(up[0], 15);
    EXPECT_EQ(up[1], 255);
    EXPECT_EQ(up[2], 110);
    const fade_grid down = transformed(grid, "shift:-10");
    EXPECT_EQ(down[0], 0);
    EXPECT_EQ(down[1], 240);
    EXPECT_EQ(down[2], 90);
    EXPECT_EQ(transformed(grid, "shift:-255"), filled(0));
    EXPECT_EQ(transformed(grid, "shift:255"), filled(255));
}

TEST(transforms, stretch_maps_the_smallest_to_zero_and_the_largest_to_n)
{
    fade_grid grid = filled(35);
    grid[0] = 10;
    grid[1] = 60;
    grid[2] = 11;
    const fade_grid stretched = transformed(grid, "stretch:100");
    EXPECT_EQ(stretched[0], 0);
    EXPECT_EQ(stretched[1], 100);
    EXPECT_EQ(stretched[2], 2);
    EXPECT_EQ(stretched[3], 50);

    // Rounding to the nearest, halves up: 0..2 onto 0..1 sends 1 (0.5) to 1; 0..3 onto 0..1
    // sends 1 (0.33) to 0 and 2 (0.67) to 1.
    fade_grid halves = filled(0);
    halves[1] = 1;
    halves[2] = 2;
    EXPECT_EQ(transformed(halves, "stretch:1")[1], 1);
    halves[2] = 3;
    halves[3] = 2;
    const fade_grid thirds = transformed(halves, "stretch:1");
    EXPECT_EQ(thirds[1], 0);
    EXPECT_EQ(thirds[3], 1);
    EXPECT_EQ(thirds[2], 1);

    // Stretching up the whole range and back.
    EXPECT_EQ(transformed(transformed(grid, "stretch:255"), "stretch:50"), transformed(grid, "stretch:50"));
    // A grid of one value has no spread: every cell starts at 0.
    EXPECT_EQ(transformed(filled(90), "stretch:200"), filled(0));
    EXPECT_EQ(transformed(grid, "stretch:0"), filled(0));
}
