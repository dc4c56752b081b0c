// The program `dusklet-fade prg --sid ... --out-fade ...` writes, run on the
// test model from its BASIC start as a C64 runs it.  For both kinds of
// picture and each place a tune usually loads (the test tune fills the whole
// place and plays for about 3,000 cycles): the tune's init gets the song, its
// play routine is entered exactly once in every video frame for 3,000 frames
// (while steps of 1,000 changing cells run too), the screen after every fade
// step is the core's frame, the hold waits for a key, the fade-out follows
// and ends on black.  The labels come from the program's own --symbols file.
// Also a tune over the program's own place ($0800), which moves the program, and one
// that leaves room only in another layout (bank 2 with other screens; bank 3, which two
// Koala players beside it do not fit, is run in clean_frames_run_test.cpp).
// A sequence without a tune holds for its seconds.
#include "c64/fade/c64_fade.h"
#include "c64/picture/c64_formats.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/c64/model/machine_screen.h"
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

namespace {

constexpr std::uint64_t call_limit = 20 * pal_cycles_per_frame;
constexpr std::uint64_t music_frames = 3000;

struct show_case {
    const char* name;
    const char* picture;  // a fixture, or samples/NAME
    const char* tune;  // "" for none
    int song;          // 0: the tune's start song (2)
    bool flat_first;   // the fade-in's cells all at one value: 1,000 cells change in each of 15 steps
    int hold_seconds;  // 0: a key
};

fade_grid random_grid(unsigned seed)
{
    fade_grid grid{};
    std::mt19937 random(seed);
    for (auto& value : grid)
        value = static_cast<std::uint8_t>(random() % 220);
    return grid;
}

std::string grid_file(const std::string& name, const fade_grid& grid)
{
    return write_scratch_file(name, std::vector<std::uint8_t>(grid.begin(), grid.end()));
}

struct expected_fade {
    picture_kind kind;
    const c64_picture* picture;
    fade_grid grid;
    c64_fade_settings settings;
};

std::string screen_difference(const c64_machine& m, const expected_fade& fade, int frame)
{
    return machine_screen_difference(m, fade.kind, *fade.picture, fade.grid, fade.settings, frame);
}

// Runs init (unless the run has reached it already) and every commit of one fade through their
// links (the step before each draws the frame where it does not show yet; the commit returns once
// it shows), comparing the screen after each (frame 0 once the program waits for the first step).
void play_fade(c64_machine& m, std::optional<std::uint16_t> init, std::uint16_t step, std::uint16_t wait_step,
               const expected_fade& fade, const char* what)
{
    std::uint64_t entered = 0;
    if (init) {
        ASSERT_TRUE(machine_run_call(m, *init, call_limit, entered)) << what << ": " << machine_fault_text(m.fault);
    }
    ASSERT_TRUE(machine_run_until_pc(m, wait_step, call_limit)) << what << ": " << machine_fault_text(m.fault);
    ASSERT_EQ(screen_difference(m, fade, 0), "") << what << " frame 0";
    for (int frame = 1; frame <= preview_frame_count; ++frame) {
        ASSERT_TRUE(machine_run_call(m, step, call_limit, entered))
            << what << " frame " << frame << ": " << machine_fault_text(m.fault);
        ASSERT_EQ(screen_difference(m, fade, frame), "") << what << " frame " << frame;
    }
}

void PrintTo(const show_case& c, std::ostream* out) { *out << c.name; }

class show_run : public ::testing::TestWithParam<show_case> {};

}  // namespace

TEST_P(show_run, plays_the_tune_every_frame_and_the_whole_sequence)
{
    const show_case& c = GetParam();
    if (is_sample_name(c.picture)) {
        SKIP_WITHOUT_SAMPLES();
    }
    const std::string picture_path = case_picture_path(c.picture);
    const picture_kind kind = picture_kind_for(picture_path);
    c64_picture picture;
    std::string reason;
    const std::vector<std::uint8_t> picture_bytes = read_whole_file(picture_path);
    ASSERT_TRUE(kind == picture_kind::koala ? parse_koala(picture_bytes, picture, reason)
                                            : parse_art_studio(picture_bytes, picture, reason))
        << reason;
    fade_grid first = random_grid(11);
    if (c.flat_first)
        first.fill(60);
    const expected_fade first_fade{kind, &picture, first, {fade_in, default_ladder}};
    const expected_fade second_fade{kind, &picture, random_grid(12), {fade_out, default_ladder}};

    const std::string out = scratch_dir() + "/show.prg";
    const std::string labels_path = scratch_dir() + "/show.lbl";
    std::vector<std::string> args{"prg", picture_path, grid_file("first.fade", first), "-o", out,
                                  "--delay", "20", "--out-fade", grid_file("second.fade", second_fade.grid),
                                  "--symbols", labels_path};
    if (*c.tune != '\0')
        args.insert(args.end(), {"--sid", std::string(TEST_TUNES_DIR) + "/" + c.tune});
    if (c.song != 0)
        args.insert(args.end(), {"--song", std::to_string(c.song)});
    if (c.hold_seconds != 0)
        args.insert(args.end(), {"--hold", std::to_string(c.hold_seconds)});
    const program_result made = run_program(DUSKLET_FADE_BINARY, args);
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    const std::vector<std::uint8_t> prg = read_whole_file(out);
    auto labels = read_vice_label_file(labels_path);
    for (const char* name : {"link_in_init", "link_in_step", "link_in_commit", "link_out_init", "link_out_step", "link_out_commit",
                             "wait_step", "stop"})
        ASSERT_TRUE(labels.contains(name)) << name;

    auto m = std::make_unique<c64_machine>();
    std::vector<std::uint32_t> plays_by_frame;
    const bool with_tune = *c.tune != '\0';
    // Without a tune, the interrupt itself must come once per frame.
    const std::uint16_t play = labels.at(with_tune ? "tune_play" : "irq");
    ASSERT_TRUE(machine_start_program(*m, prg)) << machine_fault_text(m->fault);
    m->on_frame = [&](c64_machine& machine, std::uint64_t) { plays_by_frame.push_back(machine.entries[play]); };

    play_fade(*m, labels.at("link_in_init"), labels.at("link_in_commit"), labels.at("wait_step"), first_fade, "fade-in");
    if (HasFatalFailure())
        return;
    const std::uint64_t faded_in = machine_frame(*m);
    std::uint64_t entered = 0;
    if (c.hold_seconds == 0) {
        // The hold: the last frame stays until a key is pressed.
        ASSERT_TRUE(machine_run_until_raster(*m, faded_in + 100, 0)) << machine_fault_text(m->fault);
        EXPECT_EQ(m->entries[labels.at("link_out_init")], 0u);
        EXPECT_EQ(screen_difference(*m, first_fade, preview_frame_count), "");
        machine_set_key(*m, key_space, true);
        const std::uint64_t pressed = m->cycle;
        ASSERT_TRUE(machine_run_call(*m, labels.at("link_out_init"), call_limit, entered));
        EXPECT_LT(entered - pressed, static_cast<std::uint64_t>(2 * pal_cycles_per_line)) << "the key is seen at once";
        machine_set_key(*m, key_space, false);
    } else {
        ASSERT_TRUE(machine_run_until_pc(*m, labels.at("link_out_init"), 100 * call_limit));
        const std::uint64_t held = machine_frame(*m) - faded_in;
        EXPECT_GE(held, static_cast<std::uint64_t>(50 * c.hold_seconds));
        EXPECT_LE(held, static_cast<std::uint64_t>(50 * c.hold_seconds + 2));
    }
    play_fade(*m, std::nullopt, labels.at("link_out_commit"), labels.at("wait_step"), second_fade, "fade-out");
    if (HasFatalFailure())
        return;

    // Black, with the tune playing on, up to 3,000 frames of music and more.
    const std::uint64_t first_play_frame =
        static_cast<std::uint64_t>(std::find_if(plays_by_frame.begin(), plays_by_frame.end(),
                                                [](std::uint32_t n) { return n > 0; }) - plays_by_frame.begin());
    const std::uint64_t until = std::max(machine_frame(*m) + 10, first_play_frame + music_frames + 2);
    ASSERT_TRUE(machine_run_until_raster(*m, until, 0)) << machine_fault_text(m->fault);
    EXPECT_EQ(m->instruction_pc, labels.at("stop"));
    EXPECT_EQ(screen_difference(*m, second_fade, preview_frame_count), "");
    EXPECT_EQ(m->fault.kind, machine_fault_kind::none) << machine_fault_text(m->fault);
    EXPECT_EQ(m->entries[labels.at("link_in_init")], 1u);
    EXPECT_EQ(m->entries[labels.at("link_out_step")], static_cast<std::uint32_t>(preview_frame_count));

    // Once per frame, from the first play on, over 3,000 frames and more: never lost, never doubled.
    ASSERT_GE(plays_by_frame.size(), first_play_frame + music_frames + 1);
    for (std::size_t f = first_play_frame + 1; f < plays_by_frame.size(); ++f)
        ASSERT_EQ(plays_by_frame[f] - plays_by_frame[f - 1], 1u) << "video frame " << f;
    EXPECT_LE(first_play_frame, 12u) << "the tune starts with the picture";
    EXPECT_EQ(m->irqs_taken, m->entries[labels.at("irq")]);
    if (!with_tune) {
        EXPECT_EQ(m->sid.total_writes, 0u);
        return;
    }
    // The tune itself counted its calls, got its song and wrote the SID.
    const std::uint16_t tune = labels.at("tune");
    const int counted = m->ram[tune + 6u] | m->ram[tune + 7u] << 8;
    EXPECT_EQ(static_cast<std::uint32_t>(counted), m->entries[play] & 0xffff);
    EXPECT_EQ(m->ram[tune + 8u], c.song == 0 ? 1 : c.song - 1);
    EXPECT_EQ(m->sid.writes[0], m->entries[play]);
    EXPECT_EQ(m->entries[labels.at("tune_init")], 1u);
}

INSTANTIATE_TEST_SUITE_P(
    model, show_run,
    ::testing::Values(show_case{"koala_tune_at_0e00", "multicolour.koa", "tune_0e00.sid", 0, true, 0},
                      show_case{"koala_tune_at_8000", "multicolour-no-background.koa", "tune_8000.sid", 3, false, 0},
                      show_case{"koala_tune_at_c000", "multicolour.koa", "tune_c000.sid", 0, false, 0},
                      show_case{"koala_tune_at_e000", "multicolour.koa", "tune_e000.sid", 1, true, 0},
                      show_case{"koala_tune_at_0800", "multicolour.koa", "tune_0800.sid", 0, true, 0},
                      show_case{"art_studio_tune_at_0800", "hires.art", "tune_0800.sid", 0, false, 0},
                      show_case{"art_studio_tune_at_2000_bank_2", "hires-short.art", "tune_2000.sid", 0, true, 0},
                      show_case{"art_studio_tune_at_0e00", "hires.art", "tune_0e00.sid", 0, false, 0},
                      show_case{"art_studio_tune_at_8000", "hires-short.art", "tune_8000.sid", 0, true, 0},
                      show_case{"art_studio_tune_at_c000", "hires.art", "tune_c000.sid", 2, false, 0},
                      show_case{"art_studio_tune_at_e000", "hires-short.art", "tune_e000.sid", 0, false, 0},
                      show_case{"koala_without_tune_held_2_seconds", "multicolour.koa", "", 0, false, 2},
                      // Real pictures, when the samples folder is there.
                      show_case{"real_koala_tune_at_8000", "samples/metal.koa", "tune_8000.sid", 3, false, 0},
                      show_case{"real_art_studio_tune_at_c000", "samples/desolate.art", "tune_c000.sid", 0, true, 0}),
    [](const ::testing::TestParamInfo<show_case>& info) { return std::string(info.param.name); });
