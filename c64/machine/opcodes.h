// The NMOS 6502's 256 opcodes (the 6510 of the C64) in one table, the one
// place that says what each opcode byte is: its mnemonic, its addressing
// mode, its base cycles, the rule for its extra cycles, and how the chip
// treats it (documented, stable, unstable, or a jam).  The assembler
// (asm6502.h) finds its opcodes here by mnemonic and mode; the CPU
// (cpu6502_execute.h) compiles each opcode from its entry, and the bus
// cycles it makes are the cycles given here (tests/c64/machine/
// opcodes_test.cpp runs every opcode to check that).
//
// The table is built at compile time from the instruction set's groups, and
// the cycles from what an instruction does with its operand (reads it,
// writes it, or reads, modifies and writes it) in its mode, as the chip
// spends them.  Sources: the MOS 6500 programming manual for the documented
// opcodes, "No More Secrets - NMOS 6510 Unintended Opcodes" (groovybits,
// v0.95) for the undocumented ones, their names and their stability.
#pragma once

#include <array>
#include <cstdint>

enum class mnemonic : std::uint8_t {
    // documented
    adc, and_, asl, bcc, bcs, beq, bit, bmi, bne, bpl, brk, bvc, bvs, clc, cld, cli, clv, cmp, cpx,
    cpy, dec, dex, dey, eor, inc, inx, iny, jmp, jsr, lda, ldx, ldy, lsr, nop, ora, pha, php, pla,
    plp, rol, ror, rti, rts, sbc, sec, sed, sei, sta, stx, sty, tax, tay, tsx, txa, txs, tya,
    // undocumented and stable
    slo, rla, sre, rra, sax, lax, dcp, isc, anc, alr, arr, sbx, las,
    // undocumented and unstable (and LAX #imm)
    ane, sha, shx, shy, tas,
    jam,
};

enum class address_mode : std::uint8_t {
    implied, accumulator, immediate, zero_page, zero_page_x, zero_page_y, absolute,
    absolute_x, absolute_y, indirect_x, indirect_y, relative, indirect,
};

// How the 6502 treats each opcode.
enum class opcode_kind : std::uint8_t {
    documented,
    stable,    // undocumented, the same on every chip
    unstable,  // undocumented, its result depends on the chip: refused
    jam,       // stops the chip until a reset: refused
};

// The cycles an instruction may spend beyond its base cycles.
enum class extra_cycles : std::uint8_t {
    none,
    page_cross,  // an indexed read: one more when the index carries into the next page
    branch,      // one more when taken, another when the target is in another page than the
                 // next instruction
};

struct opcode_entry {
    mnemonic op = mnemonic::jam;
    address_mode mode = address_mode::implied;
    std::uint8_t code = 0;
    std::uint8_t cycles = 0;  // without the extra cycles; 0 for a jam, which never ends
    extra_cycles extra = extra_cycles::none;
    opcode_kind kind = opcode_kind::jam;
};

constexpr std::array<opcode_entry, 256> make_opcodes_6502()
{
    using enum mnemonic;
    using enum address_mode;
    std::array<opcode_entry, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code)
        table[code].code = static_cast<std::uint8_t>(code);
    auto set = [&table](int code, mnemonic op, address_mode mode, opcode_kind kind, int cycles,
                        extra_cycles extra = extra_cycles::none) {
        opcode_entry& entry = table[static_cast<std::size_t>(code)];
        entry.op = op;
        entry.mode = mode;
        entry.cycles = static_cast<std::uint8_t>(cycles);
        entry.extra = extra;
        entry.kind = kind;
    };
    // An instruction that only reads its operand: the cycles of its mode, one more for an
    // indexed address that crosses a page.
    auto read = [&set](int code, mnemonic op, address_mode mode, opcode_kind kind) {
        constexpr std::array<int, 13> cycles{0, 0, 2, 3, 4, 4, 4, 4, 4, 6, 5, 0, 0};
        const bool indexed = mode == absolute_x || mode == absolute_y || mode == indirect_y;
        set(code, op, mode, kind, cycles[static_cast<std::size_t>(mode)],
            indexed ? extra_cycles::page_cross : extra_cycles::none);
    };
    // A write: indexed, always the cycle of the page cross.
    auto write = [&set](int code, mnemonic op, address_mode mode, opcode_kind kind) {
        constexpr std::array<int, 13> cycles{0, 0, 0, 3, 4, 4, 4, 5, 5, 6, 6, 0, 0};
        set(code, op, mode, kind, cycles[static_cast<std::size_t>(mode)]);
    };
    // A read-modify-write: the read, a write of the unchanged value, the write of the new one.
    auto modify = [&set](int code, mnemonic op, address_mode mode, opcode_kind kind) {
        constexpr std::array<int, 13> cycles{0, 2, 0, 5, 6, 0, 6, 7, 7, 8, 8, 0, 0};
        set(code, op, mode, kind, cycles[static_cast<std::size_t>(mode)]);
    };
    constexpr auto doc = opcode_kind::documented;
    constexpr auto undoc = opcode_kind::stable;
    constexpr auto unstable = opcode_kind::unstable;

    // The reads of the ALU group, in the modes imm, zp, zp,X, abs, abs,X, abs,Y, (zp,X),
    // (zp),Y; a negative code: no such opcode.
    auto reads = [&read](mnemonic op, std::array<int, 8> codes) {
        constexpr std::array<address_mode, 8> modes{immediate,  zero_page,  zero_page_x, absolute,
                                                    absolute_x, absolute_y, indirect_x,  indirect_y};
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] >= 0)
                read(codes[i], op, modes[i], doc);
    };
    reads(adc, {0x69, 0x65, 0x75, 0x6d, 0x7d, 0x79, 0x61, 0x71});
    reads(and_, {0x29, 0x25, 0x35, 0x2d, 0x3d, 0x39, 0x21, 0x31});
    reads(cmp, {0xc9, 0xc5, 0xd5, 0xcd, 0xdd, 0xd9, 0xc1, 0xd1});
    reads(eor, {0x49, 0x45, 0x55, 0x4d, 0x5d, 0x59, 0x41, 0x51});
    reads(lda, {0xa9, 0xa5, 0xb5, 0xad, 0xbd, 0xb9, 0xa1, 0xb1});
    reads(ora, {0x09, 0x05, 0x15, 0x0d, 0x1d, 0x19, 0x01, 0x11});
    reads(sbc, {0xe9, 0xe5, 0xf5, 0xed, 0xfd, 0xf9, 0xe1, 0xf1});
    reads(cpx, {0xe0, 0xe4, -1, 0xec, -1, -1, -1, -1});
    reads(cpy, {0xc0, 0xc4, -1, 0xcc, -1, -1, -1, -1});
    reads(bit, {-1, 0x24, -1, 0x2c, -1, -1, -1, -1});
    reads(ldy, {0xa0, 0xa4, 0xb4, 0xac, 0xbc, -1, -1, -1});
    reads(ldx, {0xa2, 0xa6, -1, 0xae, -1, 0xbe, -1, -1});
    read(0xb6, ldx, zero_page_y, doc);
    // The stores, in the modes zp, zp,X, abs, abs,X, abs,Y, (zp,X), (zp),Y.
    auto writes = [&write](mnemonic op, std::array<int, 7> codes) {
        constexpr std::array<address_mode, 7> modes{zero_page,  zero_page_x, absolute,  absolute_x,
                                                    absolute_y, indirect_x,  indirect_y};
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] >= 0)
                write(codes[i], op, modes[i], doc);
    };
    writes(sta, {0x85, 0x95, 0x8d, 0x9d, 0x99, 0x81, 0x91});
    writes(sty, {0x84, 0x94, 0x8c, -1, -1, -1, -1});
    writes(stx, {0x86, -1, 0x8e, -1, -1, -1, -1});
    write(0x96, stx, zero_page_y, doc);
    // Read-modify-write: accumulator, zp, zp,X, abs, abs,X.
    auto shift = [&modify](mnemonic op, int accumulator_code, int zp, int zpx, int abs, int absx) {
        if (accumulator_code >= 0)
            modify(accumulator_code, op, accumulator, doc);
        modify(zp, op, zero_page, doc);
        modify(zpx, op, zero_page_x, doc);
        modify(abs, op, absolute, doc);
        modify(absx, op, absolute_x, doc);
    };
    shift(asl, 0x0a, 0x06, 0x16, 0x0e, 0x1e);
    shift(lsr, 0x4a, 0x46, 0x56, 0x4e, 0x5e);
    shift(rol, 0x2a, 0x26, 0x36, 0x2e, 0x3e);
    shift(ror, 0x6a, 0x66, 0x76, 0x6e, 0x7e);
    shift(dec, -1, 0xc6, 0xd6, 0xce, 0xde);
    shift(inc, -1, 0xe6, 0xf6, 0xee, 0xfe);
    struct named {
        int code;
        mnemonic op;
        int cycles;
    };
    for (const named& n : std::array<named, 8>{{{0x10, bpl, 2}, {0x30, bmi, 2}, {0x50, bvc, 2}, {0x70, bvs, 2},
                                                {0x90, bcc, 2}, {0xb0, bcs, 2}, {0xd0, bne, 2}, {0xf0, beq, 2}}})
        set(n.code, n.op, relative, doc, n.cycles, extra_cycles::branch);
    for (const named& n : std::array<named, 25>{{
             {0x00, brk, 7}, {0x08, php, 3}, {0x18, clc, 2}, {0x28, plp, 4}, {0x38, sec, 2}, {0x40, rti, 6},
             {0x48, pha, 3}, {0x58, cli, 2}, {0x60, rts, 6}, {0x68, pla, 4}, {0x78, sei, 2}, {0x88, dey, 2},
             {0x8a, txa, 2}, {0x98, tya, 2}, {0x9a, txs, 2}, {0xa8, tay, 2}, {0xaa, tax, 2}, {0xb8, clv, 2},
             {0xba, tsx, 2}, {0xc8, iny, 2}, {0xca, dex, 2}, {0xd8, cld, 2}, {0xe8, inx, 2}, {0xea, nop, 2},
             {0xf8, sed, 2},
         }})
        set(n.code, n.op, implied, doc, n.cycles);
    set(0x20, jsr, absolute, doc, 6);
    set(0x4c, jmp, absolute, doc, 3);
    set(0x6c, jmp, indirect, doc, 5);

    // The stable undocumented opcodes. The read-modify-write combinations in the modes
    // zp, zp,X, abs, abs,X, abs,Y, (zp,X), (zp),Y.
    auto combined = [&modify](mnemonic op, std::array<int, 7> codes) {
        constexpr std::array<address_mode, 7> modes{zero_page,  zero_page_x, absolute,  absolute_x,
                                                    absolute_y, indirect_x,  indirect_y};
        for (std::size_t i = 0; i < codes.size(); ++i)
            modify(codes[i], op, modes[i], undoc);
    };
    combined(slo, {0x07, 0x17, 0x0f, 0x1f, 0x1b, 0x03, 0x13});
    combined(rla, {0x27, 0x37, 0x2f, 0x3f, 0x3b, 0x23, 0x33});
    combined(sre, {0x47, 0x57, 0x4f, 0x5f, 0x5b, 0x43, 0x53});
    combined(rra, {0x67, 0x77, 0x6f, 0x7f, 0x7b, 0x63, 0x73});
    combined(dcp, {0xc7, 0xd7, 0xcf, 0xdf, 0xdb, 0xc3, 0xd3});
    combined(isc, {0xe7, 0xf7, 0xef, 0xff, 0xfb, 0xe3, 0xf3});
    write(0x87, sax, zero_page, undoc);
    write(0x97, sax, zero_page_y, undoc);
    write(0x8f, sax, absolute, undoc);
    write(0x83, sax, indirect_x, undoc);
    read(0xa7, lax, zero_page, undoc);
    read(0xb7, lax, zero_page_y, undoc);
    read(0xaf, lax, absolute, undoc);
    read(0xbf, lax, absolute_y, undoc);
    read(0xa3, lax, indirect_x, undoc);
    read(0xb3, lax, indirect_y, undoc);
    read(0x0b, anc, immediate, undoc);
    read(0x2b, anc, immediate, undoc);
    read(0x4b, alr, immediate, undoc);
    read(0x6b, arr, immediate, undoc);
    read(0xcb, sbx, immediate, undoc);
    read(0xeb, sbc, immediate, undoc);
    read(0xbb, las, absolute_y, undoc);
    // The NOPs: each reads its operand as its mode does, and does nothing with it.
    for (int code : {0x1a, 0x3a, 0x5a, 0x7a, 0xda, 0xfa})
        set(code, nop, implied, undoc, 2);
    for (int code : {0x80, 0x82, 0x89, 0xc2, 0xe2})
        read(code, nop, immediate, undoc);
    for (int code : {0x04, 0x44, 0x64})
        read(code, nop, zero_page, undoc);
    for (int code : {0x14, 0x34, 0x54, 0x74, 0xd4, 0xf4})
        read(code, nop, zero_page_x, undoc);
    read(0x0c, nop, absolute, undoc);
    for (int code : {0x1c, 0x3c, 0x5c, 0x7c, 0xdc, 0xfc})
        read(code, nop, absolute_x, undoc);

    // Refused: the results of these depend on the chip, its temperature or the bus.
    read(0x8b, ane, immediate, unstable);
    read(0xab, lax, immediate, unstable);
    write(0x93, sha, indirect_y, unstable);
    write(0x9f, sha, absolute_y, unstable);
    write(0x9e, shx, absolute_y, unstable);
    write(0x9c, shy, absolute_x, unstable);
    write(0x9b, tas, absolute_y, unstable);
    // What is left, $02, $12, ... $f2 but $82, $c2, $e2, jams the chip.
    return table;
}

// Every opcode, indexed by its byte.
inline constexpr std::array<opcode_entry, 256> opcodes_6502 = make_opcodes_6502();

// The mnemonic in lowercase: "lda", "and", "sbx", "jam".
const char* mnemonic_name(mnemonic op);
