// The shapes: exact cells that pin each formula (its first and last cells,
// its rounding, reverse), dissolve's seed, and brightness's order.
#include "core/generators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct cell_case {
    const char* shape;
    int last_frame;
    int centre_column, centre_row;
    bool reverse;
    int column, row;
    int expected;
};

shape_settings settings_for(const char* name, int last_frame = 255, bool reverse = false)
{
    shape_settings settings;
    settings.shape = shape_named(name).value();
    settings.last_frame = last_frame;
    settings.reverse = reverse;
    return settings;
}

int cell(const fade_grid& grid, int column, int row) { return grid[static_cast<std::size_t>(fade_cell_index(column, row))]; }

// Halves round up in both directions: t * N = 0.5 gives 1, and so does (1 - t) * N = 0.5.
const cell_case cell_cases[] = {
    {"sweep-right", 255, 20, 12, false, 0, 7, 0},
    {"sweep-right", 255, 20, 12, false, 39, 7, 255},
    {"sweep-right", 255, 20, 12, false, 1, 0, 7},      // 6.54
    {"sweep-right", 255, 20, 12, false, 20, 24, 131},  // 130.77
    {"sweep-right", 255, 20, 12, true, 0, 3, 255},
    {"sweep-right", 255, 20, 12, true, 1, 3, 248},  // 248.46
    {"sweep-right", 255, 20, 12, true, 39, 3, 0},
    {"sweep-down", 6, 20, 12, false, 5, 2, 1},  // 2 * 6 / 24 = 0.5
    {"sweep-down", 6, 20, 12, true, 5, 2, 6},   // 22 * 6 / 24 = 5.5
    {"sweep-down", 6, 20, 12, false, 39, 24, 6},
    {"sweep-down", 100, 20, 12, false, 0, 24, 100},
    {"sweep-down", 1, 20, 12, false, 0, 11, 0},
    {"sweep-down", 1, 20, 12, false, 0, 12, 1},
    {"diagonal", 255, 20, 12, false, 0, 0, 0},
    {"diagonal", 255, 20, 12, false, 39, 24, 255},
    {"diagonal", 255, 20, 12, false, 39, 0, 158},  // 157.86
    {"diagonal", 255, 20, 12, false, 0, 24, 97},   // 97.14
    {"circle", 255, 20, 12, false, 20, 12, 0},
    {"circle", 255, 20, 12, false, 0, 0, 255},     // the farthest: 20^2 + 12^2 = 544
    {"circle", 255, 20, 12, false, 0, 24, 255},
    {"circle", 255, 20, 12, false, 39, 0, 246},    // sqrt(505 / 544) * 255 = 245.69
    {"circle", 255, 20, 12, false, 20, 0, 131},    // sqrt(144 / 544) * 255 = 131.20
    {"circle", 255, 20, 12, true, 20, 12, 255},
    {"circle", 255, 20, 12, true, 0, 0, 0},
    {"circle", 255, 0, 0, false, 0, 0, 0},         // a centre in the corner
    {"circle", 255, 0, 0, false, 39, 24, 255},
    {"circle", 255, 0, 0, false, 1, 1, 8},         // sqrt(2 / 2097) * 255 = 7.88
    {"circle", 255, 39, 24, false, 0, 0, 255},
    {"circle", 255, 39, 24, false, 39, 24, 0},
    {"diamond", 255, 20, 12, false, 20, 12, 0},
    {"diamond", 255, 20, 12, false, 0, 24, 255},   // 20 + 12 = 32
    {"diamond", 255, 20, 12, false, 39, 24, 247},  // 31 / 32 * 255 = 247.03
    {"diamond", 255, 20, 12, false, 30, 12, 80},   // 10 / 32 * 255 = 79.69
    {"diamond", 255, 20, 12, false, 25, 17, 80},   // 5 + 5 = 10 again: a diamond, not a circle
    {"box", 255, 20, 12, false, 30, 12, 128},      // 10 / 20 * 255 = 127.5
    {"box", 255, 20, 12, true, 30, 12, 128},
    {"box", 255, 20, 12, false, 30, 22, 128},      // max(10, 10): a square ring
    {"box", 255, 20, 12, false, 0, 24, 255},
    {"box", 255, 20, 12, false, 39, 24, 242},      // 19 / 20 * 255 = 242.25
    {"box", 1, 20, 12, false, 29, 12, 0},          // 9 / 20 = 0.45
    {"box", 1, 20, 12, true, 29, 12, 1},           // 0.55
    {"spiral", 255, 20, 12, false, 0, 0, 0},
    {"spiral", 255, 20, 12, false, 39, 0, 10},   // place 39: along the top row first
    {"spiral", 255, 20, 12, false, 39, 24, 16},  // place 63: then down the right column
    {"spiral", 255, 20, 12, false, 0, 24, 26},   // place 102: back along the bottom
    {"spiral", 255, 20, 12, false, 0, 1, 32},    // place 125: up the left column, the ring closed
    {"spiral", 255, 20, 12, false, 27, 12, 255}, // place 999: the end of the middle row
    {"spiral", 255, 20, 12, true, 0, 0, 255},
    {"spiral", 255, 20, 12, true, 27, 12, 0},
};

}  // namespace

TEST(generators, cells_of_each_shape)
{
    for (const cell_case& c : cell_cases) {
        shape_settings settings = settings_for(c.shape, c.last_frame, c.reverse);
        settings.centre_column = c.centre_column;
        settings.centre_row = c.centre_row;
        EXPECT_EQ(cell(generate_shape(settings), c.column, c.row), c.expected)
            << c.shape << " N=" << c.last_frame << " at " << c.centre_column << "," << c.centre_row
            << (c.reverse ? " reversed" : "") << ", cell " << c.column << "," << c.row;
    }
}

TEST(generators, every_shape_spans_zero_to_the_last_frame)
{
    for (const char* name : {"sweep-right", "sweep-down", "diagonal", "circle", "diamond", "box", "spiral", "dissolve"})
        for (int last : {1, 37, 255})
            for (bool reverse : {false, true}) {
                const fade_grid grid = generate_shape(settings_for(name, last, reverse));
                EXPECT_EQ(*std::min_element(grid.begin(), grid.end()), 0) << name << " " << last;
                EXPECT_EQ(*std::max_element(grid.begin(), grid.end()), last) << name << " " << last;
            }
}

TEST(generators, names_round_trip)
{
    for (const char* name :
         {"sweep-right", "sweep-down", "diagonal", "circle", "diamond", "box", "spiral", "dissolve", "brightness"})
        EXPECT_EQ(shape_name(shape_named(name).value()), name);
    EXPECT_FALSE(shape_named("Circle"));
    EXPECT_FALSE(shape_named(""));
    EXPECT_FALSE(shape_named("sweep"));
}

TEST(generators, dissolve_is_a_shuffle_fixed_by_its_seed)
{
    shape_settings settings = settings_for("dissolve");
    settings.seed = 1;
    const fade_grid first = generate_shape(settings);
    EXPECT_EQ(generate_shape(settings), first);
    // The grid of a seed is part of a build: it must stay the same from version to version
    // (SplitMix64 and Fisher-Yates, checked against a separate reimplementation).
    EXPECT_EQ((std::vector<int>{cell(first, 0, 0), cell(first, 1, 0), cell(first, 2, 0), cell(first, 39, 24)}),
              (std::vector<int>{52, 34, 9, 236}));

    // The places of a shuffle are 0..999 each once, so the values are those of any other order.
    fade_grid sorted = first;
    fade_grid in_order = generate_shape(settings_for("spiral"));
    std::sort(sorted.begin(), sorted.end());
    std::sort(in_order.begin(), in_order.end());
    EXPECT_EQ(sorted, in_order);

    settings.seed = 2;
    const fade_grid other = generate_shape(settings);
    EXPECT_NE(other, first);
    settings.seed = 0xFFFFFFFF;
    EXPECT_NE(generate_shape(settings), first);
    // No trace of order: the top row of a shuffle is not sorted.
    EXPECT_FALSE(std::is_sorted(first.begin(), first.begin() + fade_columns));
}

namespace {

std::vector<std::uint32_t> picture_of_cells(const std::vector<std::uint32_t>& cell_colours)
{
    std::vector<std::uint32_t> pixels(picture_pixel_count);
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x)
            pixels[static_cast<std::size_t>(y * picture_width + x)] =
                cell_colours[static_cast<std::size_t>(fade_cell_index(x / 8, y / 8))];
    return pixels;
}

std::uint32_t argb(int red, int green, int blue)
{
    return 0xFF000000u | static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
}

// The value of the cell at a place of an order of 1000 cells, N = 255.
int value_of_place(int place) { return (place * 255 * 2 + 999) / (2 * 999); }

fade_grid brightness_grid(const std::vector<std::uint32_t>& pixels)
{
    shape_settings settings = settings_for("brightness");
    settings.picture_pixels = pixels;
    return generate_shape(settings);
}

}  // namespace

TEST(generators, brightness_takes_the_brightest_cells_first_and_equal_cells_in_index_order)
{
    // Grey levels rising with the index in steps of four cells: the last four are the
    // brightest and come first, each group of equals in index order.
    std::vector<std::uint32_t> rising(fade_cell_count);
    for (int i = 0; i < fade_cell_count; ++i)
        rising[static_cast<std::size_t>(i)] = argb(i / 4, i / 4, i / 4);
    const fade_grid grid = brightness_grid(picture_of_cells(rising));
    for (int i = 0; i < fade_cell_count; ++i)
        ASSERT_EQ(grid[static_cast<std::size_t>(i)], value_of_place(4 * (249 - i / 4) + i % 4)) << i;

    // A picture of one colour: index order throughout.
    const fade_grid flat = brightness_grid(picture_of_cells(std::vector<std::uint32_t>(fade_cell_count, argb(9, 9, 9))));
    for (int i = 0; i < fade_cell_count; ++i)
        ASSERT_EQ(flat[static_cast<std::size_t>(i)], value_of_place(i)) << i;
}

TEST(generators, brightness_weighs_green_over_red_over_blue)
{
    // Cells 0..3 red, 4..7 green, 8..11 blue, the rest black: by luma green comes first,
    // then red, then blue (by a plain mean of the channels they would be equal).
    std::vector<std::uint32_t> colours(fade_cell_count, argb(0, 0, 0));
    for (int i = 0; i < 4; ++i) {
        colours[static_cast<std::size_t>(i)] = argb(255, 0, 0);
        colours[static_cast<std::size_t>(i + 4)] = argb(0, 255, 0);
        colours[static_cast<std::size_t>(i + 8)] = argb(0, 0, 255);
    }
    const fade_grid grid = brightness_grid(picture_of_cells(colours));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid[static_cast<std::size_t>(i + 4)], value_of_place(i)) << i;
        EXPECT_EQ(grid[static_cast<std::size_t>(i)], value_of_place(4 + i)) << i;
        EXPECT_EQ(grid[static_cast<std::size_t>(i + 8)], value_of_place(8 + i)) << i;
    }
    EXPECT_EQ(grid[12], value_of_place(12));
}

TEST(generators, brightness_counts_every_pixel_of_a_cell)
{
    // Only the bottom-right pixel of each of the last four cells is lit.
    std::vector<std::uint32_t> pixels(picture_pixel_count, argb(0, 0, 0));
    for (int i = 996; i < fade_cell_count; ++i) {
        const int x = (i % fade_columns) * 8 + 7, y = (i / fade_columns) * 8 + 7;
        pixels[static_cast<std::size_t>(y * picture_width + x)] = argb(255, 255, 255);
    }
    const fade_grid grid = brightness_grid(pixels);
    for (int i = 996; i < fade_cell_count; ++i)
        EXPECT_EQ(grid[static_cast<std::size_t>(i)], value_of_place(i - 996)) << i;
    EXPECT_EQ(grid[0], value_of_place(4));
}

TEST(generators, brightness_without_a_picture_gives_zeros)
{
    EXPECT_EQ(generate_shape(settings_for("brightness")), fade_grid{});
}
