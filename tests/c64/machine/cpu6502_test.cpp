// The 6502's undocumented opcodes against their published behaviour ("No
// More Secrets", NMOS 6510 Unintended Opcodes; ARR's decimal mode from
// "64doc"): one instruction run by cpu_call on plain RAM, its registers,
// flags, memory and cycles.  The documented opcodes are checked against
// sim65 and the manual's cycles in tests/c64 (model_*_test.cpp).
#include "c64/machine/cpu6502.h"
#include "c64/machine/cpu6502_execute.h"

#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr std::uint8_t p0 = flag_u | flag_i;  // the flags before, besides those a case sets

struct opcode_case {
    const char* what;
    std::vector<std::uint8_t> code;  // at $1000, an RTS after it
    std::uint8_t a, x, y, p;         // before (p: added to p0)
    std::uint8_t memory;             // at $20 and at $2000, before
    std::uint8_t a_after, x_after, p_after;  // p_after: N V D Z C, added to p0
    int memory_after;                        // at the operand ($20 or $2000), -1: unchanged
    int cycles;
};

// Plain RAM for a whole test program.
struct ram_bus {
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

// Runs the program file at load from start until it jumps to itself (where Klaus Dormann's tests
// stop, on success and on failure); that address, or -1 at a refused opcode or after 200
// million cycles.
int run_until_it_stops(const std::string& path, int load, int start, ram_bus& bus)
{
    const std::vector<std::uint8_t> bytes = read_whole_file(path);
    std::copy(bytes.begin(), bytes.begin() + std::min<std::ptrdiff_t>(std::ssize(bytes), 0x10000 - load),
              bus.memory.begin() + load);
    cpu_registers r;
    r.pc = static_cast<std::uint16_t>(start);
    while (bus.cycles < 200'000'000) {
        const std::uint16_t before = r.pc;
        if (!cpu_step(r, bus))
            return -1;
        if (r.pc == before)
            return before;
    }
    return -1;
}

}  // namespace

// Klaus Dormann's 6502 functional test and Bruce Clark's decimal test (github.com/Klaus2m5/
// 6502_65C02_functional_tests), which are not part of this project: with DUSKLET_6502_TESTS set
// to a folder holding 6502_functional_test.bin (the repository's bin_files build: loads at
// $0000, starts at $0400, passes at $3469) and 6502_decimal_test.bin (assembled at $0200 with
// every flag checked: chk_n, chk_v, chk_z and chk_c = 1; passes with ERROR, $0b, at 0).
TEST(cpu6502, passes_klaus_dormanns_functional_and_decimal_tests_when_given)
{
    const char* folder = std::getenv("DUSKLET_6502_TESTS");
    if (folder == nullptr || !std::filesystem::exists(std::string(folder) + "/6502_functional_test.bin"))
        GTEST_SKIP() << "DUSKLET_6502_TESTS names no folder with the test binaries";
    auto functional = std::make_unique<ram_bus>();
    EXPECT_EQ(run_until_it_stops(std::string(folder) + "/6502_functional_test.bin", 0, 0x0400, *functional), 0x3469);
    const std::string decimal_path = std::string(folder) + "/6502_decimal_test.bin";
    if (!std::filesystem::exists(decimal_path))
        return;
    auto decimal = std::make_unique<ram_bus>();
    EXPECT_GT(run_until_it_stops(decimal_path, 0x0200, 0x0200, *decimal), 0);
    EXPECT_EQ(decimal->memory[0x0b], 0) << "the decimal test's ERROR byte";
}

TEST(cpu6502, runs_the_stable_undocumented_opcodes_as_published)
{
    constexpr std::uint8_t n = flag_n, v = flag_v, d = flag_d, z = flag_z, c = flag_c;
    const std::vector<opcode_case> cases{
        {"slo zp: ASL, then ORA", {0x07, 0x20}, 0x02, 0, 0, 0, 0x81, 0x02, 0, c, 0x02, 5},
        {"slo abs,y", {0x1b, 0xff, 0x1f}, 0x40, 0, 1, 0, 0x40, 0xc0, 0, n, 0x80, 7},
        {"rla zp: ROL, then AND", {0x27, 0x20}, 0x0f, 0, 0, c, 0x81, 0x03, 0, c, 0x03, 5},
        {"sre abs: LSR, then EOR", {0x4f, 0x00, 0x20}, 0xff, 0, 0, 0, 0x03, 0xfe, 0, n | c, 0x01, 6},
        {"rra zp: ROR, then ADC", {0x67, 0x20}, 0x10, 0, 0, c, 0x02, 0x91, 0, n, 0x81, 5},
        {"rra in decimal mode adds in decimal", {0x67, 0x20}, 0x05, 0, 0, d, 0x10, 0x13, 0, d, 0x08, 5},
        {"sax zp: A AND X, flags kept", {0x87, 0x20}, 0xf0, 0x3c, 0, z, 0x00, 0xf0, 0x3c, z, 0x30, 3},
        {"sax (zp,x)", {0x83, 0x10}, 0xff, 0x10, 0, 0, 0x00, 0xff, 0x10, 0, 0x10, 6},
        {"lax zp: LDA and LDX", {0xa7, 0x20}, 0, 0, 0, 0, 0x80, 0x80, 0x80, n, -1, 3},
        {"lax abs,y across a page", {0xbf, 0xff, 0x1f}, 0, 0, 1, 0, 0x00, 0x00, 0x00, z, -1, 5},
        {"dcp zp: DEC, then CMP", {0xc7, 0x20}, 0x10, 0, 0, 0, 0x11, 0x10, 0, z | c, 0x10, 5},
        {"dcp (zp),y", {0xd3, 0x22}, 0x01, 0, 1, 0, 0x11, 0x01, 0, n, 0x10, 8},
        {"isc zp: INC, then SBC", {0xe7, 0x20}, 0x20, 0, 0, c, 0x0f, 0x10, 0, c, 0x10, 5},
        {"isc in decimal mode subtracts in decimal", {0xe7, 0x20}, 0x20, 0, 0, d | c, 0x08, 0x11, 0, d | c, 0x09, 5},
        {"anc: AND, C from bit 7", {0x0b, 0x81}, 0xc3, 0, 0, 0, 0, 0x81, 0, n | c, -1, 2},
        {"anc $2b", {0x2b, 0x01}, 0xc3, 0, 0, c, 0, 0x01, 0, 0, -1, 2},
        {"alr: AND, then LSR", {0x4b, 0x03}, 0xff, 0, 0, 0, 0, 0x01, 0, c, -1, 2},
        {"arr: C from bit 6, V from bits 6 and 5", {0x6b, 0xc0}, 0xff, 0, 0, c, 0, 0xe0, 0, n | c, -1, 2},
        {"arr: V set", {0x6b, 0x40}, 0xff, 0, 0, 0, 0, 0x20, 0, v, -1, 2},
        {"arr in decimal mode adjusts each digit", {0x6b, 0xa5}, 0xff, 0, 0, d, 0, 0xb8, 0, d | v | c, -1, 2},
        {"sbx: X = A AND X minus the operand", {0xcb, 0x10}, 0xf0, 0x3c, 0, 0, 0, 0xf0, 0x20, c, -1, 2},
        {"sbx borrows without the carry", {0xcb, 0x10}, 0x0f, 0xff, 0, c, 0, 0x0f, 0xff, n, -1, 2},
        {"sbc $eb as $e9", {0xeb, 0x01}, 0x00, 0, 0, c, 0, 0xff, 0, n, -1, 2},
        {"las abs,y: A, X, S = memory AND S", {0xbb, 0x00, 0x20, 0x8d, 0x01, 0x20, 0xa2, 0xfd, 0x9a}, 0, 0, 0, 0,
         0x5a, 0x58, 0xfd, n, -1, 4 + 4 + 2 + 2},
        {"nop implied", {0x1a}, 1, 2, 0, 0, 0, 1, 2, 0, -1, 2},
        {"nop immediate", {0x80, 0xff}, 1, 2, 0, 0, 0, 1, 2, 0, -1, 2},
        {"nop zp", {0x04, 0x20}, 1, 2, 0, 0, 0, 1, 2, 0, -1, 3},
        {"nop zp,x", {0x14, 0x20}, 1, 2, 0, 0, 0, 1, 2, 0, -1, 4},
        {"nop abs", {0x0c, 0x00, 0x20}, 1, 2, 0, 0, 0, 1, 2, 0, -1, 4},
        {"nop abs,x across a page", {0xfc, 0xff, 0x1f}, 1, 2, 0, 0, 0, 1, 2, 0, -1, 5},
    };
    for (const opcode_case& t : cases) {
        auto memory = std::make_unique<c64_memory>();
        std::copy(t.code.begin(), t.code.end(), memory->begin() + 0x1000);
        (*memory)[0x1000 + t.code.size()] = 0x60;
        (*memory)[0x20] = (*memory)[0x2000] = t.memory;
        (*memory)[0x21] = 0x20;  // ($10,x) with X = $10: ($20) = $2000 when the memory byte is 0
        (*memory)[0x22] = 0xff;  // ($22),y: $1fff + Y
        (*memory)[0x23] = 0x1f;
        cpu_registers registers;
        registers.a = t.a;
        registers.x = t.x;
        registers.y = t.y;
        registers.p = static_cast<std::uint8_t>(p0 | t.p);
        long cycles = 0;
        std::string reason;
        ASSERT_TRUE(cpu_call(*memory, 0x1000, registers, cycles, reason)) << t.what << ": " << reason;
        EXPECT_EQ(registers.a, t.a_after) << t.what;
        EXPECT_EQ(registers.x, t.x_after) << t.what;
        EXPECT_EQ(registers.p, p0 | t.p_after) << t.what;
        if (t.memory_after >= 0) {
            const bool absolute = (t.code[0] & 0x0c) == 0x0c || (t.code[0] & 0x1f) == 0x1b || t.code[0] == 0x13 ||
                                  t.code[0] == 0xd3 || t.code[0] == 0x83;
            const int operand = absolute ? 0x2000 : 0x20;
            EXPECT_EQ((*memory)[static_cast<std::size_t>(operand)], t.memory_after) << t.what;
        }
        EXPECT_EQ(cycles - 12, t.cycles) << t.what;
    }
}

TEST(cpu6502, knows_each_opcode_as_documented_stable_unstable_or_jam)
{
    int counts[4] = {};
    for (int opcode = 0; opcode < 256; ++opcode)
        ++counts[static_cast<int>(cpu_opcode_kind(static_cast<std::uint8_t>(opcode)))];
    EXPECT_EQ(counts[static_cast<int>(opcode_kind::documented)], 151);
    EXPECT_EQ(counts[static_cast<int>(opcode_kind::stable)], 86);
    for (int opcode : {0x8b, 0xab, 0x93, 0x9f, 0x9e, 0x9c, 0x9b})
        EXPECT_EQ(cpu_opcode_kind(static_cast<std::uint8_t>(opcode)), opcode_kind::unstable) << opcode;
    for (int opcode : {0x02, 0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xb2, 0xd2, 0xf2})
        EXPECT_EQ(cpu_opcode_kind(static_cast<std::uint8_t>(opcode)), opcode_kind::jam) << opcode;
    EXPECT_STREQ(cpu_opcode_name(0xcb), "sbx");
    EXPECT_STREQ(cpu_opcode_name(0xa9), "lda");
}
