// The fade preview in the real window: its frame, pausing, stopping, both scales.
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"

using namespace std::chrono_literals;

namespace {

// A pixel of the monitor frame's casing at scale 1, left of the picture.
constexpr int casing_x = 125 + 20;
constexpr int casing_y = 80 + 200;

}  // namespace

class preview : public window_test {
protected:
    // Starts with every cell at 0x40 and a slower speed: a run lasts over ten seconds.
    void start_slow()
    {
        const std::string fade = write_scratch_file("fade.bin", std::vector<std::uint8_t>(1000, 0x40));
        ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture), fade}));
        for (int i = 0; i < 4; ++i)
            press("minus");
        ASSERT_TRUE(wait_for_screen([](const screenshot& s) { return text_mismatch(s, 510, 68, "speed:56").empty(); }));
        main_screen = shoot();
    }

    bool previewing(const screenshot& s) { return !text_mismatch(s, 420, 68, "preview:$00").empty(); }

    screenshot main_screen;
};

TEST_F(preview, fade_in_plays_in_the_monitor_and_leaves_no_trace)
{
    ASSERT_NO_FATAL_FAILURE(start_slow());
    press("space");
    screenshot shot;
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return previewing(s); }, shot));
    EXPECT_NE(shot.at(casing_x, casing_y), main_screen.at(casing_x, casing_y)) << "the monitor frame shows";
    EXPECT_EQ(shot.at(20, 80 + 200), main_screen.at(20, 80 + 200)) << "outside the monitor the screen stays";
    // Cells at 0x40 are still black before frame 64: the picture opening is black.
    EXPECT_EQ(shot.at(179 + 10, 156 + 190), (rgb{0, 0, 0}));
    // The glass reflection lightens the black picture under it.
    EXPECT_NE(shot.at(305 + 70, 140 + 40), (rgb{0, 0, 0}));
    press("Escape", input_timing::at_once);
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == main_screen; }))
        << "after the preview the main screen is back, pixel for pixel";
    EXPECT_TRUE(editor_running());
}

TEST_F(preview, another_key_pauses_and_a_click_resumes)
{
    ASSERT_NO_FATAL_FAILURE(start_slow());
    press("Return");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return previewing(s); }));
    press("a", input_timing::at_once);
    // Paused, the preview waits for input: the editor is idle, in the middle of the run.
    ASSERT_TRUE(wait_until_idle()) << describe_state(shoot());
    const screenshot paused = shoot();
    EXPECT_TRUE(previewing(paused)) << "paused, not ended";
    EXPECT_EQ(shoot(), paused) << "nothing moves while paused";
    click(1);
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return !(s == paused); })) << "a click resumes";
    EXPECT_TRUE(previewing(shoot()));
    // While playing, a click stops the run.
    click(1, input_timing::at_once);
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == main_screen; }));
}

TEST_F(preview, closing_the_window_ends_only_the_preview)
{
    ASSERT_NO_FATAL_FAILURE(start_slow());
    press("space");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return previewing(s); }));
    request_close(editor_window);
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == main_screen; }));
    EXPECT_FALSE(window_open("confirm exit"));
    EXPECT_TRUE(editor_running());
}

TEST_F(preview, scale_2_plays_over_the_picture_area_without_monitor)
{
    ASSERT_NO_FATAL_FAILURE(start_slow());
    press("p");
    ASSERT_TRUE(wait_for_screen([](const screenshot& s) { return text_mismatch(s, 580, 68, "scale:2x").empty(); }));
    const screenshot scaled = shoot();
    press("space");
    screenshot shot;
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return previewing(s); }, shot));
    // The whole picture area starts black; the rest of the screen stays as it was.
    for (const int x : {20, casing_x, 400, 659})
        EXPECT_EQ(shot.at(x, casing_y), (rgb{0, 0, 0})) << x;
    EXPECT_EQ(shot.at(10, 300), scaled.at(10, 300));
    EXPECT_EQ(text_mismatch(shot, 110, 8, "Dusklet v1.0"), "");
    EXPECT_EQ(text_mismatch(shot, 580, 68, "scale:2x"), "");
    press("Escape", input_timing::at_once);
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == scaled; }));
}
