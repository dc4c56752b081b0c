// The frame view and the cost page in the real window: frames reached by the
// keys, the wheel and a scrub are the PNGs `dusklet-fade frame` writes for
// them, pixel for pixel, fade-in and fade-out, blended and in C64 colours, in
// the monitor and over the picture area; the cost page shows the C64
// library's figures for a grid with a heavy stretch, and a click on it opens
// the frame view at the frame under the mouse.
#include "c64/picture/c64_formats.h"
#include "c64/program/fade_costs.h"
#include "c64/tune/psid.h"
#include "c64/tune/tune_footprint.h"
#include "fade/cost_page.h"
#include "fade/frame_view.h"
#include "tests/support/c64_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"
#include "tests/support/xdnd_source.h"

#include <SDL.h>
#include <SDL_image.h>

namespace {

// Start frames spread over 1..255, so that most frames have cells in the middle of their fade.
std::vector<std::uint8_t> spread_grid()
{
    std::vector<std::uint8_t> grid(fade_cell_count);
    for (int i = 0; i < fade_cell_count; ++i)
        grid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + (i * 37 + i / 40 * 11) % 255);
    return grid;
}

std::string label_of(int frame, bool out)
{
    return "frame " + std::to_string(frame) + " of 272, " + (out ? "fade-out" : "fade-in");
}

bool label_shows(const screenshot& s, int frame, bool out)
{
    return text_mismatch(s, 22, 68, label_of(frame, out)).empty();
}

// The first pixel in which the shot's picture (at x0, y0) differs from the PNG; "" when none.
std::string png_mismatch(const screenshot& shot, const std::string& png, int x0, int y0)
{
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr)
        return std::string("cannot read ") + png + ": " + IMG_GetError();
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::string mismatch;
    for (int y = 0; y < surface->h && mismatch.empty(); ++y)
        for (int x = 0; x < surface->w; ++x) {
            const auto p = static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
            const rgb want{static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                           static_cast<unsigned char>(p)};
            if (shot.at(x0 + x, y0 + y) != want) {
                mismatch = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                break;
            }
        }
    SDL_FreeSurface(surface);
    return mismatch;
}

// Whether the cost page shows the lines below its strips.
bool lines_show(const screenshot& s, const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!text_mismatch(s, 8, cost_lines_y + 12 * static_cast<int>(i), lines[i]).empty())
            return false;
    return true;
}

}  // namespace

class frame_view : public window_test {
protected:
    // Writes what dusklet-fade frame makes of frame with the options; the PNG's path.
    std::string cli_frame(int frame, const std::vector<std::string>& options)
    {
        const std::string png = scratch_dir() + "/cli" + std::to_string(frame) + ".png";
        std::vector<std::string> args{"frame", koala, fade, std::to_string(frame), "-o", png};
        args.insert(args.end(), options.begin(), options.end());
        const program_result r = run_program(DUSKLET_FADE_BINARY, args);
        EXPECT_EQ(r.exit_status, 0) << r.errors;
        return png;
    }

    void start(const std::vector<std::uint8_t>& grid)
    {
        koala = fixture_path(multicolour_fixture);
        fade = write_scratch_file("view.fade", grid);
        ASSERT_NO_FATAL_FAILURE(start_editor({koala, fade}));
    }

    std::string koala;
    std::string fade;
};

TEST_F(frame_view, every_frame_is_the_one_dusklet_fade_frame_writes)
{
    ASSERT_NO_FATAL_FAILURE(start(spread_grid()));
    const screenshot editing = shoot();
    struct step {
        std::string keys;  // pressed in the view ("" for a scrub)
        int frame;
        bool out;
        int scale;
        std::vector<std::string> options;  // of dusklet-fade frame beside --fade-out and --scale
    };
    const std::vector<step> steps{
        {"Right Right Right", 3, false, 1, {}},
        {"Up Up Up Up Up Up Up Up Right Right Right Right Right Right Right Right Right Right Right Right", 143,
         false, 1, {}},
        {"Return", 143, true, 1, {}},
        {"Down Left", 126, true, 1, {}},
        {"End", 272, true, 1, {}},
        {"space Home Up Up Up Up Up", 80, false, 1, {}},
        {"p", 80, false, 2, {}},
        {"Return Up Up", 112, true, 2, {}},
        {"p c", 112, true, 1, {"--c64"}},
        {"space Down", 96, false, 1, {"--c64"}},
        {"l Right", 97, false, 1, {"--c64", "--fade-table", "smooth"}},
        {"Return", 97, true, 1, {"--c64", "--fade-table", "smooth"}},
    };
    press("v");
    ASSERT_TRUE(wait_for_screen([](const screenshot& s) { return label_shows(s, 0, false); }))
        << describe_state(shoot());
    for (const step& s : steps) {
        SCOPED_TRACE(s.keys + " -> " + label_of(s.frame, s.out) + ", scale " + std::to_string(s.scale));
        std::vector<std::string> options{"--scale", std::to_string(s.scale)};
        if (s.out)
            options.push_back("--fade-out");
        options.insert(options.end(), s.options.begin(), s.options.end());
        const std::string png = cli_frame(s.frame, options);
        press(s.keys);
        // The keys take effect one by one: wait for the last one's frame.
        const auto matches = [&](const screenshot& x) {
            return label_shows(x, s.frame, s.out) &&
                   png_mismatch(x, png, s.scale == 1 ? 179 : 20, s.scale == 1 ? 156 : 80).empty();
        };
        screenshot shot;
        EXPECT_TRUE(wait_for_screen(matches, shot))
            << png_mismatch(shot, png, s.scale == 1 ? 179 : 20, s.scale == 1 ? 156 : 80) << "; "
            << describe_state(shot);
    }

    // The wheel steps a frame, and a drag across the window scrubs.
    press("c");  // back to blending
    move_mouse(400, 300);
    ASSERT_TRUE(xdotool("click 4"));
    ASSERT_TRUE(wait_for_screen([](const screenshot& x) { return label_shows(x, 98, true); }));
    move_mouse(100, 300);
    button_down(1);
    move_mouse(500, 300);
    const int scrubbed = frame_at_scrub_x(500);
    const std::string png = cli_frame(scrubbed, {"--fade-out"});
    screenshot shot;
    EXPECT_TRUE(wait_for_screen(
        [&](const screenshot& x) { return label_shows(x, scrubbed, true) && png_mismatch(x, png, 179, 156).empty(); },
        shot))
        << png_mismatch(shot, png, 179, 156) << "; " << describe_state(shot);
    button_up(1);

    press("Escape");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& x) { return x == editing; }))
        << "back to editing, the main screen is as before";
}

TEST_F(frame_view, the_cost_page_shows_the_c64_library_figures_and_opens_a_frame)
{
    // 950 cells fade at once from frame 100: too many for one PAL frame a step.
    std::vector<std::uint8_t> grid(fade_cell_count);
    for (int i = 0; i < fade_cell_count; ++i)
        grid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i < 950 ? 100 : 140 + (i * 37) % 100);
    ASSERT_NO_FATAL_FAILURE(start(grid));
    for (int i = 0; i < 20; ++i)  // delay 40 -> 20 ms: one PAL frame a step
        press("KP_Add");
    ASSERT_TRUE(wait_for_screen([](const screenshot& s) { return text_mismatch(s, 510, 68, "speed:80").empty(); }));

    c64_picture picture;
    std::string reason;
    ASSERT_TRUE(parse_koala(read_whole_file(koala), picture, reason)) << reason;
    fade_grid made{};
    std::copy(grid.begin(), grid.end(), made.begin());
    fade_costs costs;
    ASSERT_TRUE(count_fade_costs(picture_kind::koala, picture, made, {fade_in}, 20, 0, costs, reason)) << reason;
    ASSERT_GT(costs.slow_frames[0], 0) << "the heavy stretch slows the fade on PAL";
    const std::vector<std::string> lines = fade_cost_lines(costs);

    press("k");
    screenshot page;
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return lines_show(s, lines); }, page))
        << describe_state(page);
    // The slowest step's bar is drawn yellow on both machines, a light frame's not.
    const int worst_x = cost_plot_x + 2 * (costs.worst_frame - 1);
    EXPECT_EQ(page.at(worst_x, cost_pal_strip.y + cost_pal_strip.h - 1), (rgb{255, 255, 0}));
    EXPECT_EQ(page.at(worst_x, cost_ntsc_strip.y + cost_ntsc_strip.h - 1), (rgb{255, 255, 0}));
    EXPECT_EQ(page.at(cost_plot_x + 2 * (20 - 1), cost_pal_strip.y + cost_pal_strip.h - 1), (rgb{0, 0, 0}));

    // A click on the worst frame's bar opens the frame view there.
    move_mouse(worst_x, cost_pal_strip.y + cost_pal_strip.h - 2);
    click(1);
    const std::string png = cli_frame(costs.worst_frame, {});
    screenshot shot;
    EXPECT_TRUE(wait_for_screen(
        [&](const screenshot& s) {
            return label_shows(s, costs.worst_frame, false) && png_mismatch(s, png, 179, 156).empty();
        },
        shot))
        << png_mismatch(shot, png, 179, 156) << "; " << describe_state(shot);

    // A dropped tune: its measured worst play call goes into every frame's cycles.
    press("Escape");
    test_psid fields;
    // play: 6 x 256 turns of DEX / BNE, some 7,700 cycles a call.
    fields.data = {0x60, 0x60, 0x60, 0xa0, 0x06, 0xa2, 0x00, 0xca, 0xd0, 0xfd, 0x88, 0xd0, 0xf8, 0x60};
    const std::vector<std::uint8_t> bytes = psid_file_bytes(fields);
    const std::string tune = write_scratch_file("busy.sid", bytes);
    psid_tune parsed;
    tune_footprint footprint;
    ASSERT_TRUE(parse_psid(bytes, parsed, reason)) << reason;
    ASSERT_TRUE(measure_tune(parsed, 1, footprint, reason)) << reason;
    ASSERT_GT(footprint.worst_play_cycles, 7000);
    ASSERT_TRUE(wait_until_idle());
    ASSERT_EQ(drop_files(display, editor_window, {tune}, 300, 300), "") << editor_output();
    ASSERT_TRUE(wait_for_output("Loading tune file \"" + tune + "\"...done.")) << editor_output();
    fade_costs with_tune;
    ASSERT_TRUE(count_fade_costs(picture_kind::koala, picture, made, {fade_in}, 20, footprint.worst_play_cycles,
                                 with_tune, reason))
        << reason;
    ASSERT_GT(with_tune.late_total[0], costs.late_total[0]) << "the tune slows the fade by more video frames";
    const std::vector<std::string> tune_lines = fade_cost_lines(with_tune);
    press("k");
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return lines_show(s, tune_lines); }, page))
        << describe_state(page);
}
