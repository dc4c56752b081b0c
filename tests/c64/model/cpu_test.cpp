// The test model's 6502 on its own, where sim65 cannot be the reference: the
// cycles of every opcode against the 6502's published table, page-crossing
// and branch penalties, what sim65 gets wrong (ROL abs,X, decimal SBC), the
// undocumented opcodes, and the interrupts; and the product's opcode table
// against the same published table.
#include "c64/machine/opcodes.h"
#include "tests/c64/assembler.h"
#include "tests/c64/model/c64_machine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Cycles of every opcode without a page cross and with its branch not taken; 0: undocumented.
// From the MOS 6500 family's programming manual.
constexpr std::array<int, 256> manual_cycles{
    // 0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f
    7, 6, 0, 0, 0, 3, 5, 0, 3, 2, 2, 0, 0, 4, 6, 0,  // 0x
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 1x
    6, 6, 0, 0, 3, 3, 5, 0, 4, 2, 2, 0, 4, 4, 6, 0,  // 2x
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 3x
    6, 6, 0, 0, 0, 3, 5, 0, 3, 2, 2, 0, 3, 4, 6, 0,  // 4x
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 5x
    6, 6, 0, 0, 0, 3, 5, 0, 4, 2, 2, 0, 5, 4, 6, 0,  // 6x
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 7x
    0, 6, 0, 0, 3, 3, 3, 0, 2, 0, 2, 0, 4, 4, 4, 0,  // 8x
    2, 6, 0, 0, 4, 4, 4, 0, 2, 5, 2, 0, 0, 5, 0, 0,  // 9x
    2, 6, 2, 0, 3, 3, 3, 0, 2, 2, 2, 0, 4, 4, 4, 0,  // ax
    2, 5, 0, 0, 4, 4, 4, 0, 2, 4, 2, 0, 4, 4, 4, 0,  // bx
    2, 6, 0, 0, 3, 3, 5, 0, 2, 2, 2, 0, 4, 4, 6, 0,  // cx
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // dx
    2, 6, 0, 0, 3, 3, 5, 0, 2, 2, 2, 0, 4, 4, 6, 0,  // ex
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // fx
};

// The reads indexed by abs,X, abs,Y or (zp),Y: a cycle more when the index crosses a page.
constexpr std::array<int, 23> page_crossing_reads{0x11, 0x19, 0x1d, 0x31, 0x39, 0x3d, 0x51, 0x59, 0x5d, 0x71, 0x79, 0x7d,
                                                  0xb1, 0xb9, 0xbc, 0xbd, 0xbe, 0xd1, 0xd9, 0xdd, 0xf1, 0xf9, 0xfd};

constexpr int documented_count()
{
    int count = 0;
    for (int cycles : manual_cycles)
        count += cycles != 0;
    return count;
}
static_assert(documented_count() == 151);

constexpr bool is_branch(int opcode) { return (opcode & 0x1f) == 0x10; }

// The flags that make a branch opcode not take its branch.
std::uint8_t flags_not_taking(int opcode)
{
    const int bit = std::array<int, 4>{flag_n, flag_v, flag_c, flag_z}[static_cast<std::size_t>(opcode >> 6)];
    const bool taken_when_set = (opcode & 0x20) != 0;
    return static_cast<std::uint8_t>(flag_u | flag_i | (taken_when_set ? 0 : bit));
}

std::unique_ptr<c64_machine> plain_machine()
{
    auto m = std::make_unique<c64_machine>();
    machine_boot_plain(*m);
    return m;
}

// The cycles of one instruction at pc with the given operand bytes, X and Y and flags; the
// stack pointer at $f0 over bytes for RTS and RTI, the zero-page pointer $20 at $30f0, BRK's
// vector at $5000.
int cycles_of(int opcode, std::uint16_t pc, std::uint8_t low, std::uint8_t high, std::uint8_t index,
              std::uint8_t flags)
{
    auto m = plain_machine();
    m->ram[pc] = static_cast<std::uint8_t>(opcode);
    m->ram[static_cast<std::uint16_t>(pc + 1)] = low;
    m->ram[static_cast<std::uint16_t>(pc + 2)] = high;
    m->ram[0x20] = 0xf0;
    m->ram[0x21] = 0x30;
    m->ram[0x1f1] = 0x04;  // RTS returns to $0404 + 1, RTI to $0404 with I set
    m->ram[0x1f2] = 0x04;
    m->ram[0x1f3] = 0x04;
    m->ram[0xfffe] = 0x00;
    m->ram[0xffff] = 0x50;
    m->cpu = {pc, 0, index, index, 0xf0, flags};
    m->poll_i = flag_i;
    machine_run(*m, 1);
    EXPECT_EQ(m->fault.kind, machine_fault_kind::none) << machine_fault_text(m->fault);
    return static_cast<int>(m->cycle);
}

std::unique_ptr<c64_machine> run_source(const std::string& source, std::uint64_t cycles)
{
    std::string errors;
    const std::vector<std::uint8_t> prg = assemble(source, errors);
    EXPECT_FALSE(prg.empty()) << errors;
    auto m = plain_machine();
    EXPECT_TRUE(machine_load_prg(*m, prg));
    m->cpu.pc = static_cast<std::uint16_t>(prg.at(0) | prg.at(1) << 8);
    machine_run(*m, cycles);
    return m;
}

}  // namespace

TEST(model_cpu, takes_the_manuals_cycles_for_every_opcode)
{
    for (int opcode = 0; opcode < 256; ++opcode) {
        const int expected = manual_cycles[static_cast<std::size_t>(opcode)];
        if (expected == 0)
            continue;
        const std::uint8_t flags = is_branch(opcode) ? flags_not_taking(opcode) : flag_u | flag_i;
        EXPECT_EQ(cycles_of(opcode, 0x1000, 0x20, 0x20, 0, flags), expected) << "opcode " << opcode;
        const bool crossing = std::find(page_crossing_reads.begin(), page_crossing_reads.end(), opcode) !=
                              page_crossing_reads.end();
        EXPECT_EQ(cycles_of(opcode, 0x1000, 0x20, 0x20, 0xff, flags), expected + crossing)
            << "opcode " << opcode << " indexed across a page";
    }
}

TEST(model_cpu, the_product_opcode_table_gives_the_manuals_documented_opcodes_and_cycles)
{
    for (const opcode_entry& entry : opcodes_6502) {
        const int code = entry.code;
        const int expected = manual_cycles[entry.code];
        EXPECT_EQ(entry.kind == opcode_kind::documented, expected != 0) << "opcode " << code;
        if (expected == 0)
            continue;
        EXPECT_EQ(entry.cycles, expected) << "opcode " << code;
        const bool crossing = std::find(page_crossing_reads.begin(), page_crossing_reads.end(), code) !=
                              page_crossing_reads.end();
        EXPECT_EQ(entry.extra == extra_cycles::page_cross, crossing) << "opcode " << code;
        EXPECT_EQ(entry.extra == extra_cycles::branch, is_branch(code)) << "opcode " << code;
    }
}

TEST(model_cpu, counts_a_taken_branch_and_its_page_cross_from_the_next_instruction)
{
    struct branch_case {
        std::uint16_t pc;
        std::uint8_t offset;
        int cycles;
    };
    // The page cross counts between the instruction after the branch and the target.
    const std::array<branch_case, 5> cases{{
        {0x1000, 0x10, 3},  // forward within the page
        {0x10f0, 0x20, 4},  // forward into the next page
        {0x1010, 0xe0, 4},  // back into the previous page
        {0x10fe, 0x05, 3},  // from the page's last bytes into the next page, where the next
        {0x10fe, 0xf0, 4},  // instruction lies: no cross; and back from there: a cross
    }};
    for (int opcode = 0x10; opcode < 0x100; opcode += 0x20) {
        const auto taking = static_cast<std::uint8_t>(flags_not_taking(opcode) ^
                                                      std::array<int, 4>{flag_n, flag_v, flag_c, flag_z}[static_cast<std::size_t>(opcode >> 6)]);
        for (const branch_case& c : cases)
            EXPECT_EQ(cycles_of(opcode, c.pc, c.offset, 0, 0, taking), c.cycles)
                << "opcode " << opcode << " at " << c.pc << " offset " << int{c.offset};
    }
}

TEST(model_cpu, stops_with_a_fault_at_an_unstable_opcode)
{
    auto m = run_source("* = $1000\n lda #1\n .byte $8b, $10\n lda #2\n", 100);
    EXPECT_EQ(m->fault.kind, machine_fault_kind::undocumented_opcode);
    EXPECT_EQ(m->fault.address, 0x1002);
    EXPECT_EQ(m->fault.opcode, 0x8b);
    EXPECT_EQ(m->cpu.a, 1);
    EXPECT_EQ(machine_fault_text(m->fault), "undocumented opcode $8b at $1002 (cycle 3)");
    EXPECT_EQ(machine_run_cycles(*m, 100), run_stop::fault) << "a faulted machine stays stopped";
}

TEST(model_cpu, rotates_left_absolute_x_in_three_bytes_and_seven_cycles)
{
    auto m = run_source("* = $1000\n ldx #$10\n sec\n rol $20f8, x\n lda #$77\n", 2 + 2 + 7 + 2);
    EXPECT_EQ(m->fault.kind, machine_fault_kind::none);
    EXPECT_EQ(m->ram[0x2108], 0x01);
    EXPECT_EQ(m->cpu.a, 0x77);
    EXPECT_EQ(m->cpu.p & flag_c, 0);
    EXPECT_EQ(m->cycle, 13u);
}

TEST(model_cpu, subtracts_in_decimal_mode_as_the_nmos_6502)
{
    // Results of $80 and up, and the flags, which on the NMOS 6502 are those of the binary
    // subtraction: checked by hand.
    struct sbc_case {
        std::uint8_t a, operand;
        bool carry;
        std::uint8_t result, flags;  // N V Z C of the result
    };
    const std::array<sbc_case, 8> cases{{
        {0x00, 0x01, true, 0x99, flag_n},
        {0x80, 0x00, true, 0x80, flag_n | flag_c},
        {0x00, 0x00, false, 0x99, flag_n},
        {0x90, 0x05, true, 0x85, flag_n | flag_c},
        {0x10, 0x10, true, 0x00, flag_z | flag_c},
        {0x80, 0x01, true, 0x79, flag_v | flag_c},
        {0x20, 0x85, true, 0x35, flag_n | flag_v},
        {0x1a, 0x05, true, 0x15, flag_c},  // an invalid BCD digit
    }};
    for (const sbc_case& c : cases) {
        auto m = plain_machine();
        m->cpu = {0x1000, c.a, 0, 0, 0xff,
                  static_cast<std::uint8_t>(flag_u | flag_i | flag_d | (c.carry ? flag_c : 0))};
        m->ram[0x1000] = 0xe9;  // sbc #operand
        m->ram[0x1001] = c.operand;
        machine_run(*m, 1);
        EXPECT_EQ(m->cpu.a, c.result) << int{c.a} << " - " << int{c.operand};
        EXPECT_EQ(m->cpu.p & (flag_n | flag_v | flag_z | flag_c), c.flags) << int{c.a} << " - " << int{c.operand};
        EXPECT_EQ(m->cycle, 2u);
    }
}
