// The mnemonics' names, and the checks of the opcode table that hold at compile time: the
// count of each kind, and that a documented opcode is the only one of its mnemonic and mode,
// so that the assembler finds exactly one.
#include "c64/machine/opcodes.h"

namespace {

constexpr std::array<const char*, 75> mnemonic_names{
    "adc", "and", "asl", "bcc", "bcs", "beq", "bit", "bmi", "bne", "bpl", "brk", "bvc", "bvs", "clc", "cld",
    "cli", "clv", "cmp", "cpx", "cpy", "dec", "dex", "dey", "eor", "inc", "inx", "iny", "jmp", "jsr", "lda",
    "ldx", "ldy", "lsr", "nop", "ora", "pha", "php", "pla", "plp", "rol", "ror", "rti", "rts", "sbc", "sec",
    "sed", "sei", "sta", "stx", "sty", "tax", "tay", "tsx", "txa", "txs", "tya", "slo", "rla", "sre", "rra",
    "sax", "lax", "dcp", "isc", "anc", "alr", "arr", "sbx", "las", "ane", "sha", "shx", "shy", "tas", "jam"};
static_assert(mnemonic_names.size() == static_cast<std::size_t>(mnemonic::jam) + 1);

constexpr int count_kind(opcode_kind kind)
{
    int count = 0;
    for (const opcode_entry& entry : opcodes_6502)
        count += entry.kind == kind;
    return count;
}
static_assert(count_kind(opcode_kind::documented) == 151);
static_assert(count_kind(opcode_kind::stable) == 86);
static_assert(count_kind(opcode_kind::unstable) == 7);
static_assert(count_kind(opcode_kind::jam) == 12);

constexpr bool documented_ones_are_unique()
{
    for (const opcode_entry& a : opcodes_6502)
        for (const opcode_entry& b : opcodes_6502)
            if (a.code < b.code && a.kind == opcode_kind::documented && b.kind == opcode_kind::documented &&
                a.op == b.op && a.mode == b.mode)
                return false;
    return true;
}
static_assert(documented_ones_are_unique());

// Every opcode that runs to its end has its cycles.
constexpr bool cycles_given()
{
    for (const opcode_entry& entry : opcodes_6502)
        if ((entry.cycles == 0) != (entry.kind == opcode_kind::jam))
            return false;
    return true;
}
static_assert(cycles_given());

}  // namespace

const char* mnemonic_name(mnemonic op) { return mnemonic_names[static_cast<std::size_t>(op)]; }
