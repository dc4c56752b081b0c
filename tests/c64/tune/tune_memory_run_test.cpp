// A tune that keeps its state where the show program's fade players and their
// zero page would go by default, writes a buffer outside its file and runs
// undocumented opcodes (tunes/memory_tune.asm), in the program `dusklet-fade
// prg --sid` writes, run on the test model from SYS 2061: the fade reaches
// its last frame, the tune's play is entered once in every frame, the tune
// finds its state as it left it in every call (nobody else wrote there) and
// every undocumented opcode gave its published result.
#include "c64/fade/c64_fade.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/c64/model/machine_screen.h"
#include "tests/support/c64_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

constexpr std::uint64_t call_limit = 20 * pal_cycles_per_frame;

struct memory_tune_case {
    const char* name;
    const char* tune;
    int zero_page;  // the tune's state: zero_page - 1 .. zero_page + 15
    int buffer;
    const char* players_zero_page;  // as --map states it
};

void PrintTo(const memory_tune_case& c, std::ostream* out) { *out << c.name; }

class tune_memory_run : public ::testing::TestWithParam<memory_tune_case> {};

}  // namespace

TEST_P(tune_memory_run, keeps_the_tunes_memory_and_plays_it_every_frame_through_the_whole_fade)
{
    const memory_tune_case& c = GetParam();
    const c64_picture picture = random_picture(21);
    const std::string koala = write_scratch_file("picture.koa", koala_file_bytes(picture));
    fade_grid grid{};
    std::mt19937 random(5);
    for (auto& value : grid)
        value = static_cast<std::uint8_t>(random() % 100);
    const std::string grid_path =
        write_scratch_file("grid.fade", std::vector<std::uint8_t>(grid.begin(), grid.end()));
    const std::string out = scratch_dir() + "/show.prg";
    const std::string labels_path = scratch_dir() + "/show.lbl";
    const program_result made =
        run_program(DUSKLET_FADE_BINARY, {"prg", koala, grid_path, "-o", out, "--delay", "20", "--sid",
                                          std::string(TEST_TUNES_DIR) + "/" + c.tune, "--map", "--symbols", labels_path});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    EXPECT_NE(made.output.find(std::string("fade players' zero page: ") + c.players_zero_page + "\n"), std::string::npos)
        << made.output;
    EXPECT_NE(made.output.find("the tune's own RAM (written, outside its file)"), std::string::npos) << made.output;
    const auto labels = read_vice_label_file(labels_path);
    const std::uint16_t play = labels.at("tune_play"), tune = labels.at("tune");

    auto m = std::make_unique<c64_machine>();
    ASSERT_TRUE(machine_start_program(*m, read_whole_file(out))) << machine_fault_text(m->fault);
    std::vector<std::uint32_t> plays_by_frame;
    m->on_frame = [&](c64_machine& machine, std::uint64_t) { plays_by_frame.push_back(machine.entries[play]); };
    std::uint64_t entered = 0;
    ASSERT_TRUE(machine_run_call(*m, labels.at("link_in_init"), call_limit, entered)) << machine_fault_text(m->fault);
    for (int frame = 1; frame <= preview_frame_count; ++frame)
        ASSERT_TRUE(machine_run_call(*m, labels.at("link_in_step"), call_limit, entered))
            << "frame " << frame << ": " << machine_fault_text(m->fault);
    EXPECT_EQ(machine_screen_difference(*m, picture_kind::koala, picture, grid, {fade_in, default_ladder},
                                        preview_frame_count),
              "");
    // The program waits for a key now; the tune plays on. Line 200: between two play calls (one
    // starts at line 251 and runs into the next frame).
    ASSERT_TRUE(machine_run_until_raster(*m, machine_frame(*m) + 200, 200)) << machine_fault_text(m->fault);
    EXPECT_EQ(m->fault.kind, machine_fault_kind::none) << machine_fault_text(m->fault);

    const auto first_play = static_cast<std::size_t>(
        std::find_if(plays_by_frame.begin(), plays_by_frame.end(), [](std::uint32_t n) { return n > 0; }) -
        plays_by_frame.begin());
    ASSERT_GT(plays_by_frame.size(), first_play + preview_frame_count);
    for (std::size_t f = first_play + 1; f < plays_by_frame.size(); ++f)
        ASSERT_EQ(plays_by_frame[f] - plays_by_frame[f - 1], 1u) << "video frame " << f;
    // The tune counted every call and found its state and its opcodes right in each.
    const unsigned count = m->ram[tune + 6u] | m->ram[tune + 7u] << 8;
    EXPECT_EQ(count, m->entries[play] & 0xffff);
    EXPECT_EQ(m->ram[tune + 8u], 0) << "calls that found the tune's memory changed or an opcode wrong";
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m->ram[static_cast<std::uint16_t>(c.zero_page + i)], static_cast<std::uint8_t>(count + 7 * i)) << i;
    for (int j = 0; j < 256; ++j)
        ASSERT_EQ(m->ram[static_cast<std::uint16_t>(c.buffer + j)], static_cast<std::uint8_t>(count ^ j)) << j;
}

INSTANTIATE_TEST_SUITE_P(
    model, tune_memory_run,
    ::testing::Values(memory_tune_case{"state_at_f0_and_4000", "memory_tune_1000.sid", 0xf0, 0x4000, "$ea-$ee"},
                      memory_tune_case{"under_the_kernal_state_at_03_and_0e00", "memory_tune_e000.sid", 0x03, 0x0e00,
                                       "$f0-$f4"}),
    [](const ::testing::TestParamInfo<memory_tune_case>& info) { return std::string(info.param.name); });
