// The measurement keeps one byte of state per address (loaded from the
// file, written by the tune), so that the check before each instruction
// (is there code here at all?) and the record of each write are a single
// memory access; the I/O area's state stays 0, so the same check catches a
// jump into it.  A call returns to $d000 (its JSR's return address is
// $cfff): the first address the check stops at, where the stack tells a
// return from a jump.
//
// The steps that go the same way whatever the tune does (setting up the
// memory, recording the zero page, looking for the bytes written, writing
// a reason) are procedures of their own, kept out of line, so that
// the fuzz build can leave them out of the coverage it studies
// (tests/fuzz/coverage-ignorelist.txt).
#include "c64/tune/tune_footprint.h"

#include "c64/machine/cpu6502_execute.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace {

constexpr std::uint8_t state_loaded = 1;
constexpr std::uint8_t state_written = 2;  // a write replaces state_loaded; code runs on either
constexpr std::uint16_t return_address = c64_io_start;
constexpr std::uint8_t start_stack = 0xf0;
constexpr int pal_line_cycles = 63;
constexpr int pal_lines = 312;
constexpr std::uint8_t opcode_lax_immediate = 0xab;
constexpr int cia_timer_a_low = 0x4, cia_timer_a_high = 0x5, cia_control_a = 0xe;

// The memory the tune runs in, on the heap; pages: the pages written or loaded, so that the
// next measurement clears only those and the extra RAM is looked for only there.
struct measure_memory {
    std::array<std::uint8_t, 0x10000> memory{};
    std::array<std::uint8_t, 0x10000> state{};
    std::array<std::uint8_t, 256> pages{};  // 1: loaded or written
    std::array<std::uint8_t, 0x1000> io{};  // the chips' registers as last written
    bool io_written = false;                 // by the tune, since the memory was cleared
    std::array<bool, 256> zero_page_read{};
    std::uint32_t noise = 0;
    std::array<std::uint8_t, 16> cia1{};  // CIA 1's registers as last written, mirrors folded
    std::uint16_t cia1_written = 0;        // bit n: register n written
    bool cia1_latch_changed = false;       // timer A's latch written with another value
};

// The first page from `from` on that the tune loaded or wrote; 256 when there is none.
std::size_t next_page(const measure_memory& m, std::size_t from)
{
    const auto* const used =
        static_cast<const std::uint8_t*>(std::memchr(m.pages.data() + from, 1, m.pages.size() - from));
    return used == nullptr ? m.pages.size() : static_cast<std::size_t>(used - m.pages.data());
}

// Clears the memory for a new measurement, as if it were new: only the pages the last one
// loaded or wrote.
void clear_memory(measure_memory& m)
{
    constexpr std::uint8_t zero = 0;  // a byte, so that each fill is one memset
    for (std::size_t page = next_page(m, 0); page < m.pages.size(); page = next_page(m, page + 1)) {
        std::fill_n(m.memory.begin() + static_cast<std::ptrdiff_t>(page * 0x100), 0x100, zero);
        std::fill_n(m.state.begin() + static_cast<std::ptrdiff_t>(page * 0x100), 0x100, zero);
    }
    m.pages = {};
    if (m.io_written)
        m.io = {};
    m.io_written = false;
    m.zero_page_read = {};
    m.noise = 0x1234567;
    m.cia1 = {};
    m.cia1_written = 0;
    m.cia1_latch_changed = false;
}

// The memory as the show program hands it to the tune: as if new, $00/$01 and $d011 as the
// program leaves them, the tune's bytes loaded where its code may run.
[[gnu::noinline]] void prepare_memory(measure_memory& m, const psid_tune& tune)
{
    clear_memory(m);
    m.pages[0] = m.pages[1] = 1;  // the zero page and the stack: written by bus calls
    m.memory[0] = 0x2f;
    m.memory[1] = 0x35;
    m.io[0x011] = 0x3b;
    if (tune.data.empty())
        return;
    const auto load = static_cast<std::size_t>(tune.load);
    const std::size_t end = load + tune.data.size();
    std::copy(tune.data.begin(), tune.data.end(), m.memory.begin() + static_cast<std::ptrdiff_t>(load));
    std::fill(m.state.begin() + static_cast<std::ptrdiff_t>(load), m.state.begin() + static_cast<std::ptrdiff_t>(end),
              state_loaded);
    for (std::size_t page = load >> 8; page <= (end - 1) >> 8; ++page)
        m.pages[page] = 1;
}

// The zero page as the tune used it: the bytes it wrote and those it read.
[[gnu::noinline]] void record_zero_page(const measure_memory& m, tune_footprint& footprint)
{
    const std::uint8_t* state = m.state.data();  // plain pointers, as in next_written
    for (bool& written : footprint.zero_page_written)
        written = (*state++ & state_written) != 0;
    footprint.zero_page_read = m.zero_page_read;
}

std::uint8_t io_read(measure_memory& m, std::uint16_t address, long cycles)
{
    const int line = static_cast<int>(cycles / pal_line_cycles % pal_lines);
    const std::uint8_t last = m.io[address & 0xfff];
    if (address >= 0xde00)
        return 0xff;  // no cartridge
    if (address >= 0xdc00) {
        const int reg = address & 0x0f;
        if (reg == 0x0d)
            return 0;  // no interrupt pending
        if (reg >= 4 && reg <= 7) {
            const auto counter = static_cast<unsigned>(0xffff - cycles % 0x10000);
            return static_cast<std::uint8_t>((reg & 1) != 0 ? counter >> 8 : counter);
        }
        return last;
    }
    if (address >= 0xd800)
        return last | 0xf0;  // colour memory: the upper nibble is open
    if (address >= 0xd400) {
        const int reg = address & 0x1f;
        if (reg == 0x1b) {  // oscillator 3
            m.noise ^= m.noise << 13;
            m.noise ^= m.noise >> 17;
            m.noise ^= m.noise << 5;
            return static_cast<std::uint8_t>(m.noise);
        }
        return reg == 0x19 || reg == 0x1a ? 0xff : 0;  // paddles; write-only registers read 0
    }
    switch (address & 0x3f) {
    case 0x11: return static_cast<std::uint8_t>((last & 0x7f) | (line & 0x100) >> 1);
    case 0x12: return static_cast<std::uint8_t>(line);
    case 0x19: return 0x70;  // no interrupt latched
    default: return last;
    }
}

// A write to CIA 1's register reg: kept, and a change of timer A's latch noted.
void record_cia1_write(measure_memory& m, int reg, std::uint8_t value)
{
    const auto at = static_cast<std::size_t>(reg);
    if ((reg == cia_timer_a_low || reg == cia_timer_a_high) && m.cia1[at] != value)
        m.cia1_latch_changed = true;
    m.cia1[at] = value;
    m.cia1_written = static_cast<std::uint16_t>(m.cia1_written | 1u << reg);
}

// The rate CIA 1's timer A gives the tune once init has run: the latch and control register it
// wrote, over the latch a PSID player leaves there for a CIA-timed tune.
void record_timer(measure_memory& m, const psid_tune& tune, tune_footprint& footprint)
{
    const bool low = (m.cia1_written & 1u << cia_timer_a_low) != 0;
    const bool high = (m.cia1_written & 1u << cia_timer_a_high) != 0;
    const int fallback = psid_default_timer_latch(tune);
    footprint.timer_set = low || high;
    footprint.timer_latch = (low ? m.cia1[cia_timer_a_low] : fallback & 0xff) |
                            (high ? m.cia1[cia_timer_a_high] : fallback >> 8) << 8;
    if ((m.cia1_written & 1u << cia_control_a) != 0)
        footprint.timer_control = m.cia1[cia_control_a];
    m.cia1_latch_changed = false;
}

// Why a call cannot be measured: the call (0: init, else the play call's number) and what
// stopped it, in a string allocated once (a reason is written for every tune that cannot be
// measured, and under the fuzzer that is most of them).
[[gnu::noinline]] std::string call_reason(int call, std::initializer_list<std::string_view> what)
{
    const std::string number = call == 0 ? std::string() : with_commas(call);
    const std::array<std::string_view, 3> where =
        call == 0 ? std::array<std::string_view, 3>{"in init, ", "", ""}
                  : std::array<std::string_view, 3>{"in play call ", number, ", "};
    std::size_t size = 0;
    for (const std::string_view piece : where)
        size += piece.size();
    for (const std::string_view piece : what)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : where)
        text += piece;
    for (const std::string_view piece : what)
        text += piece;
    return text;
}

// The bus of one call, a local of the run loop (so that its counter stays in a register). The
// counter is unsigned, as a count is: each cycle is then a plain addition in every build,
// where a signed one gets an overflow check in the sanitizers' builds.
struct measure_bus {
    measure_memory& m;
    std::uint64_t cycles;

    [[gnu::always_inline]] std::uint8_t read(std::uint16_t address)
    {
        ++cycles;
        if ((address >> 12) == 0xd) [[unlikely]]
            return io_read(m, address, static_cast<long>(cycles - 1));
        if (address < 0x100) [[unlikely]]
            m.zero_page_read[address] = true;
        return m.memory[address];
    }
    [[gnu::always_inline]] void write(std::uint16_t address, std::uint8_t value)
    {
        ++cycles;
        if ((address >> 12) == 0xd) [[unlikely]] {
            m.io[address & 0xfff] = value;
            m.io_written = true;
            if ((address >> 8) == 0xdc)
                record_cia1_write(m, address & 0x0f, value);
            return;
        }
        m.memory[address] = value;
        m.state[address] = state_written;
        m.pages[address >> 8] = 1;
    }
    [[gnu::always_inline]] void idle() { ++cycles; }
    // Code runs only where the check before each instruction found it, outside the I/O area.
    [[gnu::always_inline]] std::uint8_t read_program(std::uint16_t address)
    {
        ++cycles;
        return m.memory[address];
    }
    [[gnu::always_inline]] std::uint8_t read_zero_page(std::uint8_t address)
    {
        ++cycles;
        m.zero_page_read[address] = true;
        return m.memory[address];
    }
    [[gnu::always_inline]] void write_zero_page(std::uint16_t address, std::uint8_t value)
    {
        ++cycles;
        m.memory[address] = value;
        m.state[address] = state_written;
    }
    [[gnu::always_inline]] std::uint8_t read_stack(std::uint16_t address)
    {
        ++cycles;
        return m.memory[address];
    }
    [[gnu::always_inline]] void write_stack(std::uint16_t address, std::uint8_t value)
    {
        ++cycles;
        m.memory[address] = value;
        m.state[address] = state_written;
    }
};

// Calls the routine at address as a JSR does, up to its RTS: call 0, init, or a play call. False
// with a reason that names the call and the address when it cannot be measured, or runs past
// limit cycles.
bool run_call(measure_memory& m, long& clock, cpu_registers& registers, int call, int address, long limit,
              long& cycles, std::string& reason)
{
    m.memory[0x100 + start_stack] = (return_address - 1) >> 8;
    m.memory[0xff + start_stack] = (return_address - 1) & 0xff;
    cpu_registers r = registers;
    r.s = start_stack - 2;
    r.pc = static_cast<std::uint16_t>(address);
    measure_bus bus{m, static_cast<std::uint64_t>(clock)};
    const long start = clock;
    const long end = start + limit - 6;  // the JSR's cycles come first
    bool returned = false;
    for (;;) {
        if (m.state[r.pc] == 0) [[unlikely]] {
            returned = r.pc == return_address && r.s == start_stack;
            if (!returned)
                reason = r.pc >= c64_io_start && r.pc < c64_io_end
                             ? call_reason(call, {"a jump into the I/O area at ", hex_number(r.pc, 4)})
                             : call_reason(call, {"a jump to ", hex_number(r.pc, 4),
                                                  ", where the tune neither loaded nor wrote anything"});
            break;
        }
        if (static_cast<long>(bus.cycles) > end) [[unlikely]] {
            reason = call_reason(call, {"it takes more than ", with_commas(limit), " cycles (still running at ",
                                        hex_number(r.pc, 4), ")"});
            break;
        }
        if (!cpu_step(r, bus)) [[unlikely]] {
            const std::uint8_t opcode = m.memory[r.pc];
            if (opcode == opcode_lax_immediate && cpu_lax_zero(r, bus))
                continue;  // LAX #0: A = X = 0 on every chip
            const bool jam = cpu_opcode_kind(opcode) == opcode_kind::jam;
            reason = call_reason(call, {jam ? "a jam opcode " : "an unstable opcode ", hex_number(opcode, 2), " (",
                                        cpu_opcode_name(opcode), ") at ", hex_number(r.pc, 4)});
            break;
        }
    }
    registers = r;
    clock = static_cast<long>(bus.cycles);
    cycles = clock - start + 6;
    if (returned && cycles > limit) {  // its last instruction ran past the limit
        reason = call_reason(call, {"it takes ", with_commas(cycles), " cycles, more than ", with_commas(limit),
                                    " (the routine at ", hex_number(static_cast<unsigned>(address), 4), ")"});
        return false;
    }
    return returned;
}

// The first address from `from` on, up to $10000, whose byte the tune wrote (written) or did
// not write (!written); the pages it neither loaded nor wrote are passed over whole.
[[gnu::noinline]] int next_written(const measure_memory& m, int from, bool written)
{
    // Through plain pointers: with the sanitizers' checks, std::array's operator[] is not inlined.
    const std::uint8_t* const state = m.state.data();
    for (int address = from; address < 0x10000;) {
        const auto page = static_cast<std::size_t>(address >> 8);
        if (m.pages[page] == 0) {
            if (!written)
                return address;
            address = static_cast<int>(next_page(m, page)) << 8;  // nothing written up to there
            continue;
        }
        for (const int page_end = (address | 0xff) + 1; address < page_end; ++address)
            if (((state[address] & state_written) != 0) == written)
                return address;
    }
    return 0x10000;
}

// Each run of bytes written from $0200 on, less the part of it in the tune's file.
void collect_extra_ram(const measure_memory& memory, const psid_tune& tune, tune_footprint& footprint)
{
    const auto add = [&footprint](int start, int end) {
        if (start < end)
            footprint.extra_ram.push_back({start, end, "the tune's own RAM (written, outside its file)"});
    };
    for (int start = next_written(memory, 0x200, true); start < 0x10000;) {
        const int end = next_written(memory, start, false);
        add(start, std::min(end, tune.load));
        add(std::max(start, tune.end), end);
        start = next_written(memory, end, true);
    }
}

}  // namespace

bool footprint_touches_zero_page(const tune_footprint& footprint, int address)
{
    const auto at = static_cast<std::size_t>(address & 0xff);
    return footprint.zero_page_written[at] || footprint.zero_page_read[at];
}

bool measure_tune(const psid_tune& tune, int song, tune_footprint& footprint, std::string& reason,
                  const measure_limits& limits)
{
    footprint = tune_footprint{};
    // One memory per thread, kept: a new one would be 132 KiB to clear, most of it untouched.
    thread_local const std::unique_ptr<measure_memory> memory_of_thread = std::make_unique<measure_memory>();
    measure_memory& memory = *memory_of_thread;
    prepare_memory(memory, tune);
    long clock = 0;

    cpu_registers r;
    r.a = static_cast<std::uint8_t>(song - 1);
    r.p = flag_u | flag_i;
    if (!run_call(memory, clock, r, 0, tune.init, limits.init_cycles, footprint.init_cycles, reason))
        return false;
    record_timer(memory, tune, footprint);
    long total = 0;
    for (int call = 1; call <= limits.most_calls && (call <= limits.least_calls || total < limits.enough_cycles);
         ++call) {
        long cycles = 0;
        r.p = static_cast<std::uint8_t>((r.p & ~flag_d) | flag_i);  // called from the raster interrupt
        if (!run_call(memory, clock, r, call, tune.play, limits.play_cycles, cycles, reason))
            return false;
        total += cycles;
        footprint.play_calls = call;
        if (cycles > footprint.worst_play_cycles) {
            footprint.worst_play_cycles = cycles;
            footprint.worst_play_call = call;
        }
    }
    footprint.timer_changed_in_play = memory.cia1_latch_changed;
    record_zero_page(memory, footprint);
    collect_extra_ram(memory, tune, footprint);
    return true;
}

std::string zero_page_text(const std::array<bool, 256>& bytes)
{
    std::string text;
    for (int i = 0; i < 256; ++i) {
        if (!bytes[static_cast<std::size_t>(i)] || (i > 0 && bytes[static_cast<std::size_t>(i - 1)]))
            continue;
        int last = i;
        while (last + 1 < 256 && bytes[static_cast<std::size_t>(last + 1)])
            ++last;
        if (!text.empty())
            text += ", ";
        text += hex_number(static_cast<unsigned>(i), 2);
        if (last > i) {
            text += '-';
            text += hex_number(static_cast<unsigned>(last), 2);
        }
    }
    return text.empty() ? "none" : text;
}
