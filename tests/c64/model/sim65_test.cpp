// The test model's 6502 against sim65: the same programs must write the same
// memory and count the same cycles.  The check programs (cpu_checks/) cover
// every documented opcode and addressing mode, page crosses, branches, the
// stack and flags, and decimal arithmetic; the fade program of
// `dusklet-fade prg` runs its init and every step under the sim65 harness
// (harness.asm), whose dumps of the VIC-II's view after each call must match
// byte for byte.  Where sim65 is known to count wrongly (a branch in the last
// two bytes of a page) the difference is accounted for exactly.
#include "c64/fade/c64_fade.h"
#include "tests/c64/sim65_runner.h"
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

namespace {

constexpr std::uint64_t max_cycles = 200'000'000;
constexpr std::size_t memory_dump_size = 0x10000;  // what a check program writes before it exits

std::vector<std::uint8_t> check_program(const std::string& name)
{
    return read_whole_file(std::string(CPU_CHECKS_DIR) + "/" + name + ".prg");
}

struct both_runs {
    sim65_output sim65;
    sim65_output model;
    std::unique_ptr<c64_machine> machine = std::make_unique<c64_machine>();  // as the model's run left it
};

both_runs run_both(const sim65_program& program)
{
    both_runs runs;
    runs.sim65 = run_in_sim65(program);
    runs.model = run_like_sim65(*runs.machine, program, max_cycles);
    return runs;
}

// The opcodes of the instructions the machine started, by the bytes at their addresses now.
std::set<int> opcodes_run(const c64_machine& m)
{
    std::set<int> opcodes;
    for (std::size_t address = 0; address < m.entries.size(); ++address)
        if (m.entries[address] != 0)
            opcodes.insert(m.ram[address]);
    return opcodes;
}

// The sim65 harness at $0200 calling the fade program's init and `steps` steps, dumping the
// VIC-II's view after each; the program's bytes at their load address $0801.
sim65_program harness_program(const std::vector<std::uint8_t>& prg, int steps)
{
    constexpr std::uint16_t harness_address = 0x0200;
    constexpr std::size_t steps_offset = 3;
    sim65_program program;
    program.load_address = program.start_address = harness_address;
    program.bytes = read_whole_file(HARNESS_BIN);
    program.bytes.at(steps_offset) = static_cast<std::uint8_t>(steps);
    program.bytes.at(steps_offset + 1) = static_cast<std::uint8_t>(steps >> 8);
    const std::size_t program_offset = static_cast<std::size_t>((prg.at(0) | prg.at(1) << 8) - harness_address);
    program.bytes.resize(program_offset, 0);
    program.bytes.insert(program.bytes.end(), prg.begin() + 2, prg.end());
    return program;
}

struct fade_case {
    const char* name;
    const char* picture;  // a fixture, or samples/NAME
    bool fade_out;
};

void PrintTo(const fade_case& c, std::ostream* out) { *out << c.name; }

class model_and_sim65 : public ::testing::TestWithParam<const char*> {};
class fade_program_in_both : public ::testing::TestWithParam<fade_case> {};

}  // namespace

TEST_P(model_and_sim65, write_the_same_memory_in_the_same_cycles)
{
    const std::vector<std::uint8_t> prg = check_program(GetParam());
    ASSERT_GT(prg.size(), 2u);
    const both_runs runs = run_both(sim65_program_from_prg(prg));
    ASSERT_EQ(runs.sim65.exit_status, 0) << runs.sim65.errors;
    ASSERT_GT(runs.sim65.text.size(), memory_dump_size);
    EXPECT_EQ(sim65_output_difference(runs.sim65, runs.model), "");
}

TEST(model_and_sim65, check_programs_run_every_documented_opcode_but_rol_absolute_x)
{
    std::set<int> opcodes;
    for (const char* name : {"opcodes", "decimal"}) {
        auto m = std::make_unique<c64_machine>();
        const sim65_output run = run_like_sim65(*m, sim65_program_from_prg(check_program(name)), max_cycles);
        ASSERT_EQ(run.exit_status, 0) << name << ": " << run.errors;
        opcodes.merge(opcodes_run(*m));
    }
    // An undocumented opcode would have stopped the run with a fault.
    EXPECT_EQ(opcodes.size(), 150u);
    EXPECT_EQ(opcodes.count(0x3e), 0u);
}

INSTANTIATE_TEST_SUITE_P(cpu_checks, model_and_sim65, ::testing::Values("opcodes", "decimal"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(model_and_sim65, count_page_end_branches_as_the_chip_does)
{
    const both_runs runs = run_both(sim65_program_from_prg(check_program("page_end_branches")));
    ASSERT_EQ(runs.sim65.exit_status, 0) << runs.sim65.errors;
    ASSERT_EQ(runs.model.exit_status, 0) << runs.model.errors;
    ASSERT_GT(runs.sim65.text.size(), memory_dump_size);
    ASSERT_GT(runs.model.text.size(), memory_dump_size);
    EXPECT_EQ(runs.sim65.text.substr(0, memory_dump_size), runs.model.text.substr(0, memory_dump_size));
    // Six forward branches from $..fe into the next page count one cycle less than in sim65,
    // three backward ones from $..fe into their own page one more.
    const long long sim65_cycles = std::stoll(runs.sim65.text.substr(memory_dump_size));
    const long long model_cycles = std::stoll(runs.model.text.substr(memory_dump_size));
    EXPECT_EQ(model_cycles, sim65_cycles - 6 + 3);
}

TEST_P(fade_program_in_both, shows_the_same_after_init_and_every_step_in_the_same_cycles)
{
    const fade_case& c = GetParam();
    if (is_sample_name(c.picture)) {
        SKIP_WITHOUT_SAMPLES();
    }
    fade_grid grid{};
    std::mt19937 random(31);
    for (auto& value : grid)
        value = static_cast<std::uint8_t>(random() % 240);
    std::vector<std::string> args{"prg", case_picture_path(c.picture),
                                  write_scratch_file("grid.fade", std::vector<std::uint8_t>(grid.begin(), grid.end())),
                                  "-o", scratch_dir() + "/fade.prg"};
    if (c.fade_out)
        args.push_back("--fade-out");
    const program_result made = run_program(DUSKLET_FADE_BINARY, args);
    ASSERT_EQ(made.exit_status, 0) << made.errors;

    const both_runs runs = run_both(harness_program(read_whole_file(scratch_dir() + "/fade.prg"), preview_frame_count + 1));
    ASSERT_EQ(runs.sim65.exit_status, 0) << runs.sim65.errors;
    EXPECT_GT(runs.sim65.text.size(), 274u * 0x4000) << "a record after init and after each of the 273 calls";
    EXPECT_EQ(sim65_output_difference(runs.sim65, runs.model), "");
}

INSTANTIATE_TEST_SUITE_P(harness, fade_program_in_both,
                         ::testing::Values(fade_case{"koala", "multicolour.koa", false},
                                           fade_case{"art_studio", "hires-short.art", true},
                                           fade_case{"real_koala", "samples/graveyard.koa", false}),
                         [](const ::testing::TestParamInfo<fade_case>& info) { return std::string(info.param.name); });
