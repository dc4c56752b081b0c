// The opcode table against the CPU that runs from it: every opcode that runs
// makes on the bus the cycles the table gives, one more for an indexed read
// across a page, one or two more for a taken branch; every refused one stops
// the CPU at once.  That the table's cycles are the manual's is checked
// against the manual's own table in tests/c64/model/cpu_test.cpp.
#include "c64/machine/cpu6502_execute.h"
#include "c64/machine/opcodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

struct counting_bus {
    c64_memory memory{};
    long cycles = 0;

    std::uint8_t read(std::uint16_t address)
    {
        ++cycles;
        return memory[address];
    }
    void write(std::uint16_t address, std::uint8_t value)
    {
        ++cycles;
        memory[address] = value;
    }
    void idle() { ++cycles; }
};

struct step_result {
    bool ran = false;
    long cycles = 0;
    std::uint16_t pc = 0;
};

// One instruction of code at pc with the operand bytes low and high, X = Y = index and the
// flags p: the zero-page pointer $20 points at $30f0, so that (zp),Y crosses a page only with
// Y = $ff, as abs,X and abs,Y at $2020 do.
step_result step(std::uint8_t code, std::uint16_t pc, std::uint8_t low, std::uint8_t high, std::uint8_t index,
                 std::uint8_t p)
{
    auto bus = std::make_unique<counting_bus>();
    bus->memory[pc] = code;
    bus->memory[static_cast<std::uint16_t>(pc + 1)] = low;
    bus->memory[static_cast<std::uint16_t>(pc + 2)] = high;
    bus->memory[0x20] = 0xf0;
    bus->memory[0x21] = 0x30;
    cpu_registers r{pc, 0, index, index, 0xf0, p};
    step_result result;
    result.ran = cpu_step(r, *bus);
    result.cycles = bus->cycles;
    result.pc = r.pc;
    return result;
}

constexpr std::uint8_t all_clear = flag_u;
constexpr std::uint8_t all_set = 0xff;

}  // namespace

TEST(opcodes, each_opcode_that_runs_spends_the_cycles_of_the_table)
{
    for (const opcode_entry& entry : opcodes_6502) {
        if (entry.kind == opcode_kind::unstable || entry.kind == opcode_kind::jam)
            continue;
        const int code = entry.code;
        if (entry.extra == extra_cycles::branch) {
            // With every flag clear or every flag set, one of the two takes the branch.
            const long clear = step(entry.code, 0x1000, 0x10, 0, 0, all_clear).cycles;
            const long set = step(entry.code, 0x1000, 0x10, 0, 0, all_set).cycles;
            EXPECT_EQ(std::min(clear, set), entry.cycles) << "opcode " << code << " not taken";
            EXPECT_EQ(std::max(clear, set), entry.cycles + 1) << "opcode " << code << " taken";
            const long across = std::max(step(entry.code, 0x10f0, 0x20, 0, 0, all_clear).cycles,
                                         step(entry.code, 0x10f0, 0x20, 0, 0, all_set).cycles);
            EXPECT_EQ(across, entry.cycles + 2) << "opcode " << code << " taken into the next page";
            continue;
        }
        const step_result within = step(entry.code, 0x1000, 0x20, 0x20, 0, flag_u | flag_i);
        ASSERT_TRUE(within.ran) << "opcode " << code;
        EXPECT_EQ(within.cycles, entry.cycles) << "opcode " << code;
        const long across = step(entry.code, 0x1000, 0x20, 0x20, 0xff, flag_u | flag_i).cycles;
        EXPECT_EQ(across, entry.cycles + (entry.extra == extra_cycles::page_cross ? 1 : 0))
            << "opcode " << code << " indexed across a page";
    }
}

TEST(opcodes, each_refused_opcode_stops_the_cpu_after_its_fetch)
{
    int refused = 0;
    for (const opcode_entry& entry : opcodes_6502) {
        if (entry.kind != opcode_kind::unstable && entry.kind != opcode_kind::jam)
            continue;
        ++refused;
        const step_result result = step(entry.code, 0x1000, 0x20, 0x20, 0, flag_u | flag_i);
        EXPECT_FALSE(result.ran) << "opcode " << int{entry.code};
        EXPECT_EQ(result.pc, 0x1000) << "opcode " << int{entry.code};
        EXPECT_EQ(result.cycles, 1) << "opcode " << int{entry.code};
    }
    EXPECT_EQ(refused, 7 + 12);
}

TEST(opcodes, name_each_mnemonic_as_the_assemblers_and_no_more_secrets_write_it)
{
    // One opcode of each mnemonic, by its byte.
    const std::vector<std::pair<int, const char*>> cases{
        {0x69, "adc"}, {0x29, "and"}, {0x0a, "asl"}, {0x90, "bcc"}, {0xb0, "bcs"}, {0xf0, "beq"}, {0x24, "bit"},
        {0x30, "bmi"}, {0xd0, "bne"}, {0x10, "bpl"}, {0x00, "brk"}, {0x50, "bvc"}, {0x70, "bvs"}, {0x18, "clc"},
        {0xd8, "cld"}, {0x58, "cli"}, {0xb8, "clv"}, {0xc9, "cmp"}, {0xe0, "cpx"}, {0xc0, "cpy"}, {0xc6, "dec"},
        {0xca, "dex"}, {0x88, "dey"}, {0x49, "eor"}, {0xe6, "inc"}, {0xe8, "inx"}, {0xc8, "iny"}, {0x6c, "jmp"},
        {0x20, "jsr"}, {0xa9, "lda"}, {0xb6, "ldx"}, {0xbc, "ldy"}, {0x4a, "lsr"}, {0xea, "nop"}, {0x01, "ora"},
        {0x48, "pha"}, {0x08, "php"}, {0x68, "pla"}, {0x28, "plp"}, {0x2a, "rol"}, {0x6a, "ror"}, {0x40, "rti"},
        {0x60, "rts"}, {0xeb, "sbc"}, {0x38, "sec"}, {0xf8, "sed"}, {0x78, "sei"}, {0x91, "sta"}, {0x96, "stx"},
        {0x94, "sty"}, {0xaa, "tax"}, {0xa8, "tay"}, {0xba, "tsx"}, {0x8a, "txa"}, {0x9a, "txs"}, {0x98, "tya"},
        {0x07, "slo"}, {0x27, "rla"}, {0x47, "sre"}, {0x67, "rra"}, {0x87, "sax"}, {0xa7, "lax"}, {0xc7, "dcp"},
        {0xe7, "isc"}, {0x0b, "anc"}, {0x4b, "alr"}, {0x6b, "arr"}, {0xcb, "sbx"}, {0xbb, "las"}, {0x8b, "ane"},
        {0x93, "sha"}, {0x9e, "shx"}, {0x9c, "shy"}, {0x9b, "tas"}, {0x02, "jam"},
    };
    std::set<mnemonic> named;
    for (const auto& [code, name] : cases) {
        EXPECT_STREQ(mnemonic_name(opcodes_6502[static_cast<std::size_t>(code)].op), name) << "opcode " << code;
        named.insert(opcodes_6502[static_cast<std::size_t>(code)].op);
    }
    EXPECT_EQ(named.size(), static_cast<std::size_t>(mnemonic::jam) + 1) << "a case for every mnemonic";
}
