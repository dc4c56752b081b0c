// The first moment of the window, on both renderers: the very first picture
// it shows is the main screen, and a click or a key sent as soon as it maps
// counts like any later one.
#include "tests/support/cell_checks.h"
#include "tests/support/scratch.h"
#include "tests/app/window/saving_fixture.h"

using namespace std::chrono_literals;

class first_moment : public saving_window_test, public ::testing::WithParamInterface<const char*> {
protected:
    first_moment() { render_driver = GetParam(); }

    // Starts the editor on a picture and returns as soon as its window is mapped.
    void launch_and_wait_for_map()
    {
        launch_editor({fixture_path(multicolour_fixture)});
        ASSERT_NE(wait_for_map(), 0u) << "the window did not map; output: " << editor_output()
                                      << "; errors: " << editor_errors();
    }

    // The grid as the editor saves it.
    std::vector<std::uint8_t> saved_grid()
    {
        const std::string path = scratch_dir() + "/saved.fade";
        if (!save_grid_as(path))
            return {};
        return read_whole_file(path);
    }
};

TEST_P(first_moment, the_first_picture_is_the_main_screen)
{
    ASSERT_NO_FATAL_FAILURE(launch_and_wait_for_map());
    const screenshot first = shoot();
    ASSERT_EQ(first.width, 680);
    ASSERT_EQ(first.height, 500);
    EXPECT_EQ(first.at(5, 300), screen_grey) << "the ground beside the picture";
    EXPECT_EQ(text_mismatch(first, 110, 8, "Dusklet v1.0"), "");
    EXPECT_EQ(text_mismatch(first, 22, 68, "value:$01"), "");
    // The picture is there, not a black area: the sample has no black in its top-left cells.
    EXPECT_FALSE(first.at(20 + 8, 80 + 8) == (rgb{0, 0, 0})) << first.at(20 + 8, 80 + 8);
}

TEST_P(first_moment, a_click_as_the_window_maps_paints)
{
    ASSERT_NO_FATAL_FAILURE(launch_and_wait_for_map());
    move_mouse(cell_x(5), cell_y(5), input_timing::at_once);
    click(1, input_timing::at_once);
    const std::vector<std::uint8_t> grid = saved_grid();
    ASSERT_EQ(grid.size(), 1000u) << editor_output();
    EXPECT_EQ(grid[5 * 40 + 5], 1) << "the click painted cell (5, 5)";
    EXPECT_EQ(std::count(grid.begin(), grid.end(), 0), 999) << "and nothing else";
}

TEST_P(first_moment, a_key_as_the_window_maps_counts)
{
    ASSERT_NO_FATAL_FAILURE(launch_and_wait_for_map());
    press("Up", input_timing::at_once);
    screenshot shot;
    EXPECT_TRUE(
        wait_for_screen([](const screenshot& s) { return text_mismatch(s, 22, 68, "value:$02").empty(); }, shot))
        << "Up raised the value: " << text_mismatch(shot, 22, 68, "value:$02");
}

INSTANTIATE_TEST_SUITE_P(renderers, first_moment, ::testing::Values("", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param == '\0' ? "default" : info.param);
                         });
