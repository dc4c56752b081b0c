// The 6502 itself, as a template over its bus.  The opcode table
// (opcodes.h) gives each opcode its operation and addressing mode, and
// refuses the unstable ones and the jams; the addressing mode forms the
// operand's address with the bus cycles the chip spends on it (the extra
// cycle of an indexed read that crosses a page, the fixed extra cycle of
// indexed writes and read-modify-writes), and the operation spends the rest.
// So an instruction's cycle count is simply the number of bus cycles it
// makes, and the bus counts them: the cycles the table gives (checked by
// tests/c64/machine/opcodes_test.cpp).  Each opcode is compiled on its own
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

// The opcode table's names, short, as the operations and modes are written here.
using op = mnemonic;
using mode = address_mode;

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
    constexpr opcode_entry entry = opcodes_6502[code];
    constexpr op operation = entry.op;
    constexpr mode addressing = entry.mode;
    if constexpr (entry.kind == opcode_kind::unstable || entry.kind == opcode_kind::jam) {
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

// LAX #0 after cpu_step refused the opcode $ab at registers.pc: whatever the chip's magic
// constant, (A | magic) & 0 is 0, so A = X = 0 on every chip. Reads the operand (the
// instruction's second cycle); true when it was 0 and the instruction has run, false (pc
// still at the opcode) for any other operand, which stays unstable.
template <class Bus>
inline bool cpu_lax_zero(cpu_registers& r, Bus& bus)
{
    using namespace cpu6502;
    if (bus.read(static_cast<std::uint16_t>(r.pc + 1)) != 0)
        return false;
    r.a = r.x = 0;
    set_nz(r, 0);
    r.pc = static_cast<std::uint16_t>(r.pc + 2);
    return true;
}

#undef CPU6502_CASE64
#undef CPU6502_CASE16
#undef CPU6502_CASE4
#undef CPU6502_CASE
