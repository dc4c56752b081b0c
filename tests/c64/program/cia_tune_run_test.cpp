// `dusklet-fade prg --sid` with CIA-timed tunes and tunes the measurement
// once refused, run from SYS 2061 on the test model (bad lines, PAL and
// NTSC), every video frame watched (frame_check.h): the fade completes at
// its pace with every frame clean while the tune plays at its own rate, counted by its
// play calls (and its SID writes, one per call) a second and per video
// frame; where the steps are too heavy beside the tune's interrupts, the
// tool must say so.  Tunes (tunes/cia_tune.asm): init programs CIA 1's timer A for 2
// or 4 calls a PAL frame (one of them with 2,400-cycle calls, 150 cells
// changing beside it), or leaves the PSID default (60 a second); a tune
// timed by the frame that runs LAX #0, and one whose init writes into the
// BASIC line.  Programs of tunes the tool took before stay as they were,
// byte for byte (their checksums, taken from the tool before CIA timing).
#include "c64/fade/c64_fade.h"
#include "c64/picture/c64_formats.h"
#include "tests/c64/frame_check.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/c64/model/machine_screen.h"
#include "tests/support/c64_files.h"
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

struct cia_case {
    const char* name;
    const char* tune;
    bool hires;  // an Art Studio picture, else Koala
    video_standard video;
    int load;             // cells changing per step; 0: a dissolve
    double calls_per_second;  // the tune's rate in real time
    bool too_heavy = false;   // the steps are too heavy for the tune's interrupts: the tool must say so
};

fade_grid make_grid(int load)
{
    fade_grid grid{};
    std::mt19937 random(5);
    std::vector<int> cells(1000);
    for (int i = 0; i < 1000; ++i)
        cells[static_cast<std::size_t>(i)] = i;
    std::shuffle(cells.begin(), cells.end(), random);
    for (int i = 0; i < 1000; ++i)
        grid[static_cast<std::size_t>(cells[static_cast<std::size_t>(i)])] =
            static_cast<std::uint8_t>(load == 0 ? random() % 200 : 20 + 40 * (i / load));
    return grid;
}

std::string grid_path(const std::string& name, const fade_grid& grid)
{
    return write_scratch_file(name, std::vector<std::uint8_t>(grid.begin(), grid.end()));
}

std::string tune_path(const char* name) { return std::string(TEST_TUNES_DIR) + "/" + name; }

void PrintTo(const cia_case& c, std::ostream* out) { *out << c.name; }

class cia_tune_run : public ::testing::TestWithParam<cia_case> {};

}  // namespace

TEST_P(cia_tune_run, plays_the_tune_at_its_rate_beside_a_clean_fade)
{
    const cia_case& c = GetParam();
    const picture_kind kind = c.hires ? picture_kind::art_studio : picture_kind::koala;
    const c64_picture picture = random_picture(c.hires ? 5 : 4);
    const std::string picture_file = c.hires ? write_scratch_file("picture.art", art_studio_file_bytes(picture))
                                             : write_scratch_file("picture.koa", koala_file_bytes(picture));
    const fade_grid grid = make_grid(c.load);
    const std::string out = scratch_dir() + "/cia.prg", labels_path = scratch_dir() + "/cia.lbl";
    const program_result made =
        run_program(DUSKLET_FADE_BINARY, {"prg", picture_file, grid_path("cia.fade", grid), "-o", out, "--delay", "40",
                                          "--sid", tune_path(c.tune), "--symbols", labels_path});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    // Where the tool does not warn of half-drawn cells, every frame must be clean.
    const bool warned = made.errors.find("half-drawn") != std::string::npos;
    EXPECT_EQ(warned, c.too_heavy) << made.errors;
    const auto labels = read_vice_label_file(labels_path);
    const std::uint16_t play = labels.at("tune_play");

    const c64_fade_settings settings{fade_in, default_ladder};
    auto check = make_frame_check(preview_frame_count + 1, [&](int index, frame_pixels& pixels) {
        ASSERT_TRUE(c64_frame_colours(kind, picture, grid, settings, index, pixels));
    });
    auto m = std::make_unique<c64_machine>();
    machine_boot_options boot;
    boot.video = c.video;
    ASSERT_TRUE(machine_start_program(*m, read_whole_file(out), boot)) << machine_fault_text(m->fault);
    std::vector<std::uint32_t> calls_by_frame;
    m->on_frame = [&](c64_machine& machine, std::uint64_t frame) {
        if (frame > 0)
            check_video_frame(*check, machine, frame - 1);
        calls_by_frame.push_back(machine.entries[play]);
    };
    int last_distinct = preview_frame_count;
    while (last_distinct > 0 && pictures_equal(*check, last_distinct, last_distinct - 1))
        --last_distinct;
    // Two video frames a step at --delay 40, and room for steps heavier than that.
    const auto frame_limit = static_cast<std::uint64_t>(3 * (last_distinct + 1) + 200);
    while (check->current < last_distinct && machine_frame(*m) < frame_limit && m->fault.kind == machine_fault_kind::none)
        machine_run_until_raster(*m, machine_frame(*m) + 20, 0);
    // And on, to count the calls over 300 frames.
    machine_run_until_raster(*m, std::max<std::uint64_t>(machine_frame(*m), 300), 0);
    ASSERT_EQ(m->fault.kind, machine_fault_kind::none) << machine_fault_text(m->fault);
    ASSERT_GE(check->current, last_distinct) << check->first_problem;
    if (!warned) {
        EXPECT_EQ(check->frames_mixed, 0u) << check->first_problem;
        EXPECT_EQ(check->half_drawn_cells, 0u) << check->first_problem;
    }

    // The fade's pace: 40 ms a fade frame (two PAL frames), never faster (but for the part of a
    // video frame by which the machines' frames differ); exactly for a dissolve, whose steps are light.
    const video_timing timing = timing_of(c.video);
    const double clock = c.video == video_standard::pal ? 985248.6 : 1022727.3;
    const double video_ms = 1000.0 * timing.cycles_per_frame() / clock, step_ms = 2 * 1000.0 * 19656 / 985248.6;
    int first_change = -1, last_change = -1;
    for (int frame = 1; frame <= preview_frame_count; ++frame)
        if (!pictures_equal(*check, frame, frame - 1)) {
            first_change = first_change < 0 ? frame : first_change;
            last_change = frame;
        }
    ASSERT_GT(last_change, first_change);
    const double average = static_cast<double>(check->first_shown[static_cast<std::size_t>(last_change)] -
                                               check->first_shown[static_cast<std::size_t>(first_change)]) *
                           video_ms / (last_change - first_change);
    EXPECT_GE(average * (last_change - first_change), (last_change - first_change) * step_ms - video_ms)
        << "ms per fade frame";
    if (c.load == 0) {
        EXPECT_NEAR(average, step_ms, step_ms * 0.01 + video_ms / 10) << "ms per fade frame";
    }

    // The rate: the calls of the frames from the first call on, against the frames' time.
    const auto first = static_cast<std::size_t>(
        std::ranges::find_if(calls_by_frame, [](std::uint32_t n) { return n > 0; }) - calls_by_frame.begin());
    const std::size_t last = calls_by_frame.size() - 1;
    ASSERT_GT(last, first + 200);
    const double seconds = static_cast<double>(last - first) * timing.cycles_per_frame() / clock;
    const double rate = (calls_by_frame[last] - calls_by_frame[first]) / seconds;
    EXPECT_NEAR(rate, c.calls_per_second, c.calls_per_second * 0.01) << "calls a second";
    // In each frame the whole calls of its share, or one more.
    const double per_frame = c.calls_per_second * timing.cycles_per_frame() / clock;
    for (std::size_t f = first + 1; f <= last; ++f) {
        const std::uint32_t calls = calls_by_frame[f] - calls_by_frame[f - 1];
        ASSERT_GE(calls, static_cast<std::uint32_t>(std::floor(per_frame - 0.01))) << "video frame " << f;
        ASSERT_LE(calls, static_cast<std::uint32_t>(std::ceil(per_frame + 0.01))) << "video frame " << f;
    }
    // The tune counted its calls and wrote the SID at each.
    const std::uint16_t count_at = labels.at("tune") + 6;
    const int counted = m->ram[count_at] | m->ram[count_at + 1] << 8;
    EXPECT_EQ(static_cast<std::uint32_t>(counted), m->entries[play] & 0xffff);
    EXPECT_EQ(m->sid.writes[0], m->entries[play]);
    if (std::string(c.tune) == "basic_line.sid") {
        EXPECT_EQ(m->ram[0x0805], 0) << "init wrote into the BASIC line";
    }
}

INSTANTIATE_TEST_SUITE_P(
    model, cia_tune_run,
    ::testing::Values(cia_case{"timer_2x_pal", "cia_2x.sid", false, video_standard::pal, 250, 985248.0 / 0x2664},
                      cia_case{"timer_4x_pal", "cia_4x.sid", false, video_standard::pal, 500, 985248.0 / 0x1332},
                      cia_case{"timer_4x_ntsc", "cia_4x.sid", false, video_standard::ntsc, 500, 985248.0 / 0x1332},
                      cia_case{"low_timer_4x_pal", "cia_4x_low.sid", false, video_standard::pal, 500, 985248.0 / 0x1332},
                      cia_case{"art_studio_timer_4x_ntsc", "cia_4x.sid", true, video_standard::ntsc, 1000, 985248.0 / 0x1332},
                      cia_case{"timer_4x_heavy_pal", "cia_4x_heavy.sid", false, video_standard::pal, 150, 985248.0 / 0x1332},
                      cia_case{"timer_4x_heavy_ntsc", "cia_4x_heavy.sid", false, video_standard::ntsc, 150, 985248.0 / 0x1332},
                      // Beside the heavy tune's 4 interrupts, 333 cells a step are more than NTSC's frame holds.
                      cia_case{"timer_4x_heavy_ntsc_too_heavy", "cia_4x_heavy.sid", false, video_standard::ntsc, 333,
                               985248.0 / 0x1332, true},
                      cia_case{"default_timer_pal", "cia_default.sid", false, video_standard::pal, 0, 985248.0 / 0x4026},
                      cia_case{"default_timer_ntsc", "cia_default.sid", false, video_standard::ntsc, 250, 985248.0 / 0x4026},
                      cia_case{"lax_zero_pal", "lax_zero.sid", false, video_standard::pal, 0, 985248.0 / 19656},
                      cia_case{"basic_line_writer_ntsc", "basic_line.sid", false, video_standard::ntsc, 0,
                               985248.0 / 19656}),
    [](const ::testing::TestParamInfo<cia_case>& info) { return std::string(info.param.name); });

TEST(cia_tune_run, leaves_the_programs_of_tunes_timed_by_the_frame_as_they_were)
{
    fade_grid first{}, second{};
    for (std::size_t i = 0; i < first.size(); ++i) {
        first[i] = static_cast<std::uint8_t>(i * 7 % 230);
        second[i] = static_cast<std::uint8_t>((i * 3 + 40) % 250);
    }
    const std::string a = grid_path("a.fade", first), b = grid_path("b.fade", second);
    struct golden {
        std::vector<std::string> args;
        std::uint64_t checksum;  // FNV-1a of the .prg file
    };
    const golden programs[] = {
        {{fixture_path("multicolour.koa"), a, "--sid", tune_path("tune_1000.sid")}, 0x3755f447de60a0d4},
        {{fixture_path("multicolour.koa"), a, "--sid", tune_path("memory_tune_e000.sid"), "--out-fade", b, "--hold", "1"},
         0x17ab18fa992e400a},
        {{fixture_path("hires.art"), a, "--sid", tune_path("tune_1000_ntsc.sid"), "--delay", "20"}, 0xfb7c538d49e1203b},
        {{fixture_path("multicolour.koa"), a, "--out-fade", b}, 0x83cbebb2ac0e7ea2},
    };
    const std::string out = scratch_dir() + "/golden.prg";
    for (const golden& g : programs) {
        std::vector<std::string> args{"prg"};
        args.insert(args.end(), g.args.begin(), g.args.end());
        args.insert(args.end(), {"-o", out});
        const program_result made = run_program(DUSKLET_FADE_BINARY, args);
        ASSERT_EQ(made.exit_status, 0) << made.errors;
        std::uint64_t checksum = 0xcbf29ce484222325;
        for (const std::uint8_t byte : read_whole_file(out))
            checksum = (checksum ^ byte) * 0x100000001b3;
        EXPECT_EQ(checksum, g.checksum) << args[1] << " " << args[4];
    }
}
