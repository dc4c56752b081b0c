// The rate code is written here byte by byte (its few opcodes by hand, its
// labels fixed up at the end), since it needs opcodes the fade code's
// assembler leaves out (JSR, RTI, the stack).  Its tables hold each
// machine's interrupt lines and step; the machine comes from the show
// program's own detection (c64_show::machine).
#include "c64/program/show_rate.h"

#include "c64/player/fade_player.h"
#include "core/number_text.h"

#include "c64_show.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

struct machine_frame {
    int lines;
    int cycles_per_line;
    double clock_hz;
};
constexpr std::array<machine_frame, 3> machine_frames{{
    {312, 63, psid_pal_hz},   // PAL
    {263, 65, psid_ntsc_hz},  // NTSC
    {262, 64, psid_ntsc_hz},  // old NTSC
}};

constexpr int control_start = 0x01, control_one_shot = 0x08, control_counts_cnt = 0x20;
constexpr int commit_line = c64_show::commit_line;
constexpr int table_stride = max_tune_slots;

// Code being written at origin, with labels and the places that need them.
struct code_writer {
    int origin;
    int show_shift = 0;  // how far the show program's code lies from $0801
    std::vector<std::uint8_t> bytes;
    std::map<std::string, int> labels;
    struct fixup {
        std::size_t at;
        std::string label;
        int offset;
        char kind;  // 'w': word, '<' / '>': its low / high byte, 'r': a branch
    };
    std::vector<fixup> fixups;

    int pc() const { return origin + static_cast<int>(bytes.size()); }
    void label(const std::string& name) { labels[name] = pc(); }
    void op(std::uint8_t code) { bytes.push_back(code); }
    void imm(std::uint8_t code, int value)
    {
        bytes.push_back(code);
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    void imm_of(std::uint8_t code, char half, const std::string& name)
    {
        bytes.push_back(code);
        fixups.push_back({bytes.size(), name, 0, half});
        bytes.push_back(0);
    }
    void abs(std::uint8_t code, int address)
    {
        bytes.push_back(code);
        bytes.push_back(static_cast<std::uint8_t>(address));
        bytes.push_back(static_cast<std::uint8_t>(address >> 8));
    }
    void abs(std::uint8_t code, const std::string& name, int offset = 0)
    {
        bytes.push_back(code);
        fixups.push_back({bytes.size(), name, offset, 'w'});
        bytes.push_back(0);
        bytes.push_back(0);
    }
    void branch(std::uint8_t code, const std::string& name)
    {
        bytes.push_back(code);
        fixups.push_back({bytes.size(), name, 0, 'r'});
        bytes.push_back(0);
    }
    void data(const std::string& name, std::span<const std::uint8_t> values)
    {
        label(name);
        bytes.insert(bytes.end(), values.begin(), values.end());
    }
    void resolve()
    {
        for (const fixup& f : fixups) {
            const int value = labels.at(f.label) + f.offset;
            if (f.kind == 'w') {
                bytes[f.at] = static_cast<std::uint8_t>(value);
                bytes[f.at + 1] = static_cast<std::uint8_t>(value >> 8);
            } else if (f.kind == 'r') {
                bytes[f.at] = static_cast<std::uint8_t>(value - (origin + static_cast<int>(f.at) + 1));
            } else {
                bytes[f.at] = static_cast<std::uint8_t>(f.kind == '<' ? value : value >> 8);
            }
        }
    }
};

// The opcodes the rate code uses.
enum : std::uint8_t {
    lda_imm = 0xa9, lda_abs = 0xad, lda_abs_y = 0xb9, sta_abs = 0x8d, ldx_abs = 0xae, ldx_imm = 0xa2,
    stx_abs = 0x8e, ldy_abs = 0xac, inx = 0xe8, cpx_abs = 0xec, cpx_imm = 0xe0, bcc = 0x90, bcs = 0xb0,
    beq = 0xf0, bne = 0xd0, bmi = 0x30, txa = 0x8a, tax = 0xaa, tay = 0xa8, tya = 0x98, pha = 0x48, pla = 0x68,
    clc = 0x18, adc_abs = 0x6d, adc_abs_y = 0x79, and_imm = 0x29, ora_abs_y = 0x19, dec_abs = 0xce,
    jsr = 0x20, jmp = 0x4c, rts = 0x60, rti = 0x40,
};

// main: from the show program's interrupt, once per video frame (its registers saved there):
// takes the vector, sets the machine's count, the next interrupt and makes the calls due.
// In: nothing. Out: the calls due made. Changes A, X, Y.
// Cycles: about 175 (next_slot and due_calls included), and 9 a call besides the call's own.
void write_main(code_writer& c)
{
    c.label("main");
    c.imm_of(lda_imm, '<', "irq");
    c.abs(sta_abs, 0xfffe);
    c.imm_of(lda_imm, '>', "irq");
    c.abs(sta_abs, 0xffff);
    c.abs(ldy_abs, c64_show::machine + c.show_shift);
    c.abs(lda_abs_y, "counts");
    c.abs(sta_abs, "count");
    c.abs(lda_abs_y, "bases");
    c.abs(sta_abs, "base");
    c.imm(ldx_imm, 0);
    c.abs(jsr, "next_slot");
    c.abs(jmp, "due_calls");
}

// irq: every raster interrupt from the first frame on: the show program's (slot 0) goes on to
// it, a further one acknowledges itself, sets the next, makes the calls due and, for one in the
// border above row 0 that ran into the picture, moves arm_from to where it ended, as the show
// program's interrupt does. In: the interrupt. Keeps A, X, Y.
// Cycles: about 210 from the interrupt's 7 to the RTI (next_slot and due_calls included), 235
// for one above row 0, and 9 a call besides the call's own.
void write_irq(code_writer& c)
{
    c.label("irq");
    c.op(pha);
    c.abs(lda_abs, "slot_next");
    c.branch(bne, "further");
    c.op(pla);
    c.abs(jmp, c64_show::irq + c.show_shift);
    c.label("further");
    c.op(txa);
    c.op(pha);
    c.op(tya);
    c.op(pha);
    c.imm(lda_imm, 1);
    c.abs(sta_abs, 0xd019);
    c.abs(ldx_abs, "slot_next");
    c.abs(stx_abs, "slot_now");
    c.abs(jsr, "next_slot");
    c.abs(jsr, "due_calls");
    c.abs(lda_abs, "slot_now");
    c.op(clc);
    c.abs(adc_abs, "base");
    c.op(tay);
    c.abs(lda_abs_y, "early");
    c.branch(beq, "done");
    c.imm(lda_imm, commit_line);
    c.abs(ldx_abs, 0xd011);
    c.branch(bmi, "arm_set");
    c.abs(ldx_abs, 0xd012);
    c.imm(cpx_imm, buffered_switch_line);
    c.branch(bcs, "arm_set");
    c.imm(cpx_imm, commit_line);
    c.branch(bcc, "arm_set");
    c.op(txa);
    c.label("arm_set");
    c.abs(sta_abs, c64_show::arm_from + c.show_shift);
    c.label("done");
    c.op(pla);
    c.op(tay);
    c.op(pla);
    c.op(tax);
    c.op(pla);
    c.label("rti");
    c.op(rti);
}

// next_slot: In: X = this interrupt's slot. Out: the raster compare ($d012, then $d011 bit 7)
// at the next one's line, slot_next its slot (0: the show program's). Changes A, X, Y.
// Cycles: about 61 with its JSR.
// due_calls: In: nothing. Out: the machine's step added to the sum, the tune called for each
// whole call in it. Changes A, X, Y (and what the tune changes).
// Cycles: about 65 with its JSR, and 9 a call besides the call's own.
void write_routines(code_writer& c, int play)
{
    c.label("next_slot");
    c.op(inx);
    c.abs(cpx_abs, "count");
    c.branch(bcc, "slot_set");
    c.imm(ldx_imm, 0);
    c.label("slot_set");
    c.abs(stx_abs, "slot_next");
    c.op(txa);
    c.op(clc);
    c.abs(adc_abs, "base");
    c.op(tay);
    c.abs(lda_abs_y, "low");
    c.abs(sta_abs, 0xd012);  // the low byte first: the compare never passes through the line now
    c.abs(lda_abs, 0xd011);
    c.imm(and_imm, 0x7f);
    c.abs(ora_abs_y, "high");
    c.abs(sta_abs, 0xd011);
    c.op(rts);

    c.label("due_calls");
    c.abs(ldy_abs, c64_show::machine + c.show_shift);
    c.op(clc);
    for (int i = 0; i < 3; ++i) {
        c.abs(lda_abs, "sum", i);
        c.abs(adc_abs_y, "step_" + std::to_string(i));
        c.abs(sta_abs, "sum", i);
    }
    c.label("call");
    c.abs(lda_abs, "sum", 2);
    c.branch(beq, "called");
    c.abs(dec_abs, "sum", 2);
    c.abs(jsr, play);
    c.abs(jmp, "call");
    c.label("called");
    c.op(rts);
}

void write_tables(code_writer& c, const tune_rate& rate)
{
    std::array<std::uint8_t, 3> counts{}, bases{}, step_bytes[3]{};
    std::array<std::uint8_t, 3 * table_stride> low{}, high{}, early{};
    for (std::size_t m = 0; m < 3; ++m) {
        const tune_slots& slots = rate.slots[m];
        counts[m] = static_cast<std::uint8_t>(slots.count);
        bases[m] = static_cast<std::uint8_t>(m * table_stride);
        for (int i = 0; i < 3; ++i)
            step_bytes[i][m] = static_cast<std::uint8_t>(rate.steps[m] >> (8 * i));
        for (int k = 0; k < slots.count; ++k) {
            const int line = slots.lines[static_cast<std::size_t>(k)];
            const std::size_t at = m * table_stride + static_cast<std::size_t>(k);
            low[at] = static_cast<std::uint8_t>(line);
            high[at] = line >= 256 ? 0x80 : 0;
            early[at] = k > 0 && (line < commit_line || line >= buffered_switch_line) ? 1 : 0;
        }
    }
    c.data("counts", counts);
    c.data("bases", bases);
    for (int i = 0; i < 3; ++i)
        c.data("step_" + std::to_string(i), step_bytes[i]);
    c.data("low", low);
    c.data("high", high);
    c.data("early", early);
    const std::array<std::uint8_t, 7> variables{0, 0, 0, 0, 0, 0x80, 0};  // the sum starts at half a call
    c.data("slot_next", std::span(variables).subspan(0, 1));
    c.data("slot_now", std::span(variables).subspan(1, 1));
    c.data("count", std::span(variables).subspan(2, 1));
    c.data("base", std::span(variables).subspan(3, 1));
    c.data("sum", std::span(variables).subspan(4, 3));
}

std::string timer_problem(const tune_footprint& footprint)
{
    if (footprint.timer_control >= 0) {
        if ((footprint.timer_control & control_start) == 0)
            return "its init stops CIA 1's timer A";
        if ((footprint.timer_control & control_one_shot) != 0)
            return "its init sets CIA 1's timer A to run once, not continuously";
        if ((footprint.timer_control & control_counts_cnt) != 0)
            return "its init sets CIA 1's timer A to count the CNT pin, not the clock";
    }
    if (footprint.timer_changed_in_play)
        return "its play routine changes CIA 1's timer A; the program plays a tune at one rate";
    return "";
}

}  // namespace

std::string tune_rate_of(const psid_tune& tune, int song, const tune_footprint& footprint, tune_rate& rate)
{
    rate = tune_rate{};
    rate.by_cia = psid_song_uses_cia(tune, song);
    if (!rate.by_cia)
        return "";
    if (std::string problem = timer_problem(footprint); !problem.empty())
        return problem;
    rate.timer_set = footprint.timer_set;
    rate.latch = footprint.timer_latch;
    rate.hz = psid_clock_hz(tune) / (rate.latch + 1);
    for (std::size_t m = 0; m < machine_frames.size(); ++m) {
        const machine_frame& f = machine_frames[m];
        const double ratio = rate.hz * f.lines * f.cycles_per_line / f.clock_hz;
        // A rate a hair above a whole number of calls keeps that many interrupts (and now and
        // then two calls in one).
        const int count = std::max(1, static_cast<int>(std::ceil(ratio - 0.01)));
        if (count > max_tune_slots)
            return "its CIA timer asks for " + std::to_string(static_cast<int>(std::lround(ratio))) +
                   " calls a frame, more than the " + std::to_string(max_tune_slots) + " the program makes";
        tune_slots& slots = rate.slots[m];
        slots.count = count;
        for (int k = 0; k < count; ++k)
            slots.lines[static_cast<std::size_t>(k)] = tune_slot_line(f.lines, count, k);
        rate.steps[m] = static_cast<std::uint32_t>(std::llround(ratio / count * 65536.0));
        slots.calls_per_slot = rate.steps[m] > 0x10000 ? 2 : 1;
        rate.calls_per_frame[m] = count * (rate.steps[m] / 65536.0);
    }
    return "";
}

long tune_rate_most_calls(const tune_rate& rate, int frames)
{
    if (!rate.by_cia)
        return frames;
    return static_cast<long>(std::ceil(frames * rate.calls_per_frame[0] - 1e-9));
}

std::string tune_rate_text(const tune_rate& rate)
{
    if (!rate.by_cia)
        return "once per video frame";
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%.1f calls a second, %.2f a PAL frame (at most %ld in one), %d interrupts a frame",
                  rate.hz, rate.calls_per_frame[0], tune_rate_most_calls(rate, 1), rate.slots[0].count);
    return "CIA 1 timer A " + hex_address(rate.latch) + (rate.timer_set ? " (its init)" : " (the default)") + ": " +
           numbers;
}

std::vector<std::uint8_t> rate_code_bytes(const tune_rate& rate, int origin, int play, int show_shift)
{
    code_writer c{origin, show_shift, {}, {}, {}};
    write_main(c);
    write_irq(c);
    write_routines(c, play);
    write_tables(c, rate);
    c.resolve();
    if (c.bytes.size() > static_cast<std::size_t>(rate_code_size))
        throw std::logic_error("the rate code outgrew rate_code_size");
    c.bytes.resize(static_cast<std::size_t>(rate_code_size), 0);
    return c.bytes;
}

std::vector<memory_label> rate_code_labels(int origin)
{
    code_writer c{origin, 0, {}, {}, {}};
    write_main(c);
    write_irq(c);
    return {{c.labels.at("main"), "tune_rate"}, {c.labels.at("irq"), "tune_rate_irq"}, {c.labels.at("rti"), "tune_rate_rti"}};
}
