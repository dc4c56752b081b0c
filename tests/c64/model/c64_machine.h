// A C64 for the tests: a cycle-exact NMOS 6502, 64 KiB of RAM behind the $01
// port's banking, a PAL VIC-II raster, two CIAs with their timers and the
// keyboard matrix, SID registers that count their writes, and colour memory.
// Enough of the machine to run a program from its BASIC start (`SYS 2061`)
// for thousands of frames and look at what it shows; no ROM contents at all.
//
// Usage: make a machine with std::make_unique<c64_machine>() (it is large),
// then machine_start_program(*m, prg_bytes) boots it, loads the .prg at its
// load address and starts the CPU at $080d as BASIC's SYS does.  Run it with
// machine_run_cycles, machine_run_until_pc (a play routine's address...),
// machine_run_call (a routine entered by JSR, until it has returned: the
// moment to look at what a fade step drew) or machine_run_until_raster(frame,
// line).
// m.entries[address] counts the instructions started at each address (a
// play routine entered once per frame shows 3,000 entries after 3,000
// frames); m.sid.writes and m.sid.last count and keep the SID register
// writes; machine_set_key(*m, key_space, true) holds space down;
// machine_screen_colours(*m, ...) (machine_screen.h) gives the colour numbers
// the VIC-II shows, through vic_colours.  m.on_line / m.on_frame are called
// at the start of every raster line / frame.  Anything the real machine would do differently and
// the program should never meet is a fault: m.fault.kind is not
// machine_fault_kind::none, the run stops, and machine_fault_text explains it
// (a read of the absent BASIC, KERNAL or character ROM, which includes an
// interrupt taken while the KERNAL is banked in, an unstable or jam opcode, a
// .prg that a real LOAD would spread over the I/O area).
//
// The CPU counts one cycle per bus cycle; every instruction takes the cycles
// of the NMOS 6502 with its page-crossing and branch penalties, and a
// read-modify-write writes the unchanged value before the new one, as the
// chip does (which acknowledges $d019 by INC or ASL).  Dummy reads only pass
// their cycle: they touch no memory, so a dummy read of an I/O register has
// no side effect here.  Interrupts are polled between instructions: an IRQ
// (line asserted, I clear) or NMI (edge) is taken when its line went active
// at least two cycles before the instruction ended (before its last cycle),
// and CLI, SEI and PLP change the I flag only for the poll after the next
// instruction, as on the chip; the extra delay of a taken branch without a
// page cross is not modelled.  IRQ, NMI and BRK take 7 cycles; IRQ and NMI
// push the status with B clear.  Decimal ADC and SBC give the NMOS results
// and flags (N, V and, for ADC, Z from the binary sum).
//
// The chips: line L of frame F starts at cycle (312 F + L) 63 - raster_origin;
// $d012 and bit 7 of $d011 read the line of the cycle they are read in.  The
// raster compare ($d012 and bit 7 of $d011 written) matches at the start of
// its line, or when it is set to the line being drawn, and latches bit 0 of
// $d019 until a 1 is written there; the IRQ line is active while $d019 &
// $d01a & $0f is not 0 (bit 7 of $d019 reads it) or CIA 1 has an unmasked
// source pending (until $dc0d is read).  CIA 2's interrupt and RESTORE drive
// the NMI.  A CIA timer counts down from its latch once per cycle and
// underflows the cycle after 0 (a period of latch + 1 cycles), continuously
// or once, and a force load reloads it at once.
//
// The video standard is chosen at boot: PAL (6569, 312 lines of 63 cycles),
// NTSC (6567R8, 263 lines of 65) or old NTSC (6567R56A, 262 lines of 64).
// Bad lines: a line L in $30-$f7 is one while $d011 has the display on (bit
// 4) and (L & 7) == ($d011 & 7).  On it BA goes low at line cycle 11 (cycle
// 12 counted from 1); the CPU finishes up to three write cycles and stalls at
// its first read until line cycle 54, when it runs again (43 cycles for a CPU
// that only reads).  At that stall the VIC-II fetches the row's 40 screen
// bytes (through the bank and $d018 of that moment) and 40 colour nibbles,
// and the row shows them for its eight lines: m.vic.rows keeps what each row
// fetched, in which frame, with $d021 as it was then.  A write to $d021 that
// changes it while the beam draws the rows is counted (m.vic.background_
// changes_in_picture).  Simplified: the display counts as on whenever $d011
// bit 4 is set (the chip looks at line $30 only).
//
// Limits: no sprite DMA, no sprites, no light pen, no SID
// sound (its registers only), no TOD clock or serial port in the CIAs, CIA
// timers count system cycles only (a timer B set to count timer A
// underflows or the CNT pin stands still) and start counting in the cycle
// they are started, without the chip's two-cycle delay; no cartridge (GAME
// and EXROM high), no datasette, no joysticks.
#pragma once

#include "c64/machine/cpu6502.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

inline constexpr int pal_cycles_per_line = 63;
inline constexpr int pal_lines = 312;
inline constexpr int pal_cycles_per_frame = pal_cycles_per_line * pal_lines;  // 19,656

enum class video_standard { pal, ntsc, old_ntsc };

struct video_timing {
    int cycles_per_line;
    int lines;
    int cycles_per_frame() const { return cycles_per_line * lines; }
};

// PAL 6569: 312 x 63; NTSC 6567R8: 263 x 65; old NTSC 6567R56A: 262 x 64.
constexpr video_timing timing_of(video_standard standard)
{
    return standard == video_standard::pal ? video_timing{63, 312}
         : standard == video_standard::ntsc ? video_timing{65, 263}
                                             : video_timing{64, 262};
}

// A bad line's timing within its line: BA low, the CPU running again.
inline constexpr int bad_line_ba_cycle = 11;
inline constexpr int bad_line_resume_cycle = 54;
inline constexpr int first_bad_line = 0x30;
inline constexpr int last_bad_line = 0xf7;
inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 40;

enum class machine_fault_kind {
    none,
    rom_read,             // a read (an opcode, an operand, a vector) of absent ROM
    undocumented_opcode,  // an opcode the 6502 refuses (c64/machine/cpu6502.h): unstable or jam
    load_into_io,         // the .prg covers $d000-$dfff, where a real LOAD writes to I/O
    load_past_end,        // the .prg runs past $ffff
    load_too_short,       // no load address
};

struct machine_fault {
    machine_fault_kind kind = machine_fault_kind::none;
    std::uint16_t address = 0;  // the address read, the opcode's address, or the first byte loaded there
    std::uint16_t pc = 0;       // the instruction running
    std::uint8_t opcode = 0;
    std::uint64_t cycle = 0;
    bool in_interrupt = false;  // during the cycles that take an IRQ or NMI (pc: where it came)
};

// A CIA timer.  While it runs, it held `counter` at cycle `since` and counts down one per
// cycle; the cycle after it reaches 0 it underflows and reloads the latch.
struct cia_timer {
    std::uint16_t latch = 0xffff;
    std::uint16_t counter = 0xffff;
    std::uint64_t since = 0;
    std::uint8_t control = 0;  // CRA or CRB as written, without the force-load strobe
    std::uint64_t underflows = 0;
};

struct cia_chip {
    std::uint8_t pra = 0xff;
    std::uint8_t prb = 0xff;
    std::uint8_t ddra = 0;
    std::uint8_t ddrb = 0;
    cia_timer timer_a;
    cia_timer timer_b;
    std::uint8_t icr_flags = 0;    // bits 0-4 of the interrupt control register
    std::uint8_t icr_mask = 0;     // the sources that raise the interrupt
    bool interrupt = false;        // bit 7: a masked source fired since the last read of ICR
    std::array<std::uint8_t, 16> registers{};  // TOD, serial data: kept as written, nothing more
};

// What a character row fetched at its bad line, and so shows for its eight lines.
struct vic_row {
    std::array<std::uint8_t, screen_columns> screen{};
    std::array<std::uint8_t, screen_columns> colour{};  // low nibbles
    std::uint8_t background = 0;                        // $d021 at the fetch
    std::uint64_t frame = UINT64_MAX;                   // the video frame of the fetch
    std::uint64_t cycle = 0;
};

struct vic_chip {
    std::array<std::uint8_t, 0x40> registers{};  // as last written ($d011 bit 7: compare bit 8)
    int compare_line = 0;                        // the raster compare, 9 bits
    std::uint8_t irq_flags = 0;                  // $d019 bits 0-3 (bit 0: raster)
    std::uint8_t irq_enable = 0;                 // $d01a bits 0-3
    std::uint64_t raster_interrupts = 0;         // compare matches so far
    std::array<vic_row, screen_rows> rows{};     // the last fetch of each row
    std::uint64_t bad_lines = 0;                 // bad lines so far
    std::uint64_t stolen_cycles = 0;             // cycles the CPU stood still for them
    std::uint64_t background_changes_in_picture = 0;  // $d021 changed while rows were drawn
};

struct sid_chip {
    std::array<std::uint8_t, 32> last{};     // the last value written to $d400 + n (mirrors folded)
    std::array<std::uint64_t, 32> writes{};  // the number of writes to $d400 + n
    std::uint64_t total_writes = 0;
};

// A key of the keyboard matrix: the bit of CIA 1's port A that selects its column (0..7) and
// the bit of port B that reads its row (0..7).
struct matrix_key {
    int column = 0;
    int row = 0;
};

inline constexpr matrix_key key_space{7, 4};
inline constexpr matrix_key key_return{0, 1};
inline constexpr matrix_key key_q{7, 6};

// How the machine stands when the program starts; the defaults are one real start.
struct machine_boot_options {
    int start_line = 0;                     // raster line at cycle 0, 0..311
    int start_line_cycle = 0;               // cycle within that line, 0..62
    std::uint16_t timer_a_counter = 0x4025; // CIA 1 timer A at cycle 0: a whole period before its IRQ
    video_standard video = video_standard::pal;
    bool bad_lines = true;                  // false: the CPU is never stopped (a plain 6502 system)
};

struct c64_machine {
    cpu_registers cpu;
    std::uint64_t cycle = 0;  // cycles since the start; the next bus cycle's number

    // RAM as the CPU reads it: ram[0] and ram[1] hold what the processor port reads; the RAM
    // under the port (written along with it) is ram_under_port.
    std::array<std::uint8_t, 0x10000> ram{};
    std::array<std::uint8_t, 2> ram_under_port{};
    std::array<std::uint8_t, 0x400> colour_ram{};  // low nibbles only
    std::uint8_t port_ddr = 0x2f;
    std::uint8_t port_data = 0x37;
    std::array<std::uint8_t, 16> read_map{};   // what a read of each 4 KiB hits (bus.h)
    std::array<std::uint8_t, 16> write_map{};  // the same for writes: RAM or I/O

    vic_chip vic;
    cia_chip cia1;
    cia_chip cia2;
    sid_chip sid;
    std::array<std::uint8_t, 8> keys_down{};  // bit r of keys_down[c]: key at column c, row r held
    bool restore_down = false;

    // Interrupt lines and their history.
    bool irq_line = false;
    std::uint64_t irq_since = 0;
    bool nmi_line = false;
    bool nmi_pending = false;
    std::uint64_t nmi_since = 0;
    std::uint8_t poll_i = flag_i;  // the I flag as the next interrupt poll sees it
    std::uint64_t irqs_taken = 0;
    std::uint64_t nmis_taken = 0;
    std::uint64_t interrupt_cycle = 0;  // when the last IRQ or NMI sequence started

    // The raster: line 0 of frame 0 started raster_origin cycles before cycle 0.
    video_standard video = video_standard::pal;
    int cycles_per_line = pal_cycles_per_line;
    int lines = pal_lines;
    std::uint64_t cycles_per_frame = pal_cycles_per_frame;
    std::uint64_t raster_origin = 0;
    // The next bad line: BA goes low at ba_cycle (UINT64_MAX: none to come), the CPU runs
    // again at resume_cycle.
    bool bad_lines = true;
    std::uint64_t ba_cycle = UINT64_MAX;
    std::uint64_t resume_cycle = 0;
    int ba_line = 0;
    std::uint64_t next_line_cycle = 0;   // when the next raster line starts
    std::uint64_t next_event_cycle = 0;  // the earliest line start or timer underflow to come

    // Watching the program.
    std::vector<std::uint32_t> entries = std::vector<std::uint32_t>(0x10000);  // instructions started per address
    std::vector<std::uint8_t> breakpoints = std::vector<std::uint8_t>(0x10000);  // nonzero: machine_run stops there
    std::uint64_t instructions = 0;
    std::uint16_t instruction_pc = 0;  // where the instruction running (or last run) started
    std::uint64_t instruction_cycle = 0;  // and the cycle in which it started
    bool in_interrupt = false;         // taking an IRQ or NMI right now
    bool skip_poll = false;            // an interrupt was just taken: its first instruction runs first
    bool resume_at_breakpoint = false; // the last run stopped at the breakpoint at pc: the next starts it
    std::uint64_t open_bus_reads = 0;  // reads of $de00-$dfff (no cartridge: they give $ff here)
    machine_fault fault;

    // Called at the start of every raster line (line 0..lines - 1) and, after that line's call, of
    // every frame (line 0); they may read the machine and press keys but not run it.
    std::function<void(c64_machine&, int line)> on_line;
    std::function<void(c64_machine&, std::uint64_t frame)> on_frame;
};

// Why machine_run stopped.
enum class run_stop { cycle_limit, breakpoint, fault };

// Puts the machine in the state a C64 is in after its boot, a LOAD"X",8,1 and RUN of a BASIC
// line whose SYS is about to start machine code: RAM cleared except the KERNAL's and BASIC's
// vectors and pointers and a screen of spaces in light blue, $01 = $37 (BASIC, I/O and KERNAL
// in), the VIC-II as the KERNAL sets it up (text mode, $d018 = $14, bank 0 through CIA 2
// port A = $97 with DDR $3f, border 14, background 6, the raster compare at line 311 and its
// latched flag set in $d019, no raster interrupt enabled), CIA 1 timer A running continuously
// with latch $4025 and its interrupt enabled (the KERNAL's 60 Hz IRQ), the keyboard port set
// up for scanning (port A outputs $7f), no key held.  The CPU is left at PC 0; see
// machine_sys.  Counters, breakpoints and callbacks are cleared.
void machine_boot(c64_machine& m, const machine_boot_options& options = {});

// A machine as a plain 6502 system sees one (sim65's, for comparisons): every byte of RAM 0,
// all 64 KiB RAM ($01 = $34; $00/$01 themselves stay the processor port), no interrupt source
// (CIA 1's timer interrupt masked, the VIC-II's flags clear), I set, PC 0.
void machine_boot_plain(c64_machine& m);

// Loads a .prg (two bytes of load address, then the data) into RAM at its load address, as
// LOAD"X",8,1 does, RAM under ROM included. A file that covers $d000-$dfff (a real LOAD would
// write it into the I/O chips) or runs past $ffff is not loaded: false, and m.fault says why.
bool machine_load_prg(c64_machine& m, std::span<const std::uint8_t> prg);

// Starts the CPU at address as BASIC's SYS does: A, X, Y and P from $030c-$030f (all 0 after
// boot, so I and D are clear and an interrupt can come at once), the stack pointer at $f6 below
// SYS's return address into the (absent) BASIC ROM, where a program that returns faults.
void machine_sys(c64_machine& m, std::uint16_t address);

// machine_boot, machine_load_prg and machine_sys(2061): a program started from its BASIC line.
bool machine_start_program(c64_machine& m, std::span<const std::uint8_t> prg,
                           const machine_boot_options& options = {});

// Runs instructions until the cycle counter reaches until_cycle (stopping at the first
// instruction boundary at or after it), until an instruction at a breakpoint is about to
// start (except the one the last run stopped at: that one starts now), or until a fault.
run_stop machine_run(c64_machine& m, std::uint64_t until_cycle);

// machine_run for at least cycles more cycles.
run_stop machine_run_cycles(c64_machine& m, std::uint64_t cycles);

// Runs until an instruction at address is about to start (true; at once when the machine
// stands there and did not stop there by a breakpoint), or false after max_cycles or at a
// fault. Other breakpoints do not stop it.
bool machine_run_until_pc(c64_machine& m, std::uint16_t address, std::uint64_t max_cycles);

// Runs until the routine at `routine` is entered and then until it returns to its caller, at
// the instruction after the JSR that called it: true, with `entered` set to the cycle in which
// its first instruction started. False at a fault, or when either part takes more than
// max_cycles. For a routine called by JSR (its return address is read from the stack).
bool machine_run_call(c64_machine& m, std::uint16_t routine, std::uint64_t max_cycles, std::uint64_t& entered);

// Runs until raster line `line` of video frame `frame` has started (true), false at a fault.
bool machine_run_until_raster(c64_machine& m, std::uint64_t frame, int line);

// The cycle at which raster line `line` of video frame `frame` starts (may lie before cycle 0).
std::int64_t machine_raster_cycle(const c64_machine& m, std::uint64_t frame, int line);

// The raster line (0..lines - 1), the cycle within it (0..cycles_per_line - 1) and the video frame (frames since
// cycle 0 started with line 0 of frame 0... see machine_boot_options) at the current cycle.
int machine_raster_line(const c64_machine& m);
int machine_line_cycle(const c64_machine& m);
std::uint64_t machine_frame(const c64_machine& m);

// Holds a key of the matrix down, or releases it.
void machine_set_key(c64_machine& m, matrix_key key, bool down);

// Holds RESTORE down (an NMI on the edge) or releases it.
void machine_set_restore(c64_machine& m, bool down);

// A byte as the CPU would read it now, without the read's side effects (reading $dc0d here
// leaves its flags). Absent ROM reads as 0; the upper nibble of colour memory as $f (on the
// chip: whatever was last on the bus, so a program must mask it); $de00-$dfff as $ff.
std::uint8_t machine_peek(const c64_machine& m, std::uint16_t address);

// The VIC-II's bank (0..3, from CIA 2 port A bits 0-1, inverted) and a byte it sees at offset
// 0..$3fff of that bank: RAM (the character ROM it sees at $1000-$1fff of banks 0 and 2 has no
// contents here; machine_screen refuses a screen that uses it).
int machine_vic_bank(const c64_machine& m);
std::uint8_t machine_vic_peek(const c64_machine& m, int offset);

// A line of text for a fault: what, where, at which instruction and cycle.
std::string machine_fault_text(const machine_fault& fault);
