// Crunched programs on the test model, started from SYS 2061 as a C64 starts
// them.  The 6502 decruncher over the cruncher's table of inputs: when the
// self-extracting program reaches the program's start ($080d), memory from
// $0801 holds the program byte for byte and the machine is as SYS left it
// (registers, stack pointer, zero page, $01, the screen on, CIA 1 with no
// interrupt pending), on PAL with bad lines and on NTSC.  The data lies exactly at the
// margin the cruncher computed; one byte lower, a tight layout breaks.  Then
// the tool's own programs of every layout (no tune, tunes low, high and under
// the KERNAL, Art Studio, the plain program): the crunched one reaches the
// uncrunched one's start state and then shows the same frames.
#include "c64/crunch/crunch.h"
#include "c64/crunch/crunched_program.h"
#include "tests/c64/crunch/crunch_inputs.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/c64/model/machine_screen.h"
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include "c64_layout.h"
#include "c64_unpack.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::uint16_t start = 0x080d;
constexpr std::uint64_t decrunch_limit = 200 * pal_cycles_per_frame;
constexpr std::uint64_t call_limit = 20 * pal_cycles_per_frame;

// A program at $0801: the BASIC line, JMP $080d (a loop at the start), then bytes.
std::vector<std::uint8_t> looping_program(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> prg{0x01, 0x08, 0x0b, 0x08, 0x0a, 0x00, 0x9e, '2', '0', '6', '1', 0, 0, 0, 0x4c, 0x0d, 0x08};
    const std::size_t code_at = prg.size();
    prg.resize(code_at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), prg.begin() + static_cast<std::ptrdiff_t>(code_at));
    return prg;
}

// Where the state that SYS leaves may differ after the decruncher ran: the stack below the
// stack pointer, the exit in the cassette buffer, and everything above the program.
std::string state_difference(const c64_machine& plain, const c64_machine& crunched, std::size_t program_end)
{
    if (crunched.cpu.pc != start)
        return "not at the start";
    const auto& a = plain.cpu;
    const auto& b = crunched.cpu;
    if (a.a != b.a || a.x != b.x || a.y != b.y || a.s != b.s || a.p != b.p)
        return "registers differ";
    if (plain.port_data != crunched.port_data || plain.port_ddr != crunched.port_ddr)
        return "$01 differs";
    // The screen is off while it decrunches: then as it was, but for the raster compare's bit 8.
    if ((plain.vic.registers[0x11] & 0x7f) != (crunched.vic.registers[0x11] & 0x7f))
        return "$d011 differs";
    // RUN's CLR leaves the end of the program in $2f and $31 too; the model's start does not run it.
    for (const std::size_t pointer : {0x2fu, 0x31u})
        if ((crunched.ram[pointer] | crunched.ram[pointer + 1] << 8) != static_cast<int>(program_end))
            return "$" + std::to_string(pointer) + " is not the program's end";
    for (std::size_t address = 0; address < program_end; ++address) {
        const bool free = (address >= 0x100 && address <= 0x100u + b.s) || (address >= 0x0334 && address < 0x0400) ||
                          (address >= 0x2f && address < 0x33);
        if (!free && plain.ram[address] != crunched.ram[address])
            return "RAM at " + std::to_string(address) + " differs";
    }
    if (crunched.irq_line)
        return "an interrupt is pending";
    return "";
}

// Boots the machine with prg and runs it up to the program's start.
::testing::AssertionResult run_to_start(c64_machine& m, const std::vector<std::uint8_t>& prg,
                                        const machine_boot_options& boot = {})
{
    if (!machine_start_program(m, prg, boot))
        return ::testing::AssertionFailure() << machine_fault_text(m.fault);
    if (machine_run_cycles(m, 1) == run_stop::fault || !machine_run_until_pc(m, start, decrunch_limit))
        return ::testing::AssertionFailure() << "no start: " << machine_fault_text(m.fault);
    return ::testing::AssertionSuccess();
}

TEST(crunch_run, the_6502_decruncher_rebuilds_every_input_as_sys_left_the_machine)
{
    const std::size_t room = 0xd000 - 0x0801 - 15;
    for (const machine_boot_options& boot :
         {machine_boot_options{}, machine_boot_options{100, 20, 0x1234, video_standard::ntsc, true}}) {
        for (const crunch_input& input : crunch_inputs(room)) {
            SCOPED_TRACE(input.name);
            const std::vector<std::uint8_t> prg = looping_program(input.bytes);
            crunched_program crunched;
            std::string reason;
            ASSERT_TRUE(crunch_program(prg, crunched, reason)) << reason;
            auto plain = std::make_unique<c64_machine>();
            auto m = std::make_unique<c64_machine>();
            ASSERT_TRUE(machine_start_program(*plain, prg, boot));
            ASSERT_TRUE(run_to_start(*m, crunched.prg, boot));
            EXPECT_EQ(state_difference(*plain, *m, 0x0801 + prg.size() - 2), "");
            EXPECT_EQ(m->cia1.icr_flags, 0) << "no CIA interrupt pending";
        }
    }
}

TEST(crunch_run, one_byte_below_the_margin_a_tight_layout_breaks)
{
    // A fast-expanding run right before bytes still to be read.
    const std::vector<std::uint8_t> bytes = joined({std::vector<std::uint8_t>(20000, 0), random_bytes(2000, 3)});
    const std::vector<std::uint8_t> prg = looping_program(bytes);
    crunched_program crunched;
    std::string reason;
    ASSERT_TRUE(crunch_program(prg, crunched, reason)) << reason;
    ASSERT_GT(crunched.data_start, 0x0801 + static_cast<int>(crunched.prg.size()) - 2) << "the data is moved up";
    // The same program with the move and the data one byte lower.
    std::vector<std::uint8_t> lower = crunched.prg;
    const auto lower_word = [&](int low_address, int high_address) {
        const std::size_t low = static_cast<std::size_t>(low_address - 0x0801 + 2);
        const std::size_t high = static_cast<std::size_t>(high_address - 0x0801 + 2);
        const int value = (lower[low] | lower[high] << 8) - 1;
        lower[low] = static_cast<std::uint8_t>(value);
        lower[high] = static_cast<std::uint8_t>(value >> 8);
    };
    lower_word(c64_unpack::move_to, c64_unpack::move_to + 1);
    lower_word(c64_unpack::move_to_2, c64_unpack::move_to_2 + 1);
    const auto in_image = [](int label) { return c64_unpack::decruncher_image + (label - c64_unpack::decruncher_at); };
    lower_word(in_image(c64_unpack::param_data_low), in_image(c64_unpack::param_data_high));
    auto m = std::make_unique<c64_machine>();
    ASSERT_TRUE(run_to_start(*m, crunched.prg));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), m->ram.begin() + 0x0801 + 15));
    auto broken = std::make_unique<c64_machine>();
    const bool started = run_to_start(*broken, lower);
    EXPECT_FALSE(started && std::equal(bytes.begin(), bytes.end(), broken->ram.begin() + 0x0801 + 15));
}

struct layout_case {
    const char* name;
    const char* picture;
    const char* tune;  // "" for none
    bool in_place;     // the plain program
};

void PrintTo(const layout_case& c, std::ostream* out) { *out << c.name; }

class crunched_layout : public ::testing::TestWithParam<layout_case> {};

// The screen colours at a few frames of the program's fade, reached through its routines.
void frames_shown(c64_machine& m, const layout_case& c, const std::map<std::string, std::uint16_t>& labels,
                  std::vector<std::vector<std::uint8_t>>& screens)
{
    std::uint64_t entered = 0;
    std::uint16_t next = 0;
    if (c.in_place) {
        const std::uint16_t init = static_cast<std::uint16_t>(m.ram[c64_layout::entry_init + 1] |
                                                              m.ram[c64_layout::entry_init + 2] << 8);
        next = static_cast<std::uint16_t>(m.ram[c64_layout::entry_step + 1] | m.ram[c64_layout::entry_step + 2] << 8);
        ASSERT_TRUE(machine_run_call(m, init, call_limit, entered)) << machine_fault_text(m.fault);
    } else {
        next = labels.at("link_in_commit");
    }
    for (int frame = 1; frame <= 120; ++frame) {
        ASSERT_TRUE(machine_run_call(m, next, call_limit, entered)) << frame << ": " << machine_fault_text(m.fault);
        if (frame == 1 || frame == 2 || frame == 60 || frame == 120) {
            std::vector<std::uint8_t> colours(c64_pixel_count);
            std::string reason;
            ASSERT_TRUE(machine_screen_colours(m, std::span<std::uint8_t, c64_pixel_count>(colours), reason)) << reason;
            screens.push_back(colours);
        }
    }
}

TEST_P(crunched_layout, starts_as_the_uncrunched_program_and_shows_its_frames)
{
    const layout_case& c = GetParam();
    std::vector<std::uint8_t> grid(1000);
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(10 + (i * 7) % 90);
    const std::string fade = write_scratch_file("layout.fade", grid);
    std::vector<std::string> args{"prg", case_picture_path(c.picture), fade, "--delay", "20"};
    if (*c.tune != '\0')
        args.insert(args.end(), {"--sid", std::string(TEST_TUNES_DIR) + "/" + c.tune});
    if (c.in_place)
        args.push_back("--in-place");
    else
        args.insert(args.end(), {"--symbols", scratch_dir() + "/layout.lbl"});
    std::vector<std::string> plain_args = args;
    plain_args.insert(plain_args.end(), {"-o", scratch_dir() + "/plain.prg"});
    args.insert(args.end(), {"-o", scratch_dir() + "/crunched.prg", "--crunch"});
    const program_result plain_made = run_program(DUSKLET_FADE_BINARY, plain_args);
    ASSERT_EQ(plain_made.exit_status, 0) << plain_made.errors;
    const program_result made = run_program(DUSKLET_FADE_BINARY, args);
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    const std::vector<std::uint8_t> plain_prg = read_whole_file(scratch_dir() + "/plain.prg");
    const std::vector<std::uint8_t> prg = read_whole_file(scratch_dir() + "/crunched.prg");
    EXPECT_EQ(made.output, crunch_sizes_text(plain_prg.size(), prg.size()) + "\n");
    EXPECT_LT(prg.size() * 2, plain_prg.size());
    const auto labels = c.in_place ? std::map<std::string, std::uint16_t>{}
                                   : read_vice_label_file(scratch_dir() + "/layout.lbl");

    auto plain = std::make_unique<c64_machine>();
    auto m = std::make_unique<c64_machine>();
    ASSERT_TRUE(machine_start_program(*plain, plain_prg));
    ASSERT_TRUE(run_to_start(*m, prg));
    EXPECT_EQ(state_difference(*plain, *m, 0x0801 + plain_prg.size() - 2), "");
    std::vector<std::vector<std::uint8_t>> plain_screens;
    std::vector<std::vector<std::uint8_t>> screens;
    frames_shown(*plain, c, labels, plain_screens);
    frames_shown(*m, c, labels, screens);
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_EQ(screens, plain_screens);
    EXPECT_NE(screens[0], screens[3]) << "the fade moves";
}

INSTANTIATE_TEST_SUITE_P(
    model, crunched_layout,
    ::testing::Values(layout_case{"koala_without_tune", "multicolour.koa", "", false},
                      layout_case{"koala_tune_low_at_0e00", "multicolour.koa", "tune_0e00.sid", false},
                      layout_case{"koala_tune_at_c000", "multicolour.koa", "tune_c000.sid", false},
                      layout_case{"koala_tune_high_at_e000", "multicolour.koa", "tune_e000.sid", false},
                      layout_case{"art_studio_tune_at_8000", "hires.art", "tune_8000.sid", false},
                      layout_case{"art_studio_without_tune", "hires.art", "", false},
                      layout_case{"plain_koala_program", "multicolour.koa", "", true},
                      layout_case{"plain_art_studio_program", "hires.art", "", true}),
    [](const ::testing::TestParamInfo<layout_case>& info) { return std::string(info.param.name); });

}  // namespace
