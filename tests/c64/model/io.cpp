// The model's chips behind the bus: the 6510's processor port and the
// banking it selects, the VIC-II's registers and raster compare, the SID's
// registers, colour memory and the two CIAs (ports, keyboard matrix, timers,
// interrupt control).  Every access first brings the raster and the timers
// up to its cycle, so a register reads what it holds in that very cycle.
//
// Read values the chips leave open: unused VIC-II register bits read 1, the
// registers past $d02e read $ff; the SID's write-only registers, its
// oscillator 3 and envelope 3 read 0, its paddles $ff; colour memory's upper
// nibble reads as $f; $de00-$dfff (no cartridge) read $ff; a CIA port line
// set as input reads 1 unless a held key pulls it low.  The processor port's
// input lines read 1 for bits 0-2 and 4 (no datasette button pressed), 0 for
// the others.
#include "tests/c64/model/bus.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint8_t timer_running = 0x01;
constexpr std::uint8_t timer_one_shot = 0x08;
constexpr std::uint8_t timer_force_load = 0x10;

std::uint8_t port_read_value(const c64_machine& m)
{
    return static_cast<std::uint8_t>((m.port_data & m.port_ddr) | (~m.port_ddr & 0x17));
}

int raster_line_at(const c64_machine& m, std::uint64_t cycle)
{
    return static_cast<int>((cycle + m.raster_origin) / static_cast<unsigned>(m.cycles_per_line) %
                            static_cast<unsigned>(m.lines));
}

bool is_bad_line(const c64_machine& m, int line)
{
    const std::uint8_t d011 = m.vic.registers[0x11];
    return m.bad_lines && (d011 & 0x10) != 0 && line >= first_bad_line && line <= last_bad_line &&
           (line & 7) == (d011 & 7);
}

// The row a bad line fetches with the vertical scroll of now.
int bad_line_row(const c64_machine& m, int line) { return (line - first_bad_line - (m.vic.registers[0x11] & 7)) / 8; }

// The VIC-II's c-accesses of a bad line: the row's screen bytes and colour nibbles.
void fetch_row(c64_machine& m, int line)
{
    const int row = bad_line_row(m, line);
    if (row < 0 || row >= screen_rows)
        return;
    vic_row& r = m.vic.rows[static_cast<std::size_t>(row)];
    const int matrix = (m.vic.registers[0x18] >> 4) * 0x400;
    for (int column = 0; column < screen_columns; ++column) {
        const int cell = row * screen_columns + column;
        r.screen[static_cast<std::size_t>(column)] = machine_vic_peek(m, matrix + cell);
        r.colour[static_cast<std::size_t>(column)] = m.colour_ram[static_cast<std::size_t>(cell)];
    }
    r.background = m.vic.registers[0x21] & 0x0f;
    r.frame = machine_frame(m);
    r.cycle = m.cycle;
    ++m.vic.bad_lines;
}

// The lines of a port as the chip drives them: outputs as latched, inputs pulled up.
std::uint8_t port_lines(std::uint8_t latch, std::uint8_t ddr) { return static_cast<std::uint8_t>(latch | ~ddr); }

// CIA 1's ports with the keyboard: a held key connects its column line (port A) with its row
// line (port B); a line driven low pulls the other low.
std::uint8_t keyboard_port_a(const c64_machine& m)
{
    const std::uint8_t rows = port_lines(m.cia1.prb, m.cia1.ddrb);
    std::uint8_t columns = port_lines(m.cia1.pra, m.cia1.ddra);
    for (int column = 0; column < 8; ++column)
        if ((m.keys_down[static_cast<std::size_t>(column)] & ~rows) != 0)
            columns = static_cast<std::uint8_t>(columns & ~(1 << column));
    return columns;
}

std::uint8_t keyboard_port_b(const c64_machine& m)
{
    const std::uint8_t columns = port_lines(m.cia1.pra, m.cia1.ddra);
    std::uint8_t rows = port_lines(m.cia1.prb, m.cia1.ddrb);
    for (int column = 0; column < 8; ++column)
        if ((columns & (1 << column)) == 0)
            rows = static_cast<std::uint8_t>(rows & ~m.keys_down[static_cast<std::size_t>(column)]);
    return rows;
}

bool timer_counts(const cia_timer& timer, bool is_timer_b)
{
    // Timer A counts system cycles unless bit 5 selects CNT; timer B unless bits 5-6 select
    // another source. The model has no other source, so such a timer stands still.
    const std::uint8_t source = is_timer_b ? 0x60 : 0x20;
    return (timer.control & timer_running) != 0 && (timer.control & source) == 0;
}

void timer_underflow(c64_machine& m, cia_chip& cia, cia_timer& timer, std::uint8_t icr_bit, std::uint64_t now)
{
    ++timer.underflows;
    timer.counter = timer.latch;
    timer.since = now;
    if ((timer.control & timer_one_shot) != 0)
        timer.control &= static_cast<std::uint8_t>(~timer_running);
    cia.icr_flags |= icr_bit;
    if ((cia.icr_mask & icr_bit) != 0)
        cia.interrupt = true;
    update_interrupt_lines(m, now);
}

void raster_compare_matched(c64_machine& m, std::uint64_t now)
{
    m.vic.irq_flags |= 0x01;
    ++m.vic.raster_interrupts;
    update_interrupt_lines(m, now);
}

void start_raster_line(c64_machine& m, std::uint64_t now)
{
    const int line = raster_line_at(m, now);
    if (line == m.vic.compare_line)
        raster_compare_matched(m, now);
    if (m.on_line)
        m.on_line(m, line);
    if (line == 0 && m.on_frame)
        m.on_frame(m, machine_frame(m));
}

void set_compare_line(c64_machine& m, int line)
{
    const int before = m.vic.compare_line;
    m.vic.compare_line = line;
    // The compare also fires when it is set to the line being drawn.
    if (line != before && line == raster_line_at(m, m.cycle))
        raster_compare_matched(m, m.cycle);
}

std::uint8_t vic_read(const c64_machine& m, int reg)
{
    const vic_chip& vic = m.vic;
    const auto value = vic.registers[static_cast<std::size_t>(reg)];
    const int line = raster_line_at(m, m.cycle);
    switch (reg) {
    case 0x11: return static_cast<std::uint8_t>((value & 0x7f) | (line & 0x100) >> 1);
    case 0x12: return static_cast<std::uint8_t>(line);
    case 0x13: case 0x14: case 0x1e: case 0x1f: return 0;  // no light pen, no sprite collisions
    case 0x16: return value | 0xc0;
    case 0x18: return value | 0x01;
    case 0x19:
        return static_cast<std::uint8_t>(vic.irq_flags | 0x70 | ((vic.irq_flags & vic.irq_enable) != 0 ? 0x80 : 0));
    case 0x1a: return vic.irq_enable | 0xf0;
    default: return reg >= 0x2f ? 0xff : reg >= 0x20 ? value | 0xf0 : value;
    }
}

void vic_write(c64_machine& m, int reg, std::uint8_t value)
{
    vic_chip& vic = m.vic;
    const std::uint8_t before = vic.registers[static_cast<std::size_t>(reg)];
    vic.registers[static_cast<std::size_t>(reg)] = value;
    switch (reg) {
    case 0x11:
        set_compare_line(m, (vic.compare_line & 0xff) | (value & 0x80) << 1);
        schedule_bad_line(m, m.cycle);
        break;
    case 0x21: {
        // Inside the rows (from the first bad line to the end of the last row) a new colour
        // shows in part of the picture only.
        const int line = raster_line_at(m, m.cycle);
        const int top = first_bad_line + (vic.registers[0x11] & 7);
        if (((before ^ value) & 0x0f) != 0 && (vic.registers[0x11] & 0x10) != 0 && line >= top &&
            line < top + 8 * screen_rows)
            ++vic.background_changes_in_picture;
        break;
    }
    case 0x12: set_compare_line(m, (vic.compare_line & 0x100) | value); break;
    case 0x19:
        vic.irq_flags &= static_cast<std::uint8_t>(~value & 0x0f);
        update_interrupt_lines(m, m.cycle);
        break;
    case 0x1a:
        vic.irq_enable = value & 0x0f;
        update_interrupt_lines(m, m.cycle);
        break;
    default: break;
    }
}

std::uint8_t sid_read(int reg) { return reg == 0x19 || reg == 0x1a ? 0xff : 0; }

std::uint8_t cia_read(const c64_machine& m, const cia_chip& cia, bool is_cia1, int reg)
{
    switch (reg) {
    case 0x0: return is_cia1 ? keyboard_port_a(m) : port_lines(cia.pra, cia.ddra);
    case 0x1: return is_cia1 ? keyboard_port_b(m) : port_lines(cia.prb, cia.ddrb);
    case 0x2: return cia.ddra;
    case 0x3: return cia.ddrb;
    case 0x4: return static_cast<std::uint8_t>(timer_counter_at(cia.timer_a, false, m.cycle));
    case 0x5: return static_cast<std::uint8_t>(timer_counter_at(cia.timer_a, false, m.cycle) >> 8);
    case 0x6: return static_cast<std::uint8_t>(timer_counter_at(cia.timer_b, true, m.cycle));
    case 0x7: return static_cast<std::uint8_t>(timer_counter_at(cia.timer_b, true, m.cycle) >> 8);
    case 0xd: return static_cast<std::uint8_t>(cia.icr_flags | (cia.interrupt ? 0x80 : 0));
    case 0xe: return cia.timer_a.control;
    case 0xf: return cia.timer_b.control;
    default: return cia.registers[static_cast<std::size_t>(reg)];
    }
}

void write_timer_control(c64_machine& m, cia_timer& timer, bool is_timer_b, std::uint8_t value)
{
    timer.counter = timer_counter_at(timer, is_timer_b, m.cycle);
    timer.since = m.cycle;
    if ((value & timer_force_load) != 0)
        timer.counter = timer.latch;
    timer.control = static_cast<std::uint8_t>(value & ~timer_force_load);
}

void write_timer_latch_high(c64_machine& m, cia_timer& timer, std::uint8_t value)
{
    timer.latch = static_cast<std::uint16_t>((timer.latch & 0xff) | value << 8);
    if ((timer.control & timer_running) == 0) {
        timer.counter = timer.latch;  // a stopped timer loads its latch with the high byte
        timer.since = m.cycle;
    }
}

void cia_write(c64_machine& m, cia_chip& cia, int reg, std::uint8_t value)
{
    switch (reg) {
    case 0x0: cia.pra = value; break;
    case 0x1: cia.prb = value; break;
    case 0x2: cia.ddra = value; break;
    case 0x3: cia.ddrb = value; break;
    case 0x4: cia.timer_a.latch = static_cast<std::uint16_t>((cia.timer_a.latch & 0xff00) | value); break;
    case 0x5: write_timer_latch_high(m, cia.timer_a, value); break;
    case 0x6: cia.timer_b.latch = static_cast<std::uint16_t>((cia.timer_b.latch & 0xff00) | value); break;
    case 0x7: write_timer_latch_high(m, cia.timer_b, value); break;
    case 0xd:
        if ((value & 0x80) != 0)
            cia.icr_mask |= value & 0x1f;
        else
            cia.icr_mask &= static_cast<std::uint8_t>(~value & 0x1f);
        if ((cia.icr_flags & cia.icr_mask) != 0)
            cia.interrupt = true;
        update_interrupt_lines(m, m.cycle);
        break;
    case 0xe: write_timer_control(m, cia.timer_a, false, value); break;
    case 0xf: write_timer_control(m, cia.timer_b, true, value); break;
    default: cia.registers[static_cast<std::size_t>(reg)] = value; break;
    }
    schedule_events(m);
}

// A read of the I/O area without its side effects.
std::uint8_t io_peek(const c64_machine& m, std::uint16_t address)
{
    if (address < 0xd400)
        return vic_read(m, address & 0x3f);
    if (address < 0xd800)
        return sid_read(address & 0x1f);
    if (address < 0xdc00)
        return m.colour_ram[address & 0x3ff] | 0xf0;
    if (address < 0xdd00)
        return cia_read(m, m.cia1, true, address & 0x0f);
    if (address < 0xde00)
        return cia_read(m, m.cia2, false, address & 0x0f);
    return 0xff;
}

}  // namespace

std::uint64_t timer_next_underflow(const cia_timer& timer, bool is_timer_b)
{
    return timer_counts(timer, is_timer_b) ? timer.since + timer.counter + 1 : std::numeric_limits<std::uint64_t>::max();
}

std::uint16_t timer_counter_at(const cia_timer& timer, bool is_timer_b, std::uint64_t now)
{
    if (!timer_counts(timer, is_timer_b) || now < timer.since)
        return timer.counter;
    return static_cast<std::uint16_t>(timer.counter - (now - timer.since));
}

void schedule_events(c64_machine& m)
{
    m.next_event_cycle = std::min({m.next_line_cycle, timer_next_underflow(m.cia1.timer_a, false),
                                   timer_next_underflow(m.cia1.timer_b, true),
                                   timer_next_underflow(m.cia2.timer_a, false),
                                   timer_next_underflow(m.cia2.timer_b, true)});
}

void update_banking(c64_machine& m)
{
    const int lines = (m.port_data | ~m.port_ddr) & 7;
    const bool loram = (lines & 1) != 0;
    const bool hiram = (lines & 2) != 0;
    const bool charen = (lines & 4) != 0;
    m.read_map.fill(region_ram);
    m.write_map.fill(region_ram);
    if (loram && hiram)
        m.read_map[0xa] = m.read_map[0xb] = region_basic;
    if (hiram)
        m.read_map[0xe] = m.read_map[0xf] = region_kernal;
    if (loram || hiram) {
        m.read_map[0xd] = charen ? region_io : region_character;
        if (charen)
            m.write_map[0xd] = region_io;
    }
    m.ram[0] = m.port_ddr;
    m.ram[1] = port_read_value(m);
}

void update_interrupt_lines(c64_machine& m, std::uint64_t now)
{
    const bool irq = (m.vic.irq_flags & m.vic.irq_enable & 0x0f) != 0 || m.cia1.interrupt;
    if (irq && !m.irq_line)
        m.irq_since = now;
    m.irq_line = irq;
    const bool nmi = m.cia2.interrupt || m.restore_down;
    if (nmi && !m.nmi_line) {
        m.nmi_pending = true;
        m.nmi_since = now;
    }
    m.nmi_line = nmi;
}

void machine_catch_up(c64_machine& m, std::uint64_t now)
{
    while (m.next_event_cycle <= now) {
        const std::uint64_t at = m.next_event_cycle;
        if (m.next_line_cycle == at) {
            m.next_line_cycle += static_cast<std::uint64_t>(m.cycles_per_line);
            start_raster_line(m, at);
        }
        if (timer_next_underflow(m.cia1.timer_a, false) == at)
            timer_underflow(m, m.cia1, m.cia1.timer_a, 0x01, at);
        if (timer_next_underflow(m.cia1.timer_b, true) == at)
            timer_underflow(m, m.cia1, m.cia1.timer_b, 0x02, at);
        if (timer_next_underflow(m.cia2.timer_a, false) == at)
            timer_underflow(m, m.cia2, m.cia2.timer_a, 0x01, at);
        if (timer_next_underflow(m.cia2.timer_b, true) == at)
            timer_underflow(m, m.cia2, m.cia2.timer_b, 0x02, at);
        schedule_events(m);
    }
}

void schedule_bad_line(c64_machine& m, std::uint64_t now)
{
    m.ba_cycle = UINT64_MAX;
    if (!m.bad_lines || (m.vic.registers[0x11] & 0x10) == 0)
        return;
    // The first line from now whose BA cycle is still to come, at most a frame and a line on.
    const std::uint64_t position = now + m.raster_origin;
    const auto per_line = static_cast<std::uint64_t>(m.cycles_per_line);
    std::uint64_t line_number = position / per_line;  // lines since line 0 of frame 0
    if (position % per_line > static_cast<std::uint64_t>(bad_line_ba_cycle))
        ++line_number;
    for (int i = 0; i <= m.lines; ++i, ++line_number) {
        const int line = static_cast<int>(line_number % static_cast<std::uint64_t>(m.lines));
        if (is_bad_line(m, line)) {
            const std::uint64_t start = line_number * per_line - m.raster_origin;
            m.ba_cycle = start + bad_line_ba_cycle;
            m.resume_cycle = start + bad_line_resume_cycle;
            m.ba_line = line;
            return;
        }
    }
}

void bus_bad_line(c64_machine& m, bool write)
{
    // Up to three write cycles go on after BA fell; the VIC-II then has the bus until
    // resume_cycle (its c-accesses run from cycle 14 on, so writes before them are seen).
    if (write && m.cycle < m.ba_cycle + 3)
        return;
    fetch_row(m, m.ba_line);
    if (m.cycle < m.resume_cycle) {
        m.vic.stolen_cycles += m.resume_cycle - m.cycle;
        m.cycle = m.resume_cycle;
    }
    schedule_bad_line(m, m.cycle);
}

void record_fault(c64_machine& m, machine_fault_kind kind, std::uint16_t address)
{
    if (m.fault.kind != machine_fault_kind::none)
        return;
    m.fault.kind = kind;
    m.fault.address = address;
    m.fault.pc = m.instruction_pc;
    m.fault.cycle = m.cycle;
    m.fault.in_interrupt = m.in_interrupt;
    m.fault.opcode = m.ram[m.instruction_pc];
}

std::uint8_t bus_read_slow(c64_machine& m, std::uint16_t address)
{
    switch (m.read_map[address >> 12]) {
    case region_io: {
        machine_catch_up(m, m.cycle);
        const std::uint8_t value = io_peek(m, address);
        if (address >= 0xdc00 && address < 0xde00 && (address & 0x0f) == 0x0d) {
            cia_chip& cia = address < 0xdd00 ? m.cia1 : m.cia2;
            cia.icr_flags = 0;
            cia.interrupt = false;
            update_interrupt_lines(m, m.cycle);
        } else if (address >= 0xde00) {
            ++m.open_bus_reads;
        }
        return value;
    }
    case region_basic:
    case region_kernal:
    case region_character:
        record_fault(m, machine_fault_kind::rom_read, address);
        return 0;
    default:
        return m.ram[address];
    }
}

void bus_write_slow(c64_machine& m, std::uint16_t address, std::uint8_t value)
{
    if (address < 2) {
        m.ram_under_port[address] = value;
        (address == 0 ? m.port_ddr : m.port_data) = value;
        update_banking(m);
        return;
    }
    machine_catch_up(m, m.cycle);  // the I/O area is mapped in: the RAM under it keeps its bytes
    if (address < 0xd400) {
        vic_write(m, address & 0x3f, value);
    } else if (address < 0xd800) {
        const int reg = address & 0x1f;
        m.sid.last[static_cast<std::size_t>(reg)] = value;
        ++m.sid.writes[static_cast<std::size_t>(reg)];
        ++m.sid.total_writes;
    } else if (address < 0xdc00) {
        m.colour_ram[address & 0x3ff] = value & 0x0f;
    } else if (address < 0xdd00) {
        cia_write(m, m.cia1, address & 0x0f, value);
    } else if (address < 0xde00) {
        cia_write(m, m.cia2, address & 0x0f, value);
    }
}

std::uint8_t machine_peek(const c64_machine& m, std::uint16_t address)
{
    switch (m.read_map[address >> 12]) {
    case region_ram: return m.ram[address];
    case region_io: return io_peek(m, address);
    default: return 0;
    }
}
