// The model's bus, shared by the CPU (cpu.cpp), the chips (io.cpp) and the
// machine (machine.cpp).  Every bus cycle advances the cycle counter by one;
// a read of RAM stays inline, anything else (absent ROM, the I/O chips, the
// processor port) goes through io.cpp, which first brings the raster and the
// timers up to the cycle of the access.  A bad line stops the CPU here, at
// its bus: the CPU itself knows nothing of it.
#pragma once

#include "tests/c64/model/c64_machine.h"

// What a 4 KiB region answers for, by the $01 port's banking.
enum : std::uint8_t { region_ram, region_io, region_basic, region_kernal, region_character };

// A read of address: one bus cycle. Absent ROM records a fault and reads as 0.
std::uint8_t bus_read_slow(c64_machine& m, std::uint16_t address);
// A write of the processor port ($00/$01) or of the I/O area when it is mapped in.
void bus_write_slow(c64_machine& m, std::uint16_t address, std::uint8_t value);

// The VIC-II takes the bus on a bad line: called when the cycle reaches ba_cycle; a read (or a
// fourth write) waits until the CPU may run again.
void bus_bad_line(c64_machine& m, bool write);

inline std::uint8_t bus_read(c64_machine& m, std::uint16_t address)
{
    if (m.cycle >= m.ba_cycle)
        bus_bad_line(m, false);
    const std::uint8_t value =
        m.read_map[address >> 12] == region_ram ? m.ram[address] : bus_read_slow(m, address);
    ++m.cycle;
    return value;
}

inline void bus_write(c64_machine& m, std::uint16_t address, std::uint8_t value)
{
    if (m.cycle >= m.ba_cycle)
        bus_bad_line(m, true);
    if (address < 2 || m.write_map[address >> 12] == region_io)
        bus_write_slow(m, address, value);
    else
        m.ram[address] = value;
    ++m.cycle;
}

// A cycle in which the bus does nothing the model looks at (the chip's dummy reads).
inline void bus_idle(c64_machine& m)
{
    if (m.cycle >= m.ba_cycle)
        bus_bad_line(m, false);
    ++m.cycle;
}

// Finds the next bad line from cycle now on (after a $d011 write, a stall, or at boot).
void schedule_bad_line(c64_machine& m, std::uint64_t now);

// Processes every raster line start and timer underflow due at or before cycle now.
void machine_catch_up(c64_machine& m, std::uint64_t now);

// Sets next_event_cycle to the next line start or timer underflow.
void schedule_events(c64_machine& m);

// Recomputes the IRQ and NMI lines from the chips at cycle now.
void update_interrupt_lines(c64_machine& m, std::uint64_t now);

// Recomputes read_map and write_map from the processor port.
void update_banking(c64_machine& m);

// Records the first fault; later ones are ignored.
void record_fault(c64_machine& m, machine_fault_kind kind, std::uint16_t address);

// The next underflow of a running timer, or UINT64_MAX when it stands still.
std::uint64_t timer_next_underflow(const cia_timer& timer, bool is_timer_b);

// The timer's counter at cycle now (events up to now processed).
std::uint16_t timer_counter_at(const cia_timer& timer, bool is_timer_b, std::uint64_t now);

// Runs one instruction, or one interrupt sequence (nmi: the NMI vector, else the IRQ vector).
void cpu_execute(c64_machine& m);
void cpu_interrupt(c64_machine& m, bool nmi);
