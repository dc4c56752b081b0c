// The machine around the CPU: its state after boot, LOAD and SYS, the run
// loop that polls interrupts between instructions, counts the instructions
// started at each address and stops at breakpoints, and the raster's clock.
// The raster is a pure function of the cycle counter (line and frame follow
// from cycle + raster_origin); its line starts, like the timers'
// underflows, are events processed in order when the CPU reaches them.
#include "tests/c64/model/bus.h"

#include "c64/machine/memory_map.h"

#include <algorithm>

namespace {

// The VIC-II registers $d000-$d02e as the KERNAL's initialisation writes them.
constexpr std::array<std::uint8_t, 0x2f> kernal_vic_registers{
    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // sprite positions
    0,    0x9b, 0x37, 0,    0,    0,    8, 0, 0x14, 0x0f, 0, 0, 0, 0, 0, 0,
    0x0e, 0x06, 0x01, 0x02, 0x03, 0x04, 0, 1, 2, 3, 4, 5, 6, 7, 0,
};

constexpr std::uint16_t sys_return_address = 0xe146;  // in BASIC's SYS, before it saves the registers

void poke_word(c64_machine& m, std::uint16_t address, std::uint16_t value)
{
    m.ram[address] = static_cast<std::uint8_t>(value);
    m.ram[static_cast<std::uint16_t>(address + 1)] = static_cast<std::uint8_t>(value >> 8);
}

const char* rom_name(std::uint16_t address)
{
    return address >= 0xe000 ? "KERNAL" : address >= 0xd000 ? "character" : "BASIC";
}


}  // namespace

void machine_boot(c64_machine& m, const machine_boot_options& options)
{
    m = c64_machine{};
    m.port_ddr = 0x2f;
    m.port_data = 0x37;
    m.ram_under_port = {m.port_ddr, m.port_data};
    std::fill(m.ram.begin() + 0x0400, m.ram.begin() + 0x07e8, std::uint8_t{0x20});
    m.colour_ram.fill(14);
    poke_word(m, 0x0314, 0xea31);  // IRQ, BRK and NMI vectors of the KERNAL
    poke_word(m, 0x0316, 0xfe66);
    poke_word(m, 0x0318, 0xfe47);
    poke_word(m, 0x002b, 0x0801);  // BASIC's program start
    poke_word(m, 0x0037, 0xa000);  // and the top of its memory
    poke_word(m, 0x0281, 0x0800);
    poke_word(m, 0x0283, 0xa000);
    m.ram[0x0286] = 14;  // text colour
    m.ram[0x0288] = 0x04;  // screen page

    std::copy(kernal_vic_registers.begin(), kernal_vic_registers.end(), m.vic.registers.begin());
    m.vic.compare_line = 0x100 | 0x37;  // $d011 = $9b and $d012 = $37
    m.vic.irq_flags = 0x01;  // latched by that compare in every frame since, never acknowledged

    m.cia1.pra = 0x7f;
    m.cia1.ddra = 0xff;
    m.cia1.prb = 0xff;
    m.cia1.ddrb = 0x00;
    m.cia1.timer_a.latch = 0x4025;
    m.cia1.timer_a.counter = options.timer_a_counter;
    m.cia1.timer_a.control = 0x01;
    m.cia1.icr_mask = 0x01;
    m.cia2.pra = 0x97;
    m.cia2.ddra = 0x3f;
    m.cia2.prb = 0xff;
    m.cia2.ddrb = 0x00;

    const video_timing timing = timing_of(options.video);
    m.video = options.video;
    m.cycles_per_line = timing.cycles_per_line;
    m.lines = timing.lines;
    m.cycles_per_frame = static_cast<std::uint64_t>(timing.cycles_per_frame());
    const int line = std::clamp(options.start_line, 0, m.lines - 1);
    const int line_cycle = std::clamp(options.start_line_cycle, 0, m.cycles_per_line - 1);
    m.raster_origin = static_cast<std::uint64_t>(line * m.cycles_per_line + line_cycle);
    m.next_line_cycle = static_cast<std::uint64_t>(m.cycles_per_line - line_cycle);
    m.bad_lines = options.bad_lines;

    update_banking(m);
    m.cpu.p = flag_u | flag_i;
    m.poll_i = flag_i;
    update_interrupt_lines(m, 0);
    schedule_events(m);
    schedule_bad_line(m, 0);
}

void machine_boot_plain(c64_machine& m)
{
    machine_boot_options options;
    options.bad_lines = false;
    machine_boot(m, options);
    m.ram.fill(0);
    m.ram_under_port = {0, 0};
    m.port_data = 0x34;
    update_banking(m);
    m.cia1.icr_mask = 0;
    m.vic.irq_flags = 0;
    update_interrupt_lines(m, 0);
}

bool machine_load_prg(c64_machine& m, std::span<const std::uint8_t> prg)
{
    auto refuse = [&m](machine_fault_kind kind, unsigned address) {
        record_fault(m, kind, static_cast<std::uint16_t>(address));
        m.fault.pc = 0;
        return false;
    };
    if (prg.size() < 2)
        return refuse(machine_fault_kind::load_too_short, 0);
    const unsigned start = prg[0] | prg[1] << 8;
    const std::size_t end = start + prg.size() - 2;
    if (end > 0x10000)
        return refuse(machine_fault_kind::load_past_end, 0xffff);
    if (start < 0xe000 && end > 0xd000)
        return refuse(machine_fault_kind::load_into_io, std::max(start, 0xd000u));
    for (std::size_t i = 2; i < prg.size(); ++i) {
        const auto address = static_cast<std::uint16_t>(start + i - 2);
        if (address < 2)
            m.ram_under_port[address] = prg[i];  // LOAD writes through the CPU, but the port is no RAM
        else
            m.ram[address] = prg[i];
    }
    poke_word(m, 0x00ae, static_cast<std::uint16_t>(end));  // the end address LOAD leaves
    poke_word(m, 0x002d, static_cast<std::uint16_t>(end));  // and BASIC's variables after it
    return true;
}

void machine_sys(c64_machine& m, std::uint16_t address)
{
    m.cpu.s = 0xf8;
    m.ram[0x01f8] = static_cast<std::uint8_t>(sys_return_address >> 8);
    m.ram[0x01f7] = static_cast<std::uint8_t>(sys_return_address);
    m.cpu.s = 0xf6;
    m.cpu.a = m.ram[0x030c];
    m.cpu.x = m.ram[0x030d];
    m.cpu.y = m.ram[0x030e];
    m.cpu.p = static_cast<std::uint8_t>((m.ram[0x030f] & ~flag_b) | flag_u);
    m.cpu.pc = address;
    m.poll_i = m.cpu.p & flag_i;
}

bool machine_start_program(c64_machine& m, std::span<const std::uint8_t> prg, const machine_boot_options& options)
{
    machine_boot(m, options);
    if (!machine_load_prg(m, prg))
        return false;
    machine_sys(m, 2061);
    return true;
}

run_stop machine_run(c64_machine& m, std::uint64_t until_cycle)
{
    bool resume = m.resume_at_breakpoint;
    m.resume_at_breakpoint = false;
    for (;;) {
        if (m.fault.kind != machine_fault_kind::none)
            return run_stop::fault;
        if (m.cycle >= m.next_event_cycle)
            machine_catch_up(m, m.cycle);
        if (m.cycle >= until_cycle)
            return run_stop::cycle_limit;
        if (!m.skip_poll) {
            // The line must have been active before the last cycle of the instruction just run.
            const bool nmi = m.nmi_pending && m.nmi_since + 2 <= m.cycle;
            const bool irq = m.irq_line && m.poll_i == 0 && m.irq_since + 2 <= m.cycle;
            if (nmi || irq) {
                if (nmi)
                    m.nmi_pending = false;
                cpu_interrupt(m, nmi);
                m.skip_poll = true;
                resume = false;
                continue;
            }
        }
        if (!resume && m.breakpoints[m.cpu.pc] != 0) {
            m.resume_at_breakpoint = true;
            return run_stop::breakpoint;
        }
        resume = false;
        m.skip_poll = false;
        ++m.entries[m.cpu.pc];
        cpu_execute(m);
    }
}

run_stop machine_run_cycles(c64_machine& m, std::uint64_t cycles) { return machine_run(m, m.cycle + cycles); }

bool machine_run_until_pc(c64_machine& m, std::uint16_t address, std::uint64_t max_cycles)
{
    const std::uint8_t before = m.breakpoints[address];
    m.breakpoints[address] = 1;
    const std::uint64_t until = m.cycle + max_cycles;
    run_stop stop;
    do
        stop = machine_run(m, until);
    while (stop == run_stop::breakpoint && m.cpu.pc != address);
    m.breakpoints[address] = before;
    machine_catch_up(m, m.cycle);
    return stop == run_stop::breakpoint;
}

bool machine_run_call(c64_machine& m, std::uint16_t routine, std::uint64_t max_cycles, std::uint64_t& entered)
{
    if (!machine_run_until_pc(m, routine, max_cycles))
        return false;
    entered = m.cycle;
    const auto back = static_cast<std::uint16_t>(
        (m.ram[static_cast<std::uint16_t>(0x101 + m.cpu.s)] | m.ram[static_cast<std::uint16_t>(0x102 + m.cpu.s)] << 8) + 1);
    return machine_run_until_pc(m, back, max_cycles);
}

bool machine_run_until_raster(c64_machine& m, std::uint64_t frame, int line)
{
    const std::int64_t target = machine_raster_cycle(m, frame, line);
    if (target <= static_cast<std::int64_t>(m.cycle))
        return m.fault.kind == machine_fault_kind::none;
    run_stop stop;
    do
        stop = machine_run(m, static_cast<std::uint64_t>(target));
    while (stop == run_stop::breakpoint);
    machine_catch_up(m, m.cycle);
    return stop == run_stop::cycle_limit;
}

std::int64_t machine_raster_cycle(const c64_machine& m, std::uint64_t frame, int line)
{
    return static_cast<std::int64_t>(frame * m.cycles_per_frame) + std::int64_t{line} * m.cycles_per_line -
           static_cast<std::int64_t>(m.raster_origin);
}

int machine_raster_line(const c64_machine& m)
{
    return static_cast<int>((m.cycle + m.raster_origin) / static_cast<unsigned>(m.cycles_per_line) %
                            static_cast<unsigned>(m.lines));
}

int machine_line_cycle(const c64_machine& m)
{
    return static_cast<int>((m.cycle + m.raster_origin) % static_cast<unsigned>(m.cycles_per_line));
}

std::uint64_t machine_frame(const c64_machine& m) { return (m.cycle + m.raster_origin) / m.cycles_per_frame; }

void machine_set_key(c64_machine& m, matrix_key key, bool down)
{
    auto& column = m.keys_down[static_cast<std::size_t>(key.column & 7)];
    const auto bit = static_cast<std::uint8_t>(1 << (key.row & 7));
    column = static_cast<std::uint8_t>(down ? column | bit : column & ~bit);
}

void machine_set_restore(c64_machine& m, bool down)
{
    m.restore_down = down;
    update_interrupt_lines(m, m.cycle);
}

int machine_vic_bank(const c64_machine& m)
{
    return 3 - ((m.cia2.pra | ~m.cia2.ddra) & 3);
}

std::uint8_t machine_vic_peek(const c64_machine& m, int offset)
{
    const auto address = static_cast<std::uint16_t>(machine_vic_bank(m) * 0x4000 + (offset & 0x3fff));
    return address < 2 ? m.ram_under_port[address] : m.ram[address];
}

std::string machine_fault_text(const machine_fault& fault)
{
    std::string where = fault.in_interrupt ? "while taking an interrupt at " + hex_number(fault.pc, 4)
                                           : "by the instruction at " + hex_number(fault.pc, 4);
    where += " (cycle " + std::to_string(fault.cycle) + ")";
    switch (fault.kind) {
    case machine_fault_kind::none:
        return "no fault";
    case machine_fault_kind::rom_read:
        return std::string("read of the absent ") + rom_name(fault.address) + " ROM at " + hex_number(fault.address, 4) +
               " " + where;
    case machine_fault_kind::undocumented_opcode:
        return "undocumented opcode " + hex_number(fault.opcode, 2) + " at " + hex_number(fault.address, 4) + " (cycle " +
               std::to_string(fault.cycle) + ")";
    case machine_fault_kind::load_into_io:
        return "the program would load into the I/O area at " + hex_number(fault.address, 4);
    case machine_fault_kind::load_past_end:
        return "the program runs past $ffff";
    case machine_fault_kind::load_too_short:
        return "the program has no load address";
    }
    return "unknown fault";
}
