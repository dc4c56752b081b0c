// The plain program `dusklet-fade prg --in-place` writes, run on the test model as a C64 runs
// it: loaded at its address, started from its BASIC line's SYS 2061 with
// the KERNAL's interrupt running, paced by the raster, waiting for a key.
// After init and after every step (at the instruction the call returns to)
// the screen the VIC-II shows must be the core's frame of that number, every
// step must start on the raster line and in the frame the pacing says, and
// after the last frame the program must wait until a key is held and then
// play again from frame 0.
#include "c64/fade/c64_fade.h"
#include "c64/program/fade_program.h"
#include "c64/picture/c64_formats.h"
#include "c64/colour/fade_tables.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/c64/model/machine_screen.h"
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include "c64_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

constexpr int pacing_line = 251;  // the raster line the program's frame wait looks for
constexpr std::uint64_t call_limit = 20 * pal_cycles_per_frame;

enum class grid_shape { random, diagonal, flat };

struct run_case {
    const char* name;
    const char* picture;  // a fixture, or samples/NAME
    preview_mode mode;
    grid_shape shape;
    int delay_ms;
    bool smooth;  // the smooth fade table instead of the ladder
    machine_boot_options boot;
};

fade_grid make_grid(grid_shape shape)
{
    fade_grid grid{};
    if (shape == grid_shape::random) {
        std::mt19937 random(77);
        for (auto& value : grid)
            value = static_cast<std::uint8_t>(random() % 200 + 30);
        grid[0] = 0;
        grid[999] = 255;
    } else if (shape == grid_shape::flat) {
        grid.fill(100);  // every cell changes in the same 15 frames: steps longer than a video frame
    } else {
        for (int row = 0; row < fade_rows; ++row)
            for (int column = 0; column < fade_columns; ++column)
                grid[static_cast<std::size_t>(fade_cell_index(column, row))] =
                    static_cast<std::uint8_t>(12 + 3 * column + 2 * row);
    }
    return grid;
}

std::uint16_t word_at(const c64_machine& m, int address)
{
    return static_cast<std::uint16_t>(m.ram[static_cast<std::uint16_t>(address)] |
                                      m.ram[static_cast<std::uint16_t>(address + 1)] << 8);
}

bool run_call(c64_machine& m, std::uint16_t routine, std::uint64_t& entered)
{
    return machine_run_call(m, routine, call_limit, entered);
}

struct picture_under_test {
    picture_kind kind;
    c64_picture picture;
    fade_grid grid;
    c64_fade_settings settings;
};

// The screen the machine shows now against the core's frame; an empty string when they agree.
std::string screen_difference(const c64_machine& m, const picture_under_test& p, int frame)
{
    return machine_screen_difference(m, p.kind, p.picture, p.grid, p.settings, frame);
}

void PrintTo(const run_case& c, std::ostream* out) { *out << c.name; }

class whole_run : public ::testing::TestWithParam<run_case> {};

}  // namespace

TEST_P(whole_run, plays_every_frame_at_its_pace_and_again_after_a_key)
{
    const run_case& c = GetParam();
    if (is_sample_name(c.picture)) {
        SKIP_WITHOUT_SAMPLES();
    }
    const std::string picture_path = case_picture_path(c.picture);
    picture_under_test p{picture_kind_for(picture_path), {}, make_grid(c.shape), {c.mode, default_ladder}};
    std::string reason;
    const std::vector<std::uint8_t> picture_bytes = read_whole_file(picture_path);
    ASSERT_TRUE(p.kind == picture_kind::koala ? parse_koala(picture_bytes, p.picture, reason)
                                              : parse_art_studio(picture_bytes, p.picture, reason))
        << reason;

    std::vector<std::string> args{"prg", "--in-place", picture_path,
                                  write_scratch_file("grid.fade", std::vector<std::uint8_t>(p.grid.begin(), p.grid.end())),
                                  "-o", scratch_dir() + "/fade.prg", "--delay", std::to_string(c.delay_ms)};
    if (c.mode == fade_out)
        args.push_back("--fade-out");
    if (c.smooth) {
        args.insert(args.end(), {"--fade-table", "smooth"});
        p.settings.paths = smooth_paths;
    }
    const program_result made = run_program(DUSKLET_FADE_BINARY, args);
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    const std::vector<std::uint8_t> prg = read_whole_file(scratch_dir() + "/fade.prg");

    auto m = std::make_unique<c64_machine>();
    ASSERT_TRUE(machine_start_program(*m, prg, c.boot)) << machine_fault_text(m->fault);
    const std::uint16_t init = word_at(*m, c64_layout::entry_init + 1);
    const std::uint16_t step = word_at(*m, c64_layout::entry_step + 1);
    const int frames_per_step = m->ram[c64_layout::param_frames_per_step];
    ASSERT_EQ(frames_per_step, video_frames_per_fade_frame(c.delay_ms));

    std::uint64_t entry = 0;
    ASSERT_TRUE(run_call(*m, init, entry)) << machine_fault_text(m->fault);
    ASSERT_EQ(screen_difference(*m, p, 0), "") << "frame 0";

    for (int frame = 1; frame <= preview_frame_count; ++frame) {
        // The step starts at the frames_per_step-th start of the pacing line after the last
        // call returned: the first wait ends in this frame if the line is still to come.
        const std::uint64_t returned_frame = machine_frame(*m);
        const std::uint64_t expected_frame =
            returned_frame + (machine_raster_line(*m) < pacing_line ? 0 : 1) + frames_per_step - 1;
        ASSERT_TRUE(run_call(*m, step, entry)) << "frame " << frame << ": " << machine_fault_text(m->fault);
        const std::int64_t line_start = machine_raster_cycle(*m, expected_frame, pacing_line);
        EXPECT_GE(static_cast<std::int64_t>(entry), line_start) << "frame " << frame;
        EXPECT_LT(static_cast<std::int64_t>(entry), line_start + pal_cycles_per_line) << "frame " << frame;
        const std::string difference = screen_difference(*m, p, frame);
        ASSERT_EQ(difference, "") << "frame " << frame;
        if (frame == preview_frame_count - 2)
            machine_set_key(*m, key_space, true);  // held since before the end: it does not count
    }
    EXPECT_EQ(m->entries[step], static_cast<std::uint32_t>(preview_frame_count));
    EXPECT_EQ(m->entries[init], 1u);

    // The last frame stays until a key is pressed: one held from before must be let go first.
    ASSERT_TRUE(machine_run_until_raster(*m, machine_frame(*m) + 100, 0)) << machine_fault_text(m->fault);
    machine_set_key(*m, key_space, false);
    ASSERT_TRUE(machine_run_until_raster(*m, machine_frame(*m) + 50, 0)) << machine_fault_text(m->fault);
    EXPECT_EQ(m->entries[init], 1u);
    EXPECT_EQ(m->entries[step], static_cast<std::uint32_t>(preview_frame_count));
    EXPECT_EQ(screen_difference(*m, p, preview_frame_count), "");

    machine_set_key(*m, key_space, true);
    const std::uint64_t pressed = m->cycle;
    ASSERT_TRUE(run_call(*m, init, entry)) << machine_fault_text(m->fault);
    EXPECT_LT(entry - pressed, static_cast<std::uint64_t>(pal_cycles_per_line)) << "the key is seen at once";
    EXPECT_EQ(screen_difference(*m, p, 0), "") << "frame 0 again";
    machine_set_key(*m, key_space, false);
    ASSERT_TRUE(run_call(*m, step, entry)) << machine_fault_text(m->fault);
    EXPECT_EQ(screen_difference(*m, p, 1), "") << "frame 1 again";
    EXPECT_EQ(m->fault.kind, machine_fault_kind::none) << machine_fault_text(m->fault);
    EXPECT_EQ(m->irqs_taken, 0u);
    EXPECT_EQ(m->sid.total_writes, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    model, whole_run,
    ::testing::Values(run_case{"koala_fade_in", "multicolour.koa", fade_in, grid_shape::random, 40, false, {}},
                      run_case{"art_studio_smooth_fade_out", "hires.art", fade_out, grid_shape::diagonal, 60, true,
                               {200, 17, 999}},
                      run_case{"koala_every_frame", "multicolour-no-background.koa", fade_in, grid_shape::diagonal, 20,
                               false, {251, 5, 3}},
                      run_case{"koala_slow_steps", "multicolour.koa", fade_in, grid_shape::flat, 20, true, {}},
                      // A real picture, when the samples folder is there.
                      run_case{"real_koala_fade_in", "samples/bridge.koa", fade_in, grid_shape::random, 40, false, {}}),
    [](const ::testing::TestParamInfo<run_case>& info) { return std::string(info.param.name); });
