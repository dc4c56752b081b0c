// The program `dusklet-fade prg` writes, run from SYS 2061 on the test model
// with bad lines, PAL and NTSC, watched in every video frame (frame_check.h):
// each frame shows exactly one fade frame, no cell is half drawn, the fade
// keeps its pace in milliseconds (slower, never faster, when a step is too
// heavy for its frames), and a tune is called at the rate its header asks
// for, itself counting every call and writing the SID at each; also beside
// tunes that move the program off $0801 or put the picture in bank 3 or on
// other screens.  Loads: a dissolve (about 65 cells change per step) and
// 250, 500 and 1,000 cells changing in each of their 15 steps; Koala and Art
// Studio pictures made by the test.  A dissolve keeps its pace exactly; heavier
// steps may take more video frames than their delay, never fewer.
#include "c64/fade/c64_fade.h"
#include "c64/program/fade_program.h"
#include "c64/picture/c64_formats.h"
#include "tests/c64/frame_check.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/c64/model/machine_screen.h"
#include "tests/support/c64_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

struct clean_case {
    const char* name;
    bool hires;
    int load;          // cells changing per step; 0: a dissolve
    const char* tune;  // "" for none
    video_standard video;
    int delay_ms;
    bool sequence;  // fade-in, a hold of one second, fade-out
};

// Groups of `load` cells, each group at one value, 40 values apart: while a group fades,
// exactly `load` cells change in each step.
fade_grid make_grid(int load, unsigned seed)
{
    fade_grid grid{};
    std::mt19937 random(seed);
    if (load == 0) {
        for (auto& value : grid)
            value = static_cast<std::uint8_t>(random() % 230);
        return grid;
    }
    std::vector<int> cells(1000);
    for (int i = 0; i < 1000; ++i)
        cells[static_cast<std::size_t>(i)] = i;
    std::shuffle(cells.begin(), cells.end(), random);
    for (int i = 0; i < 1000; ++i)
        grid[static_cast<std::size_t>(cells[static_cast<std::size_t>(i)])] = static_cast<std::uint8_t>(20 + 40 * (i / load));
    return grid;
}

double frame_ms(video_standard video)
{
    const video_timing t = timing_of(video);
    const double clock = video == video_standard::pal ? 985248.6 : 1022727.3;
    return 1000.0 * t.cycles_per_frame() / clock;
}

void PrintTo(const clean_case& c, std::ostream* out) { *out << c.name; }

class clean_frames : public ::testing::TestWithParam<clean_case> {};

}  // namespace

TEST_P(clean_frames, every_video_frame_shows_one_fade_frame_at_its_pace)
{
    const clean_case& c = GetParam();
    const picture_kind kind = c.hires ? picture_kind::art_studio : picture_kind::koala;
    c64_picture picture = random_picture(c.hires ? 5 : 4);
    const std::string picture_path = c.hires ? write_scratch_file("picture.art", art_studio_file_bytes(picture))
                                             : write_scratch_file("picture.koa", koala_file_bytes(picture));
    std::string reason;
    const std::vector<std::uint8_t> bytes = read_whole_file(picture_path);
    ASSERT_TRUE(c.hires ? parse_art_studio(bytes, picture, reason) : parse_koala(bytes, picture, reason)) << reason;
    const fade_grid first = make_grid(c.load, 3), second = make_grid(0, 8);
    const auto grid_path = [](const std::string& name, const fade_grid& grid) {
        return write_scratch_file(name, std::vector<std::uint8_t>(grid.begin(), grid.end()));
    };
    const std::string out = scratch_dir() + "/clean.prg", labels_path = scratch_dir() + "/clean.lbl";
    std::vector<std::string> args{"prg", picture_path, grid_path("first.fade", first), "-o", out,
                                  "--delay", std::to_string(c.delay_ms), "--symbols", labels_path};
    if (*c.tune != '\0')
        args.insert(args.end(), {"--sid", std::string(TEST_TUNES_DIR) + "/" + c.tune});
    if (c.sequence)
        args.insert(args.end(), {"--out-fade", grid_path("second.fade", second), "--hold", "1"});
    const program_result made = run_program(DUSKLET_FADE_BINARY, args);
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    const auto labels = read_vice_label_file(labels_path);

    // The pictures in order: the fade-in's frames, then (in a sequence) the fade-out's.
    const c64_fade_settings in{fade_in, default_ladder}, out_settings{fade_out, default_ladder};
    const int count = (c.sequence ? 2 : 1) * (preview_frame_count + 1);
    auto check = make_frame_check(count, [&](int index, frame_pixels& pixels) {
        const bool second_fade = index > preview_frame_count;
        const int frame = second_fade ? index - preview_frame_count - 1 : index;
        ASSERT_TRUE(c64_frame_colours(kind, picture, second_fade ? second : first, second_fade ? out_settings : in,
                                      frame, pixels));
    });

    auto m = std::make_unique<c64_machine>();
    machine_boot_options boot;
    boot.video = c.video;
    ASSERT_TRUE(machine_start_program(*m, read_whole_file(out), boot)) << machine_fault_text(m->fault);
    const std::uint16_t play = labels.at(*c.tune != '\0' ? "tune_play" : "irq");
    std::uint64_t first_play = 0;
    m->on_frame = [&](c64_machine& machine, std::uint64_t frame) {
        if (frame > 0)
            check_video_frame(*check, machine, frame - 1);
        if (first_play == 0 && machine.entries[play] > 0)
            first_play = machine.cycle;
    };
    const int per_step = video_frames_per_fade_frame(c.delay_ms);
    const auto frame_limit = static_cast<std::uint64_t>(count * per_step * 3 / 2 + 200 + (c.load >= 500 ? count * 2 : 0));
    // Until the last picture shows (the frames after the last change look the same).
    int last_distinct = count - 1;
    while (last_distinct > 0 && pictures_equal(*check, last_distinct, last_distinct - 1))
        --last_distinct;
    const auto at_end = [&] { return check->current >= last_distinct; };
    while (!at_end() && machine_frame(*m) < frame_limit && m->fault.kind == machine_fault_kind::none)
        machine_run_until_raster(*m, machine_frame(*m) + 20, 0);
    ASSERT_EQ(m->fault.kind, machine_fault_kind::none) << machine_fault_text(m->fault);
    ASSERT_TRUE(at_end()) << "the fade did not end by video frame " << frame_limit << "; "
                                         << check->frames_checked << " frames checked, " << check->frames_mixed
                                         << " mixed: " << check->first_problem;

    EXPECT_EQ(check->frames_mixed, 0u) << check->first_problem;
    EXPECT_EQ(check->half_drawn_cells, 0u) << check->first_problem;
    EXPECT_GE(check->frames_checked, static_cast<std::uint64_t>(last_distinct));

    // The pace of the fade-in, over the frames that differ from the one before: each at least
    // its delay after the last (less a video frame, by which the machines' frames differ), and
    // on average its delay when the steps are light.
    const double step_ms = per_step * frame_ms(video_standard::pal);
    const double video_ms = frame_ms(c.video);
    int first_change = -1, last_change = -1;
    for (int frame = 1; frame <= preview_frame_count; ++frame) {
        if (pictures_equal(*check, frame, frame - 1))
            continue;
        if (last_change > 0) {
            const auto gap = check->first_shown[static_cast<std::size_t>(frame)] -
                             check->first_shown[static_cast<std::size_t>(last_change)];
            ASSERT_GE(gap * video_ms, (frame - last_change) * step_ms - video_ms + 0.5) << "frame " << frame;
        } else {
            first_change = frame;
        }
        last_change = frame;
    }
    ASSERT_GT(last_change, first_change);
    const double average = static_cast<double>(check->first_shown[static_cast<std::size_t>(last_change)] -
                                               check->first_shown[static_cast<std::size_t>(first_change)]) *
                           video_ms / (last_change - first_change);
    if (c.load == 0)
        EXPECT_NEAR(average, step_ms, step_ms * 0.01 + video_ms / 10) << "ms per fade frame";
    else
        EXPECT_GE(average, step_ms * 0.99) << "ms per fade frame";
    RecordProperty("ms_per_fade_frame", std::to_string(average));

    // The tune: at the rate its header asks for (PAL 50 calls a second, NTSC 60), within one.
    if (*c.tune != '\0') {
        const double seconds = static_cast<double>(m->cycle - first_play) / (c.video == video_standard::pal ? 985248.6 : 1022727.3);
        const double rate = (m->entries[play] - 1) / seconds;
        const double wanted = std::string(c.tune).find("ntsc") != std::string::npos ? 59.83 : 50.12;
        EXPECT_NEAR(rate, wanted, 1.0) << "calls a second";
        // The tune counted every call itself and wrote the SID at each, as it does alone.
        const std::uint16_t tune = labels.at("tune");
        EXPECT_EQ(static_cast<std::uint32_t>(m->ram[tune + 6u] | m->ram[tune + 7u] << 8), m->entries[play] & 0xffff);
        EXPECT_EQ(m->sid.writes[0], m->entries[play]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    model, clean_frames,
    ::testing::Values(
        clean_case{"koala_dissolve_pal", false, 0, "", video_standard::pal, 20, false},
        clean_case{"koala_250_pal_tune", false, 250, "tune_1000.sid", video_standard::pal, 20, false},
        clean_case{"koala_500_ntsc", false, 500, "", video_standard::ntsc, 40, false},
        clean_case{"koala_1000_pal_tune", false, 1000, "tune_1000.sid", video_standard::pal, 20, false},
        clean_case{"koala_1000_ntsc", false, 1000, "", video_standard::ntsc, 40, false},
        clean_case{"koala_500_ntsc_ntsc_tune", false, 500, "tune_1000_ntsc.sid", video_standard::ntsc, 40, false},
        clean_case{"koala_1000_ntsc_ntsc_tune", false, 1000, "tune_1000_ntsc.sid", video_standard::ntsc, 40, false},
        clean_case{"koala_1000_old_ntsc_tune", false, 1000, "tune_1000.sid", video_standard::old_ntsc, 20, false},
        clean_case{"koala_dissolve_ntsc_heavy_tune", false, 0, "tune_1000_heavy_ntsc.sid", video_standard::ntsc, 40,
                   false},
        clean_case{"koala_dissolve_old_ntsc_sequence", false, 0, "tune_1000.sid", video_standard::old_ntsc, 40, true},
        clean_case{"koala_250_ntsc_tune_at_0800", false, 250, "tune_0800.sid", video_standard::ntsc, 20, false},
        clean_case{"koala_1000_pal_tune_at_2000_bank_3", false, 1000, "tune_2000.sid", video_standard::pal, 20, false},
        clean_case{"art_studio_1000_pal", true, 1000, "", video_standard::pal, 20, false},
        clean_case{"art_studio_500_pal_tune_at_0800", true, 500, "tune_0800.sid", video_standard::pal, 20, false},
        clean_case{"art_studio_250_ntsc_tune_at_2000_bank_2", true, 250, "tune_2000.sid", video_standard::ntsc, 20,
                   false},
        clean_case{"art_studio_250_ntsc_tune", true, 250, "tune_1000.sid", video_standard::ntsc, 20, false},
        clean_case{"art_studio_500_pal_ntsc_tune_sequence", true, 500, "tune_1000_ntsc.sid", video_standard::pal, 40,
                   true}),
    [](const ::testing::TestParamInfo<clean_case>& info) { return std::string(info.param.name); });
