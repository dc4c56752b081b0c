// The opcode queries and cpu_call: the 6502 of cpu6502_execute.h on plain
// RAM, without interrupts, for the cycle statements of the fade player.
#include "c64/machine/cpu6502.h"
#include "c64/machine/memory_map.h"

#include "c64/machine/cpu6502_execute.h"

namespace {

constexpr long max_call_cycles = 10'000'000;
constexpr long jsr_cycles = 6;

// 64 KiB of RAM and a cycle counter.
struct plain_bus {
    c64_memory& memory;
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


}  // namespace

opcode_kind cpu_opcode_kind(std::uint8_t opcode) { return opcodes_6502[opcode].kind; }

const char* cpu_opcode_name(std::uint8_t opcode)
{
    const opcode_entry& entry = opcodes_6502[opcode];
    // No More Secrets writes $ab LAX #imm, apart from the stable LAX of the other modes.
    if (entry.op == mnemonic::lax && entry.mode == address_mode::immediate)
        return "lax #";
    return mnemonic_name(entry.op);
}

bool cpu_call(c64_memory& memory, int address, cpu_registers& registers, long& cycles, std::string& reason)
{
    // The JSR's return address: RTS comes back to $0000 with the stack as it was.
    constexpr std::uint16_t back = 0x0000;
    registers.s = 0xfd;
    memory[0x1fe] = static_cast<std::uint8_t>((back - 1) & 0xff);
    memory[0x1ff] = static_cast<std::uint8_t>(((back - 1) >> 8) & 0xff);
    registers.pc = static_cast<std::uint16_t>(address);
    plain_bus bus{memory};
    while (bus.cycles < max_call_cycles) {
        if (registers.pc == back && registers.s == 0xff) {
            cycles = jsr_cycles + bus.cycles;
            return true;
        }
        if (!cpu_step(registers, bus)) {
            const std::uint8_t opcode = memory[registers.pc];
            reason = std::string(cpu_opcode_kind(opcode) == opcode_kind::jam ? "a jam opcode " : "an unstable opcode ") +
                     hex_number(opcode, 2) + " (" + cpu_opcode_name(opcode) + ") at " + hex_number(registers.pc, 4);
            return false;
        }
    }
    reason = "no RTS after ten million cycles";
    return false;
}
