// The 6502 records: their bytes, the refusals of operands an assembler would
// read differently, the source text of each dialect, and the cycles the small
// 6502 counts.  That the real assemblers give the same bytes is checked in
// tests/c64/player_test.cpp.
#include "c64/machine/asm6502.h"
#include "c64/machine/cpu6502.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using enum mnemonic;
using enum address_mode;

// Splits the text at newlines, dropping them.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A little of everything: a comment, a constant, labels, each kind of operand, data and a fill.
asm_program sample_program()
{
    // The segment name appears only where a dialect prints it: the KickAss origin line and the
    // ca65 .segment.
    asm_program program = asm_start(0x1000, "CODE");
    asm_comment(program, "a sample");
    asm_constant(program, "zp", 0xfb);
    asm_label(program, "start");
    // Every dialect prints a line here that stops assembly at any address other than the start
    // ($1000).
    asm_check(program);
    asm_op(program, lda, immediate, {"", 0x12}, "twelve");
    // An operand is a symbol plus an offset, so zp + 1 encodes as $fc.
    asm_op(program, sta, zero_page, {"zp", 1});
    asm_op(program, ldx, absolute_y, {"table", 0});
    asm_op(program, sta, absolute_x, {"", 0xd800});
    asm_label(program, "again");
    asm_op(program, dex);
    asm_op(program, bne, relative, {"again", 0});
    // The jump goes to table - 1, which encodes as $1011.
    asm_op(program, jmp, absolute, {"table", -1});
    asm_fill(program, 2);
    asm_label(program, "table");
    asm_bytes(program, std::vector<std::uint8_t>{1, 2, 3});
    return program;
}

// A failed encode is reported but still returns the bytes collected.
std::vector<std::uint8_t> encoded(const asm_program& program)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    EXPECT_TRUE(asm_encode(program, bytes, reason)) << reason;
    return bytes;
}

}  // namespace

TEST(asm6502, records_encode_to_the_opcodes_and_operands)
{
    const asm_program program = sample_program();
    // Instruction sizes 2+2+3+3+1+2+3, the 2-byte fill and the 3 data bytes give $1015. The first
    // 18 bytes put table at $1012.
    EXPECT_EQ(program.pc, 0x1000 + 2 + 2 + 3 + 3 + 1 + 2 + 3 + 2 + 3);
    EXPECT_EQ(program.symbols.at("table"), 0x1012);
    // bne again goes back from $100d to $100a, an offset of -3 ($fd). Addresses are little-endian,
    // and the fill writes zeros.
    const std::vector<std::uint8_t> expected{0xa9, 0x12, 0x85, 0xfc, 0xbe, 0x12, 0x10, 0x9d, 0x00, 0xd8, 0xca,
                                             0xd0, 0xfd, 0x4c, 0x11, 0x10, 0x00, 0x00, 0x01, 0x02, 0x03};
    EXPECT_EQ(encoded(program), expected);
}

TEST(asm6502, every_opcode_of_the_table_has_its_size_and_is_found_by_its_byte)
{
    // Each entry must be found by both keys, so no two entries share a mnemonic and mode, or an
    // opcode byte.
    for (const opcode_entry& entry : opcode_table()) {
        EXPECT_EQ(find_opcode(entry.op, entry.mode), &entry);
        EXPECT_EQ(find_opcode(entry.code), &entry);
    }
    EXPECT_EQ(find_opcode(0x20), nullptr) << "JSR is not among them";
    EXPECT_EQ(find_opcode(sbc, immediate), nullptr);
}

TEST(asm6502, operands_an_assembler_would_read_otherwise_are_refused)
{
    struct row {
        const char* what;
        void (*add)(asm_program&);
        const char* reason;
    };
    // The far branch sits 202 bytes behind its target, beyond the -128 a branch can reach. The
    // zero-page address below $0100 is refused as absolute, because an assembler would pick the
    // shorter form.
    const row rows[] = {
        {"a zero-page label", [](asm_program& p) { asm_op(p, lda, zero_page, {"later", 0}); asm_constant(p, "later", 5); },
         "not a byte known before its use"},
        {"an absolute address in the zero page", [](asm_program& p) { asm_op(p, lda, absolute, {"", 0xfb}); },
         "not an address from $0100 to $ffff"},
        {"an immediate word", [](asm_program& p) { asm_op(p, lda, immediate, {"", 0x100}); }, "not a byte"},
        {"a far branch",
         [](asm_program& p) {
             asm_label(p, "far");
             asm_fill(p, 200);
             asm_op(p, beq, relative, {"far", 0});
         },
         "branch out of reach"},
        {"an undefined label", [](asm_program& p) { asm_op(p, jmp, absolute, {"nowhere", 0}); }, "undefined symbol"},
        {"a label twice",
         [](asm_program& p) {
             asm_label(p, "twice");
             asm_label(p, "twice");
         },
         "defined twice"},
        {"a missing opcode", [](asm_program& p) { asm_op(p, stx, absolute_x, {"", 0x1000}); }, "no opcode"},
    };
    for (const row& r : rows) {
        asm_program program = asm_start(0x2000, "");
        r.add(program);
        std::vector<std::uint8_t> bytes;
        std::string reason;
        EXPECT_FALSE(asm_encode(program, bytes, reason)) << r.what;
        // The reason only has to contain the phrase.
        EXPECT_NE(reason.find(r.reason), std::string::npos) << r.what << ": " << reason;
    }
}

TEST(asm6502, each_dialect_writes_its_own_directives)
{
    struct dialect_case {
        export_format format;
        std::vector<std::string> expected;  // lines of the text, in order, among others
    };
    const dialect_case cases[] = {
        {export_format::tass64,
         {"; a sample", "zp = $fb", ".cpu \"6502\"", "* = $1000", "start",
          "        .cerror * != $1000, \"assemble this code at the address it was made for ($1000)\"",
          "        lda #$12                        ; twelve", "        sta zp+1", "        ldx table,y",
          "        sta $d800,x", "        bne again", "        jmp table-1", "        .fill 2, 0", "table",
          "        .byte $01,$02,$03"}},
        {export_format::acme,
         {"; a sample", "zp = $fb", "!cpu 6502", "* = $1000", "start",
          "        !if * != $1000 { !error \"assemble this code at the address it was made for ($1000)\" }",
          "        !fill 2, 0", "        !byte $01,$02,$03"}},
        {export_format::kickass,
         {"// a sample", ".label zp = $fb", ".cpu _6502NoIllegals", "* = $1000 \"CODE\"", "start:",
          "        .errorif * != $1000, \"assemble this code at the address it was made for ($1000)\"",
          "        lda #$12                        // twelve", "        .fill 2, 0", "table:"}},
        {export_format::ca65,
         {"; a sample", "zp = $fb", ".setcpu \"6502\"", ".segment \"CODE\"", "start:",
          "        .assert * = $1000, error, \"assemble this code at the address it was made for ($1000)\"",
          "        .res 2, 0", "table:", "        .byte $01,$02,$03"}},
    };
    const asm_program program = sample_program();
    for (const dialect_case& c : cases) {
        const std::vector<std::string> lines = lines_of(asm_source(program, c.format));
        auto at = lines.begin();
        for (const std::string& line : c.expected) {
            // The search resumes at the last match, so the expected lines must appear in this
            // order, with any other lines between them.
            at = std::find(at, lines.end(), line);
            ASSERT_NE(at, lines.end()) << static_cast<int>(c.format) << ": no line \"" << line << "\" in order";
        }
    }
}

TEST(asm6502, the_small_6502_counts_page_crossings_and_taken_branches)
{
    // Each row: code at $10fa (so that branches can cross into page $11), run from its start.
    struct row {
        const char* what;
        void (*add)(asm_program&);
        long cycles;  // the JSR and RTS (12) included
        int a;
    };
    // Cycles assumed by the rows: LDX/LDY/LDA immediate 2, LDA abs,X 4 plus 1 on a page cross, STA
    // abs,Y 5, and a branch 2 plus 1 if taken, plus 1 more if it lands in another page.
    const row rows[] = {
        {"a read within its page", [](asm_program& p) {
             asm_op(p, ldx, immediate, {"", 1});
             asm_op(p, lda, absolute_x, {"", 0x2000});
         }, 12 + 2 + 4, 0x21},
        {"a read across a page", [](asm_program& p) {
             // $20ff + 1 reads $2100, which holds (0x20 + 0x100) & 0xff = 0x20.
             asm_op(p, ldx, immediate, {"", 1});
             asm_op(p, lda, absolute_x, {"", 0x20ff});
         }, 12 + 2 + 5, 0x20},
        {"a store across a page costs no more", [](asm_program& p) {
             asm_op(p, ldy, immediate, {"", 1});
             asm_op(p, sta, absolute_y, {"", 0x30ff});
         }, 12 + 2 + 5, 0},
        {"a branch not taken", [](asm_program& p) {
             asm_op(p, lda, immediate, {"", 1});
             asm_op(p, beq, relative, {"", 0x1100});
         }, 12 + 2 + 2, 1},
        {"a branch taken into the next page", [](asm_program& p) {
             asm_op(p, clc);
             // The BCC at $10fb continues at $10fd, so the target $1101 lies in the next page: 2 +
             // 1 + 1 = 4 cycles.
             asm_op(p, bcc, relative, {"", 0x1101});
             // Pads up to $1101 so the branch target is the LDA.
             asm_fill(p, 0x1101 - p.pc);
             asm_op(p, lda, immediate, {"", 7});
         }, 12 + 2 + 4 + 2, 7},
        {"sbc borrows, cmp sets the carry", [](asm_program& p) {
             asm_op(p, lda, immediate, {"", 5});
             // Equal operands set the carry, so SBC takes no borrow: 5 - $21 = $e4. The result
             // clears the carry, so BCS is not taken.
             asm_op(p, cmp, immediate, {"", 5});
             asm_op(p, sbc, absolute, {"", 0x2001});  // 5 - $21 - 0
             asm_op(p, bcs, relative, {"", 0x1110});
         }, 12 + 2 + 2 + 4 + 2, (5 - 0x21) & 0xff},
    };
    for (const row& r : rows) {
        asm_program program = asm_start(0x10fa, "");
        r.add(program);
        asm_op(program, rts);
        std::vector<std::uint8_t> bytes;
        std::string reason;
        ASSERT_TRUE(asm_encode(program, bytes, reason)) << r.what << ": " << reason;
        auto memory = std::make_unique<c64_memory>();
        // Fills $2000..$21ff with (0x20 + offset) & 0xff, so $2001 holds $21.
        for (int i = 0; i < 0x200; ++i)
            (*memory)[static_cast<std::size_t>(0x2000 + i)] = static_cast<std::uint8_t>((0x20 + i) & 0xff);
        std::copy(bytes.begin(), bytes.end(), memory->begin() + 0x10fa);
        cpu_registers registers;
        long cycles = 0;
        // Every row ends with the RTS it was given, which returns to cpu_call.
        ASSERT_TRUE(cpu_call(*memory, 0x10fa, registers, cycles, reason)) << r.what << ": " << reason;
        EXPECT_EQ(cycles, r.cycles) << r.what;
        EXPECT_EQ(registers.a, r.a) << r.what;
    }
}

TEST(asm6502, the_6502_stops_at_an_unstable_or_jam_opcode)
{
    // The JSR operand bytes are $00 (left zero at $1001) and $20. After the RTS, execution
    // continues at $1003, and the reason must name that opcode and address.
    for (const auto& [opcode, text] : {std::pair{0x8b, "an unstable opcode $8b (ane) at $1003"},
                                       std::pair{0x02, "a jam opcode $02 (jam) at $1003"}}) {
        auto memory = std::make_unique<c64_memory>();
        (*memory)[0x1000] = 0x20;  // JSR $2000, then the opcode; the subroutine is a bare RTS
        (*memory)[0x1002] = 0x20;
        (*memory)[0x1003] = static_cast<std::uint8_t>(opcode);
        (*memory)[0x2000] = 0x60;
        cpu_registers registers;
        long cycles = 0;
        std::string reason;
        EXPECT_FALSE(cpu_call(*memory, 0x1000, registers, cycles, reason));
        EXPECT_EQ(reason, text);
    }
}
