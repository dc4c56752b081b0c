// The 6502 itself, as a template over its bus.  An opcode table gives each
// opcode its operation and addressing mode; the addressing mode forms the
// operand's address with the bus cycles the chip spends on it (the extra
// cycle of an indexed read that crosses a page, the fixed extra cycle of
// indexed writes and read-modify-writes), and the operation spends the rest.
// So an instruction's cycle count is simply the number of bus cycles it
// makes, and the bus counts them.  Each opcode is compiled on its own
// (execute_opcode<code>), so its mode and operation are constants and every
// bus access is inlined: the tune measurement runs hundreds of millions of
// cycles a second on this.
//
// A Bus provides:
//   std::uint8_t read(std::uint16_t address)         one bus cycle that reads
//   void write(std::uint16_t address, std::uint8_t)  one bus cycle that writes
//   void idle()                                       one cycle that touches nothing the
//                                                     bus looks at (the chip's dummy reads)
// A read-modify-write writes the unchanged value before the new one, as the chip does.
// A bus may also provide, for speed, read_program (the instruction's own bytes at PC),
// read_zero_page / write_zero_page (the zero-page addressing modes and pointers) and
// read_stack / write_stack (page 1); without them those accesses are plain reads and writes.
//
// Sources: the MOS 6500 programming manual (documented opcodes and cycles), "No More
// Secrets - NMOS 6510 Unintended Opcodes" (groovybits, v0.95) for the undocumented ones and
// their stability, "64doc" (J. West, M. Mäkelä) for ARR's decimal mode.
#pragma once

#include "c64/machine/cpu6502.h"

namespace cpu6502 {

enum class mode : std::uint8_t {
    implied, accumulator, immediate, zero_page, zero_page_x, zero_page_y, absolute,
    absolute_x, absolute_y, indirect_x, indirect_y, relative, indirect,
};

enum class op : std::uint8_t {
    refused,
    // documented
    adc, and_, asl, bcc, bcs, beq, bit, bmi, bne, bpl, brk, bvc, bvs, clc, cld, cli, clv, cmp, cpx,
    cpy, dec, dex, dey, eor, inc, inx, iny, jmp, jsr, lda, ldx, ldy, lsr, nop, ora, pha, php, pla,
    plp, rol, ror, rti, rts, sbc, sec, sed, sei, sta, stx, sty, tax, tay, tsx, txa, txs, tya,
    // undocumented and stable
    slo, rla, sre, rra, sax, lax, dcp, isc, anc, alr, arr, sbx, las,
};

struct opcode_entry {
    op operation = op::refused;
    mode addressing = mode::implied;
    opcode_kind kind = opcode_kind::jam;
    const char* name = "jam";
};

constexpr std::array<opcode_entry, 256> make_opcode_table()
{
    std::array<opcode_entry, 256> table{};
    auto set = [&table](int code, op operation, mode addressing, opcode_kind kind, const char* name) {
        table[static_cast<std::size_t>(code)] = {operation, addressing, kind, name};
    };
    constexpr auto doc = opcode_kind::documented;
    constexpr auto undoc = opcode_kind::stable;
    // The eight addressing modes of the ALU group, in the order imm, zp, zp,X, abs, abs,X,
    // abs,Y, (zp,X), (zp),Y; a negative code: no such opcode.
    auto group = [&set](op operation, const char* name, opcode_kind kind, std::array<int, 8> codes) {
        constexpr std::array<mode, 8> modes{mode::immediate, mode::zero_page,  mode::zero_page_x, mode::absolute,
                                            mode::absolute_x, mode::absolute_y, mode::indirect_x, mode::indirect_y};
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] >= 0)
                set(codes[i], operation, modes[i], kind, name);
    };
    group(op::adc, "adc", doc, {0x69, 0x65, 0x75, 0x6d, 0x7d, 0x79, 0x61, 0x71});
    group(op::and_, "and", doc, {0x29, 0x25, 0x35, 0x2d, 0x3d, 0x39, 0x21, 0x31});
    group(op::cmp, "cmp", doc, {0xc9, 0xc5, 0xd5, 0xcd, 0xdd, 0xd9, 0xc1, 0xd1});
    group(op::eor, "eor", doc, {0x49, 0x45, 0x55, 0x4d, 0x5d, 0x59, 0x41, 0x51});
    group(op::lda, "lda", doc, {0xa9, 0xa5, 0xb5, 0xad, 0xbd, 0xb9, 0xa1, 0xb1});
    group(op::ora, "ora", doc, {0x09, 0x05, 0x15, 0x0d, 0x1d, 0x19, 0x01, 0x11});
    group(op::sbc, "sbc", doc, {0xe9, 0xe5, 0xf5, 0xed, 0xfd, 0xf9, 0xe1, 0xf1});
    group(op::sta, "sta", doc, {-1, 0x85, 0x95, 0x8d, 0x9d, 0x99, 0x81, 0x91});
    group(op::cpx, "cpx", doc, {0xe0, 0xe4, -1, 0xec, -1, -1, -1, -1});
    group(op::cpy, "cpy", doc, {0xc0, 0xc4, -1, 0xcc, -1, -1, -1, -1});
    group(op::bit, "bit", doc, {-1, 0x24, -1, 0x2c, -1, -1, -1, -1});
    group(op::ldy, "ldy", doc, {0xa0, 0xa4, 0xb4, 0xac, 0xbc, -1, -1, -1});
    group(op::sty, "sty", doc, {-1, 0x84, 0x94, 0x8c, -1, -1, -1, -1});
    group(op::ldx, "ldx", doc, {0xa2, 0xa6, -1, 0xae, -1, 0xbe, -1, -1});
    group(op::stx, "stx", doc, {-1, 0x86, -1, 0x8e, -1, -1, -1, -1});
    set(0xb6, op::ldx, mode::zero_page_y, doc, "ldx");
    set(0x96, op::stx, mode::zero_page_y, doc, "stx");
    // Read-modify-write: accumulator, zp, zp,X, abs, abs,X.
    auto shift = [&set](op operation, const char* name, int accumulator, int zp, int zpx, int abs, int absx) {
        if (accumulator >= 0)
            set(accumulator, operation, mode::accumulator, doc, name);
        set(zp, operation, mode::zero_page, doc, name);
        set(zpx, operation, mode::zero_page_x, doc, name);
        set(abs, operation, mode::absolute, doc, name);
        set(absx, operation, mode::absolute_x, doc, name);
    };
    shift(op::asl, "asl", 0x0a, 0x06, 0x16, 0x0e, 0x1e);
    shift(op::lsr, "lsr", 0x4a, 0x46, 0x56, 0x4e, 0x5e);
    shift(op::rol, "rol", 0x2a, 0x26, 0x36, 0x2e, 0x3e);
    shift(op::ror, "ror", 0x6a, 0x66, 0x76, 0x6e, 0x7e);
    shift(op::dec, "dec", -1, 0xc6, 0xd6, 0xce, 0xde);
    shift(op::inc, "inc", -1, 0xe6, 0xf6, 0xee, 0xfe);
    struct named {
        int code;
        op operation;
        const char* name;
    };
    for (const named& n : std::array<named, 8>{{{0x10, op::bpl, "bpl"}, {0x30, op::bmi, "bmi"}, {0x50, op::bvc, "bvc"},
                                                {0x70, op::bvs, "bvs"}, {0x90, op::bcc, "bcc"}, {0xb0, op::bcs, "bcs"},
                                                {0xd0, op::bne, "bne"}, {0xf0, op::beq, "beq"}}})
        set(n.code, n.operation, mode::relative, doc, n.name);
    for (const named& n : std::array<named, 25>{{
             {0x00, op::brk, "brk"}, {0x08, op::php, "php"}, {0x18, op::clc, "clc"}, {0x28, op::plp, "plp"},
             {0x38, op::sec, "sec"}, {0x40, op::rti, "rti"}, {0x48, op::pha, "pha"}, {0x58, op::cli, "cli"},
             {0x60, op::rts, "rts"}, {0x68, op::pla, "pla"}, {0x78, op::sei, "sei"}, {0x88, op::dey, "dey"},
             {0x8a, op::txa, "txa"}, {0x98, op::tya, "tya"}, {0x9a, op::txs, "txs"}, {0xa8, op::tay, "tay"},
             {0xaa, op::tax, "tax"}, {0xb8, op::clv, "clv"}, {0xba, op::tsx, "tsx"}, {0xc8, op::iny, "iny"},
             {0xca, op::dex, "dex"}, {0xd8, op::cld, "cld"}, {0xe8, op::inx, "inx"}, {0xea, op::nop, "nop"},
             {0xf8, op::sed, "sed"},
         }})
        set(n.code, n.operation, mode::implied, doc, n.name);
    set(0x20, op::jsr, mode::absolute, doc, "jsr");
    set(0x4c, op::jmp, mode::absolute, doc, "jmp");
    set(0x6c, op::jmp, mode::indirect, doc, "jmp");

    // The stable undocumented opcodes. The read-modify-write combinations in the modes
    // zp, zp,X, abs, abs,X, abs,Y, (zp,X), (zp),Y.
    auto combined = [&set](op operation, const char* name, std::array<int, 7> codes) {
        constexpr std::array<mode, 7> modes{mode::zero_page,  mode::zero_page_x, mode::absolute, mode::absolute_x,
                                            mode::absolute_y, mode::indirect_x,  mode::indirect_y};
        for (std::size_t i = 0; i < codes.size(); ++i)
            set(codes[i], operation, modes[i], undoc, name);
    };
    combined(op::slo, "slo", {0x07, 0x17, 0x0f, 0x1f, 0x1b, 0x03, 0x13});
    combined(op::rla, "rla", {0x27, 0x37, 0x2f, 0x3f, 0x3b, 0x23, 0x33});
    combined(op::sre, "sre", {0x47, 0x57, 0x4f, 0x5f, 0x5b, 0x43, 0x53});
    combined(op::rra, "rra", {0x67, 0x77, 0x6f, 0x7f, 0x7b, 0x63, 0x73});
    combined(op::dcp, "dcp", {0xc7, 0xd7, 0xcf, 0xdf, 0xdb, 0xc3, 0xd3});
    combined(op::isc, "isc", {0xe7, 0xf7, 0xef, 0xff, 0xfb, 0xe3, 0xf3});
    set(0x87, op::sax, mode::zero_page, undoc, "sax");
    set(0x97, op::sax, mode::zero_page_y, undoc, "sax");
    set(0x8f, op::sax, mode::absolute, undoc, "sax");
    set(0x83, op::sax, mode::indirect_x, undoc, "sax");
    set(0xa7, op::lax, mode::zero_page, undoc, "lax");
    set(0xb7, op::lax, mode::zero_page_y, undoc, "lax");
    set(0xaf, op::lax, mode::absolute, undoc, "lax");
    set(0xbf, op::lax, mode::absolute_y, undoc, "lax");
    set(0xa3, op::lax, mode::indirect_x, undoc, "lax");
    set(0xb3, op::lax, mode::indirect_y, undoc, "lax");
    set(0x0b, op::anc, mode::immediate, undoc, "anc");
    set(0x2b, op::anc, mode::immediate, undoc, "anc");
    set(0x4b, op::alr, mode::immediate, undoc, "alr");
    set(0x6b, op::arr, mode::immediate, undoc, "arr");
    set(0xcb, op::sbx, mode::immediate, undoc, "sbx");
    set(0xeb, op::sbc, mode::immediate, undoc, "sbc");
    set(0xbb, op::las, mode::absolute_y, undoc, "las");
    // The NOPs: each reads its operand as its mode does, and does nothing with it.
    for (int code : {0x1a, 0x3a, 0x5a, 0x7a, 0xda, 0xfa})
        set(code, op::nop, mode::implied, undoc, "nop");
    for (int code : {0x80, 0x82, 0x89, 0xc2, 0xe2})
        set(code, op::nop, mode::immediate, undoc, "nop");
    for (int code : {0x04, 0x44, 0x64})
        set(code, op::nop, mode::zero_page, undoc, "nop");
    for (int code : {0x14, 0x34, 0x54, 0x74, 0xd4, 0xf4})
        set(code, op::nop, mode::zero_page_x, undoc, "nop");
    set(0x0c, op::nop, mode::absolute, undoc, "nop");
    for (int code : {0x1c, 0x3c, 0x5c, 0x7c, 0xdc, 0xfc})
        set(code, op::nop, mode::absolute_x, undoc, "nop");

    // Refused: the results of these depend on the chip, its temperature or the bus.
    constexpr auto unstable = opcode_kind::unstable;
    set(0x8b, op::refused, mode::immediate, unstable, "ane");
    set(0xab, op::refused, mode::immediate, unstable, "lax #");
    set(0x93, op::refused, mode::indirect_y, unstable, "sha");
    set(0x9f, op::refused, mode::absolute_y, unstable, "sha");
    set(0x9e, op::refused, mode::absolute_y, unstable, "shx");
    set(0x9c, op::refused, mode::absolute_x, unstable, "shy");
    set(0x9b, op::refused, mode::absolute_y, unstable, "tas");
    // What is left, $02, $12, ... $f2 but $82, $c2, $e2, jams the chip.
    return table;
}

inline constexpr std::array<opcode_entry, 256> opcode_table = make_opcode_table();

constexpr int count_kind(opcode_kind kind)
{
    int count = 0;
    for (const opcode_entry& entry : opcode_table)
        count += entry.kind == kind;
    return count;
}
static_assert(count_kind(opcode_kind::documented) == 151);
static_assert(count_kind(opcode_kind::stable) == 86);
static_assert(count_kind(opcode_kind::unstable) == 7);
static_assert(count_kind(opcode_kind::jam) == 12);

enum class access { read, write, modify };

#define CPU6502_INLINE [[gnu::always_inline]] inline

CPU6502_INLINE void set_nz(cpu_registers& r, std::uint8_t value)
{
    r.p = static_cast<std::uint8_t>((r.p & ~(flag_n | flag_z)) | (value & flag_n) | (value == 0 ? flag_z : 0));
}

CPU6502_INLINE void set_flag(std::uint8_t& p, std::uint8_t flag, bool on)
{
    p = static_cast<std::uint8_t>(on ? p | flag : p & ~flag);
}

template <class Bus>
CPU6502_INLINE std::uint8_t fetch(cpu_registers& r, Bus& bus)
{
    if constexpr (requires { bus.read_program(r.pc); })
        return bus.read_program(r.pc++);
    else
        return bus.read(r.pc++);
}

template <class Bus>
CPU6502_INLINE std::uint8_t read_zero_page(Bus& bus, std::uint8_t address)
{
    if constexpr (requires { bus.read_zero_page(address); })
        return bus.read_zero_page(address);
    else
        return bus.read(address);
}

template <class Bus>
CPU6502_INLINE std::uint8_t read_stack(Bus& bus, std::uint16_t address)
{
    if constexpr (requires { bus.read_stack(address); })
        return bus.read_stack(address);
    else
        return bus.read(address);
}

template <class Bus>
CPU6502_INLINE void write_stack(Bus& bus, std::uint16_t address, std::uint8_t value)
{
    if constexpr (requires { bus.write_stack(address, value); })
        bus.write_stack(address, value);
    else
        bus.write(address, value);
}

// A read or write of the operand: zero-page modes go to the zero page's own access.
template <mode addressing, class Bus>
CPU6502_INLINE std::uint8_t read_operand(Bus& bus, std::uint16_t address)
{
    if constexpr (addressing == mode::zero_page || addressing == mode::zero_page_x || addressing == mode::zero_page_y)
        return read_zero_page(bus, static_cast<std::uint8_t>(address));
    else
        return bus.read(address);
}

template <mode addressing, class Bus>
CPU6502_INLINE void write_operand(Bus& bus, std::uint16_t address, std::uint8_t value)
{
    if constexpr ((addressing == mode::zero_page || addressing == mode::zero_page_x ||
                   addressing == mode::zero_page_y) &&
                  requires { bus.write_zero_page(address, value); })
        bus.write_zero_page(address, value);
    else
        bus.write(address, value);
}

template <class Bus>
CPU6502_INLINE std::uint16_t fetch_word(cpu_registers& r, Bus& bus)
{
    const std::uint8_t low = fetch(r, bus);
    const std::uint8_t high = fetch(r, bus);
    return static_cast<std::uint16_t>(low | high << 8);
}

template <class Bus>
CPU6502_INLINE void push(cpu_registers& r, Bus& bus, std::uint8_t value)
{
    write_stack(bus, static_cast<std::uint16_t>(0x100 | r.s--), value);
}

template <class Bus>
CPU6502_INLINE std::uint8_t pull(cpu_registers& r, Bus& bus)
{
    return read_stack(bus, static_cast<std::uint16_t>(0x100 | ++r.s));
}

// base + index; a read spends a cycle more only when that crosses a page, a write or
// read-modify-write always (the chip first reads the address before the carry into the page).
template <access how, class Bus>
CPU6502_INLINE std::uint16_t indexed(Bus& bus, std::uint16_t base, std::uint8_t index)
{
    const auto address = static_cast<std::uint16_t>(base + index);
    if (how != access::read || ((address ^ base) & 0xff00) != 0)
        bus.idle();
    return address;
}

template <mode addressing, access how, class Bus>
CPU6502_INLINE std::uint16_t operand_address(cpu_registers& r, Bus& bus)
{
    if constexpr (addressing == mode::immediate) {
        return r.pc++;
    } else if constexpr (addressing == mode::zero_page) {
        return fetch(r, bus);
    } else if constexpr (addressing == mode::zero_page_x || addressing == mode::zero_page_y) {
        const std::uint8_t base = fetch(r, bus);
        bus.idle();
        return static_cast<std::uint8_t>(base + (addressing == mode::zero_page_x ? r.x : r.y));
    } else if constexpr (addressing == mode::absolute) {
        return fetch_word(r, bus);
    } else if constexpr (addressing == mode::absolute_x) {
        return indexed<how>(bus, fetch_word(r, bus), r.x);
    } else if constexpr (addressing == mode::absolute_y) {
        return indexed<how>(bus, fetch_word(r, bus), r.y);
    } else if constexpr (addressing == mode::indirect_x) {
        const auto pointer = static_cast<std::uint8_t>(fetch(r, bus) + r.x);
        bus.idle();
        const std::uint8_t low = read_zero_page(bus, pointer);
        const std::uint8_t high = read_zero_page(bus, static_cast<std::uint8_t>(pointer + 1));
        return static_cast<std::uint16_t>(low | high << 8);
    } else {
        static_assert(addressing == mode::indirect_y);
        const std::uint8_t pointer = fetch(r, bus);
        const std::uint8_t low = read_zero_page(bus, pointer);
        const std::uint8_t high = read_zero_page(bus, static_cast<std::uint8_t>(pointer + 1));
        return indexed<how>(bus, static_cast<std::uint16_t>(low | high << 8), r.y);
    }
}

// ADC in binary and NMOS decimal mode: in decimal mode the low digit is adjusted first; N and
// V come from the sum before the high digit's adjustment, Z from the binary sum.
CPU6502_INLINE void add_with_carry(cpu_registers& r, std::uint8_t value)
{
    const int carry = r.p & flag_c;
    const int binary = r.a + value + carry;
    if ((r.p & flag_d) == 0) [[likely]] {
        r.p = static_cast<std::uint8_t>((r.p & ~(flag_c | flag_v)) | (binary > 0xff ? flag_c : 0) |
                                        ((~(r.a ^ value) & (r.a ^ binary) & 0x80) != 0 ? flag_v : 0));
        r.a = static_cast<std::uint8_t>(binary);
        set_nz(r, r.a);
        return;
    }
    int low = (r.a & 0x0f) + (value & 0x0f) + carry;
    if (low >= 0x0a)
        low = ((low + 0x06) & 0x0f) + 0x10;
    int sum = (r.a & 0xf0) + (value & 0xf0) + low;
    const int signed_sum = static_cast<std::int8_t>(r.a & 0xf0) + static_cast<std::int8_t>(value & 0xf0) + low;
    set_flag(r.p, flag_v, signed_sum < -128 || signed_sum > 127);
    set_flag(r.p, flag_n, (sum & 0x80) != 0);
    set_flag(r.p, flag_z, (binary & 0xff) == 0);
    if (sum >= 0xa0)
        sum += 0x60;
    set_flag(r.p, flag_c, sum >= 0x100);
    r.a = static_cast<std::uint8_t>(sum);
}

// SBC: on the NMOS 6502 the flags are those of the binary subtraction, also in decimal mode.
CPU6502_INLINE void subtract_with_borrow(cpu_registers& r, std::uint8_t value)
{
    const int carry = r.p & flag_c;
    const int binary = r.a - value - (1 - carry);
    r.p = static_cast<std::uint8_t>((r.p & ~(flag_c | flag_v)) | (binary >= 0 ? flag_c : 0) |
                                    (((r.a ^ value) & (r.a ^ binary) & 0x80) != 0 ? flag_v : 0));
    set_nz(r, static_cast<std::uint8_t>(binary));
    if ((r.p & flag_d) == 0) [[likely]] {
        r.a = static_cast<std::uint8_t>(binary);
        return;
    }
    int low = (r.a & 0x0f) - (value & 0x0f) + carry - 1;
    if (low < 0)
        low = ((low - 0x06) & 0x0f) - 0x10;
    int result = (r.a & 0xf0) - (value & 0xf0) + low;
    if (result < 0)
        result -= 0x60;
    r.a = static_cast<std::uint8_t>(result);
}

CPU6502_INLINE void compare(cpu_registers& r, std::uint8_t reg, std::uint8_t value)
{
    set_flag(r.p, flag_c, reg >= value);
    set_nz(r, static_cast<std::uint8_t>(reg - value));
}

// ARR: AND, then ROR, with flags of its own; in decimal mode each digit of the AND's result is
// adjusted as ADC would (64doc).
CPU6502_INLINE void and_rotate_right(cpu_registers& r, std::uint8_t value)
{
    const int t = r.a & value;
    int result = (t >> 1) | (r.p & flag_c) << 7;
    if ((r.p & flag_d) == 0) {
        r.a = static_cast<std::uint8_t>(result);
        set_nz(r, r.a);
        set_flag(r.p, flag_c, (result & 0x40) != 0);
        set_flag(r.p, flag_v, ((result >> 6 ^ result >> 5) & 1) != 0);
        return;
    }
    set_flag(r.p, flag_n, (r.p & flag_c) != 0);
    set_flag(r.p, flag_z, result == 0);
    set_flag(r.p, flag_v, ((t ^ result) & 0x40) != 0);
    if ((t & 0x0f) + (t & 0x01) > 5)
        result = (result & 0xf0) | ((result + 6) & 0x0f);
    const bool carry = (t & 0xf0) + (t & 0x10) > 0x50;
    if (carry)
        result += 0x60;
    set_flag(r.p, flag_c, carry);
    r.a = static_cast<std::uint8_t>(result);
}

// The operations that read their operand.
template <op operation>
CPU6502_INLINE void read_operation(cpu_registers& r, std::uint8_t value)
{
    if constexpr (operation == op::adc) {
        add_with_carry(r, value);
    } else if constexpr (operation == op::sbc) {
        subtract_with_borrow(r, value);
    } else if constexpr (operation == op::and_) {
        r.a &= value;
        set_nz(r, r.a);
    } else if constexpr (operation == op::ora) {
        r.a |= value;
        set_nz(r, r.a);
    } else if constexpr (operation == op::eor) {
        r.a ^= value;
        set_nz(r, r.a);
    } else if constexpr (operation == op::lda) {
        r.a = value;
        set_nz(r, value);
    } else if constexpr (operation == op::ldx) {
        r.x = value;
        set_nz(r, value);
    } else if constexpr (operation == op::ldy) {
        r.y = value;
        set_nz(r, value);
    } else if constexpr (operation == op::lax) {
        r.a = r.x = value;
        set_nz(r, value);
    } else if constexpr (operation == op::las) {
        r.a = r.x = r.s = value & r.s;
        set_nz(r, r.a);
    } else if constexpr (operation == op::cmp) {
        compare(r, r.a, value);
    } else if constexpr (operation == op::cpx) {
        compare(r, r.x, value);
    } else if constexpr (operation == op::cpy) {
        compare(r, r.y, value);
    } else if constexpr (operation == op::bit) {
        r.p = static_cast<std::uint8_t>((r.p & ~(flag_n | flag_v | flag_z)) | (value & (flag_n | flag_v)) |
                                        ((r.a & value) == 0 ? flag_z : 0));
    } else if constexpr (operation == op::anc) {
        r.a &= value;
        set_nz(r, r.a);
        set_flag(r.p, flag_c, (r.a & 0x80) != 0);
    } else if constexpr (operation == op::alr) {
        const auto t = static_cast<std::uint8_t>(r.a & value);
        set_flag(r.p, flag_c, (t & 1) != 0);
        r.a = static_cast<std::uint8_t>(t >> 1);
        set_nz(r, r.a);
    } else if constexpr (operation == op::arr) {
        and_rotate_right(r, value);
    } else if constexpr (operation == op::sbx) {
        const auto t = static_cast<std::uint8_t>(r.a & r.x);
        set_flag(r.p, flag_c, t >= value);
        r.x = static_cast<std::uint8_t>(t - value);
        set_nz(r, r.x);
    } else {
        static_assert(operation == op::nop);
    }
}

// The read-modify-write operations: the new value of value, and for the undocumented ones the
// second operation on A.
template <op operation>
CPU6502_INLINE std::uint8_t modify_operation(cpu_registers& r, std::uint8_t value)
{
    const int carry_in = r.p & flag_c;
    std::uint8_t result = value;
    if constexpr (operation == op::asl || operation == op::slo) {
        set_flag(r.p, flag_c, (value & 0x80) != 0);
        result = static_cast<std::uint8_t>(value << 1);
    } else if constexpr (operation == op::lsr || operation == op::sre) {
        set_flag(r.p, flag_c, (value & 0x01) != 0);
        result = static_cast<std::uint8_t>(value >> 1);
    } else if constexpr (operation == op::rol || operation == op::rla) {
        set_flag(r.p, flag_c, (value & 0x80) != 0);
        result = static_cast<std::uint8_t>(value << 1 | carry_in);
    } else if constexpr (operation == op::ror || operation == op::rra) {
        set_flag(r.p, flag_c, (value & 0x01) != 0);
        result = static_cast<std::uint8_t>(value >> 1 | carry_in << 7);
    } else if constexpr (operation == op::inc || operation == op::isc) {
        result = static_cast<std::uint8_t>(value + 1);
    } else {
        static_assert(operation == op::dec || operation == op::dcp);
        result = static_cast<std::uint8_t>(value - 1);
    }
    if constexpr (operation == op::slo)
        read_operation<op::ora>(r, result);
    else if constexpr (operation == op::rla)
        read_operation<op::and_>(r, result);
    else if constexpr (operation == op::sre)
        read_operation<op::eor>(r, result);
    else if constexpr (operation == op::rra)
        add_with_carry(r, result);
    else if constexpr (operation == op::dcp)
        compare(r, r.a, result);
    else if constexpr (operation == op::isc)
        subtract_with_borrow(r, result);
    else
        set_nz(r, result);
    return result;
}

constexpr bool is_read(op operation)
{
    switch (operation) {
    case op::adc: case op::sbc: case op::and_: case op::ora: case op::eor: case op::lda: case op::ldx:
    case op::ldy: case op::cmp: case op::cpx: case op::cpy: case op::bit: case op::lax: case op::las:
    case op::anc: case op::alr: case op::arr: case op::sbx:
        return true;
    default:
        return false;
    }
}

constexpr bool is_modify(op operation)
{
    switch (operation) {
    case op::asl: case op::lsr: case op::rol: case op::ror: case op::inc: case op::dec: case op::slo:
    case op::rla: case op::sre: case op::rra: case op::dcp: case op::isc:
        return true;
    default:
        return false;
    }
}

constexpr bool is_branch(op operation)
{
    switch (operation) {
    case op::bpl: case op::bmi: case op::bvc: case op::bvs: case op::bcc: case op::bcs: case op::bne: case op::beq:
        return true;
    default:
        return false;
    }
}

template <op operation>
CPU6502_INLINE bool branch_taken(std::uint8_t p)
{
    if constexpr (operation == op::bpl) return (p & flag_n) == 0;
    if constexpr (operation == op::bmi) return (p & flag_n) != 0;
    if constexpr (operation == op::bvc) return (p & flag_v) == 0;
    if constexpr (operation == op::bvs) return (p & flag_v) != 0;
    if constexpr (operation == op::bcc) return (p & flag_c) == 0;
    if constexpr (operation == op::bcs) return (p & flag_c) != 0;
    if constexpr (operation == op::bne) return (p & flag_z) == 0;
    if constexpr (operation == op::beq) return (p & flag_z) != 0;
}

// The instructions of one byte and two cycles (the second a dummy read).
template <op operation>
CPU6502_INLINE void implied_operation(cpu_registers& r)
{
    if constexpr (operation == op::clc) r.p &= static_cast<std::uint8_t>(~flag_c);
    else if constexpr (operation == op::cld) r.p &= static_cast<std::uint8_t>(~flag_d);
    else if constexpr (operation == op::cli) r.p &= static_cast<std::uint8_t>(~flag_i);
    else if constexpr (operation == op::clv) r.p &= static_cast<std::uint8_t>(~flag_v);
    else if constexpr (operation == op::sec) r.p |= flag_c;
    else if constexpr (operation == op::sed) r.p |= flag_d;
    else if constexpr (operation == op::sei) r.p |= flag_i;
    else if constexpr (operation == op::dex) set_nz(r, --r.x);
    else if constexpr (operation == op::dey) set_nz(r, --r.y);
    else if constexpr (operation == op::inx) set_nz(r, ++r.x);
    else if constexpr (operation == op::iny) set_nz(r, ++r.y);
    else if constexpr (operation == op::tax) set_nz(r, r.x = r.a);
    else if constexpr (operation == op::tay) set_nz(r, r.y = r.a);
    else if constexpr (operation == op::txa) set_nz(r, r.a = r.x);
    else if constexpr (operation == op::tya) set_nz(r, r.a = r.y);
    else if constexpr (operation == op::tsx) set_nz(r, r.x = r.s);
    else if constexpr (operation == op::txs) r.s = r.x;
    else static_assert(operation == op::nop);
}

// The instruction of opcode code, its opcode fetched already. False for a refused opcode.
template <int code, class Bus>
CPU6502_INLINE bool execute_opcode(cpu_registers& r, Bus& bus)
{
    constexpr opcode_entry entry = opcode_table[code];
    constexpr op operation = entry.operation;
    constexpr mode addressing = entry.addressing;
    if constexpr (operation == op::refused) {
        --r.pc;
        return false;
    } else if constexpr (operation == op::nop && addressing == mode::implied) {
        bus.idle();
    } else if constexpr (is_read(operation) || operation == op::nop) {
        if constexpr (addressing == mode::immediate)
            read_operation<operation>(r, fetch(r, bus));
        else
            read_operation<operation>(r, read_operand<addressing>(bus, operand_address<addressing, access::read>(r, bus)));
    } else if constexpr (is_modify(operation) && addressing == mode::accumulator) {
        bus.idle();
        r.a = modify_operation<operation>(r, r.a);
    } else if constexpr (is_modify(operation)) {
        const std::uint16_t address = operand_address<addressing, access::modify>(r, bus);
        const std::uint8_t value = read_operand<addressing>(bus, address);
        write_operand<addressing>(bus, address, value);  // the chip writes the unchanged value first
        write_operand<addressing>(bus, address, modify_operation<operation>(r, value));
    } else if constexpr (operation == op::sta || operation == op::stx || operation == op::sty ||
                         operation == op::sax) {
        const std::uint16_t address = operand_address<addressing, access::write>(r, bus);
        write_operand<addressing>(bus, address, operation == op::sta   ? r.a
                           : operation == op::stx ? r.x
                           : operation == op::sty ? r.y
                                                  : static_cast<std::uint8_t>(r.a & r.x));
    } else if constexpr (is_branch(operation)) {
        const auto offset = static_cast<std::int8_t>(fetch(r, bus));
        if (branch_taken<operation>(r.p)) {
            bus.idle();
            const auto target = static_cast<std::uint16_t>(r.pc + offset);
            if (((target ^ r.pc) & 0xff00) != 0)  // from the page of the next instruction
                bus.idle();
            r.pc = target;
        }
    } else if constexpr (operation == op::jmp && addressing == mode::absolute) {
        r.pc = fetch_word(r, bus);
    } else if constexpr (operation == op::jmp) {
        const std::uint16_t pointer = fetch_word(r, bus);
        const std::uint8_t low = bus.read(pointer);
        // The high byte comes from the same page: JMP ($xxff) reads $xx00.
        const std::uint8_t high = bus.read(static_cast<std::uint16_t>((pointer & 0xff00) | ((pointer + 1) & 0xff)));
        r.pc = static_cast<std::uint16_t>(low | high << 8);
    } else if constexpr (operation == op::jsr) {
        const std::uint8_t low = fetch(r, bus);
        bus.idle();
        push(r, bus, static_cast<std::uint8_t>(r.pc >> 8));
        push(r, bus, static_cast<std::uint8_t>(r.pc));
        const std::uint8_t high = fetch(r, bus);
        r.pc = static_cast<std::uint16_t>(low | high << 8);
    } else if constexpr (operation == op::rts) {
        bus.idle();
        bus.idle();
        const std::uint8_t low = pull(r, bus);
        const std::uint8_t high = pull(r, bus);
        bus.idle();
        r.pc = static_cast<std::uint16_t>((low | high << 8) + 1);
    } else if constexpr (operation == op::rti) {
        bus.idle();
        bus.idle();
        r.p = static_cast<std::uint8_t>((pull(r, bus) & ~flag_b) | flag_u);
        const std::uint8_t low = pull(r, bus);
        const std::uint8_t high = pull(r, bus);
        r.pc = static_cast<std::uint16_t>(low | high << 8);
    } else if constexpr (operation == op::brk) {
        fetch(r, bus);  // the byte after BRK is skipped
        push(r, bus, static_cast<std::uint8_t>(r.pc >> 8));
        push(r, bus, static_cast<std::uint8_t>(r.pc));
        push(r, bus, r.p | flag_b | flag_u);
        r.p |= flag_i;
        const std::uint8_t low = bus.read(0xfffe);
        r.pc = static_cast<std::uint16_t>(low | bus.read(0xffff) << 8);
    } else if constexpr (operation == op::pha || operation == op::php) {
        bus.idle();
        push(r, bus, operation == op::pha ? r.a : static_cast<std::uint8_t>(r.p | flag_b | flag_u));
    } else if constexpr (operation == op::pla || operation == op::plp) {
        bus.idle();
        bus.idle();
        const std::uint8_t value = pull(r, bus);
        if constexpr (operation == op::pla) {
            r.a = value;
            set_nz(r, value);
        } else {
            r.p = static_cast<std::uint8_t>((value & ~flag_b) | flag_u);
        }
    } else {
        bus.idle();
        implied_operation<operation>(r);
    }
    return true;
}

#define CPU6502_CASE(n) \
    case n:             \
        return execute_opcode<n>(r, bus);
#define CPU6502_CASE4(n) CPU6502_CASE(n) CPU6502_CASE(n + 1) CPU6502_CASE(n + 2) CPU6502_CASE(n + 3)
#define CPU6502_CASE16(n) CPU6502_CASE4(n) CPU6502_CASE4(n + 4) CPU6502_CASE4(n + 8) CPU6502_CASE4(n + 12)
#define CPU6502_CASE64(n) CPU6502_CASE16(n) CPU6502_CASE16(n + 16) CPU6502_CASE16(n + 32) CPU6502_CASE16(n + 48)

}  // namespace cpu6502

// Runs the instruction at registers.pc: its opcode fetch and every cycle after it. False at a
// refused opcode (cpu_opcode_kind: unstable or jam), with pc back at that opcode and the cycle
// of its fetch spent.
template <class Bus>
CPU6502_INLINE bool cpu_step(cpu_registers& r, Bus& bus)
{
    using namespace cpu6502;
    switch (fetch(r, bus)) {
        CPU6502_CASE64(0)
        CPU6502_CASE64(64)
        CPU6502_CASE64(128)
        CPU6502_CASE64(192)
    }
    return false;
}

// Takes an interrupt as the chip does between two instructions (nmi: through $fffa, else
// $fffe): 7 cycles, the status pushed with B clear, I set.
template <class Bus>
inline void cpu_interrupt(cpu_registers& r, Bus& bus, bool nmi)
{
    using namespace cpu6502;
    bus.idle();
    bus.idle();
    push(r, bus, static_cast<std::uint8_t>(r.pc >> 8));
    push(r, bus, static_cast<std::uint8_t>(r.pc));
    push(r, bus, static_cast<std::uint8_t>((r.p & ~flag_b) | flag_u));
    r.p |= flag_i;
    const std::uint16_t vector = nmi ? 0xfffa : 0xfffe;
    const std::uint8_t low = bus.read(vector);
    r.pc = static_cast<std::uint16_t>(low | bus.read(static_cast<std::uint16_t>(vector + 1)) << 8);
}

#undef CPU6502_CASE64
#undef CPU6502_CASE16
#undef CPU6502_CASE4
#undef CPU6502_CASE
