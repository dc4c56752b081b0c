// Undo and redo, fills and transforms from keys, the mouse tools and fast
// strokes, driven as a user would and checked through a saved file.
#include "c64/picture/c64_picture.h"
#include "core/generators.h"
#include "core/transforms.h"
#include "tests/support/cell_checks.h"
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"
#include "tests/app/window/saving_fixture.h"

using namespace std::chrono_literals;

namespace {

constexpr rgb outline_yellow{255, 255, 0};

}  // namespace

class editing_power : public saving_window_test {
protected:
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture)}));
        plain = shoot();
    }

    // A key with a modifier held, pressed apart as a person does (the editor drops what queues
    // up behind the modifier's own key press: each goes once the editor is idle).
    void chord(const std::string& modifier, const std::string& key)
    {
        ASSERT_TRUE(xdotool("keydown " + modifier));
        press(key);
        ASSERT_TRUE(xdotool("keyup " + modifier));
    }

    bool marked(const screenshot& shot, int c, int r, std::string_view value)
    {
        return cell_marked(plain, shot, c, r, value);
    }

    bool unmarked(const screenshot& shot, int c, int r) { return cell_unmarked(plain, shot, c, r); }

    bool outlined(const screenshot& shot, int c, int r)
    {
        return shot.at(21 + 16 * c, 81 + 16 * r) == outline_yellow && shot.at(35 + 16 * c, 95 + 16 * r) == outline_yellow;
    }

    // Saves the grid through the s key's dialog and returns the file's bytes.
    void save_grid(std::vector<std::uint8_t>& bytes)
    {
        const std::string path = scratch_dir() + "/saved " + std::to_string(saves++) + ".fade";
        ASSERT_TRUE(save_grid_as(path)) << editor_output();
        bytes = read_whole_file(path);
    }

    screenshot plain;
    int saves = 0;
};

TEST_F(editing_power, undo_and_redo_of_strokes_and_delete)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Stroke A: three cells in one slow drag.
    move_mouse(cell_x(3), cell_y(4));
    button_down(1);
    move_mouse(cell_x(4), cell_y(4));
    move_mouse(cell_x(5), cell_y(4));
    button_up(1);
    // Stroke B, value 2.
    press("Up");
    move_mouse(cell_x(10), cell_y(10));
    click(1);
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 5, 4, "1") && marked(s, 10, 10, "2"); }));

    // One Ctrl+Z takes the whole of B back, and only B.
    chord("Control_L", "z");
    screenshot shot;
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return unmarked(s, 10, 10); }, shot));
    EXPECT_TRUE(marked(shot, 3, 4, "1") && marked(shot, 4, 4, "1") && marked(shot, 5, 4, "1"));

    // A new stroke C after the undo: B cannot be redone any more.
    move_mouse(cell_x(12), cell_y(12));
    click(1);
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 12, 12, "2"); }));
    chord("Control_L", "y");
    ASSERT_TRUE(wait_until_idle());
    EXPECT_TRUE(unmarked(shoot(), 10, 10)) << "redo after a new action brings nothing back";

    // Delete is one step: Ctrl+Z brings every cell back, Ctrl+Y and Ctrl+Shift+Z clear again.
    press("Delete");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return unmarked(s, 3, 4) && unmarked(s, 12, 12); }));
    chord("Control_L", "z");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 3, 4, "1") && marked(s, 12, 12, "2"); }));
    chord("Control_L", "y");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return unmarked(s, 3, 4) && unmarked(s, 12, 12); }));
    chord("Control_L", "z");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 3, 4, "1"); }));
    ASSERT_TRUE(xdotool("keydown Control_L keydown Shift_L"));
    press("z");
    ASSERT_TRUE(xdotool("keyup Shift_L keyup Control_L"));
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return unmarked(s, 3, 4) && unmarked(s, 12, 12); }));
    chord("Control_L", "z");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 12, 12, "2"); }));

    std::vector<std::uint8_t> saved;
    ASSERT_NO_FATAL_FAILURE(save_grid(saved));
    std::vector<std::uint8_t> expected(1000, 0);
    expected[40 * 4 + 3] = expected[40 * 4 + 4] = expected[40 * 4 + 5] = 1;
    expected[40 * 12 + 12] = 2;
    EXPECT_EQ(saved, expected);
    // The redone and undone steps left nothing else on the screen either.
    EXPECT_TRUE(unmarked(shoot(), 10, 10));
}

TEST_F(editing_power, digit_fills_with_shift_and_transform_keys)
{
    ASSERT_NO_FATAL_FAILURE(start());
    press("Right Right Up Up Up Up Up Up Up");  // value 40
    ASSERT_TRUE(wait_for_screen([](const screenshot& s) { return text_mismatch(s, 22, 68, "value:$28").empty(); }));
    move_mouse(cell_x(10), cell_y(5));

    // Shift+4: the circle around the cell under the mouse, reversed.
    chord("Shift_L", "4");
    shape_settings circle;
    circle.shape = fade_shape::circle;
    circle.last_frame = 40;
    circle.centre_column = 10;
    circle.centre_row = 5;
    circle.reverse = true;
    fade_grid expected = generate_shape(circle);
    ASSERT_EQ(expected[40 * 5 + 10], 40) << "the reversed circle ends in its centre";
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 10, 5, "28"); }));

    // x mirrors left and right; . shifts every cell by one, and Ctrl+Z takes that back.
    press("x");
    expected = apply_transform(expected, {transform_kind::mirror_x, 0});
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 29, 5, "28"); }));
    press("period");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 29, 5, "29"); }));
    chord("Control_L", "z");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 29, 5, "28"); }));

    std::vector<std::uint8_t> saved;
    ASSERT_NO_FATAL_FAILURE(save_grid(saved));
    EXPECT_EQ(saved, std::vector<std::uint8_t>(expected.begin(), expected.end()));

    // With the mouse off the picture the circle is centred on the middle cell (20, 12).
    move_mouse(5, 300);
    press("4");
    circle.reverse = false;
    circle.centre_column = 20;
    circle.centre_row = 12;
    ASSERT_NO_FATAL_FAILURE(save_grid(saved));
    const fade_grid centred = generate_shape(circle);
    EXPECT_EQ(saved, std::vector<std::uint8_t>(centred.begin(), centred.end()));

    // 8: the brightness of the picture on the screen, read back from the editor's texture; the
    // picture's pixels are those of the rules it was made by.
    press("8");
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < c64_height; ++y)
        for (int x = 0; x < c64_width; ++x) {
            const c64_colour c = c64_rgb(multicolour_fixture_colour(x, y));
            pixels.push_back(0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue);
        }
    shape_settings brightness;
    brightness.shape = fade_shape::brightness;
    brightness.last_frame = 40;
    brightness.picture_pixels = pixels;
    const fade_grid bright = generate_shape(brightness);
    ASSERT_NO_FATAL_FAILURE(save_grid(saved));
    EXPECT_EQ(saved, std::vector<std::uint8_t>(bright.begin(), bright.end()));
}

TEST_F(editing_power, ramp_rectangle_and_flood_fill)
{
    ASSERT_NO_FATAL_FAILURE(start());
    press("Left Up Up Up Up Up Up Up Up Up");  // value 250
    ASSERT_TRUE(wait_for_screen([](const screenshot& s) { return text_mismatch(s, 22, 68, "value:$fa").empty(); }));

    // Shift and a left drag: a ramp from (2, 3) to (8, 3), shown while dragging.
    ASSERT_TRUE(xdotool("keydown Shift_L"));
    move_mouse(cell_x(2), cell_y(3));
    button_down(1);
    move_mouse(cell_x(5), cell_y(3));
    move_mouse(cell_x(8), cell_y(3));
    screenshot shot;
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return outlined(s, 2, 3) && outlined(s, 8, 3); }, shot))
        << "the cells the ramp will write are outlined";
    EXPECT_TRUE(unmarked(shot, 9, 3));
    button_up(1);
    ASSERT_TRUE(xdotool("keyup Shift_L"));
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 8, 3, "1") && !outlined(s, 8, 3); }));

    // Ctrl and a left drag: a rectangle; Escape during the drag takes it away unwritten.
    ASSERT_TRUE(xdotool("keydown Control_L"));
    move_mouse(cell_x(20), cell_y(15));
    button_down(1);
    move_mouse(cell_x(25), cell_y(18));
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return outlined(s, 20, 15) && outlined(s, 25, 18); }));
    press("Escape");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return unmarked(s, 20, 15) && unmarked(s, 25, 18); }));
    button_up(1);
    EXPECT_FALSE(window_open("confirm exit")) << "Escape during a drag does not ask to quit";

    move_mouse(cell_x(10), cell_y(10));
    button_down(1);
    move_mouse(cell_x(13), cell_y(11));
    button_up(1);
    ASSERT_TRUE(xdotool("keyup Control_L"));
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 13, 11, "fa"); }));

    // f over the rectangle: its region of equal value takes the new value 249.
    press("Down");
    move_mouse(cell_x(11), cell_y(10));
    press("f");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return marked(s, 10, 10, "f9") && marked(s, 13, 11, "f9"); }));

    std::vector<std::uint8_t> saved;
    ASSERT_NO_FATAL_FAILURE(save_grid(saved));
    std::vector<std::uint8_t> expected(1000, 0);
    const int ramp[] = {250, 251, 252, 253, 254, 255, 1};
    for (int c = 2; c <= 8; ++c)
        expected[40 * 3 + c] = static_cast<std::uint8_t>(ramp[c - 2]);
    for (int r = 10; r <= 11; ++r)
        for (int c = 10; c <= 13; ++c)
            expected[40 * r + c] = 249;
    EXPECT_EQ(saved, expected);
}

TEST_F(editing_power, a_fast_stroke_paints_every_cell_it_crosses)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Across the whole row in two jumps: two motion events for 40 cells.
    move_mouse(cell_x(0), cell_y(12));
    button_down(1);
    move_mouse(cell_x(20), cell_y(12));
    move_mouse(cell_x(39), cell_y(12));
    button_up(1);
    // A fast erase stroke back over part of it, and a fast diagonal stroke.
    move_mouse(cell_x(30), cell_y(12));
    button_down(3);
    move_mouse(cell_x(10), cell_y(12));
    button_up(3);
    move_mouse(cell_x(0), cell_y(0));
    button_down(1);
    move_mouse(cell_x(9), cell_y(9));
    button_up(1);
    // An erased cell shows its picture again (resampled into the marker box, so only nearly plain).
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) {
        return marked(s, 9, 9, "1") && marked(s, 31, 12, "1") && marker_sample(s, 20, 12) == marker_sample(plain, 20, 12);
    }));

    std::vector<std::uint8_t> saved;
    ASSERT_NO_FATAL_FAILURE(save_grid(saved));
    std::vector<std::uint8_t> expected(1000, 0);
    for (int c = 0; c < 40; ++c)
        expected[40 * 12 + c] = c >= 10 && c <= 30 ? 0 : 1;
    for (int i = 0; i <= 9; ++i)
        expected[40 * i + i] = 1;
    EXPECT_EQ(saved, expected);

    // The whole row stroke is one step.
    chord("Control_L", "z");
    chord("Control_L", "z");
    chord("Control_L", "z");
    ASSERT_NO_FATAL_FAILURE(save_grid(saved));
    EXPECT_EQ(saved, std::vector<std::uint8_t>(1000, 0));
}

TEST_F(editing_power, f2_shows_the_second_help_page_until_a_key)
{
    ASSERT_NO_FATAL_FAILURE(start());
    move_mouse(300, 300);
    press("F2");
    const rgb page{128, 128, 255};
    screenshot shot;
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return s.at(0, 300) == page; }, shot));
    EXPECT_EQ(text_mismatch(shot, 220, 26, "F2 - more commands (this page)"), "");
    EXPECT_EQ(text_mismatch(shot, 220, 38, "ctrl+z - undo"), "");
    EXPECT_FALSE(cursor_visible());
    press("a");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return s == plain; }));
    EXPECT_TRUE(cursor_visible());
    // F1 is still the first page.
    press("F1");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return text_mismatch(s, 220, 26, "F1 - help").empty(); }));
    click(1);
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == plain; }));
}
