// Start-up and quitting in a real window under Xvfb.
#include "c64/picture/c64_picture.h"
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"

using namespace std::chrono_literals;

namespace {

// Pixel (x, y) of multicolour.koa by the rules it was made by.
rgb fixture_colour(int x, int y)
{
    // c64_rgb turns the fixture's colour number into the red, green and blue values the editor
    // draws.
    const c64_colour c = c64_rgb(multicolour_fixture_colour(x, y));
    return {c.red, c.green, c.blue};
}

}  // namespace

TEST_F(window_test, main_screen_shows_the_picture_the_grid_and_the_markers)
{
    std::vector<std::uint8_t> fade(1000, 0);
    // Cell (7, 5) is index 207 and cell (39, 24) is index 999, the last cell.
    fade[5 * 40 + 7] = 0x42;
    fade[24 * 40 + 39] = 0x0c;
    const std::string picture = fixture_path(multicolour_fixture);
    ASSERT_NO_FATAL_FAILURE(start_editor({picture, write_scratch_file("fade.bin", fade)}));
    const screenshot shot = shoot();
    EXPECT_TRUE(has_icon(editor_window));

    // Away from the grid lines and the markers, every screen pixel is the picture's pixel, doubled.
    int checked = 0;
    // The picture area is 640 x 400 at (20, 80); screen pixel (20 + x, 80 + y) shows fixture pixel
    // (x / 2, y / 2).
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            // Cells are 16 x 16, so pixels with x or y a multiple of 16 lie on grid lines.
            const bool on_grid = x % 16 == 0 || y % 16 == 0;
            const bool marked = (x / 16 == 7 && y / 16 == 5) || (x / 16 == 39 && y / 16 == 24);
            if (on_grid || marked)
                continue;
            ASSERT_EQ(shot.at(20 + x, 80 + y), fixture_colour(x / 2, y / 2)) << x << "," << y;
            ++checked;
        }
    // Each cell has 15 x 15 = 225 pixels off the grid, so 1000 cells give 225000, minus 450 for
    // the two marked cells: 224550, well above this bound.
    EXPECT_GT(checked, 200000);
    // Grid dots lighten and darken the picture; markers darken their cell and print the value.
    const rgb under = fixture_colour(0, 0);
    // The blend equals 128 + under * 127 / 255, half grey over the picture; over black this gives
    // 128, as the next test checks.
    EXPECT_TRUE(near(shot.at(20, 80), {static_cast<unsigned char>((255 * 128 + under.r * 127) / 255),
                                      static_cast<unsigned char>((255 * 128 + under.g * 127) / 255),
                                      static_cast<unsigned char>((255 * 128 + under.b * 127) / 255)},
                     3))
        << shot.at(20, 80);
    EXPECT_EQ(text_mismatch(shot, 22 + 16 * 7, 84 + 16 * 5, "42"), "");
    // 646 = 22 + 16 * 39 and 468 = 84 + 16 * 24, the text spot of cell (39, 24); 0x0c is printed
    // as "c", with no leading zero.
    EXPECT_EQ(text_mismatch(shot, 646, 468, "c"), "");
    EXPECT_EQ(text_mismatch(shot, 22, 68, "value:$01"), "");
    EXPECT_EQ(text_mismatch(shot, 420, 68, "preview:$00"), "");
    EXPECT_EQ(text_mismatch(shot, 510, 68, "speed:60"), "");
    EXPECT_EQ(text_mismatch(shot, 580, 68, "scale:1x"), "");
    EXPECT_EQ(text_mismatch(shot, 110, 8, "Dusklet v1.0"), "");
    EXPECT_EQ(text_mismatch(shot, 600, 8, "F1=help"), "");
}

TEST_F(window_test, without_arguments_the_picture_is_black_with_grid)
{
    ASSERT_NO_FATAL_FAILURE(start_editor({}));
    const screenshot shot = shoot();
    EXPECT_EQ(shot.at(20 + 8, 80 + 8), (rgb{0, 0, 0}));
    // (659, 479) is the picture area's last pixel, away from any grid line.
    EXPECT_EQ(shot.at(659, 479), (rgb{0, 0, 0}));
    EXPECT_TRUE(near(shot.at(20, 80), {128, 128, 128}, 2));
    EXPECT_EQ(text_mismatch(shot, 22, 68, "value:$01"), "");
}

TEST_F(window_test, fatal_error_shows_its_box_and_ends_with_status_1)
{
    // The fade file does not exist, which is a fatal error.
    launch_editor({fixture_path(multicolour_fixture), scratch_dir() + "/missing.bin"});
    ASSERT_TRUE(answer_box("an error has occured", "Return")) << editor_output();
    EXPECT_EQ(wait_for_exit(), 1) << editor_errors();
    // The error line begins with a newline, after whatever the editor printed before it.
    EXPECT_NE(editor_output().find("\nERROR: Cannot open fadedata \"" + scratch_dir() + "/missing.bin\". ("),
              std::string::npos)
        << editor_output();
}

TEST_F(window_test, quitting_goes_through_the_confirmation)
{
    ASSERT_NO_FATAL_FAILURE(start_editor({}));
    press("Escape");
    ASSERT_TRUE(answer_box("confirm exit", "Escape"));
    EXPECT_FALSE(window_open("confirm exit"));
    EXPECT_TRUE(editor_running()) << "Escape in the box keeps the editor running";

    // Closing through the window manager leads to the same confirmation as Escape.
    request_close(editor_window);
    ASSERT_TRUE(answer_box("confirm exit", "Return"));
    EXPECT_EQ(wait_for_exit(), 0) << editor_errors();
    // Only the banner is printed, so a confirmed quit adds nothing to the output.
    EXPECT_EQ(editor_output(), "Dusklet v1.0 [29.01.2016] *** by Qorvane\n");
}
