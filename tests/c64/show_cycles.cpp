// The cycles of the program with a tune, counted on the test model for
// `make bench` (tools/bench/bench-c64 prints them):
//
//     show_cycles DUSKLET_FADE PICTURE TUNE.sid SCRATCH_DIR
//
// For 0, 100, 250, 500 and 1000 cells changing in the same frames (the cells
// at value 100, all others at 0, so frames 101..115 change exactly that many
// cells), the program runs from its BASIC start with one fade frame per
// video frame; each step's own cycles are its time from the JSR to the
// return less the interrupts that came while it ran.  A line per grid: the
// cycles of one interrupt (play routine included), the worst step of frames
// 101..115, and their sum.  Then, with 500 cells and 40 ms per fade frame,
// on PAL and on NTSC: the pace the viewer sees, from the moments the
// interrupt shows each fade frame (the switches of $d018) over all 272
// frames.  The fade keeps its pace when no fade frame stays on screen longer
// than its 40 ms rounded up to whole video frames (PAL: exactly two; NTSC:
// two or three) and the average stays within 1% of 40 ms.  (The steps' own
// starts say nothing of it: a step starts wherever its interrupt ends.)
//
//     show_cycles DUSKLET_FADE PICTURE TUNE.sid SCRATCH_DIR --budget CELLS
//
// prints one row instead: the worst frame beside the tune (a CIA-timed one
// plays from interrupts of its own) against the frame budget the tool counts.
#include "tests/c64/model/c64_machine.h"
#include "tests/c64/model/machine_screen.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct run_figures {
    long interrupt = 0;   // the longest interrupt, entry sequence to RTI
    long worst_step = 0;  // frames 101..115, the interrupts inside taken out
    int slowest_gap = 0;  // video frames between two fade frames shown, the most
    double average_ms = 0;  // between the first and the last fade frame shown
};

double frame_ms(video_standard video)
{
    const video_timing t = timing_of(video);
    const double clock = video == video_standard::pal ? 985248.6 : 1022727.3;
    return 1000.0 * static_cast<double>(t.cycles_per_frame()) / clock;
}

bool run(const std::string& fade, const std::string& picture, const std::string& tune, const std::string& scratch,
         int changing, int delay_ms, run_figures& figures, video_standard video = video_standard::pal)
{
    std::vector<std::uint8_t> grid(1000, 0);
    for (int i = 0; i < changing; ++i)
        grid[static_cast<std::size_t>(i * 1000 / (changing == 0 ? 1 : changing))] = 100;
    const std::string grid_path = scratch + "/bench.fade";
    std::ofstream(grid_path, std::ios::binary).write(reinterpret_cast<const char*>(grid.data()), 1000);
    const std::string prg_path = scratch + "/bench.prg";
    const std::string labels_path = scratch + "/bench.lbl";
    const program_result made = run_program(fade, {"prg", picture, grid_path, "--sid", tune, "--delay",
                                                   std::to_string(delay_ms), "-o", prg_path, "--symbols", labels_path});
    if (made.exit_status != 0) {
        std::fprintf(stderr, "show_cycles: %s", made.errors.c_str());
        return false;
    }
    const std::vector<std::uint8_t> prg = read_whole_file(prg_path);
    const auto labels = read_vice_label_file(labels_path);
    auto m = std::make_unique<c64_machine>();
    machine_boot_options boot;
    boot.video = video;
    if (!machine_start_program(*m, prg, boot))
        return false;
    // The video frames in which a new fade frame shows: $d018 changed during the one before.
    std::vector<std::uint64_t> shown;
    int matrix = -1;
    m->on_frame = [&](c64_machine& machine, std::uint64_t frame) {
        const int now = machine.vic.registers[0x18];
        if (now != matrix && (machine.vic.registers[0x11] & 0x10) != 0)
            shown.push_back(frame);
        matrix = now;
    };
    const std::uint16_t step = labels.at("link_in_step");
    const std::uint16_t rti = labels.at("nmi");
    m->breakpoints[rti] = 1;
    long interrupts_cycles = 0;
    for (int frame = 1; frame <= 272; ++frame) {
        if (!machine_run_until_pc(*m, step, 40 * pal_cycles_per_frame))
            return false;
        const std::uint64_t entered = m->cycle;
        const std::uint16_t back = static_cast<std::uint16_t>(
            (m->ram[static_cast<std::uint16_t>(0x101 + m->cpu.s)] | m->ram[static_cast<std::uint16_t>(0x102 + m->cpu.s)] << 8) + 1);
        long inside = 0;
        m->breakpoints[back] = 1;
        // Through the step: every stop at the RTI closes an interrupt (RTI: 6 cycles more).
        while (true) {
            const run_stop stop = machine_run(*m, m->cycle + 40 * pal_cycles_per_frame);
            if (stop == run_stop::fault)
                return false;
            if (m->cpu.pc == rti) {
                const long cycles = static_cast<long>(m->cycle + 6 - m->interrupt_cycle);
                figures.interrupt = std::max(figures.interrupt, cycles);
                inside += cycles;
                continue;
            }
            if (m->cpu.pc == back)
                break;
        }
        m->breakpoints[back] = 0;
        interrupts_cycles += inside;
        const long own = static_cast<long>(m->cycle - entered) + 6 - inside;  // + the JSR
        if (frame >= 101 && frame <= 115)
            figures.worst_step = std::max(figures.worst_step, own);
    }
    // The last step's frame shows at the next switch.
    machine_run_until_raster(*m, machine_frame(*m) + 4, 0);
    for (std::size_t i = 1; i < shown.size(); ++i)
        figures.slowest_gap = std::max(figures.slowest_gap, static_cast<int>(shown[i] - shown[i - 1]));
    if (shown.size() > 1)
        figures.average_ms = static_cast<double>(shown.back() - shown.front()) * frame_ms(video) /
                             static_cast<double>(shown.size() - 1);
    (void)delay_ms;
    return true;
}

// The worst frame beside a tune against the tool's frame budget (--budget): changing cells at
// 20 ms a fade frame on PAL, every interrupt (the show program's and a CIA-timed tune's own)
// summed by the video frame it came in; the worst frame is the most of them in one frame plus
// the worst step of frames 101..115. The tool's own count comes from its --map.
struct budget_figures {
    long interrupts = 0;  // in one video frame, the most
    long worst_step = 0;
    long needed = 0, available = 0;  // the tool's frame budget
    std::string rate;
};

long number_after(const std::string& text, const std::string& before, const std::string& after)
{
    const std::size_t at = text.find(before);
    if (at == std::string::npos)
        return -1;
    const std::size_t start = at + before.size();
    std::string digits;
    for (std::size_t i = start; i < text.size() && text.compare(i, after.size(), after) != 0; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            digits += text[i];
    return digits.empty() ? -1 : std::stol(digits);
}

bool run_budget(const std::string& fade, const std::string& picture, const std::string& tune,
                const std::string& scratch, int changing, budget_figures& figures)
{
    std::vector<std::uint8_t> grid(1000, 0);
    for (int i = 0; i < changing; ++i)
        grid[static_cast<std::size_t>(i * 1000 / changing)] = 100;
    const std::string grid_path = scratch + "/budget.fade", prg_path = scratch + "/budget.prg";
    const std::string labels_path = scratch + "/budget.lbl";
    std::ofstream(grid_path, std::ios::binary).write(reinterpret_cast<const char*>(grid.data()), 1000);
    const program_result made = run_program(
        fade, {"prg", picture, grid_path, "--sid", tune, "--delay", "20", "-o", prg_path, "--symbols", labels_path, "--map"});
    if (made.exit_status != 0) {
        std::fprintf(stderr, "show_cycles: %s", made.errors.c_str());
        return false;
    }
    const std::size_t budget_at = made.output.find("frame budget:");
    const std::size_t rate_at = made.output.find("  rate: ");
    if (budget_at == std::string::npos || rate_at == std::string::npos)
        return false;
    const std::string budget = made.output.substr(budget_at);
    figures.available = number_after(budget, "--delay 20 (", " cycles");
    figures.needed = number_after(budget, "step = ", " cycles");
    figures.rate = made.output.substr(rate_at + 8, made.output.find('\n', rate_at) - rate_at - 8);
    const auto labels = read_vice_label_file(labels_path);
    auto m = std::make_unique<c64_machine>();
    if (!machine_start_program(*m, read_whole_file(prg_path)))
        return false;
    std::vector<std::uint16_t> returns{labels.at("nmi")};
    if (labels.contains("tune_rate_rti"))
        returns.push_back(labels.at("tune_rate_rti"));
    const std::uint16_t step = labels.at("link_in_step");
    for (const std::uint16_t address : returns)
        m->breakpoints[address] = 1;
    m->breakpoints[step] = 1;
    std::vector<long> by_frame;
    int steps = 0;
    std::uint16_t back = 0;
    std::uint64_t entered = 0;
    long inside = 0;
    while (steps <= 116) {
        if (machine_run(*m, m->cycle + 40 * pal_cycles_per_frame) != run_stop::breakpoint)
            return false;
        const std::uint16_t pc = m->cpu.pc;
        if (std::find(returns.begin(), returns.end(), pc) != returns.end()) {
            const long cycles = static_cast<long>(m->cycle + 6 - m->interrupt_cycle);
            const auto frame = static_cast<std::size_t>(m->interrupt_cycle / pal_cycles_per_frame);
            by_frame.resize(std::max(by_frame.size(), frame + 1));
            by_frame[frame] += cycles;
            inside += back != 0 ? cycles : 0;
        } else if (pc == step && back == 0) {
            ++steps;
            entered = m->cycle;
            inside = 0;
            back = static_cast<std::uint16_t>((m->ram[static_cast<std::uint16_t>(0x101 + m->cpu.s)] |
                                               m->ram[static_cast<std::uint16_t>(0x102 + m->cpu.s)] << 8) + 1);
            m->breakpoints[back] = 1;
        } else if (pc == back) {
            if (steps >= 101 && steps <= 115)
                figures.worst_step = std::max(figures.worst_step, static_cast<long>(m->cycle - entered) + 6 - inside);
            m->breakpoints[back] = 0;
            back = 0;
        }
    }
    for (std::size_t f = 100; f < by_frame.size(); ++f)
        figures.interrupts = std::max(figures.interrupts, by_frame[f]);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 7 && std::string(argv[5]) == "--budget") {
        // show_cycles DUSKLET_FADE PICTURE TUNE.sid SCRATCH_DIR --budget CELLS: one table row.
        budget_figures b;
        if (!run_budget(argv[1], argv[2], argv[3], argv[4], std::stoi(argv[6]), b))
            return 1;
        // The model's cycles hold the bad lines' too: its frame is the whole PAL frame; the tool counts
        // beside them. The goal: both say the same, fits or not.
        const long worst = b.interrupts + b.worst_step;
        const bool fits = worst <= pal_cycles_per_frame, counted_fits = b.needed <= b.available;
        std::printf("| %s | %s | %ld + %ld = %ld (%.2f of a frame) | %ld of %ld: %s | %s |\n", argv[6], b.rate.c_str(),
                    b.interrupts, b.worst_step, worst, static_cast<double>(worst) / pal_cycles_per_frame, b.needed,
                    b.available, counted_fits ? "fits" : "does not fit",
                    fits == counted_fits ? "pass" : "MISS: the budget says otherwise");
        return 0;
    }
    if (argc != 5) {
        std::fputs("Usage: show_cycles DUSKLET_FADE PICTURE TUNE.sid SCRATCH_DIR [--budget CELLS]\n", stderr);
        return 2;
    }
    std::printf("| changing cells | interrupt (play included) | worst step | sum | share of a PAL frame (19,656) |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const int changing : {0, 100, 250, 500, 1000}) {
        run_figures figures;
        if (!run(argv[1], argv[2], argv[3], argv[4], changing, 20, figures))
            return 1;
        const long sum = figures.interrupt + figures.worst_step;
        std::printf("| %d | %ld | %ld | %ld | %.2f |\n", changing, figures.interrupt, figures.worst_step, sum,
                    static_cast<double>(sum) / pal_cycles_per_frame);
    }
    std::printf("\n500 changing cells, 40 ms per fade frame, over all 272 fade frames:\n");
    bool kept = true;
    for (const video_standard video : {video_standard::pal, video_standard::ntsc}) {
        run_figures paced;
        if (!run(argv[1], argv[2], argv[3], argv[4], 500, 40, paced, video))
            return 1;
        const double ms = frame_ms(video);
        // A fade frame lasts its delay in whole PAL frames of 19.95 ms, on every machine.
        const int most = static_cast<int>(std::ceil(2 * 19.95 / ms - 1e-9));
        const bool pace = paced.slowest_gap <= most && std::abs(paced.average_ms - 40.0) <= 0.4;
        kept = kept && pace;
        std::printf("  %s: %.2f ms per fade frame on average, at most %d video frames for one (goal: %d): %s\n",
                    video == video_standard::pal ? "PAL" : "NTSC", paced.average_ms, paced.slowest_gap, most,
                    pace ? "the fade kept its pace" : "MISS: the fade lost its pace");
    }
    (void)kept;
    return 0;
}
