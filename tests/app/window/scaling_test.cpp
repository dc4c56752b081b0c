// A window that scales: resized, and in full screen through F11, the editor
// shows its 680x500 screen at the largest whole scale that fits, centred on
// black, and the mouse still reaches the cells it points at.
#include "tests/support/cell_checks.h"
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"
#include "tests/support/window_manager.h"

using namespace std::chrono_literals;

namespace {

constexpr rgb black{0, 0, 0};

// Where the screen lies in a window of the given size, as the editor places it.
struct placement {
    int scale, x, y;
};

// Every screen pixel of at_1x is a scale x scale block of the shot at (x, y), and everything
// around the screen is black. Returns the number of pixels that differ.
int differences(const screenshot& shot, const screenshot& at_1x, placement p)
{
    int differing = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const int sx = x - p.x;
            const int sy = y - p.y;
            const bool on_screen = sx >= 0 && sy >= 0 && sx < 680 * p.scale && sy < 500 * p.scale;
            const rgb expected = on_screen ? at_1x.at(sx / p.scale, sy / p.scale) : black;
            differing += !(shot.at(x, y) == expected);
        }
    return differing;
}

// The screen as shown at placement p, taken back to 680x500: one pixel of each block.
screenshot screen_in(const screenshot& shot, placement p)
{
    screenshot screen{680, 500, {}};
    screen.pixels.reserve(680 * 500);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 680; ++x)
            screen.pixels.push_back(shot.at(p.x + p.scale * x, p.y + p.scale * y));
    return screen;
}

// How many cells of screen show anything else than in plain.
int changed_cells(const screenshot& plain, const screenshot& screen)
{
    int changed = 0;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 40; ++c)
            changed += !cell_unmarked(plain, screen, c, r);
    return changed;
}

}  // namespace

class scaling : public window_test {
protected:
    scaling() { screen_geometry = "1600x1200x24"; }

    // Resizes the window as a user would, with its corner at the screen's, so that all of it shows.
    bool resize(int width, int height)
    {
        const std::string id = std::to_string(editor_window);
        return xdotool("windowmove " + id + " 0 0 windowsize " + id + " " + std::to_string(width) + " " +
                       std::to_string(height));
    }

    // Waits until the window has the size and shows at_1x placed as p.
    bool shows(const screenshot& at_1x, int width, int height, placement p, screenshot& shot)
    {
        return wait_for_screen(
            [&](const screenshot& s) {
                return s.width == width && s.height == height && differences(s, at_1x, p) == 0;
            },
            shot);
    }
};

TEST_F(scaling, a_larger_window_shows_2x_blocks_and_the_mouse_reaches_its_cells)
{
    std::vector<std::uint8_t> fade(1000, 0);
    fade[40 * 3 + 3] = 0x21;
    ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture), write_scratch_file("fade.bin", fade)}));
    const screenshot at_1x = shoot();

    // Resizable, not below the screen's size.
    const size_hints hints = window_size_hints(display, editor_window);
    EXPECT_TRUE(hints.has_min);
    EXPECT_EQ(hints.min_width, 680);
    EXPECT_EQ(hints.min_height, 500);
    EXPECT_FALSE(hints.has_max && hints.max_width == 680 && hints.max_height == 500) << "the size is not fixed";

    ASSERT_TRUE(resize(1400, 1050));
    screenshot shot;
    ASSERT_TRUE(shows(at_1x, 1400, 1050, {2, 20, 25}, shot))
        << shot.width << "x" << shot.height << ", " << differences(shot, at_1x, {2, 20, 25}) << " pixels differ";

    // Window (396, 361) is screen (188, 168), inside cell (10, 5); unmapped it would be cell (23, 17).
    move_mouse(396, 361);
    click(1);
    // A stroke from cell (12, 5) to cell (14, 5), in window positions.
    move_mouse(20 + 2 * (28 + 16 * 12), 25 + 2 * (88 + 16 * 5));
    button_down(1);
    move_mouse(20 + 2 * (28 + 16 * 14), 25 + 2 * (88 + 16 * 5));
    button_up(1);
    // A click on the black ground beside the picture's row 7 paints nothing.
    move_mouse(6, 25 + 2 * (88 + 16 * 7));
    click(1);
    // A marker darkens its cell to about half; sampled away from its value text, at 2x.
    auto marked_at_2x = [&](const screenshot& s, int c, int r) {
        const rgb before = at_1x.at(21 + 16 * c + 13, 81 + 16 * r + 13);
        auto half = [](unsigned char v) { return static_cast<unsigned char>(v * 127 / 255); };
        return near(s.at(20 + 2 * (21 + 16 * c + 13), 25 + 2 * (81 + 16 * r + 13)),
                    {half(before.r), half(before.g), half(before.b)}, 2);
    };
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) {
        return marked_at_2x(s, 10, 5) && marked_at_2x(s, 12, 5) && marked_at_2x(s, 14, 5);
    })) << "the cells under the mouse are painted";

    // Back at 680x500 the screen is shown 1:1 again, with exactly the painted cells.
    ASSERT_TRUE(resize(680, 500));
    ASSERT_TRUE(wait_for_screen([](const screenshot& s) { return s.width == 680 && s.at(5, 300) == screen_grey; }, shot));
    for (const auto& [c, r] : {std::pair{10, 5}, std::pair{12, 5}, std::pair{14, 5}})
        EXPECT_EQ(text_mismatch(shot, 22 + 16 * c, 84 + 16 * r, "1"), "") << c << "," << r;
    for (const auto& [c, r] : {std::pair{23, 17}, std::pair{0, 7}, std::pair{11, 5}})
        for (int y = 80 + 16 * r + 1; y < 96 + 16 * r; ++y)
            for (int x = 20 + 16 * c + 1; x < 36 + 16 * c; ++x)
                ASSERT_EQ(shot.at(x, y), at_1x.at(x, y)) << "cell " << c << "," << r << " is untouched";
}

TEST_F(scaling, f11_toggles_full_screen)
{
    ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture)}));
    const screenshot at_1x = shoot();
    stand_in_window_manager manager(display_name);
    ASSERT_TRUE(manager.running());

    press("F11");
    screenshot shot;
    // 1600x1200 holds the screen twice: 1360x1000, centred.
    EXPECT_TRUE(shows(at_1x, 1600, 1200, {2, 120, 100}, shot))
        << shot.width << "x" << shot.height << ", " << differences(shot, at_1x, {2, 120, 100}) << " pixels differ";
    EXPECT_EQ(manager.full_screen_changes(), 1);

    press("F11");
    EXPECT_TRUE(shows(at_1x, 680, 500, {1, 0, 0}, shot)) << shot.width << "x" << shot.height;
    EXPECT_EQ(manager.full_screen_changes(), 2);
}

TEST_F(scaling, help_page_and_preview_follow_the_window)
{
    // The picture whose background is black: where the preview's picture shows a background
    // pixel, the first frame of a fade-in (every cell at 0, at step 1) is black as well.
    ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(no_background_fixture)}));
    const screenshot at_1x = shoot();
    ASSERT_TRUE(resize(1400, 1050));
    screenshot shot;
    ASSERT_TRUE(shows(at_1x, 1400, 1050, {2, 20, 25}, shot));

    const rgb page{128, 128, 255};
    press("F1");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s.at(20, 25 + 2 * 300) == page && s.at(0, 0) == black; }))
        << "the help page at 2x";
    // Resized while the page waits for a key, the page is shown at the new size.
    ASSERT_TRUE(resize(1600, 1200));
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) {
        return s.width == 1600 && s.at(120, 100 + 2 * 300) == page && s.at(119, 700) == black;
    })) << "the help page follows the window";
    press("a");
    EXPECT_TRUE(shows(at_1x, 1600, 1200, {2, 120, 100}, shot)) << differences(shot, at_1x, {2, 120, 100});

    // The fade-in starts from black inside the monitor, at 2x.
    // Screen point (300, 250): on the main screen picture pixel (140, 85), in the monitor
    // (picture at 179, 156) picture pixel (121, 94), a black one.
    const int px = 120 + 2 * 300;
    const int py = 100 + 2 * 250;
    ASSERT_EQ(multicolour_fixture_colour(121, 94, false), 0);
    ASSERT_NE(multicolour_fixture_colour(140, 85, false), 0);
    ASSERT_FALSE(shot.at(px, py) == black) << "the picture is not black there";
    press("space");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s.at(px, py) == black && s.at(px + 1, py + 1) == black; }))
        << "the preview plays at 2x";
    press("Escape", input_timing::at_once);
    EXPECT_TRUE(shows(at_1x, 1600, 1200, {2, 120, 100}, shot)) << differences(shot, at_1x, {2, 120, 100});
}

// The same on both renderers, at window sizes of every kind: the mouse reaches the cell under it.
class scaled_pointer : public scaling, public ::testing::WithParamInterface<const char*> {
protected:
    scaled_pointer()
    {
        screen_geometry = "2200x1600x24";
        render_driver = GetParam();
    }

    void start()
    {
        ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture)}));
        plain = shoot();
    }

    // Moves the mouse to the middle of screen pixel (x, y) as shown at p.
    void point_at(placement p, int x, int y, input_timing timing = input_timing::when_idle)
    {
        move_mouse(p.x + p.scale * x + p.scale / 2, p.y + p.scale * y + p.scale / 2, timing);
    }

    // Waits until the window, of the given size, shows the screen placed as p with check passing
    // on the screen taken back to 680x500; that screen is left in screen.
    bool shows_screen(int width, int height, placement p, const std::function<bool(const screenshot&)>& check,
                      screenshot& screen)
    {
        return wait_for_screen([&](const screenshot& s) {
            if (s.width != width || s.height != height)
                return false;
            screen = screen_in(s, p);
            return check(screen);
        });
    }

    screenshot plain;
};

TEST_P(scaled_pointer, clicks_paint_the_cell_under_the_mouse_at_every_size)
{
    ASSERT_NO_FATAL_FAILURE(start());
    stand_in_window_manager manager(display_name);  // for full screen
    ASSERT_TRUE(manager.running());
    enum class how { resize, full_screen_on, full_screen_off_and_resize };
    struct size_case {
        const char* what;
        how change;
        int width, height;
        placement p;
    };
    const size_case sizes[] = {
        {"just above the smallest size", how::resize, 701, 521, {1, 10, 10}},
        {"2x with an odd margin", how::resize, 1425, 1031, {2, 32, 15}},
        {"3x", how::resize, 2050, 1510, {3, 5, 5}},
        {"wide", how::resize, 2090, 1050, {2, 365, 25}},
        {"full screen", how::full_screen_on, 2200, 1600, {3, 80, 50}},
        {"back down", how::full_screen_off_and_resize, 690, 505, {1, 5, 2}},
    };
    const std::pair<int, int> cells[] = {{0, 0}, {39, 0}, {0, 24}, {39, 24}, {20, 12}};
    for (const size_case& size : sizes) {
        SCOPED_TRACE(size.what);
        if (size.change == how::resize) {
            ASSERT_TRUE(resize(size.width, size.height));
        } else {
            press("F11");
            if (size.change == how::full_screen_off_and_resize) {
                ASSERT_TRUE(resize(size.width, size.height));
            }
        }
        screenshot screen;
        ASSERT_TRUE(shows_screen(size.width, size.height, size.p,
                                 [&](const screenshot& s) { return changed_cells(plain, s) == 0; }, screen))
            << "the plain screen at its place";
        for (const auto& [c, r] : cells) {
            point_at(size.p, cell_x(c), cell_y(r));
            click(1);
        }
        EXPECT_TRUE(shows_screen(size.width, size.height, size.p, [&](const screenshot& s) {
            for (const auto& [c, r] : cells)
                if (!cell_marked(plain, s, c, r, "1"))
                    return false;
            return true;
        }, screen)) << "the clicked cells are painted";
        EXPECT_EQ(changed_cells(plain, screen), 5) << "and no other cell";
        press("Delete");
    }
}

TEST_P(scaled_pointer, wheel_drag_help_page_and_preview_in_a_scaled_window)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const placement p{2, 32, 15};
    ASSERT_TRUE(resize(1425, 1031));
    screenshot screen;
    auto shows = [&](const std::function<bool(const screenshot&)>& check) {
        return shows_screen(1425, 1031, p, check, screen);
    };
    ASSERT_TRUE(shows([&](const screenshot& s) { return changed_cells(plain, s) == 0; }));

    // The wheel over the picture and over the black ground beside it.
    point_at(p, cell_x(10), cell_y(10));
    click(4);
    click(4);
    move_mouse(5, 500);
    click(4);
    EXPECT_TRUE(shows([](const screenshot& s) { return text_mismatch(s, 22, 68, "value:$04").empty(); }))
        << text_mismatch(screen, 22, 68, "value:$04");

    // A drag across the whole width of the picture paints all of row 10, and nothing else.
    point_at(p, cell_x(0), cell_y(10));
    button_down(1);
    for (int c : {7, 19, 31, 39})
        point_at(p, cell_x(c), cell_y(10) + 5);
    button_up(1);
    EXPECT_TRUE(shows([&](const screenshot& s) {
        for (int c = 0; c < 40; ++c)
            if (!cell_marked(plain, s, c, 10, "4"))
                return false;
        return true;
    })) << "the drag painted row 10";
    EXPECT_EQ(changed_cells(plain, screen), 40);

    // The click that ends the help page paints nothing; the next click paints the cell under it.
    press("F1");
    const rgb page{128, 128, 255};
    ASSERT_TRUE(shows([&](const screenshot& s) { return s.at(0, 300) == page; })) << "the help page";
    point_at(p, cell_x(5), cell_y(3));
    click(1);
    point_at(p, cell_x(6), cell_y(4));
    click(1);
    EXPECT_TRUE(shows([&](const screenshot& s) { return cell_marked(plain, s, 6, 4, "4"); }));
    EXPECT_TRUE(cell_unmarked(plain, screen, 5, 3)) << "the click that ended the help page";

    // The same with a click that stops the preview.
    const screenshot before_preview = screen;
    press("space");
    // The monitor frame and the fading picture cover the picture area.
    ASSERT_TRUE(shows([&](const screenshot& s) {
        int differing = 0;
        for (int y = 80; y < 480; ++y)
            for (int x = 125; x < 554; ++x)
                differing += !(s.at(x, y) == before_preview.at(x, y));
        return differing > 50000;
    })) << "the preview plays";
    point_at(p, cell_x(30), cell_y(20), input_timing::at_once);
    click(1, input_timing::at_once);
    ASSERT_TRUE(shows([&](const screenshot& s) { return s == before_preview; })) << "the preview stopped";
    point_at(p, cell_x(35), cell_y(22));
    click(1);
    EXPECT_TRUE(shows([&](const screenshot& s) { return cell_marked(plain, s, 35, 22, "4"); }));
    EXPECT_TRUE(cell_unmarked(plain, screen, 30, 20)) << "the click that stopped the preview";
    EXPECT_EQ(changed_cells(plain, screen), 42);
}

INSTANTIATE_TEST_SUITE_P(renderers, scaled_pointer, ::testing::Values("", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param == '\0' ? "default" : info.param);
                         });
