#include "c64/player/commit_timing.h"

#include "c64/player/fade_player.h"
#include "c64/player/player_tables.h"

#include <algorithm>
#include <array>

namespace {

struct machine_timing {
    int cycles_per_line;
    int lines;
    int calls_per_interrupt;  // the tune's play calls in the worst interrupt
    const tune_slots* slots = nullptr;  // a CIA-timed tune's further interrupts
    std::array<bool, 312> slot_at{};    // by line: one of them comes there
    long slot_load = 0;                 // the cycles of each of them
    long slot_cycles = 0;               // ... less its calls: the rate code's own
};

constexpr int bad_line_stall = 43;
constexpr int interrupt_cycles = 250;  // the show program's interrupt around the play routine
constexpr int last_start_line = 240;   // well above the interrupt's line
// The commit's code, counted from show_player.cpp: a colour write per cell, the queue's loop
// per list, the wait and the queue's test per group; and what every deadline keeps in hand.
constexpr int cycles_per_cell = 20;
constexpr int cycles_per_list = 36;
constexpr int cycles_per_group = 35;
constexpr int margin = 250;

struct group_work {
    long cycles = 0;
    int last_line = 0;   // the line after the fetch of the group's last row
    int first_line = 0;  // the fetch of its first row
};

using commit_work = std::array<group_work, c64_cell_groups.size()>;

bool is_bad_line(int line) { return line >= 0x30 && line <= 0xf7 && (line & 7) == 3; }

// The beam and the CPU's free cycles, line by line from a line of frame 0.
struct beam {
    const machine_timing& machine;
    long interrupt;
    long line = 0;  // counted on from frame 0's line 0
    long free = 0;  // what is left of this line for the commit
    long pending = 0;

    void enter(long at)
    {
        line = at;
        const int in_frame = static_cast<int>(line % machine.lines);
        free = machine.cycles_per_line - (is_bad_line(in_frame) ? bad_line_stall : 0);
        if (in_frame == buffered_switch_line)
            pending += interrupt;
        else if (machine.slot_at[static_cast<std::size_t>(in_frame)])
            pending += machine.slot_load;
        const long taken = std::min(pending, free);
        pending -= taken;
        free -= taken;
    }

    // Stops two frames on, where every deadline has passed (a tune may take all the time there is).
    void consume(long work)
    {
        while (work > free && line < 2L * machine.lines) {
            work -= free;
            enter(line + 1);
        }
        free -= work;
    }
};

// The line on which the interrupt of the line before frame 1 ends, in frame 1 (0: in its own frame).
// The show program's interrupt at its line, with the tune's calls in it.
long main_interrupt(const machine_timing& machine, long play_cycles)
{
    return play_cycles * machine.calls_per_interrupt + interrupt_cycles + machine.slot_cycles;
}

int interrupt_end_line(const machine_timing& machine, long play_cycles)
{
    beam b{machine, main_interrupt(machine, play_cycles)};
    b.enter(buffered_switch_line);
    // A CIA-timed tune's interrupts in the border before row 0 delay the start as well.
    const long border_end = machine.slots != nullptr ? machine.lines + buffered_arm_line - 1 : 0;
    while ((b.pending > 0 || b.line < border_end) && b.line < 2L * machine.lines)
        b.enter(b.line + 1);
    return b.line < machine.lines ? 0 : static_cast<int>(b.line - machine.lines);
}

bool commit_fits(const commit_work& work, const machine_timing& machine, long play_cycles, int start)
{
    // The main loop gets the CPU back only where the last frame's interrupt ended.
    start = std::max(start, interrupt_end_line(machine, play_cycles));
    if (start >= buffered_switch_line)
        return false;
    beam b{machine, main_interrupt(machine, play_cycles)};
    b.enter(start);
    b.free /= 2;  // the commit may start anywhere in its first line
    for (const group_work& group : work) {
        if (b.line < group.last_line && b.line < buffered_switch_line)
            b.enter(group.last_line);
        b.consume(group.cycles + margin);
        if (b.line >= machine.lines + group.first_line)
            return false;
    }
    return true;
}

}  // namespace

int tune_slot_line(int lines, int count, int k)
{
    return (buffered_switch_line + (k * lines + count / 2) / count) % lines;
}

commit_start latest_commit_line(const fade_grid& grid, const commit_load& load)
{
    // How many cells of each value each group holds.
    std::array<std::array<int, 256>, c64_cell_groups.size()> cells{};
    for (std::size_t g = 0; g < c64_cell_groups.size(); ++g) {
        const c64_cell_group& group = c64_cell_groups[g];
        for (int i = 0; i < group.count; ++i)
            ++cells[g][grid[static_cast<std::size_t>(group_first_cell(group) + i)]];
    }
    std::array<machine_timing, 3> machines{{
        {63, 312, load.ntsc_tune ? 2 : 1},  // PAL
        {65, 263, 1},                       // NTSC
        {64, 262, 1},                       // old NTSC
    }};
    for (std::size_t i = 0; i < machines.size(); ++i)
        if (const tune_slots& slots = load.slots[i]; slots.count > 0) {
            machines[i].calls_per_interrupt = slots.calls_per_slot;
            machines[i].slots = &slots;
            for (int k = 1; k < slots.count; ++k)
                machines[i].slot_at[static_cast<std::size_t>(slots.lines[static_cast<std::size_t>(k)])] = true;
            machines[i].slot_load = load.play_cycles * slots.calls_per_slot + load.slot_cycles;
            machines[i].slot_cycles = load.slot_cycles;
        }
    commit_start result{last_start_line, 0};
    for (int frame = 1; frame <= preview_frame_count; ++frame) {
        commit_work work{};
        for (std::size_t g = 0; g < c64_cell_groups.size(); ++g) {
            long changing = 0, lists = 0;
            for (int value = std::max(0, frame - 15); value <= std::min(255, frame - 1); ++value) {
                changing += cells[g][static_cast<std::size_t>(value)];
                lists += cells[g][static_cast<std::size_t>(value)] > 0;
            }
            const c64_cell_group& group = c64_cell_groups[g];
            const int first_cell = group_first_cell(group);
            work[g] = {changing * cycles_per_cell + lists * cycles_per_list + cycles_per_group,
                       buffered_first_row_line + 8 * ((first_cell + group.count - 1) / fade_columns) + 1,
                       buffered_first_row_line + 8 * (first_cell / fade_columns)};
        }
        const auto fits = [&](int start) {
            return std::ranges::all_of(machines, [&](const machine_timing& m) {
                return commit_fits(work, m, load.play_cycles, start);
            });
        };
        int low = buffered_arm_line, high = result.latest_line;
        if (!fits(low)) {
            ++result.steps_too_heavy;
            continue;
        }
        // The latest start that fits, no later than the latest found so far.
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
        result.latest_line = low;
    }
    if (result.steps_too_heavy > 0)
        result.latest_line = buffered_arm_line;
    return result;
}
