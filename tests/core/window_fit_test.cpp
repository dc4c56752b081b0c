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

TEST(window_fit, mouse_points_land_on_the_cell_under_them_at_every_size)
{
    // The middle of a cell's 16x16 block on the screen.
    auto middle = [](int c, int r) { return screen_point{28 + 16 * c, 88 + 16 * r}; };
    struct row {
        extent window;
        int scale, x, y;  // where the screen lies in it
    };
    const row rows[] = {
        {{680, 500}, 1, 0, 0},       {{701, 521}, 1, 10, 10},  {{1425, 1031}, 2, 32, 15},
        {{1500, 1100}, 2, 70, 50},   {{2050, 1510}, 3, 5, 5},  {{2090, 1050}, 2, 365, 25},
        {{1920, 1080}, 2, 280, 40},
    };
    const std::pair<int, int> cells[] = {{0, 0}, {39, 0}, {0, 24}, {39, 24}, {20, 12}, {12, 20}};
    for (const row& r : rows)
        for (const auto& [c, rr] : cells) {
            const screen_point on_screen = middle(c, rr);
            // Every window pixel of the cell's middle screen pixel maps back to it.
            for (int dy = 0; dy < r.scale; ++dy)
                for (int dx = 0; dx < r.scale; ++dx) {
                    const int x = r.x + r.scale * on_screen.x + dx;
                    const int y = r.y + r.scale * on_screen.y + dy;
                    EXPECT_EQ(window_point_to_screen(r.window, r.window, {680, 500}, x, y), on_screen)
                        << r.window.width << "x" << r.window.height << ", cell " << c << "," << rr;
                }
        }
}

TEST(window_fit, mouse_points_off_the_screen_stay_off_it)
{
    const extent window{1500, 1100};  // the screen at 2x from (70, 50) to (1429, 1049)
    struct row {
        int x, y;
        screen_point expected;
    };
    const row rows[] = {
        {69, 49, {-1, -1}},       {1430, 1050, {680, 500}},  {0, 0, {-35, -25}},
        {-7, -3, {-39, -27}},     // beyond the window's corner, as a held button reports it
        {70, 50, {0, 0}},         {1429, 1049, {679, 499}},
    };
    for (const row& r : rows)
        EXPECT_EQ(window_point_to_screen(window, window, {680, 500}, r.x, r.y), r.expected) << r.x << "," << r.y;
}

TEST(window_fit, a_desktop_that_scales_windows_maps_through_the_pixels)
{
    // 750x550 in the window's coordinates, 1500x1100 pixels: the screen at 2x from pixel (70, 50),
    // which is coordinate (35, 25).
    const extent window{750, 550};
    const extent pixels{1500, 1100};
    EXPECT_EQ(window_point_to_screen(window, pixels, {680, 500}, 35, 25), (screen_point{0, 0}));
    EXPECT_EQ(window_point_to_screen(window, pixels, {680, 500}, 36, 26), (screen_point{1, 1}));
    EXPECT_EQ(window_point_to_screen(window, pixels, {680, 500}, 714, 524), (screen_point{679, 499}));
    EXPECT_EQ(window_point_to_screen(window, pixels, {680, 500}, 34, 24), (screen_point{-1, -1}));
    // Without a pixel size the window's own size counts (the screen at 1x from (35, 25)); without
    // any size nothing changes.
    EXPECT_EQ(window_point_to_screen(window, {}, {680, 500}, 35, 25), (screen_point{0, 0}));
    EXPECT_EQ(window_point_to_screen(window, {}, {680, 500}, 714, 524), (screen_point{679, 499}));
    EXPECT_EQ(window_point_to_screen({}, {}, {680, 500}, 123, 45), (screen_point{123, 45}));
}
