// What a player costs and what its source says about itself. The cycles are
// counted by the 6502 of c64/machine on the player's own bytes, frame by
// frame, once with the picture's lists and once with every list empty (the
// fixed cost); the header text gives the coder the rules of calling it.
#include "c64/player/player_report.h"

#include "c64/machine/cpu6502.h"
#include "c64/machine/memory_map.h"
#include "c64/player/double_buffered_player.h"

#include <algorithm>
#include <memory>


namespace {

// Frames 1..272 and one call more, counted by the 6502 from init. The show program's init and
// commit wait for the raster and the interrupt, which plain memory never brings: its steps are
// counted from the state of memory before init (frame 0, the first buffer), which costs what
// the step after init costs, since a step's work depends on the frame alone. The
// double-buffered player's step waits for show, which is called after each step (shows).
bool count_steps(const fade_player& player, player_kind kind, c64_memory& memory, std::vector<long>& steps,
                 std::vector<long>& shows, long& init, std::string& reason)
{
    cpu_registers registers;
    init = 0;
    if (kind != player_kind::show && !cpu_call(memory, player.program.origin, registers, init, reason))
        return false;
    steps.clear();
    shows.clear();
    for (int frame = 1; frame <= player_last_frame + 1; ++frame) {
        long cycles = 0;
        if (!cpu_call(memory, player.program.origin + 3, registers, cycles, reason))
            return false;
        steps.push_back(cycles);
        if (kind == player_kind::double_buffered) {
            cycles = 0;
            if (!cpu_call(memory, player.program.origin + 6, registers, cycles, reason))
                return false;
            shows.push_back(cycles);
        }
    }
    return true;
}

// What each cell in its window adds: the instructions of one cell of a walk, its branch not
// taken (a cell in the middle of its list) or taken (one more cycle).
void count_cell_cycles(bool hires, player_cycles& cycles)
{
    asm_program scratch = asm_start(0x1000, "");
    code_context c{scratch, namer{"x"}, hires, {}};
    emit_walk(c, 1, 0);
    bool in_cell = false;
    int sum = 0;
    for (const asm_item& item : scratch.items) {
        if (item.kind == asm_item_kind::label && item.text == c.name("cell_x", 1, 0))
            in_cell = true;
        if (!in_cell || item.kind != asm_item_kind::instruction)
            continue;
        sum += find_opcode(item.op, item.mode)->cycles;
        if (item.mode == address_mode::relative)
            break;
    }
    cycles.cell_least = sum;
    cycles.cell_most = sum + 1;
}

}  // namespace

bool count_player_steps(fade_player& player, player_kind kind, const fade_grid& grid, std::string& reason)
{
    auto memory = std::make_unique<c64_memory>();
    std::copy(player.bytes.begin(), player.bytes.end(),
              memory->begin() + static_cast<std::ptrdiff_t>(player.program.origin));
    player_cycles& cycles = player.cycles;
    std::vector<long> shows;
    if (!count_steps(player, kind, *memory, cycles.steps, shows, cycles.init, reason))
        return false;
    const auto frames = static_cast<std::ptrdiff_t>(player_last_frame);
    const auto slowest = std::max_element(cycles.steps.begin(), cycles.steps.begin() + frames);
    cycles.slowest = *slowest;
    cycles.slowest_frame = static_cast<int>(slowest - cycles.steps.begin()) + 1;
    cycles.slowest_cells = static_cast<int>(std::count_if(grid.begin(), grid.end(), [&](int value) {
        return value < cycles.slowest_frame && cycles.slowest_frame <= value + fade_length - 1;
    }));
    if (!shows.empty())
        cycles.show_most = *std::max_element(shows.begin(), shows.end());
    return true;
}

bool count_player_cycles(fade_player& player, player_kind kind, const fade_grid& grid, const namer& n,
                         std::string& reason)
{
    if (!count_player_steps(player, kind, grid, reason))
        return false;
    // The fixed cost: the same bytes with every list empty.
    auto empty = std::make_unique<c64_memory>();
    std::copy(player.bytes.begin(), player.bytes.end(),
              empty->begin() + static_cast<std::ptrdiff_t>(player.program.origin));
    const bool grouped = kind != player_kind::in_place && !player.hires;
    const int heads = player.program.symbols.at(n(grouped ? "group_heads" : "heads"));
    std::fill_n(empty->begin() + heads, 256 * (grouped ? static_cast<int>(c64_cell_groups.size()) : c64_block_count), 0);
    std::vector<long> fixed, empty_shows;
    long init = 0;
    if (!count_steps(player, kind, *empty, fixed, empty_shows, init, reason))
        return false;
    const auto frames = static_cast<std::ptrdiff_t>(player_last_frame);
    player_cycles& cycles = player.cycles;
    cycles.fixed_least = *std::min_element(fixed.begin(), fixed.begin() + frames);
    cycles.fixed_most = *std::max_element(fixed.begin(), fixed.begin() + frames);
    count_cell_cycles(player.hires, cycles);
    return true;
}

namespace {

std::string range_text(int from, int end) { return hex_address(from) + "-" + hex_address(end - 1); }

// The cycles from the end of the last bad line ($f3) to the first of the next frame ($33).
long clean_window_cycles(bool pal)
{
    const int lines = pal ? 312 : 263, cycles_per_line = pal ? 63 : 65;
    return static_cast<long>(lines - 0xf4 + 0x33) * cycles_per_line;
}

// The cells in their fade window a step can draw there, at the dearest fixed cost.
long clean_cells(const player_cycles& cycles, bool pal)
{
    const long spare = clean_window_cycles(pal) - cycles.fixed_most;
    return spare > 0 ? spare / cycles.cell_most : 0;
}

// The Koala background rule as the header states it.
void add_koala_rule(std::vector<std::string>& lines, const background_switch& rule)
{
    const auto colour = [](int c) { return c == 0 ? std::string("black") : "colour " + std::to_string(c); };
    lines.push_back("The Koala background rule: the picture's background only while every cell shows");
    lines.push_back("its own colours, else black: here " + colour(rule.before) + " in frames 0.." +
                    std::to_string(rule.frame - 1) + ", " + colour(rule.after) + " from frame " +
                    std::to_string(rule.frame) + " on.");
}

// The cycles of init and step as the header states them.
void add_step_cycles(std::vector<std::string>& lines, const player_cycles& cycles)
{
    lines.insert(lines.end(), {
        "Cycles (the JSR, the JMP behind the entry point and the RTS included):",
        "  init: " + with_commas(cycles.init) + ".",
        "  step: " + with_commas(cycles.fixed_least) + " to " + with_commas(cycles.fixed_most) +
            " with no cell in its fade window (the fixed cost, by frame);",
        "        each cell in its fade window adds " + std::to_string(cycles.cell_least) + " or " +
            std::to_string(cycles.cell_most) + ".",
        "  This picture and fade: the slowest step takes " + with_commas(cycles.slowest) + " cycles (frame " +
            std::to_string(cycles.slowest_frame) + ", " + std::to_string(cycles.slowest_cells) +
            " cells in their fade window).",
    });
}

}  // namespace

std::vector<std::string> in_place_header_lines(const fade_player& player, const player_settings& settings,
                                      const c64_fade_settings& fade, const background_switch& rule, const namer& n)
{
    const int origin = player.program.origin;
    const player_cycles& cycles = player.cycles;
    const bool d021 = settings.background && !player.hires;
    const std::string screen = range_text(settings.screen, settings.screen + fade_cell_count);
    const std::string zero_page = "$" + hex_address(settings.zero_page).substr(3) + "-$" +
                                  hex_address(settings.zero_page + player_zero_page_size - 1).substr(3);
    const std::string background_byte =
        n("background") + " (" + hex_address(player.program.symbols.at(n("background"))) + ")";
    const std::string colours = player.hires ? "the screen memory" : "the screen memory and colour memory";
    std::vector<std::string> lines{
        "The fade player of Dusklet, made by dusklet-fade" +
            (settings.made_from.empty() ? std::string() : " from " + settings.made_from) + ":",
        std::string(player.hires ? "an Advanced Art Studio (hires)" : "a Koala (multicolour)") + " picture, the " +
            (fade.mode == fade_out ? "fade-out" : "fade-in") + ".",
        "",
        "Memory: " + range_text(origin, player.end) + " (" + with_commas(player.end - origin) + " bytes): code " +
            range_text(origin, player.tables_address) + ", tables " + range_text(player.tables_address, player.end) +
            ".",
        "It must lie at " + hex_address(origin) + " (for ca65: the segment " + player.program.segment +
            "); the source checks this.",
        "",
        "Entry points (JSR to them; both return with RTS):",
        "  " + hex_address(origin) + " " + n("init") + ": frame 0 into " + colours + (d021 ? ", and $d021;" : ";"),
        "        the frame counter to 0. Call it first.",
        "  " + hex_address(origin + 3) + " " + n("step") + ": the next frame (1..272). Returns with the carry set once",
        "        frame 272 is done (clear before); a call after that changes nothing.",
        "Both change A, X, Y and the flags, and need the decimal flag clear (an interrupt",
        "does not clear it). Either may be called from an interrupt, but not while the",
        "other (or itself) is running.",
        "",
        "Zero page: " + zero_page + " (" + std::to_string(player_zero_page_size) + " bytes): " + n("frame") + " and " +
            n("frame") + "+1 hold the frame shown",
        "(0..272, low byte first); the other three are step's own.",
        "Memory written, and nothing else: the screen memory " + screen +
            (player.hires ? "," : ", colour memory $d800-$dbe7,"),
    };
    if (d021)
        lines.insert(lines.end(), {"$d021 (the background, by the Koala rule below) and the zero page above."});
    else if (!player.hires)
        lines.insert(lines.end(), {"the zero page above and " + background_byte + ", where the player leaves",
                                   "the background colour of the frame shown (by the Koala rule below) for you",
                                   "to put into $d021."});
    else
        lines.insert(lines.end(), {"the zero page above and " + background_byte + ", a byte of the player",
                                   "that step writes where prg's step writes $d021, at the same cost."});
    lines.insert(lines.end(), {
        "No other VIC-II register, no CIA, no interrupt flag or vector, no KERNAL routine.",
        "Set up the VIC-II yourself: bank, screen memory at " + hex_address(settings.screen) + ", the bitmap, " +
            (player.hires ? "hires" : "multicolour") + " bitmap mode.",
    });
    if (!player.hires)
        add_koala_rule(lines, rule);
    lines.push_back("");
    add_step_cycles(lines, cycles);
    lines.insert(lines.end(), {
        "  A PAL frame has 19,656 cycles, less what the bitmap's bad lines take (about 18,000 are left).",
        "",
        "Clean frames: the VIC-II reads a row's screen bytes and colour nibbles once a frame, on",
        "the row's bad line ($d011 = $3b: row r on raster line $33 + 8r, the last on $f3). step",
        "writes in place, in no order of rows, so call it when the beam has passed the last row",
        "(line $f4 or later: the lower border from line 251 is a good place, from a raster",
        "interrupt), and it must be done before line $33 of the next frame: " +
            with_commas(clean_window_cycles(true)) + " cycles on PAL,",
        with_commas(clean_window_cycles(false)) + " on NTSC (no bad line in between).",
        "That fits " + std::to_string(clean_cells(cycles, true)) + " cells in their fade window on PAL, " +
            std::to_string(clean_cells(cycles, false)) + " on NTSC, less what your own",
        "interrupt code takes there. Beyond that, the rows the beam reaches",
        "first show the old frame beside the new one (a tear)" +
            std::string(player.hires ? "." : ", and a cell whose screen byte is new"),
    });
    if (!player.hires)
        lines.push_back("but its colour nibble old shows colours of neither frame for that video frame.");
    lines.insert(lines.end(), {
        "For heavier fades, take the double-buffered player (dusklet-fade player",
        "--double-buffered): it never tears, whatever the load.",
        "",
    });
    return lines;
}

namespace {

struct machine_lines {
    const char* name;
    int lines;
    int cycles_per_line;
};
constexpr std::array<machine_lines, 3> machines{{{"PAL", 312, 63}, {"NTSC", 263, 65}, {"old NTSC", 262, 64}}};
constexpr int bad_line_cycles = 40;   // what a bad line takes from the CPU beside its own
constexpr int interrupt_latency = 50;  // from the raster line's start to the first instruction of show, at most

// The latest raster line (251 or later) on which show may start with every group changed, so
// that every row of colours is written before the beam fetches it in the next frame; 0 when
// even line 251 is too late. The copy's cost is counted from its code with a page crossing in
// every read, the dearest case.
int latest_show_line(const machine_lines& m)
{
    int cycles = 40;  // from the entry to the first copy: the switch, the background
    struct deadline {
        long cycles;  // from show's start
        int row;
    };
    std::vector<deadline> done;
    for (const colour_chunk& chunk : colour_chunks()) {
        cycles += 2 + 25 * (chunk.count / 2) - 1 + 12;
        done.push_back({cycles, chunk.first_cell / fade_columns});
    }
    for (int line = m.lines - 1; line >= buffered_switch_line; --line) {
        const bool fits = std::ranges::all_of(done, [&](const deadline& d) {
            const long fetch = static_cast<long>(m.lines - line + buffered_first_row_line + 8 * d.row) * m.cycles_per_line -
                               static_cast<long>(bad_line_cycles) * d.row - interrupt_latency;
            return d.cycles <= fetch;
        });
        if (fits)
            return line;
    }
    return 0;
}

}  // namespace

std::vector<std::string> double_buffered_header_lines(const fade_player& player, const player_settings& settings,
                                                      const c64_fade_settings& fade, const background_switch& rule,
                                                      const namer& n)
{
    const int origin = player.program.origin;
    const player_cycles& cycles = player.cycles;
    const bool d021 = settings.background && !player.hires;
    const std::string zero_page = "$" + hex_address(settings.zero_page).substr(3) + "-$" +
                                  hex_address(settings.zero_page + player_zero_page_size - 1).substr(3);
    const std::string matrices = range_text(settings.screen, settings.screen + fade_cell_count) + " and " +
                                 range_text(settings.matrix.screen_b, settings.matrix.screen_b + fade_cell_count);
    const std::string background_byte =
        n("background") + " (" + hex_address(player.program.symbols.at(n("background"))) + ")";
    std::vector<std::string> lines{
        "The double-buffered fade player of Dusklet, made by dusklet-fade" +
            (settings.made_from.empty() ? std::string() : " from " + settings.made_from) + ":",
        std::string(player.hires ? "an Advanced Art Studio (hires)" : "a Koala (multicolour)") + " picture, the " +
            (fade.mode == fade_out ? "fade-out" : "fade-in") + ".",
        "",
        "Memory: " + range_text(origin, player.end) + " (" + with_commas(player.end - origin) + " bytes): code " +
            range_text(origin, player.tables_address) + ", tables " + range_text(player.tables_address, player.end) +
            (player.hires ? "." : " (the last 1,000 bytes: the copy of colour memory)."),
        "It must lie at " + hex_address(origin) + " (for ca65: the segment " + player.program.segment +
            "); the source checks this.",
        "",
        "Entry points (JSR to them; each returns with RTS):",
        "  " + hex_address(origin) + " " + n("init") + ": frame 0 into both screen matrices" +
            (player.hires ? "" : ", colour memory and its copy") + "; $d018's",
        "        upper four bits to show " + hex_address(settings.screen) + "; the frame counter to 0. Call it first.",
        "  " + hex_address(origin + 3) + " " + n("step") + ": the next frame (1..272) into the matrix not shown; first waits",
        "        until the frame it drew last has been shown. Returns with the carry set once",
        "        frame 272 is drawn (clear before); a call after that changes nothing.",
        "  " + hex_address(origin + 6) + " " + n("show") + ": shows the frame step drew, if there is one: $d018, the",
        "        background" + std::string(player.hires ? "" : " and the colours that changed") +
            ". Call it once a video frame from a raster",
        "        interrupt in the lower border (see below). Changes A, X and the flags.",
        "init and step change A, X, Y and the flags; all need the decimal flag clear (an",
        "interrupt does not clear it). Call step from your main loop, or from an interrupt",
        "after show; " + n("pending") + " (" + hex_address(player.program.symbols.at(n("pending"))) +
            ") is not 0 while a frame drawn waits for show.",
        "",
        "Zero page: " + zero_page + " (" + std::to_string(player_zero_page_size) + " bytes): " + n("frame") + " and " +
            n("frame") + "+1 hold the frame drawn",
        "last (0..272, low byte first); the other three are step's own.",
        "Memory written, and nothing else: the screen matrices " + matrices + ",",
    };
    if (!player.hires)
        lines.push_back("colour memory $d800-$dbe7, $d018 (bits 4-7), the player's own bytes, the zero page above");
    else
        lines.push_back("$d018 (bits 4-7), the player's own bytes, the zero page above");
    if (d021)
        lines.push_back("and $d021 (the background, by the Koala rule below).");
    else
        lines.push_back("and " + background_byte + ": the background colour of the frame shown, for you to put into $d021" +
                        (player.hires ? " (the Koala rule's byte; unused by hires pictures)." : "."));
    lines.insert(lines.end(), {
        "No other VIC-II register, no CIA, no interrupt flag or vector, no KERNAL routine.",
        "Set up the VIC-II yourself: the bank (both matrices lie in it), the bitmap's bit of",
        "$d018, " + std::string(player.hires ? "hires" : "multicolour") + " bitmap mode.",
    });
    if (!player.hires)
        add_koala_rule(lines, rule);
    lines.push_back("");
    add_step_cycles(lines, cycles);
    lines.insert(lines.end(), {
        "  show: " + with_commas(cycles.show_most) + " at most for this picture and fade" +
            (player.hires ? "." : "; a group of cells whose colours"),
    });
    if (!player.hires)
        lines.insert(lines.end(), {
            "        changed costs about 12 for each of its cells, every group about 12,000.",
        });
    lines.insert(lines.end(), {
        "",
        "Clean frames: the VIC-II reads a row's screen bytes and colour nibbles once a frame,",
        "on the row's bad line ($d011 = $3b: row r on raster line $33 + 8r, the last on $f3).",
        "step never writes what is shown, so it may take as long as it needs: a step that is",
        "not done keeps the last frame on screen. show switches the matrix and",
    });
    if (player.hires) {
        lines.push_back("the background in the lower border. Call it from a raster interrupt on a line from 251");
        lines.push_back("(the first of the lower border) to the last of the frame, on PAL and NTSC alike.");
    } else {
        lines.push_back("the background there, then writes the colours that changed row by row ahead of the");
        lines.push_back("beam, each row before its bad line. With every group changed it may start as late as");
        lines.push_back("line (the later, the less of your own code may come before it):");
        std::string latest = " ";
        for (const machine_lines& m : machines)
            latest += " " + std::to_string(latest_show_line(m)) + " on " + m.name + ",";
        latest.back() = '.';
        lines.push_back(latest);
        lines.push_back("Call it from a raster interrupt on line 251 (the first of the lower border), before");
        lines.push_back("your own work there (the tune's play routine after it), and every video frame shows");
        lines.push_back("exactly one fade frame, whatever the load.");
    }
    lines.push_back("");
    return lines;
}

void write_routine_cycles(fade_player& player)
{
    const player_cycles& cycles = player.cycles;
    for (asm_item& item : player.program.items) {
        if (item.kind != asm_item_kind::comment || !item.text.starts_with("@cycles "))
            continue;
        const std::string routine = item.text.substr(8);
        if (routine == "init")
            item.text = "Cycles: " + with_commas(cycles.init) + " (the JSR, the entry's JMP and the RTS included).";
        else if (routine == "step")
            item.text = "Cycles: " + with_commas(cycles.fixed_least) + " to " + with_commas(cycles.fixed_most) +
                        " with no cell in its fade window, " + std::to_string(cycles.cell_least) + " or " +
                        std::to_string(cycles.cell_most) + " more a cell in it.";
        else
            item.text = "Cycles: " + with_commas(cycles.show_most) + " at most for this fade (see the header).";
    }
}

void drop_routine_cycles(asm_program& program)
{
    std::erase_if(program.items, [](const asm_item& item) {
        return item.kind == asm_item_kind::comment && item.text.starts_with("@cycles ");
    });
}
