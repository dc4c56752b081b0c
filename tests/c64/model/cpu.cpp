// The model's CPU: the product's 6502 (c64/machine/cpu6502_execute.h) on the model's
// bus, where every bus cycle advances the machine's cycle counter and reaches
// the chips in that very cycle.  What the model adds is the bookkeeping of its
// run loop: where and when each instruction started, the I flag the next
// interrupt poll sees, and a fault at an opcode the 6502 refuses.
#include "tests/c64/model/bus.h"

#include "c64/machine/cpu6502_execute.h"

namespace {

struct model_bus {
    c64_machine& m;

    std::uint8_t read(std::uint16_t address) { return bus_read(m, address); }
    void write(std::uint16_t address, std::uint8_t value) { bus_write(m, address, value); }
    void idle() { bus_idle(m); }
};

constexpr std::uint8_t opcode_lax_immediate = 0xab;  // LAX #0 runs as every chip runs it
constexpr std::uint8_t opcode_cli = 0x58, opcode_sei = 0x78, opcode_plp = 0x28;

}  // namespace

void cpu_execute(c64_machine& m)
{
    cpu_registers& r = m.cpu;
    m.instruction_pc = r.pc;
    m.instruction_cycle = m.cycle;
    ++m.instructions;
    const std::uint8_t opcode = m.read_map[r.pc >> 12] == region_ram ? m.ram[r.pc] : machine_peek(m, r.pc);
    const std::uint8_t i_before = r.p & flag_i;
    model_bus bus{m};
    if (!cpu_step(r, bus) && !(opcode == opcode_lax_immediate && cpu_lax_zero(r, bus))) {
        record_fault(m, machine_fault_kind::undocumented_opcode, m.instruction_pc);
        m.fault.opcode = opcode;
        return;
    }
    // CLI, SEI and PLP change I in their last cycle, after the interrupt poll.
    m.poll_i = opcode == opcode_cli || opcode == opcode_sei || opcode == opcode_plp ? i_before : r.p & flag_i;
}

void cpu_interrupt(c64_machine& m, bool nmi)
{
    m.instruction_pc = m.cpu.pc;
    m.interrupt_cycle = m.cycle;
    m.in_interrupt = true;
    model_bus bus{m};
    cpu_interrupt(m.cpu, bus, nmi);
    m.poll_i = flag_i;
    m.in_interrupt = false;
    if (nmi)
        ++m.nmis_taken;
    else
        ++m.irqs_taken;
}
