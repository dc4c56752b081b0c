// The player's step is the step of c64/program/fade.asm, instruction for instruction,
// with the same addressing modes; its routine starts at the same offset within
// its page as the step of the program that prg writes, read from the
// embedded program, so every list walk is aligned at the same places and
// every branch falls in the same place within its page: a step costs exactly
// the cycles of prg's step for the same tables.  Its variables live in the
// same kind of memory as prg's (zero page and absolute), for the same reason:
// with the background left to the coder, the colour goes into a byte of the
// player instead of $d021, at the same cost.
//
// Layout from the origin: JMP init, JMP step, the background parameters,
// init, a gap up to the step's page offset, step, a gap up to a page, then
// the tables (c64_fade_tables.h), each whole pages.
#include "c64/player/fade_player.h"

#include "c64/machine/memory_map.h"
#include "c64/player/player_tables.h"
#include "c64/machine/cpu6502.h"


#include <algorithm>
#include <memory>

namespace {

using enum mnemonic;
using enum address_mode;

constexpr int last_frame = preview_frame_count;
constexpr int colour_memory = 0xd800;
constexpr int background_register = 0xd021;
constexpr int queue_size = 16;  // a group's lists in one step: at most 15


// Where the in-place step starts within its page: every list walk is then aligned at the same
// places and every branch falls in the same place within its page, in the player of `player`
// and in the program of `prg --in-place`, so a step costs the same cycles in both.
int step_page_offset(bool hires) { return hires ? 0x7c : 0xa0; }

// Names with the player's label in front.
struct namer {
    std::string label;
    std::string operator()(std::string_view name) const { return label + "_" + std::string(name); }
    std::string operator()(std::string_view name, int slot) const
    {
        return (*this)(std::string(name) + "_" + std::to_string(slot));
    }
    std::string operator()(std::string_view name, int slot, int block) const
    {
        return (*this)(std::string(name) + "_" + std::to_string(slot) + "_" + std::to_string(block));
    }
};

struct code_context {
    asm_program& program;
    namer name;
    bool hires;
    asm_operand background;  // where the background colour goes
};

asm_operand at(const std::string& symbol, int offset = 0) { return {symbol, offset}; }

void op(code_context& c, mnemonic m, address_mode mode = implied, asm_operand operand = {},
        std::string_view comment = "")
{
    asm_op(c.program, m, mode, std::move(operand), comment);
}

// init: frame 0 into screen and colour memory, the frame counter to 0, the background.
void emit_init(code_context& c)
{
    const namer& n = c.name;
    asm_comment(c.program, "");
    asm_comment(c.program, "init: frame 0 into the screen (and colour) memory, through page 0 of the maps;");
    asm_comment(c.program, "the frame counter to 0; the background of frame 0. Changes A, X, Y.");
    asm_label(c.program, n("first_frame"));
    op(c, ldx, immediate, at("", c64_block_cells));
    asm_label(c.program, n("first_cell"));
    for (int part = 0; part < c64_block_count; ++part) {
        op(c, ldy, absolute_x, at(n("orig_screen"), 256 * part));
        op(c, lda, absolute_y, at(n("maps")));
        op(c, sta, absolute_x, at(n("screen"), c64_block_cells * part - 1));
        if (!c.hires) {
            op(c, ldy, absolute_x, at(n("orig_colram"), 256 * part));
            op(c, lda, absolute_y, at(n("maps")));
            op(c, sta, absolute_x, at(n("colram"), c64_block_cells * part - 1));
        }
    }
    op(c, dex);
    op(c, bne, relative, at(n("first_cell")));
    op(c, lda, immediate, at("", 0));
    op(c, sta, zero_page, at(n("frame")));
    op(c, sta, zero_page, at(n("frame"), 1));
    op(c, lda, absolute, at(n("background_before")));
    op(c, sta, absolute, c.background);
    op(c, rts);
}

// What a list walk writes: the screen byte into `screen` (none when empty), the colour nibble
// into colour memory, or both; tag keeps the labels of the walk's copies apart.
struct walk_kind {
    std::string screen = "screen";
    bool colour = true;
    std::string tag;
    bool patched = false;  // the maps page is written into the walk's operands before it runs
    // The show program's player walks the lists of a cell group (c64_cell_groups; `block` is then
    // the group's index). queued: the step's walk, which also puts each list it finds for
    // steps 1..15 into its group's queue for the commit (the maps page at queue_page, 0: none).
    // listed: the commit's walk, entered with the first position in X.
    bool grouped = false;
    bool queued = false;
    bool listed = false;
};

// One list walk: the cells of value zp_value in block, drawn at fade step `page`. The position
// register alternates between X and Y, so the next position is loaded into the register that
// indexes the next cell.
void emit_walk(code_context& c, int slot, int block, const walk_kind& kind, int page)
{
    const namer& n = c.name;
    const std::string end = n(kind.tag + "list_end", slot, block);
    const std::string cell_x = n(kind.tag + "cell_x", slot, block);
    const std::string orig_screen = n("orig_screen"), orig_colram = n("orig_colram"), maps = n("maps"),
                      screen = kind.screen.empty() ? "" : n(kind.screen), colram = n("colram"), nexts = n("nexts");
    asm_label(c.program, n(kind.tag + "walk", slot, block));
    if (!kind.grouped) {
        op(c, ldy, zero_page, at(n("zp_value")));
        op(c, ldx, absolute_y, at(n("heads"), 256 * block));
        op(c, beq, relative, at(end));
    } else if (!kind.listed) {
        op(c, ldy, zero_page, at(n("zp_value")));
        op(c, ldx, absolute_y, at(n("group_heads"), 256 * block));
        op(c, beq, relative, at(end));
    }
    if (kind.queued) {
        const std::string walk = n(kind.tag + "walk_cells", slot, block);
        op(c, lda, absolute, at(n("queue_page")), "the list into the commit's queue");
        op(c, beq, relative, at(walk));
        op(c, ldy, absolute, at(n("queue_count"), block));
        op(c, sta, absolute_y, at(n("queue_pages"), queue_size * block));
        op(c, txa);
        op(c, sta, absolute_y, at(n("queue_heads"), queue_size * block));
        op(c, inc, absolute, at(n("queue_count"), block));
        asm_label(c.program, walk);
    }
    // The tables by position are the block's.
    const int pages = kind.grouped ? c64_cell_groups[static_cast<std::size_t>(block)].block : block;
    asm_label(c.program, cell_x);
    for (const bool in_x : {true, false}) {
        const address_mode by_position = in_x ? absolute_x : absolute_y;
        const address_mode by_colour = in_x ? absolute_y : absolute_x;
        if (kind.patched)
            asm_label(c.program, n(kind.tag + (in_x ? "page_x" : "page_y"), slot, block));
        if (!screen.empty()) {
            op(c, in_x ? ldy : ldx, by_position, at(orig_screen, 256 * pages));
            op(c, lda, by_colour, at(maps, 256 * page));
            op(c, sta, by_position, at(screen, c64_block_cells * pages - 1));
        }
        if (!c.hires && kind.colour) {
            op(c, in_x ? ldy : ldx, by_position, at(orig_colram, 256 * pages));
            op(c, lda, by_colour, at(maps, 256 * page));
            op(c, sta, by_position, at(colram, c64_block_cells * pages - 1));
        }
        op(c, in_x ? ldy : ldx, by_position, at(nexts, 256 * pages));
        if (in_x)
            op(c, beq, relative, at(end));
        else
            op(c, bne, relative, at(cell_x));
    }
    asm_label(c.program, end);
}

void emit_walk(code_context& c, int slot, int block) { emit_walk(c, slot, block, walk_kind{}, slot); }

int walk_size(bool hires, const walk_kind& kind = {})
{
    asm_program scratch = asm_start(0x1000, "");
    code_context c{scratch, namer{"x"}, hires, {}};
    emit_walk(c, 1, 0, kind, 1);
    return scratch.pc - scratch.origin;
}

// A list walk that starts where it stays inside one page, so that no branch costs a cycle more.
void emit_aligned_walk(code_context& c, int slot, int block, const walk_kind& kind, int page, int walk_bytes)
{
    if ((c.program.pc & 0xff) + walk_bytes > 0x100) {
        op(c, jmp, absolute, at(c.name(kind.tag + "walk", slot, block)), "keep the list walk inside one page");
        asm_fill(c.program, (0x100 - (c.program.pc & 0xff)) & 0xff);
    }
    emit_walk(c, slot, block, kind, page);
}

// step: the next frame, as c64/program/fade.asm's step does it.
void emit_step(code_context& c, int walk_bytes)
{
    const namer& n = c.name;
    asm_comment(c.program, "");
    asm_comment(c.program, "step: the next frame (1..272); carry set once frame 272 is done, and then");
    asm_comment(c.program, "nothing more changes. A cell of value v changes in frames v+1..v+15, at step");
    asm_comment(c.program, "frame - v: for k = 1..15 the list of value frame - k is walked in each block,");
    asm_comment(c.program, "with page k of the maps. Changes A, X, Y.");
    asm_label(c.program, n("next_frame"));
    asm_check(c.program);
    op(c, lda, zero_page, at(n("frame"), 1), "frame 272 done already?");
    op(c, beq, relative, at(n("advance")));
    op(c, lda, zero_page, at(n("frame")));
    op(c, cmp, immediate, at("", last_frame & 0xff));
    op(c, bcc, relative, at(n("advance")));
    op(c, rts, implied, {}, "carry set");
    asm_label(c.program, n("advance"));
    op(c, inc, zero_page, at(n("frame")));
    op(c, bne, relative, at(n("background_rule")));
    op(c, inc, zero_page, at(n("frame"), 1));
    asm_label(c.program, n("background_rule"));
    op(c, lda, zero_page, at(n("frame")), "the background: after from the switch frame on");
    op(c, cmp, absolute, at(n("switch_frame")));
    op(c, lda, zero_page, at(n("frame"), 1));
    op(c, sbc, absolute, at(n("switch_frame"), 1));
    op(c, lda, absolute, at(n("background_before")));
    op(c, bcc, relative, at(n("background_set")));
    op(c, lda, absolute, at(n("background_after")));
    asm_label(c.program, n("background_set"));
    op(c, sta, absolute, c.background);
    // Steps k drawn in frame f: max(1, f - 255) <= k <= min(15, f), so that f - k is 0..255.
    op(c, lda, zero_page, at(n("frame"), 1), "the steps drawn in this frame");
    op(c, bne, relative, at(n("late")));
    op(c, lda, immediate, at("", 1));
    op(c, sta, zero_page, at(n("zp_first_slot")));
    op(c, ldx, immediate, at("", 16));
    op(c, lda, zero_page, at(n("frame")));
    op(c, cmp, immediate, at("", 15));
    op(c, bcs, relative, at(n("slot_end_set")));
    op(c, tax);
    op(c, inx);
    asm_label(c.program, n("slot_end_set"));
    op(c, stx, zero_page, at(n("zp_slot_end")));
    op(c, jmp, absolute, at(n("slots")));
    asm_label(c.program, n("late"));
    op(c, ldx, zero_page, at(n("frame")), "frames 256..272");
    op(c, inx);
    op(c, stx, zero_page, at(n("zp_first_slot")));
    op(c, lda, immediate, at("", 16));
    op(c, sta, zero_page, at(n("zp_slot_end")));
    asm_label(c.program, n("slots"));
    op(c, lda, zero_page, at(n("frame")));
    op(c, sta, zero_page, at(n("zp_value")));
    for (int slot = 1; slot < fade_length; ++slot) {
        op(c, dec, zero_page, at(n("zp_value")), "step " + std::to_string(slot) + ": value = frame - " +
                                                     std::to_string(slot) + " (low 8 bits)");
        op(c, lda, immediate, at("", slot));
        op(c, cmp, zero_page, at(n("zp_first_slot")));
        op(c, bcc, relative, at(n("skip", slot)));
        op(c, cmp, zero_page, at(n("zp_slot_end")));
        op(c, bcc, relative, at(n("draw", slot)));
        asm_label(c.program, n("skip", slot));
        op(c, jmp, absolute, at(n("slot_end", slot)));
        asm_label(c.program, n("draw", slot));
        for (int block = 0; block < c64_block_count; ++block)
            emit_aligned_walk(c, slot, block, walk_kind{}, slot, walk_bytes);
        asm_label(c.program, n("slot_end", slot));
    }
    op(c, lda, zero_page, at(n("frame"), 1), "carry set when frame 272 is reached");
    op(c, beq, relative, at(n("not_last")));
    op(c, lda, zero_page, at(n("frame")));
    op(c, cmp, immediate, at("", last_frame & 0xff));
    op(c, rts);
    asm_label(c.program, n("not_last"));
    op(c, clc);
    op(c, rts);
}

void emit_table(asm_program& program, const std::string& name, std::span<const std::uint8_t> bytes,
                std::string_view what)
{
    asm_comment(program, "");
    asm_comment(program, what);
    asm_label(program, name);
    asm_bytes(program, bytes);
}

// The tables from the next page on. The show program's player of a Koala picture has the lists
// of the cell groups (lists) in place of the blocks' lists.
void emit_tables(code_context& c, const c64_fade_tables& tables, const c64_group_lists* lists = nullptr)
{
    const namer& n = c.name;
    asm_fill(c.program, (0x100 - (c.program.pc & 0xff)) & 0xff);
    asm_check(c.program);
    emit_table(c.program, n("maps"), tables.maps, "16 pages: page k maps a screen byte to fade step k (both nibbles)");
    if (lists == nullptr) {
        emit_table(c.program, n("heads"), tables.heads,
                   "4 pages, one per block of 250 cells: the position (1..250) of the first cell of each value");
        emit_table(c.program, n("nexts"), tables.nexts,
                   "4 pages: the position of the next cell of the same value, 0 at the end");
    } else {
        emit_table(c.program, n("nexts"), lists->nexts,
                   "4 pages: the position of the next cell of the same value in the same group, 0 at its end");
        emit_table(c.program, n("group_heads"), lists->heads,
                   "8 pages, one per group of cells: the position of the group's first cell of each value");
    }
    emit_table(c.program, n("orig_screen"), tables.orig_screen, "4 pages: the picture's screen byte by position");
    if (!c.hires)
        emit_table(c.program, n("orig_colram"), tables.orig_colram,
                   "4 pages: the picture's colour memory by position");
    asm_check(c.program);
}

// Frames 1..272 and one call more, counted by the 6502 from init. A buffered player's init
// and commit wait for the raster and the interrupt, which plain memory never brings: its
// steps are counted from the state of memory before init (frame 0, the first buffer), which
// costs what the step after init costs, since a step's work depends on the frame alone.
bool count_steps(const fade_player& player, bool buffered, c64_memory& memory, std::vector<long>& steps,
                 long& init, std::string& reason)
{
    cpu_registers registers;
    init = 0;
    if (!buffered && !cpu_call(memory, player.program.origin, registers, init, reason))
        return false;
    steps.clear();
    for (int frame = 1; frame <= last_frame + 1; ++frame) {
        long cycles = 0;
        if (!cpu_call(memory, player.program.origin + 3, registers, cycles, reason))
            return false;
        steps.push_back(cycles);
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
        if (item.mode == relative)
            break;
    }
    cycles.cell_least = sum;
    cycles.cell_most = sum + 1;
}

bool count_cycles(fade_player& player, bool buffered, const fade_grid& grid, const namer& n, std::string& reason)
{
    auto memory = std::make_unique<c64_memory>();
    std::copy(player.bytes.begin(), player.bytes.end(),
              memory->begin() + static_cast<std::ptrdiff_t>(player.program.origin));
    auto empty = std::make_unique<c64_memory>(*memory);
    const bool grouped = buffered && !player.hires;
    const int heads = player.program.symbols.at(n(grouped ? "group_heads" : "heads"));
    std::fill_n(empty->begin() + heads, 256 * (grouped ? static_cast<int>(c64_cell_groups.size()) : c64_block_count), 0);

    player_cycles& cycles = player.cycles;
    std::vector<long> fixed;
    long init = 0;
    if (!count_steps(player, buffered, *memory, cycles.steps, cycles.init, reason) ||
        !count_steps(player, buffered, *empty, fixed, init, reason))
        return false;
    const auto frames = static_cast<std::ptrdiff_t>(last_frame);
    cycles.fixed_least = *std::min_element(fixed.begin(), fixed.begin() + frames);
    cycles.fixed_most = *std::max_element(fixed.begin(), fixed.begin() + frames);
    const auto slowest = std::max_element(cycles.steps.begin(), cycles.steps.begin() + frames);
    cycles.slowest = *slowest;
    cycles.slowest_frame = static_cast<int>(slowest - cycles.steps.begin()) + 1;
    cycles.slowest_cells = static_cast<int>(std::count_if(grid.begin(), grid.end(), [&](int value) {
        return value < cycles.slowest_frame && cycles.slowest_frame <= value + fade_length - 1;
    }));
    count_cell_cycles(player.hires, cycles);
    return true;
}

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

// The comment at the top of the source: what the coder needs to know to call the player.
std::vector<std::string> header_lines(const fade_player& player, const player_settings& settings,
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
    if (!player.hires) {
        const auto colour = [](int c) { return c == 0 ? std::string("black") : "colour " + std::to_string(c); };
        lines.push_back("The Koala background rule: the picture's background only while every cell shows");
        lines.push_back("its own colours, else black: here " + colour(rule.before) + " in frames 0.." +
                        std::to_string(rule.frame - 1) + ", " + colour(rule.after) + " from frame " +
                        std::to_string(rule.frame) + " on.");
    }
    lines.insert(lines.end(), {
        "",
        "Cycles (the JSR, the JMP behind the entry point and the RTS included):",
        "  init: " + with_commas(cycles.init) + ".",
        "  step: " + with_commas(cycles.fixed_least) + " to " + with_commas(cycles.fixed_most) +
            " with no cell in its fade window (the fixed cost, by frame);",
        "        each cell in its fade window adds " + std::to_string(cycles.cell_least) + " or " +
            std::to_string(cycles.cell_most) + ".",
        "  This picture and fade: the slowest step takes " + with_commas(cycles.slowest) + " cycles (frame " +
            std::to_string(cycles.slowest_frame) + ", " + std::to_string(cycles.slowest_cells) +
            " cells in their fade window).",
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
        "For heavier fades, draw into a second screen matrix and switch $d018 in the border, as",
        "the program of `dusklet-fade prg` does.",
        "",
    });
    return lines;
}

// The last row a cell group's cells lie in, and the line on which the beam fetches a row.
int group_cell(int group, int position_in_group)
{
    return group_first_cell(c64_cell_groups[static_cast<std::size_t>(group)]) + position_in_group;
}
int group_last_row(int group)
{
    return group_cell(group, c64_cell_groups[static_cast<std::size_t>(group)].count - 1) / fade_columns;
}
int row_line(int row) { return buffered_first_row_line + 8 * row; }
static_assert(buffered_arm_line == buffered_first_row_line + 1);

// Waits until the beam has fetched the last row of group in this frame, or the switch has
// already come (the beam is then in the next frame, where the rows are still to be fetched).
void emit_group_wait(code_context& c, int group, const std::string& tag)
{
    const namer& n = c.name;
    const std::string wait = n(tag + "beam_wait_" + std::to_string(group));
    const std::string go = n(tag + "beam_passed_" + std::to_string(group));
    asm_label(c.program, wait);
    op(c, lda, absolute, at(n("switch_request")), "group " + std::to_string(group) + ": switched already?");
    op(c, beq, relative, at(go));
    op(c, lda, absolute, at("", 0xd012));
    op(c, cmp, immediate, at("", row_line(group_last_row(group)) + 1));
    op(c, bcc, relative, at(wait), "the beam has not fetched the group's last row yet");
    asm_label(c.program, go);
}

// Frame 0 of all 1,000 cells through page 0 of the maps: from the picture's table `source`
// (orig_screen, orig_colram) into `target` (screen, screen_b, colram), in a loop named `loop`.
void emit_frame_0(code_context& c, const std::string& source, const std::string& target, const std::string& loop)
{
    const namer& n = c.name;
    op(c, ldx, immediate, at("", c64_block_cells));
    asm_label(c.program, n(loop));
    for (int part = 0; part < c64_block_count; ++part) {
        op(c, ldy, absolute_x, at(n(source), 256 * part));
        op(c, lda, absolute_y, at(n("maps")));
        op(c, sta, absolute_x, at(n(target), c64_block_cells * part - 1));
    }
    op(c, dex);
    op(c, bne, relative, at(n(loop)));
}

// Frame 0 from page 0 of the maps into a whole buffer, `screen` or `screen_b`.
void emit_fill(code_context& c, const std::string& buffer, const std::string& tag)
{
    emit_frame_0(c, "orig_screen", buffer, tag + "fill_cell_" + buffer);
}

// Frame 0 into the buffer not shown (by `back`), both buffers' code inline.
void emit_fill_back(code_context& c, const std::string& tag)
{
    const namer& n = c.name;
    op(c, lda, absolute, at(n("back")));
    op(c, bne, relative, at(n(tag + "fill_b")));
    emit_fill(c, "screen", tag);
    op(c, jmp, absolute, at(n(tag + "filled")));
    asm_label(c.program, n(tag + "fill_b"));
    emit_fill(c, "screen_b", tag);
    asm_label(c.program, n(tag + "filled"));
}

// Waits until the beam has just fetched row 0 (the first group), then asks for the buffer drawn
// and its background at the end of this frame. Only a few lines right below that row will do:
// from there every group's colours have the time up to their rows' fetch in the next frame,
// even at 1,000 changing cells. A tune whose play routine runs past those lines moves them to
// where the interrupt ended (arm_from), so that the commit still finds its lines.
void emit_arm(code_context& c, const std::string& tag, int latest_line = buffered_arm_line)
{
    const namer& n = c.name;
    const std::string armed = n(tag + "armed");
    asm_label(c.program, n(tag + "arm"));
    op(c, bit, absolute, at("", 0xd011), "wait for the beam just below row 0 (not below line 256)");
    op(c, bmi, relative, at(n(tag + "arm")));
    op(c, lda, absolute, at("", 0xd012));
    op(c, cmp, absolute, at(n("arm_from")));
    op(c, bcc, relative, at(n(tag + "arm")));
    if (latest_line > buffered_arm_line) {
        op(c, cmp, immediate, at("", latest_line + 1), "a light step may start up to here");
        op(c, bcc, relative, at(armed));
    }
    op(c, sbc, absolute, at(n("arm_from")), "else in the first lines from arm_from only");
    op(c, cmp, immediate, at("", buffered_arm_lines));
    op(c, bcs, relative, at(n(tag + "arm")));
    asm_label(c.program, armed);
    op(c, lda, absolute, at(n("background")));
    op(c, sta, absolute, at(n("switch_background")));
    op(c, ldx, absolute, at(n("back")));
    op(c, lda, absolute_x, at(n("d018_values")));
    op(c, sta, absolute, at(n("switch_request")), "the interrupt switches at the end of this frame");
}

// Waits for the switch; the other buffer is drawn into from then on.
void emit_switched(code_context& c, const std::string& tag)
{
    const namer& n = c.name;
    asm_label(c.program, n(tag + "switched"));
    op(c, lda, absolute, at(n("switch_request")));
    op(c, bne, relative, at(n(tag + "switched")));
    op(c, ldx, absolute, at(n("back")));
    op(c, lda, absolute_x, at(n("other_buffer")));
    op(c, sta, absolute, at(n("back")));
}

// The show program's player. Its step draws into the screen matrix not shown; for a Koala
// picture it walks the lists of the cell groups (c64_cell_groups) and puts every list of steps
// 1..15 it finds into its group's queue. The commit then writes the colours of the queued lists
// group by group behind the beam, so it spends time only on lists that change colour, and a
// group as small as a row can be written as soon as the beam has fetched it.
void emit_buffered_player(code_context& c, const player_settings& settings, const c64_fade_tables& tables)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    asm_constant(p, n("screen_b"), settings.screen_b);
    asm_constant(p, n("switch_request"), settings.switch_request);
    asm_constant(p, n("switch_background"), settings.switch_background);
    asm_constant(p, n("arm_from"), settings.arm_from);

    asm_comment(p, "");
    asm_label(p, n("init"));
    asm_check(p);
    op(c, jmp, absolute, at(n("first_frame")));
    asm_label(p, n("step"));
    op(c, jmp, absolute, at(n("next_frame")));
    asm_label(p, n("commit"));
    op(c, jmp, absolute, at(n("show_frame")));
    const background_switch& rule = tables.background;
    asm_label(p, n("switch_frame"));
    asm_bytes(p, std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(rule.frame & 0xff),
                                             static_cast<std::uint8_t>(rule.frame >> 8)});
    asm_label(p, n("background_before"));
    asm_bytes(p, std::array<std::uint8_t, 1>{rule.before});
    asm_label(p, n("background_after"));
    asm_bytes(p, std::array<std::uint8_t, 1>{rule.after});
    asm_comment(p, "the background of the frame drawn, and the buffer drawn into (0: screen, 1: screen_b)");
    asm_label(p, n("background"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    asm_label(p, n("back"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    asm_label(p, n("d018_values"));
    asm_bytes(p, std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(settings.d018_a),
                                             static_cast<std::uint8_t>(settings.d018_b)});
    asm_label(p, n("other_buffer"));
    asm_bytes(p, std::array<std::uint8_t, 2>{1, 0});
    asm_label(p, n("slot"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    const auto groups = static_cast<int>(c64_cell_groups.size());
    if (!c.hires) {
        asm_comment(p, "the commit's queue, group by group: the lists step found (maps page, first position)");
        asm_label(p, n("queue_page"));
        asm_bytes(p, std::array<std::uint8_t, 1>{0});
        asm_label(p, n("queue_index"));
        asm_bytes(p, std::array<std::uint8_t, 1>{0});
        asm_label(p, n("queue_count"));
        asm_bytes(p, std::vector<std::uint8_t>(static_cast<std::size_t>(groups)));
        asm_label(p, n("queue_pages"));
        asm_bytes(p, std::vector<std::uint8_t>(static_cast<std::size_t>(queue_size * groups)));
        asm_label(p, n("queue_heads"));
        asm_bytes(p, std::vector<std::uint8_t>(static_cast<std::size_t>(queue_size * groups)));
    }

    asm_comment(p, "");
    asm_comment(p, "init: frame 0 into the buffer not shown, shown at the end of a frame with its");
    asm_comment(p, "colours, then into the other buffer too. Changes A, X, Y.");
    asm_label(p, n("first_frame"));
    op(c, lda, absolute, at("", 0xd018), "the buffer not shown ($d018 reads bit 0 as 1)");
    op(c, ldx, immediate, at("", 1));
    op(c, cmp, immediate, at("", settings.d018_a | 1));
    op(c, beq, relative, at(n("back_known")));
    op(c, ldx, immediate, at("", 0));
    asm_label(p, n("back_known"));
    op(c, stx, absolute, at(n("back")));
    emit_fill_back(c, "init_");
    op(c, lda, immediate, at("", 0));
    op(c, sta, zero_page, at(n("frame")));
    op(c, sta, zero_page, at(n("frame"), 1));
    op(c, lda, absolute, at(n("background_before")));
    op(c, sta, absolute, at(n("background")));
    if (!c.hires) {
        // While the display is off (the show program's start) nothing is fetched: all at once.
        op(c, lda, immediate, at("", 0x10));
        op(c, bit, absolute, at("", 0xd011), "the display on?");
        op(c, bne, relative, at(n("init_chase")));
        emit_frame_0(c, "orig_colram", "colram", "init_colour");
        emit_arm(c, "init_dark_");
        op(c, jmp, absolute, at(n("init_coloured")));
        asm_label(p, n("init_chase"));
    }
    emit_arm(c, "init_");
    if (!c.hires)
        for (int group = 0; group < static_cast<int>(c64_cell_groups.size()); ++group) {
            const c64_cell_group& g = c64_cell_groups[static_cast<std::size_t>(group)];
            if (group > 0)
                emit_group_wait(c, group, "init_");
            const std::string loop = n("init_colour_" + std::to_string(group));
            op(c, ldx, immediate, at("", g.count));
            asm_label(p, loop);
            op(c, ldy, absolute_x, at(n("orig_colram"), 256 * g.block + g.first - 1));
            op(c, lda, absolute_y, at(n("maps")));
            op(c, sta, absolute_x, at(n("colram"), group_cell(group, 0) - 1));
            op(c, dex);
            op(c, bne, relative, at(loop));
        }
    asm_label(p, n("init_coloured"));
    emit_switched(c, "init_");
    emit_fill_back(c, "other_");
    op(c, rts);

    asm_comment(p, "");
    asm_comment(p, "step: the next frame (1..272) into the buffer not shown; carry set once frame 272");
    asm_comment(p, "is drawn. The buffer holds the frame before the last, so the cells of values");
    asm_comment(p, "frame - 16 .. frame - 1 are drawn (16: step 15 again). Changes A, X, Y.");
    asm_label(p, n("next_frame"));
    op(c, lda, zero_page, at(n("frame"), 1));
    op(c, beq, relative, at(n("advance")));
    op(c, lda, zero_page, at(n("frame")));
    op(c, cmp, immediate, at("", last_frame & 0xff));
    op(c, bcc, relative, at(n("advance")));
    op(c, rts, implied, {}, "carry set");
    asm_label(p, n("advance"));
    op(c, inc, zero_page, at(n("frame")));
    op(c, bne, relative, at(n("background_rule")));
    op(c, inc, zero_page, at(n("frame"), 1));
    asm_label(p, n("background_rule"));
    op(c, lda, zero_page, at(n("frame")));
    op(c, cmp, absolute, at(n("switch_frame")));
    op(c, lda, zero_page, at(n("frame"), 1));
    op(c, sbc, absolute, at(n("switch_frame"), 1));
    op(c, lda, absolute, at(n("background_before")));
    op(c, bcc, relative, at(n("background_set")));
    op(c, lda, absolute, at(n("background_after")));
    asm_label(p, n("background_set"));
    op(c, sta, absolute, at(n("background")));
    // Steps drawn: max(1, f - 255) <= k <= min(16, f).
    op(c, lda, zero_page, at(n("frame"), 1));
    op(c, bne, relative, at(n("late")));
    op(c, lda, immediate, at("", 1));
    op(c, sta, zero_page, at(n("zp_first_slot")));
    op(c, ldx, immediate, at("", fade_length + 1));
    op(c, lda, zero_page, at(n("frame")));
    op(c, cmp, immediate, at("", fade_length));
    op(c, bcs, relative, at(n("slot_end_set")));
    op(c, tax);
    op(c, inx);
    asm_label(p, n("slot_end_set"));
    op(c, stx, zero_page, at(n("zp_slot_end")));
    op(c, jmp, absolute, at(n("which_buffer")));
    asm_label(p, n("late"));
    op(c, ldx, zero_page, at(n("frame")));
    op(c, inx);
    op(c, stx, zero_page, at(n("zp_first_slot")));
    op(c, lda, immediate, at("", fade_length + 1));
    op(c, sta, zero_page, at(n("zp_slot_end")));
    asm_label(p, n("which_buffer"));
    if (!c.hires) {
        op(c, lda, immediate, at("", 0), "the commit's queue empty");
        for (int group = 0; group < groups; ++group)
            op(c, sta, absolute, at(n("queue_count"), group));
    }
    op(c, lda, absolute, at(n("back")));
    op(c, beq, relative, at(n("slots_a")));
    op(c, jmp, absolute, at(n("slots_b")));
    // One loop over the steps per buffer, its walks' maps page written in before each step
    // (step 16 draws page 15): a little slower than one walk per step, and far smaller.
    for (const std::string buffer : {"a", "b"}) {
        // Art Studio pictures have no colour memory to commit: their walks take the blocks' lists.
        const walk_kind kind{.screen = buffer == "a" ? "screen" : "screen_b", .colour = false, .tag = buffer + "_",
                             .patched = true, .grouped = !c.hires, .queued = !c.hires};
        const int bytes = walk_size(c.hires, kind);
        const std::string loop = n(buffer + "_step_loop"), next = n(buffer + "_step_next");
        asm_label(p, n("slots_" + buffer));
        op(c, lda, zero_page, at(n("frame")));
        op(c, sta, zero_page, at(n("zp_value")));
        op(c, ldx, immediate, at("", 1));
        op(c, stx, absolute, at(n("slot")));
        asm_label(p, loop);
        op(c, dec, zero_page, at(n("zp_value")), "value = frame - step (low 8 bits)");
        op(c, lda, absolute, at(n("slot")));
        op(c, cmp, zero_page, at(n("zp_first_slot")));
        op(c, bcc, relative, at(n(buffer + "_step_skip")));
        op(c, cmp, zero_page, at(n("zp_slot_end")));
        op(c, bcc, relative, at(n(buffer + "_step_draw")));
        asm_label(p, n(buffer + "_step_skip"));
        op(c, jmp, absolute, at(next));
        asm_label(p, n(buffer + "_step_draw"));
        op(c, ldx, absolute, at(n("slot")));
        if (!c.hires) {
            op(c, lda, absolute_x, at(n("queue_page_of_step")));
            op(c, sta, absolute, at(n("queue_page")));
        }
        op(c, lda, absolute_x, at(n("page_of_step")));
        const int walks = c.hires ? c64_block_count : groups;
        for (int walk = 0; walk < walks; ++walk)
            for (const char* half : {"page_x", "page_y"})
                op(c, sta, absolute, at(n(buffer + "_" + half, 0, walk), 3 + 2));
        for (int walk = 0; walk < walks; ++walk)
            emit_aligned_walk(c, 0, walk, kind, 0, bytes);
        asm_label(p, next);
        op(c, ldx, absolute, at(n("slot")));
        op(c, inx);
        op(c, stx, absolute, at(n("slot")));
        op(c, lda, absolute, at(n("slot")));
        op(c, cmp, immediate, at("", fade_length + 1));
        op(c, bcs, relative, at(n(buffer + "_steps_done")));
        op(c, jmp, absolute, at(loop));
        asm_label(p, n(buffer + "_steps_done"));
        op(c, jmp, absolute, at(n("drawn")));
    }
    asm_label(p, n("drawn"));
    op(c, lda, zero_page, at(n("frame"), 1), "carry set when frame 272 is reached");
    op(c, beq, relative, at(n("not_last")));
    op(c, lda, zero_page, at(n("frame")));
    op(c, cmp, immediate, at("", last_frame & 0xff));
    op(c, rts);
    asm_label(p, n("not_last"));
    op(c, clc);
    op(c, rts);

    asm_comment(p, "");
    asm_comment(p, "commit: shows the frame step drew at the end of a frame: colour memory group by");
    asm_comment(p, "group once the beam has fetched the group's rows, before it fetches them again.");
    asm_comment(p, "Returns once the frame shows. Changes A, X, Y.");
    asm_label(p, n("show_frame"));
    emit_arm(c, "commit_", settings.latest_commit_line);
    if (!c.hires) {
        for (int group = 0; group < groups; ++group) {
            if (group > 0)
                emit_group_wait(c, group, "commit_");
            // Appended rather than "c" + ...: MinGW's g++ 12 at -O3 sees a false overlap there.
            std::string tag = "c";
            tag += std::to_string(group) + "_";
            const std::string list = n(tag + "list"), done = n(tag + "done");
            op(c, ldy, immediate, at("", 0));
            op(c, cpy, absolute, at(n("queue_count"), group));
            op(c, beq, relative, at(done));
            asm_label(p, list);
            op(c, sty, absolute, at(n("queue_index")));
            op(c, lda, absolute_y, at(n("queue_pages"), queue_size * group));
            op(c, sta, absolute, at(n(tag + "page_x", 0, group), 3 + 2));
            op(c, sta, absolute, at(n(tag + "page_y", 0, group), 3 + 2));
            op(c, ldx, absolute_y, at(n("queue_heads"), queue_size * group));
            const walk_kind commit{.screen = "", .tag = tag, .patched = true, .grouped = true, .listed = true};
            emit_walk(c, 0, group, commit, 0);
            op(c, ldy, absolute, at(n("queue_index")));
            op(c, iny);
            op(c, cpy, absolute, at(n("queue_count"), group));
            op(c, bne, relative, at(list));
            asm_label(p, done);
        }
    }
    emit_switched(c, "commit_");
    op(c, rts);
}

// The player's records from settings.origin: code, parameters and tables, up to player.end.
void emit_player(bool hires, const c64_fade_tables& tables, const c64_group_lists* lists,
                 const player_settings& settings, fade_player& player)
{
    player.hires = hires;
    const namer n{settings.label};
    std::string segment = settings.label;
    std::ranges::transform(segment, segment.begin(), [](char ch) { return ch >= 'a' && ch <= 'z' ? ch - 32 : ch; });
    player.program = asm_start(settings.origin, segment);
    asm_program& p = player.program;

    asm_constant(p, n("frame"), settings.zero_page);
    asm_constant(p, n("zp_value"), settings.zero_page + 2);
    asm_constant(p, n("zp_first_slot"), settings.zero_page + 3);
    asm_constant(p, n("zp_slot_end"), settings.zero_page + 4);
    asm_constant(p, n("screen"), settings.screen);
    if (!player.hires)
        asm_constant(p, n("colram"), colour_memory);
    const bool d021 = settings.background && !player.hires;
    code_context c{p, n, player.hires, d021 ? at("", background_register) : at(n("background"))};

    if (settings.buffered) {
        emit_buffered_player(c, settings, tables);
        emit_tables(c, tables, player.hires ? nullptr : lists);
        // The maps page of each step, 1..16 (16 draws page 15 again), for step's loop.
        std::array<std::uint8_t, fade_length + 1> pages{};
        for (int slot = 1; slot <= fade_length; ++slot)
            pages[static_cast<std::size_t>(slot)] =
                static_cast<std::uint8_t>((p.symbols.at(n("maps")) >> 8) + std::min(slot, fade_length - 1));
        asm_comment(p, "the maps page of each step (16: page 15 again)");
        asm_label(p, n("page_of_step"));
        asm_bytes(p, pages);
        if (!player.hires) {
            pages[fade_length] = 0;
            asm_comment(p, "... for the commit's queue: step 16 changes no colour");
            asm_label(p, n("queue_page_of_step"));
            asm_bytes(p, pages);
        }
        player.tables_address = p.symbols.at(n("maps"));
        player.step_address = p.symbols.at(n("next_frame"));
        player.end = p.pc;
        return;
    }
    asm_comment(p, "");
    asm_label(p, n("init"));
    asm_check(p);
    op(c, jmp, absolute, at(n("first_frame")));
    asm_label(p, n("step"));
    op(c, jmp, absolute, at(n("next_frame")));
    const background_switch& rule = tables.background;
    asm_comment(p, "the Koala background rule: the frame from which the background is background_after");
    asm_comment(p, "(16 bits), and the colours before and from it");
    asm_label(p, n("switch_frame"));
    asm_bytes(p, std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(rule.frame & 0xff),
                                             static_cast<std::uint8_t>(rule.frame >> 8)});
    asm_label(p, n("background_before"));
    asm_bytes(p, std::array<std::uint8_t, 1>{rule.before});
    asm_label(p, n("background_after"));
    asm_bytes(p, std::array<std::uint8_t, 1>{rule.after});
    asm_comment(p, d021 ? "unused while the player writes $d021" : "the background colour of the frame shown");
    asm_label(p, n("background"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    emit_init(c);
    asm_comment(p, "");
    asm_comment(p, "step starts where prg's step does within its page, so that it costs the same cycles");
    asm_fill(p, (step_page_offset(player.hires) - (p.pc & 0xff)) & 0xff);
    player.step_address = p.pc;
    emit_step(c, walk_size(player.hires));
    emit_tables(c, tables);
    player.tables_address = p.symbols.at(n("maps"));
    player.end = p.pc;
}

}  // namespace


bool build_fade_player(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                       const c64_fade_settings& fade, const player_settings& settings, fade_player& player,
                       std::string& reason)
{
    if (kind != picture_kind::koala && kind != picture_kind::art_studio) {
        reason = "the fade player needs a Koala or Advanced Art Studio picture";
        return false;
    }
    player = fade_player{};
    const c64_fade_tables tables = make_c64_fade_tables(picture, grid, fade);
    const c64_group_lists lists =
        settings.buffered && kind == picture_kind::koala ? make_c64_group_lists(grid) : c64_group_lists{};
    emit_player(kind == picture_kind::art_studio, tables, &lists, settings, player);
    asm_program& p = player.program;
    const namer n{settings.label};
    const std::string segment = p.segment;
    const background_switch& rule = tables.background;

    const std::string placed = "the player and its tables (" + with_commas(player.end - settings.origin) +
                               " bytes from " + hex_address(settings.origin) + ")";
    if (player.end > 0x10000) {
        reason = placed + " would run past $ffff";
        return false;
    }
    if (settings.origin < c64_io_end && player.end > c64_io_start) {
        reason = placed + " would cover the I/O area $d000-$dfff";
        return false;
    }
    if (settings.screen < player.end && settings.screen + fade_cell_count > settings.origin) {
        reason = placed + " would overlap the screen memory at " +
                 range_text(settings.screen, settings.screen + fade_cell_count);
        return false;
    }
    if (settings.buffered && settings.screen_b < player.end && settings.screen_b + fade_cell_count > settings.origin) {
        reason = placed + " would overlap the second screen memory at " +
                 range_text(settings.screen_b, settings.screen_b + fade_cell_count);
        return false;
    }
    if (!asm_encode(p, player.bytes, reason))
        return false;
    if (!settings.described)
        return true;
    if (!count_cycles(player, settings.buffered, grid, n, reason))
        return false;
    asm_program header = asm_start(settings.origin, segment);
    for (const std::string& line : header_lines(player, settings, fade, rule, n))
        asm_comment(header, line);
    p.items.insert(p.items.begin(), header.items.begin(), header.items.end());
    return true;
}

std::string player_screen_problem(int address)
{
    if (address % 0x400 != 0 || address < 0x400 || address > 0xfc00)
        return "the screen memory must lie at a multiple of $0400 from $0400 to $fc00, not " + hex_address(address);
    if ((address >= 0x1000 && address < 0x2000) || (address >= 0x9000 && address < 0xa000))
        return "the VIC-II sees its character ROM, not the screen memory, at " + hex_address(address) +
               " ($1000-$1fff and $9000-$9fff)";
    if (address >= c64_io_start && address < c64_io_end)
        return "the screen memory cannot lie under the I/O area $d000-$dfff, where colour memory is written";
    return "";
}

std::string player_label_problem(std::string_view label)
{
    const std::string problem = label_problem(label, export_format::tass64);
    if (!problem.empty())
        return problem;
    if (label.front() == '_')
        return "the label \"" + std::string(label) + "\" must start with a letter (64tass reads _name as local)";
    return "";
}

std::vector<std::uint8_t> player_prg_file(const fade_player& player)
{
    std::vector<std::uint8_t> file(player.bytes.size() + 2);
    file[0] = static_cast<std::uint8_t>(player.program.origin & 0xff);
    file[1] = static_cast<std::uint8_t>(player.program.origin >> 8);
    std::copy(player.bytes.begin(), player.bytes.end(), file.begin() + 2);
    return file;
}
