// Painting, the keys and the help page, driven as a user would.
#include "tests/support/cell_checks.h"
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"

using namespace std::chrono_literals;

class editing : public window_test {
protected:
    // Starts on the sample picture and remembers the plain screen.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture)}));
        // Taken before any input, so every later marked or unmarked check compares a cell with the
        // unpainted sample picture; a test that does not call start must set plain itself.
        plain = shoot();
    }

    // Cell c counts columns 0 to 39 and r counts rows, the same layout as a saved grid's index 40
    // * r + c; value is the hex text the cell's marker should show.
    bool marked(const screenshot& shot, int c, int r, std::string_view value)
    {
        return cell_marked(plain, shot, c, r, value);
    }

    bool unmarked(const screenshot& shot, int c, int r) { return cell_unmarked(plain, shot, c, r); }

    screenshot plain;
};

TEST_F(editing, left_button_paints_right_button_erases)
{
    ASSERT_NO_FATAL_FAILURE(start());
    move_mouse(cell_x(3), cell_y(4));
    button_down(1);
    // One motion event carries the drag from column 3 to column 5.
    move_mouse(cell_x(5), cell_y(4));
    button_up(1);
    screenshot shot;
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 3, 4, "1") && marked(s, 5, 4, "1"); }, shot))
        << "painted cells show their marker";
    // Column 4 of row 5, just below the stroke, stays plain.
    EXPECT_TRUE(unmarked(shot, 4, 5));

    // The right button erases.
    move_mouse(cell_x(3), cell_y(4));
    click(3);
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) {
        // A tolerance of 0: the erased cell's marker area must match the plain picture exactly,
        // not just closely.
        return near(marker_sample(s, 3, 4), marker_sample(plain, 3, 4), 0) && marked(s, 5, 4, "1");
    }));

    // Both buttons together leave the cell at 0, without a marker.
    move_mouse(cell_x(8), cell_y(8));
    button_down(1);
    button_down(3);
    move_mouse(cell_x(8) + 2, cell_y(8));
    // Releasing the left button first: the right one, still held, keeps erasing.
    button_up(1);
    button_up(3);
    // Nothing on the screen changes, so the test waits for the editor to go idle instead of
    // waiting for a picture.
    ASSERT_TRUE(wait_until_idle());
    EXPECT_TRUE(near(marker_sample(shoot(), 8, 8), marker_sample(plain, 8, 8), 0));
}

TEST_F(editing, a_press_outside_the_picture_paints_nothing)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // The press starts outside the picture, so dragging into cells 2 and 3 of row 10 must not
    // paint them.
    move_mouse(10, 300);
    button_down(1);
    move_mouse(cell_x(2), cell_y(10));
    move_mouse(cell_x(3), cell_y(10));
    button_up(1);
    // A later paint proves the events above were handled.
    move_mouse(cell_x(20), cell_y(20));
    click(1);
    screenshot shot;
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 20, 20, "1"); }, shot));
    EXPECT_TRUE(unmarked(shot, 2, 10));
    EXPECT_TRUE(unmarked(shot, 3, 10));
}

TEST_F(editing, leaving_the_picture_with_the_button_held_keeps_the_last_cell)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Two steps up from the starting value 1.
    press("Up Up");  // value 3
    move_mouse(cell_x(39), cell_y(12));
    button_down(1);
    // x 670 lies to the right of column 39, so the held button has left the picture before moving
    // down to row 14.
    move_mouse(670, cell_y(12));
    move_mouse(670, cell_y(14));
    button_up(1);
    screenshot shot;
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 39, 12, "3"); }, shot));
    EXPECT_TRUE(unmarked(shot, 39, 14));
}

TEST_F(editing, value_keys_and_wheel_step_and_wrap)
{
    ASSERT_NO_FATAL_FAILURE(start());
    move_mouse(cell_x(10), cell_y(10));
    struct step {
        const char* input;  // keys, or "wheel N" for a wheel button
        const char* shown;
    };
    const step steps[] = {
        {"Up", "value:$02"},      {"Down Down", "value:$ff"}, {"Right", "value:$0f"},   {"Left", "value:$ff"},
        {"wheel 4", "value:$01"}, {"wheel 6", "value:$ff"},   {"wheel 5", "value:$fe"}, {"Right Right", "value:$1e"},
    };
    for (const step& s : steps) {
        const std::string input = s.input;
        // rfind at position 0 is a prefix test; substr(6) drops "wheel " and leaves the X button
        // number for click.
        if (input.rfind("wheel ", 0) == 0)
            click(std::stoi(input.substr(6)));
        else
            press(input);
        screenshot shot;
        EXPECT_TRUE(wait_for_screen([&](const screenshot& sh) { return text_mismatch(sh, 22, 68, s.shown).empty(); },
                                    shot))
            << s.input << ": " << text_mismatch(shot, 22, 68, s.shown);
    }
}

TEST_F(editing, speed_keys_on_every_keyboard)
{
    ASSERT_NO_FATAL_FAILURE(start());
    struct step {
        const char* keys;
        const char* shown;
    };
    // On this keymap + is Shift with the = key; KP_Add and KP_Subtract are the keypad's keys.
    for (const step& s : {step{"equal", "speed:61"}, step{"KP_Add", "speed:62"}, step{"minus", "speed:61"},
                          step{"KP_Subtract", "speed:60"}}) {
        press(s.keys);
        screenshot shot;
        EXPECT_TRUE(wait_for_screen([&](const screenshot& sh) { return text_mismatch(sh, 510, 68, s.shown).empty(); },
                                    shot))
            << s.keys << ": " << text_mismatch(shot, 510, 68, s.shown);
    }
    // Pressed apart, as a person does, Shift and = raise the speed too.
    ASSERT_TRUE(xdotool("keydown Shift_L"));
    press("equal");
    ASSERT_TRUE(xdotool("keyup Shift_L"));
    EXPECT_TRUE(wait_for_screen([&](const screenshot& sh) { return text_mismatch(sh, 510, 68, "speed:61").empty(); }));
    // A + key of its own reports SDLK_PLUS.
    ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(editor_window)));
    // xmodmap runs with LD_PRELOAD removed from its environment and DISPLAY set to the test
    // display, so it changes the keymap the editor reads.
    const std::string remap = "env -u LD_PRELOAD DISPLAY=" + display_name + " xmodmap -e 'keycode 21 = plus plus'";
    // std::system returns 0 only when the shell command exited with status 0.
    ASSERT_EQ(std::system(remap.c_str()), 0);
    press("plus");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& sh) { return text_mismatch(sh, 510, 68, "speed:62").empty(); }));
}

TEST_F(editing, toggles_redraw_the_screen)
{
    std::vector<std::uint8_t> fade(1000, 0);
    fade[40 * 3 + 3] = 0x21;
    ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture), write_scratch_file("fade.bin", fade)}));
    const screenshot with_markers = shoot();
    // Cell (3, 3) has its text at 22 + 16 * 3 and 84 + 16 * 3, the 48 added to each.
    ASSERT_EQ(text_mismatch(with_markers, 22 + 48, 84 + 48, "21"), "");

    press("Tab");
    screenshot shot;
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return !text_mismatch(s, 22 + 48, 84 + 48, "21").empty(); },
                                shot));
    // The file's markers are hidden now, so this view serves as the plain screen for the later
    // unmarked check.
    plain = shot;

    // The pixel at the top-left corner of cell (10, 10), sampled while the grid is shown; g must
    // change it.
    const rgb dot = shot.at(20 + 160, 80 + 160);
    press("g");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return !(s.at(20 + 160, 80 + 160) == dot); }, shot));
    // The pixel diagonally next to it matches, which holds only when no grid line separates them.
    EXPECT_EQ(shot.at(20 + 160, 80 + 160), shot.at(21 + 160, 81 + 160)) << "without the grid, plain 2x2 blocks";

    press("p");
    EXPECT_TRUE(
        wait_for_screen([&](const screenshot& s) { return text_mismatch(s, 580, 68, "scale:2x").empty(); }, shot));
    press("p");
    EXPECT_TRUE(
        wait_for_screen([&](const screenshot& s) { return text_mismatch(s, 580, 68, "scale:1x").empty(); }, shot));

    // Markers back off, the grid back on, the grid cleared, markers on again; the wait needs the
    // grid pixel as it was before g.
    press("Tab g Delete Tab");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return s.at(20 + 160, 80 + 160) == dot; }, shot));
    // plain was taken with markers hidden, so a cell equal to it shows no marker even with markers
    // on.
    EXPECT_TRUE(unmarked(shot, 3, 3)) << "Delete cleared every cell";
}

TEST_F(editing, help_page_hides_the_cursor_until_a_key)
{
    ASSERT_NO_FATAL_FAILURE(start());
    move_mouse(300, 300);
    EXPECT_TRUE(cursor_visible());
    press("F1");
    const rgb page{128, 128, 255};
    screenshot shot;
    // The left edge at y 300 takes the page colour only while the help page covers the screen.
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return s.at(0, 300) == page; }, shot));
    EXPECT_EQ(text_mismatch(shot, 220, 26, "F1 - help"), "");
    EXPECT_FALSE(cursor_visible());
    // Mouse motion and the wheel do not close the page.
    move_mouse(310, 310);
    // Button 4 is a wheel step in X.
    click(4);
    ASSERT_TRUE(wait_until_idle());
    EXPECT_EQ(shoot().at(0, 300), page);

    press("a");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return s == plain; }));
    EXPECT_TRUE(cursor_visible());

    // Closing the window on the help page closes only the page.
    press("F1");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return s.at(0, 300) == page; }));
    // A close request while the page is shown must close only the page and leave the editor
    // running, with no exit confirmation.
    request_close(editor_window);
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return s == plain; }));
    EXPECT_FALSE(window_open("confirm exit"));
    EXPECT_TRUE(editor_running());

    // A click closes it too.
    press("F1");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return s.at(0, 300) == page; }));
    click(1);
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == plain; }));
}
