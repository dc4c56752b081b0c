#include "core/window_fit.h"

#include <gtest/gtest.h>

TEST(window_fit, largest_whole_scale_centred)
{
    struct row {
        int width, height;
        int scale, x, y;
    };
    const row rows[] = {
        {680, 500, 1, 0, 0},       // as the window opens
        {1359, 999, 1, 339, 249},  // one pixel short of 2x in each direction
        {1360, 1000, 2, 0, 0},
        {1400, 1050, 2, 20, 25},
        {1401, 1051, 2, 20, 25},   // the odd pixel goes right and down
        {1920, 1080, 2, 280, 40},  // the height decides
        {2040, 1500, 3, 0, 0},
        {4000, 1000, 2, 1320, 0},  // the width is plenty, the height decides
        {600, 400, 1, 0, 0},       // smaller than the screen: scale 1, top-left
        {600, 700, 1, 0, 100},
        {0, 0, 1, 0, 0},
    };
    for (const row& r : rows) {
        const window_fit fit = fit_screen(r.width, r.height, 680, 500);
        EXPECT_EQ(fit.scale, r.scale) << r.width << "x" << r.height;
        EXPECT_EQ(fit.x, r.x) << r.width << "x" << r.height;
        EXPECT_EQ(fit.y, r.y) << r.width << "x" << r.height;
    }
}

TEST(window_fit, window_points_map_back_to_screen_pixels)
{
    const window_fit at_2x = fit_screen(1400, 1050, 680, 500);  // screen at (20, 25)
    struct row {
        int x, y;
        screen_point expected;
    };
    const row rows[] = {
        {20, 25, {0, 0}},     {21, 26, {0, 0}},     {22, 27, {1, 1}},       // a 2x2 block per pixel
        {1379, 1024, {679, 499}},                                          // the last block
        {1380, 1025, {680, 500}},                                          // right of and below the screen
        {19, 24, {-1, -1}},   {0, 0, {-10, -13}},                          // left of and above it, not 0
        {20 + 2 * 28, 25 + 2 * 88, {28, 88}},                              // the middle of cell (0, 0)
    };
    for (const row& r : rows)
        EXPECT_EQ(window_to_screen(at_2x, r.x, r.y), r.expected) << r.x << "," << r.y;

    // At scale 1 in a window of the screen's size the mapping changes nothing.
    const window_fit plain = fit_screen(680, 500, 680, 500);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{20, 80}, std::pair{679, 499}, std::pair{-3, 700}})
        EXPECT_EQ(window_to_screen(plain, x, y), (screen_point{x, y}));
    EXPECT_TRUE(fit_fills_window(plain, 680, 500, 680, 500));
    EXPECT_FALSE(fit_fills_window(fit_screen(681, 500, 680, 500), 681, 500, 680, 500));
    EXPECT_FALSE(fit_fills_window(at_2x, 1400, 1050, 680, 500));
}
