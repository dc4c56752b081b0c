// The double-buffered fade player in the example program of its guide
// (examples/player-demo.asm, assembled with -D DOUBLE_BUFFERED=1), run from
// SYS 2061 on the test model with bad lines, PAL and NTSC, watched in every
// video frame (frame_check.h): its main loop calls step as fast as the frames
// are shown, its raster interrupt at line 251 calls show, and every video
// frame shows exactly one fade frame with no cell half drawn, up to 1,000
// cells changing in each step.
#include "c64/fade/c64_fade.h"
#include "c64/picture/c64_formats.h"
#include "tests/c64/frame_check.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/support/c64_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>

namespace {

struct buffered_case {
    const char* name;
    bool hires;
    int load;  // cells changing per step; 0: a dissolve
    video_standard video;
};

void PrintTo(const buffered_case& c, std::ostream* out) { *out << c.name; }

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
    std::vector<int> cells(fade_cell_count);
    for (int i = 0; i < fade_cell_count; ++i)
        cells[static_cast<std::size_t>(i)] = i;
    std::shuffle(cells.begin(), cells.end(), random);
    for (int i = 0; i < fade_cell_count; ++i)
        grid[static_cast<std::size_t>(cells[static_cast<std::size_t>(i)])] = static_cast<std::uint8_t>(20 + 40 * (i / load));
    return grid;
}

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class double_buffered_player : public ::testing::TestWithParam<buffered_case> {};

}  // namespace

TEST_P(double_buffered_player, every_video_frame_shows_one_fade_frame)
{
    const buffered_case& c = GetParam();
    const picture_kind kind = c.hires ? picture_kind::art_studio : picture_kind::koala;
    const c64_picture picture = random_picture(c.hires ? 5 : 4);
    const fade_grid grid = make_grid(c.load, 3);
    // The example includes its picture's bitmap from "dusk.koa"; an Art Studio file has it at
    // the same offset.
    const std::string folder = scratch_dir();
    const std::string picture_name = c.hires ? "dusk.art" : "dusk.koa";
    write_scratch_file(picture_name, c.hires ? art_studio_file_bytes(picture) : koala_file_bytes(picture));
    write_scratch_file("grid.fade", std::vector<std::uint8_t>(grid.begin(), grid.end()));
    std::string example = text_of(read_whole_file(std::string(DUSKLET_SOURCE_DIR) + "/examples/player-demo.asm"));
    ASSERT_FALSE(example.empty());
    if (c.hires) {
        const std::string multicolour = "lda #$18                        ; multicolour, 40 columns";
        const std::size_t at = example.rfind(multicolour);
        ASSERT_NE(at, std::string::npos);
        example.replace(at, 8, "lda #$08");
        const std::string bitmap = "\"dusk.koa\"";
        example.replace(example.find(bitmap), bitmap.size(), "\"dusk.art\"");
    }
    write_scratch_file("demo.asm", std::vector<std::uint8_t>(example.begin(), example.end()));

    const program_result made =
        run_program(DUSKLET_FADE_BINARY, {"player", folder + "/" + picture_name, folder + "/grid.fade", "--format", "64tass",
                                          "--org", "$4000", "--double-buffered", "-o", folder + "/player.asm"});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    const program_result assembled = run_system_tool(
        TASS_EXECUTABLE, {"-q", "-Wall", "-Werror", "-D", "DOUBLE_BUFFERED=1", "-o", folder + "/demo.prg", folder + "/demo.asm"});
    ASSERT_EQ(assembled.exit_status, 0) << assembled.output << assembled.errors;

    const c64_fade_settings fade{fade_in, default_ladder};
    const int count = preview_frame_count + 1;
    auto check = make_frame_check(count, [&](int frame, frame_pixels& pixels) {
        ASSERT_TRUE(c64_frame_colours(kind, picture, grid, fade, frame, pixels));
    });
    auto m = std::make_unique<c64_machine>();
    machine_boot_options boot;
    boot.video = c.video;
    ASSERT_TRUE(machine_start_program(*m, read_whole_file(folder + "/demo.prg"), boot)) << machine_fault_text(m->fault);
    m->on_frame = [&](c64_machine& machine, std::uint64_t frame) {
        if (frame > 0)
            check_video_frame(*check, machine, frame - 1);
    };
    int last_distinct = count - 1;
    while (last_distinct > 0 && pictures_equal(*check, last_distinct, last_distinct - 1))
        --last_distinct;
    const auto at_end = [&] { return check->current >= last_distinct; };
    const std::uint64_t frame_limit = static_cast<std::uint64_t>(count) * 4 + 100;
    while (!at_end() && machine_frame(*m) < frame_limit && m->fault.kind == machine_fault_kind::none)
        machine_run_until_raster(*m, machine_frame(*m) + 20, 0);
    ASSERT_EQ(m->fault.kind, machine_fault_kind::none) << machine_fault_text(m->fault);
    ASSERT_TRUE(at_end()) << "the fade did not end by video frame " << frame_limit << " (at $" << std::hex
                          << m->instruction_pc << std::dec << ", show_picture runs " << m->entries[0x0813] << ", irqs " << m->irqs_taken << "); " << check->frames_checked
                          << " frames checked, " << check->frames_mixed << " mixed: " << check->first_problem;
    EXPECT_EQ(check->frames_mixed, 0u) << check->first_problem;
    EXPECT_EQ(check->half_drawn_cells, 0u) << check->first_problem;
    EXPECT_GE(check->frames_checked, static_cast<std::uint64_t>(last_distinct));
    // Every fade frame that differs from the one before was shown.
    for (int frame = 1; frame <= last_distinct; ++frame) {
        if (!pictures_equal(*check, frame, frame - 1)) {
            EXPECT_GE(check->first_shown[static_cast<std::size_t>(frame)], 0) << "frame " << frame << " never showed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    model, double_buffered_player,
    ::testing::Values(buffered_case{"koala_1000_pal", false, 1000, video_standard::pal},
                      buffered_case{"koala_1000_ntsc", false, 1000, video_standard::ntsc},
                      buffered_case{"koala_1000_old_ntsc", false, 1000, video_standard::old_ntsc},
                      buffered_case{"koala_250_ntsc", false, 250, video_standard::ntsc},
                      buffered_case{"koala_dissolve_pal", false, 0, video_standard::pal},
                      buffered_case{"art_studio_1000_ntsc", true, 1000, video_standard::ntsc}),
    [](const ::testing::TestParamInfo<buffered_case>& info) { return std::string(info.param.name); });
