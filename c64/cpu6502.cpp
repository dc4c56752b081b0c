#include "c64/cpu6502.h"

#include "c64/asm6502.h"

namespace {

constexpr long jsr_cycles = 6;
constexpr long max_instructions = 1'000'000;

void set_flags(cpu_registers& r, int value)
{
    r.zero = (value & 0xff) == 0;
    r.negative = (value & 0x80) != 0;
}

void compare(cpu_registers& r, int reg, int operand)
{
    r.carry = reg >= operand;
    set_flags(r, reg - operand);
}

}  // namespace

bool cpu_call(c64_memory& memory, int address, cpu_registers& r, long& cycles, std::string& reason)
{
    cycles = jsr_cycles;
    int pc = address & 0xffff;
    const auto byte_at = [&](int at) -> std::uint8_t& { return memory[static_cast<std::size_t>(at & 0xffff)]; };
    for (long count = 0; count < max_instructions; ++count) {
        const opcode_entry* entry = find_opcode(byte_at(pc));
        if (!entry) {
            reason = "an opcode outside the table at " + std::to_string(pc);
            return false;
        }
        cycles += entry->cycles;
        const int low = byte_at(pc + 1);
        const int word = low | byte_at(pc + 2) << 8;
        const int next = (pc + instruction_size(entry->mode)) & 0xffff;
        int target = 0;  // the effective address
        switch (entry->mode) {
        case address_mode::zero_page:
            target = low;
            break;
        case address_mode::absolute:
            target = word;
            break;
        case address_mode::absolute_x:
        case address_mode::absolute_y:
            target = (word + (entry->mode == address_mode::absolute_x ? r.x : r.y)) & 0xffff;
            if (entry->page_cycle && (target >> 8) != (word >> 8))
                ++cycles;
            break;
        default:
            break;
        }
        const int operand = entry->mode == address_mode::immediate ? low : byte_at(target);
        bool branch = false;
        switch (entry->op) {
        case mnemonic::lda:
            set_flags(r, r.a = static_cast<std::uint8_t>(operand));
            break;
        case mnemonic::ldx:
            set_flags(r, r.x = static_cast<std::uint8_t>(operand));
            break;
        case mnemonic::ldy:
            set_flags(r, r.y = static_cast<std::uint8_t>(operand));
            break;
        case mnemonic::sta:
            byte_at(target) = r.a;
            break;
        case mnemonic::stx:
            byte_at(target) = r.x;
            break;
        case mnemonic::cmp:
            compare(r, r.a, operand);
            break;
        case mnemonic::sbc: {
            const int result = r.a - operand - (r.carry ? 0 : 1);
            r.carry = result >= 0;
            set_flags(r, r.a = static_cast<std::uint8_t>(result & 0xff));
            break;
        }
        case mnemonic::inc:
            set_flags(r, byte_at(target) = static_cast<std::uint8_t>(operand + 1));
            break;
        case mnemonic::dec:
            set_flags(r, byte_at(target) = static_cast<std::uint8_t>(operand - 1));
            break;
        case mnemonic::inx:
            set_flags(r, ++r.x);
            break;
        case mnemonic::dex:
            set_flags(r, --r.x);
            break;
        case mnemonic::tax:
            set_flags(r, r.x = r.a);
            break;
        case mnemonic::clc:
            r.carry = false;
            break;
        case mnemonic::rts:
            return true;
        case mnemonic::jmp:
            pc = word;
            continue;
        case mnemonic::beq:
            branch = r.zero;
            break;
        case mnemonic::bne:
            branch = !r.zero;
            break;
        case mnemonic::bcc:
            branch = !r.carry;
            break;
        case mnemonic::bcs:
            branch = r.carry;
            break;
        }
        if (branch) {
            const int destination = (next + static_cast<std::int8_t>(low)) & 0xffff;
            cycles += (destination >> 8) != (next >> 8) ? 2 : 1;
            pc = destination;
        } else {
            pc = next;
        }
    }
    reason = "no RTS after a million instructions";
    return false;
}
