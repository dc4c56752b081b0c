// The C64 colour preview in the real window: the c key's note on the status
// line, a paused preview frame that is the core's C64 frame in the 16 palette
// colours, the error box for a picture that is no C64 one, and a fade table
// file dropped on the window as the table the preview follows.
#include "c64/fade/c64_fade.h"
#include "c64/picture/c64_formats.h"
#include "c64/colour/fade_tables.h"
#include "draw/screen_layout.h"
#include "draw/text_format.h"
#include "tests/support/c64_files.h"
#include "tests/support/image_files.h"
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"
#include "tests/support/xdnd_source.h"

#include <algorithm>
#include <filesystem>

using namespace std::chrono_literals;

namespace {

// Start frames spread over 1..255, so that every frame has cells in the middle of their fade.
fade_grid spread_grid()
{
    fade_grid grid{};
    for (int i = 0; i < fade_cell_count; ++i)
        grid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + (i * 37 + i / 40 * 11) % 255);
    return grid;
}

bool is_palette_colour(const rgb& p)
{
    return std::ranges::any_of(c64_palette,
                               [&p](const c64_colour& c) { return p.r == c.red && p.g == c.green && p.b == c.blue; });
}

bool note_shows(const screenshot& s)
{
    return text_mismatch(s, c64_indicator_position.x, c64_indicator_position.y, c64_indicator_text).empty();
}

// The frame number the preview field shows, 1..255; 0 when it shows none of them.
int shown_frame(const screenshot& s)
{
    for (int frame = 1; frame < 256; ++frame)
        if (text_mismatch(s, 420, 68, "preview:$" + byte_to_hex(static_cast<std::uint8_t>(frame))).empty())
            return frame;
    return 0;
}

// Where the picture plays at scale 1, in the monitor.
constexpr int picture_x = 179;
constexpr int picture_y = 156;

// The first picture pixel in which the shot differs from the core's fade-in frame along the
// paths; empty when there is none.
std::string core_frame_mismatch(const screenshot& shot, const c64_picture& picture, const fade_grid& grid,
                                const colour_paths& paths, int frame)
{
    std::vector<std::uint32_t> core_frame(c64_pixel_count);
    if (!c64_frame_pixels(picture_kind::koala, picture, grid, {fade_in, default_ladder, paths}, frame,
                          std::span<std::uint32_t, c64_pixel_count>(core_frame.data(), c64_pixel_count)))
        return "no core frame";
    for (int y = 0; y < c64_height; ++y)
        for (int x = 0; x < c64_width; ++x) {
            const std::uint32_t want = core_frame[static_cast<std::size_t>(y * c64_width + x)];
            const rgb wanted{static_cast<unsigned char>(want >> 16), static_cast<unsigned char>(want >> 8),
                             static_cast<unsigned char>(want)};
            if (shot.at(picture_x + x, picture_y + y) != wanted)
                return "picture pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return "";
}

}  // namespace

class c64_preview : public window_test {
protected:
    // Plays the fade-in and pauses it; the frame it stands on (0 when it did not stop), and the
    // paused screen in paused.
    int play_and_pause(screenshot& paused)
    {
        press("space");
        if (!wait_for_screen([](const screenshot& s) { return shown_frame(s) > 0; }))
            return 0;
        press("a", input_timing::at_once);
        // Paused, the preview waits for a key: the editor is idle.
        if (!wait_until_idle())
            return 0;
        paused = shoot();
        return shoot() == paused ? shown_frame(paused) : 0;
    }
};

TEST_F(c64_preview, c_shows_the_note_and_the_preview_plays_the_c64_frames)
{
    const fade_grid grid = spread_grid();
    const std::string fade = write_scratch_file("spread.fade", std::vector<std::uint8_t>(grid.begin(), grid.end()));
    const std::string koala = fixture_path(multicolour_fixture);
    ASSERT_NO_FATAL_FAILURE(start_editor({koala, fade}));
    const screenshot blending = shoot();
    ASSERT_FALSE(note_shows(blending));

    press("c");
    screenshot with_note;
    ASSERT_TRUE(wait_for_screen(note_shows, with_note)) << describe_state(with_note);
    const int note_right = c64_indicator_position.x + 7 * static_cast<int>(std::string_view(c64_indicator_text).size());
    for (int y = 0; y < blending.height; ++y)
        for (int x = 0; x < blending.width; ++x) {
            const bool in_note = y >= c64_indicator_position.y && y < c64_indicator_position.y + 8 &&
                                 x >= c64_indicator_position.x && x < note_right;
            if (!in_note) {
                ASSERT_EQ(with_note.at(x, y), blending.at(x, y)) << "only the note is new, but (" << x << ", " << y
                                                                 << ") changed";
            }
        }

    // Play the fade-in and pause it: the frame it stops on is the core's, in the 16 colours only.
    press("space");
    ASSERT_TRUE(wait_for_screen([](const screenshot& s) { return shown_frame(s) > 0; }));
    press("a", input_timing::at_once);
    ASSERT_TRUE(wait_until_idle()) << "the preview is paused: " << describe_state(shoot());
    const screenshot paused = shoot();
    ASSERT_EQ(shoot(), paused) << "the preview is paused";
    const int frame = shown_frame(paused);
    ASSERT_GT(frame, 0);
    c64_picture picture;
    std::string reason;
    ASSERT_TRUE(parse_koala(read_whole_file(koala), picture, reason)) << reason;
    std::vector<std::uint32_t> core_frame(c64_pixel_count);
    ASSERT_TRUE(c64_frame_pixels(picture_kind::koala, picture, grid, {fade_in, default_ladder}, frame,
                                 std::span<std::uint32_t, c64_pixel_count>(core_frame.data(), c64_pixel_count)));
    int mid_fade = 0;  // pixels that blending would darken: proof that this frame is a telling one
    for (int y = 0; y < c64_height; ++y)
        for (int x = 0; x < c64_width; ++x) {
            const rgb seen = paused.at(picture_x + x, picture_y + y);
            const std::uint32_t want = core_frame[static_cast<std::size_t>(y * c64_width + x)];
            ASSERT_TRUE(is_palette_colour(seen)) << "frame " << frame << ", picture pixel (" << x << ", " << y
                                                 << ") is " << seen;
            ASSERT_EQ(seen, (rgb{static_cast<unsigned char>(want >> 16), static_cast<unsigned char>(want >> 8),
                                 static_cast<unsigned char>(want)}))
                << "frame " << frame << ", picture pixel (" << x << ", " << y << ")";
            const int value = grid[static_cast<std::size_t>(fade_cell_index(x / 8, y / 8))];
            mid_fade += value < frame && frame < value + 15 ? 1 : 0;
        }
    EXPECT_GT(mid_fade, 0) << "frame " << frame << " has cells in the middle of their fade";

    press("Escape");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == with_note; }))
        << "after the preview the main screen is back, with the note";
    press("c");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == blending; }))
        << "off again, the main screen is as before, pixel for pixel";
}

TEST_F(c64_preview, c_with_a_picture_that_is_no_c64_one_reports_and_changes_nothing)
{
    const std::string png = scratch_dir() + "/picture.png";
    std::filesystem::copy_file(std::string(DUSKLET_SOURCE_DIR) + "/assets/icon.png", png);
    ASSERT_NO_FATAL_FAILURE(start_editor({png}));
    const screenshot before = shoot();
    press("c");
    ASSERT_TRUE(answer_box("an error has occured", "Return")) << editor_output();
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == before; })) << "nothing changes";
    EXPECT_NE(editor_output().find("ERROR: C64 colours need a C64 picture"), std::string::npos) << editor_output();
    EXPECT_TRUE(editor_running());
}

TEST_F(c64_preview, a_dropped_fade_table_file_is_the_table_the_preview_follows)
{
    const fade_grid grid = spread_grid();
    const std::string fade = write_scratch_file("spread.fade", std::vector<std::uint8_t>(grid.begin(), grid.end()));
    const std::string koala = fixture_path(multicolour_fixture);
    ASSERT_NO_FATAL_FAILURE(start_editor({koala, fade}));
    const screenshot blending = shoot();

    // A table unlike both built-in ones, under a name too long for the status line.
    colour_paths own{};
    for (std::size_t c = 0; c < 16; ++c)
        for (std::size_t k = 1; k < 16; ++k)
            own[c][k] = static_cast<std::uint8_t>(k == 15 ? c : (c * 7 + k * 5) % 16);
    const std::string text = "# mine\n" + format_fade_table(own);
    const std::string name = "my-own-fade-table-for-the-graveyard-picture.txt";
    const std::string table = write_scratch_file(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    const std::string shown = fitted_text(name, c64_table_name_room);
    ASSERT_EQ(shown, "my-own-fade-ta...ard-picture.txt");

    // Dropped while the preview blends: taken, and nothing on the screen changes.
    ASSERT_TRUE(wait_until_idle());
    ASSERT_EQ(drop_files(display, editor_window, {table}, 300, 300), "") << editor_output();
    ASSERT_TRUE(wait_for_output("Loading fade table file \"" + table + "\"...done.\n")) << editor_output();
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == blending; }));

    // With the C64 colours on, the status line names it and the preview follows it.
    const auto names = [](const screenshot& s, const std::string& table_name) {
        return note_shows(s) && text_mismatch(s, c64_table_name_x(table_name.size()), c64_indicator_position.y,
                                              table_name + " ")
                                    .empty();
    };
    press("c");
    screenshot with_own;
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return names(s, shown); }, with_own))
        << describe_state(with_own);
    screenshot paused;
    const int frame = play_and_pause(paused);
    ASSERT_GT(frame, 0);
    c64_picture picture;
    std::string reason;
    ASSERT_TRUE(parse_koala(read_whole_file(koala), picture, reason)) << reason;
    EXPECT_EQ(core_frame_mismatch(paused, picture, grid, own, frame), "") << "frame " << frame;
    EXPECT_NE(core_frame_mismatch(paused, picture, grid, ladder_paths(default_ladder), frame), "") << "frame " << frame;
    EXPECT_NE(core_frame_mismatch(paused, picture, grid, smooth_paths, frame), "") << "frame " << frame;
    press("Escape");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return s == with_own; }));

    // l: the ladder, the smooth table, the dropped one again.
    press("l");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) {
        return note_shows(s) && text_mismatch(s, c64_table_name_x(shown.size()), c64_indicator_position.y,
                                              std::string(shown.size(), ' '))
                                    .empty();
    })) << "the ladder, unnamed";
    press("l");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return names(s, "smooth"); }));
    press("l");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == with_own; }));
}

TEST_F(c64_preview, c_plays_an_image_that_obeys_the_c64_rules_in_c64_colours)
{
    // A GIF screenshot in VICE 3's colours: the editor shows it stretched, and its C64 picture
    // plays in the C64 colours.
    const image_form& form = image_forms[1];
    const std::vector<std::uint32_t> pixels =
        draw_rule_image(random_rule_colours(31, false), published_palettes[2], form, 6);
    const std::string gif = write_image_file("shot.gif", image_format::gif, form.width, form.height, pixels);
    ASSERT_NO_FATAL_FAILURE(start_editor({gif}));
    press("c");
    EXPECT_TRUE(wait_for_screen(note_shows)) << editor_output();
    EXPECT_EQ(editor_output().find("ERROR"), std::string::npos) << editor_output();
    EXPECT_TRUE(editor_running());
}

TEST_F(c64_preview, a_dropped_palette_file_reads_the_image_in_its_colours_from_then_on)
{
    // An image in a palette of its own is no C64 picture until its palette file is dropped;
    // then the background is read again in it, and the C64 colours play.
    const image_form& form = image_forms[0];
    const std::string png = write_image_file(
        "own.png", image_format::png, form.width, form.height,
        draw_rule_image(random_rule_colours(32, true), unpublished_palette, form, 0));
    const std::string text = vpl_text(unpublished_palette);
    const std::string vpl = write_scratch_file("own.vpl", std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_NO_FATAL_FAILURE(start_editor({png}));
    press("c");
    ASSERT_TRUE(answer_box("an error has occured", "Return")) << editor_output();
    // The box can come up before the console line has reached the pipe.
    EXPECT_TRUE(wait_for_output("came closest")) << editor_output();

    ASSERT_TRUE(wait_until_idle());
    ASSERT_EQ(drop_files(display, editor_window, {vpl}, 300, 300), "") << editor_output();
    ASSERT_TRUE(wait_for_output("Loading palette file \"" + vpl +
                                "\"...done. Images are read as C64 pictures in it from now on.\n"))
        << editor_output();
    const auto errors = [&] {
        const std::string output = editor_output();
        std::size_t count = 0;
        for (std::size_t at = output.find("ERROR"); at != std::string::npos; at = output.find("ERROR", at + 1))
            ++count;
        return count;
    };
    const std::size_t errors_before = errors();
    press("c");
    EXPECT_TRUE(wait_for_screen(note_shows)) << editor_output();
    EXPECT_EQ(errors(), errors_before) << editor_output();
    EXPECT_TRUE(editor_running());
}

TEST_F(c64_preview, an_image_in_no_known_palette_but_clear_colours_plays_with_a_warning_on_the_console)
{
    // An NTSC screenshot in VICE 3's colours moved by (-10, 20, 10): the console warns, and its
    // C64 picture plays in the C64 colours.
    published_palette moved{"moved", published_palettes[2].colours};
    for (c64_colour& c : moved.colours) {
        c.red = static_cast<std::uint8_t>(std::max(c.red - 10, 0));
        c.green = static_cast<std::uint8_t>(std::min(c.green + 20, 255));
        c.blue = static_cast<std::uint8_t>(std::min(c.blue + 10, 255));
    }
    const image_form& form = image_forms[6];
    const std::string png = write_image_file("moved.png", image_format::png, form.width, form.height,
                                             draw_rule_image(random_rule_colours(33, true), moved, form, 6));
    ASSERT_NO_FATAL_FAILURE(start_editor({png}));
    EXPECT_TRUE(wait_for_output("WARNING: \"" + png + "\": no known palette holds its colours, but each means one C64 "
                                "colour clearly (no two the same one): it is read in the palette that fits it best, "
                                "VICE (6569R5), whose colours lie up to 24.5 from the picture's"))
        << editor_output();
    press("c");
    EXPECT_TRUE(wait_for_screen(note_shows)) << editor_output();
    EXPECT_EQ(editor_output().find("ERROR"), std::string::npos) << editor_output();
    EXPECT_TRUE(editor_running());
}
