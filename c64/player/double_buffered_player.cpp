// A frame drawn by step is shown at the next call of show, and step waits
// (before it draws) until the frame it drew last has been shown: the buffer
// it is about to draw into is on screen until then.  The screen matrices
// need no care at the switch, since the VIC-II reads the matrix named by
// $d018 on each bad line.  Colour memory has one buffer, so step writes the
// colours into a copy and marks the groups of cells (c64_cell_groups) it
// changed; show, called below the last row (line 251 or later) while the
// beam is in the lower border, copies the marked groups in screen order.  A
// row's 40 colours take about 470 cycles, about what the beam needs for a row
// of eight lines beside its bad line, and the copy starts with the whole
// border and the upper border ahead of it (some 7,000 cycles on PAL, 4,000 on
// NTSC): so every row is written before the beam fetches it in the next
// frame, even when all 1,000 cells change.  The step costs what the in-place
// step costs per cell (the screen byte and the colour, in one walk); the copy
// costs about 12 cycles for every cell of a changed group.
#include "c64/player/double_buffered_player.h"

#include "c64/player/buffer_steps.h"

using enum mnemonic;
using enum address_mode;

std::vector<colour_chunk> colour_chunks()
{
    std::vector<colour_chunk> chunks;
    for (int group = 0; group < static_cast<int>(c64_cell_groups.size()); ++group) {
        const c64_cell_group& g = c64_cell_groups[static_cast<std::size_t>(group)];
        for (int from = 0; from < g.count; from += fade_columns)
            chunks.push_back({group, group_first_cell(g) + from, std::min(fade_columns, g.count - from)});
    }
    return chunks;
}

namespace {

constexpr bool chunks_are_even()
{
    for (const c64_cell_group& g : c64_cell_groups)
        if (g.count % 2 != 0 || (g.count % fade_columns) % 2 != 0)
            return false;
    return true;
}
static_assert(chunks_are_even(), "show copies two cells a loop round");

// The variables after the entry points.
void emit_variables(code_context& c, const player_settings& settings, const c64_fade_tables& tables)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    emit_background_rule(c, tables.background);
    asm_comment(p, "the background of the frame shown, and of the frame drawn");
    asm_label(p, n("background"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    asm_label(p, n("background_drawn"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    asm_comment(p, "not 0 while a frame drawn waits for show");
    asm_label(p, n("pending"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    asm_comment(p, "the buffer drawn into (0: screen, 1: screen_b), and $d018's upper bits for each");
    asm_label(p, n("back"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    asm_label(p, n("d018_values"));
    asm_bytes(p, std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(settings.matrix.d018_a),
                                             static_cast<std::uint8_t>(settings.matrix.d018_b)});
    asm_label(p, n("other_buffer"));
    asm_bytes(p, std::array<std::uint8_t, 2>{1, 0});
    asm_label(p, n("slot"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    if (!c.hires) {
        asm_comment(p, "by group of cells: not 0 when step changed a colour there");
        asm_label(p, n("changed"));
        asm_bytes(p, std::vector<std::uint8_t>(c64_cell_groups.size()));
    }
}

void emit_init(code_context& c)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    emit_routine_block(p, {
        "init: shows frame 0. Writes frame 0 into both screen matrices, colour memory",
        "(at once, as the in-place player does: call it with the display off, or before",
        "the picture is shown) and its copy, and sets $d018's upper four bits to show",
        "the first matrix; the frame counter to 0 and the background of frame 0.",
        "In: nothing. Out: nothing. Changes: A, X, Y, the flags, $d018 (bits 4-7).",
        "@cycles init",
    });
    asm_label(p, n("first_frame"));
    emit_frame_0(c, "orig_screen", "screen", "fill_a");
    emit_frame_0(c, "orig_screen", "screen_b", "fill_b");
    if (!c.hires) {
        emit_frame_0(c, "orig_colram", "colour_copy", "fill_copy");
        emit_frame_0(c, "orig_colram", "colram", "fill_colours");
    }
    op(c, lda, absolute, at("", 0xd018), "show the first matrix");
    op(c, and_, immediate, at("", 0x0f));
    op(c, ora, absolute_x, at(n("d018_values")), "X is 0 here");
    op(c, sta, absolute, at("", 0xd018));
    op(c, ldx, immediate, at("", 1));
    op(c, stx, absolute, at(n("back")));
    op(c, lda, immediate, at("", 0));
    op(c, sta, zero_page, at(n("frame")));
    op(c, sta, zero_page, at(n("frame"), 1));
    op(c, sta, absolute, at(n("pending")));
    if (!c.hires)
        for (int group = 0; group < static_cast<int>(c64_cell_groups.size()); ++group)
            op(c, sta, absolute, at(n("changed"), group));
    op(c, lda, absolute, at(n("background_before")));
    op(c, sta, absolute, at(n("background")));
    if (c.background.symbol.empty())
        op(c, sta, absolute, c.background);
    op(c, rts);
}

void emit_step(code_context& c)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    emit_routine_block(p, {
        "step: the next frame (1..272) into the matrix not shown (and, for a Koala",
        "picture, into the copy of colour memory, marking the groups it changes). That",
        "matrix holds the frame before the last, so the cells of values frame - 16 ..",
        "frame - 1 are drawn (16: step 15 again). First waits until show has shown the",
        "frame step drew last (at once when show ran since): do not call it from an",
        "interrupt that comes before show's.",
        "In: nothing. Out: the carry set once frame 272 is drawn (clear before); a call",
        "after that changes nothing. Changes: A, X, Y, the flags.",
        "@cycles step",
    });
    // The wait comes first: the frame drawn last and its background stay as they are until shown.
    asm_label(p, n("next_frame"));
    op(c, lda, absolute, at(n("pending")), "the frame drawn last shown yet?");
    op(c, bne, relative, at(n("next_frame")));
    emit_step_head(c, fade_length, at(n("background_drawn")), "slots");
    asm_label(p, n("slots"));
    emit_buffer_step_loops(c, [&](const std::string& buffer) {
        return walk_kind{.screen = buffer == "a" ? "screen" : "screen_b", .colour = !c.hires,
                         .colours = "colour_copy", .tag = buffer + "_", .patched = true, .grouped = !c.hires,
                         .marked = !c.hires};
    });
    asm_label(p, n("drawn"));
    op(c, lda, immediate, at("", 1), "for show");
    op(c, sta, absolute, at(n("pending")));
    emit_step_tail(c);
}

void emit_show(code_context& c)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    emit_routine_block(p, {
        "show: shows the frame step drew, if any: switches $d018 to its matrix, sets the",
        "background, and copies the changed groups of colours into colour memory, row",
        "by row in screen order. Call it from a raster interrupt on a line of the lower",
        "border (251 or later), before your own work there: see the header for how long",
        "it may start after line 251.",
        "In: nothing. Out: nothing. Changes: A, X, the flags, $d018 (bits 4-7).",
        "@cycles show",
    });
    asm_label(p, n("show_frame"));
    op(c, lda, absolute, at(n("pending")), "a frame to show?");
    op(c, bne, relative, at(n("switch")));
    op(c, rts);
    asm_label(p, n("switch"));
    op(c, lda, absolute, at("", 0xd018));
    op(c, and_, immediate, at("", 0x0f));
    op(c, ldx, absolute, at(n("back")));
    op(c, ora, absolute_x, at(n("d018_values")));
    op(c, sta, absolute, at("", 0xd018));
    op(c, lda, absolute, at(n("background_drawn")));
    op(c, sta, absolute, at(n("background")));
    if (c.background.symbol.empty())
        op(c, sta, absolute, c.background);
    if (!c.hires) {
        const std::vector<colour_chunk> chunks = colour_chunks();
        for (int group = 0; group < static_cast<int>(c64_cell_groups.size()); ++group) {
            const std::string skip = n("copied", group);
            op(c, lda, absolute, at(n("changed"), group), "group " + std::to_string(group) + " changed?");
            op(c, beq, relative, at(skip));
            int part = 0;
            for (const colour_chunk& chunk : chunks) {
                if (chunk.group != group)
                    continue;
                const int half = chunk.count / 2;
                const std::string loop = n("copy", group, part++);
                op(c, ldx, immediate, at("", half));
                asm_label(p, loop);
                op(c, lda, absolute_x, at(n("colour_copy"), chunk.first_cell - 1));
                op(c, sta, absolute_x, at(n("colram"), chunk.first_cell - 1));
                op(c, lda, absolute_x, at(n("colour_copy"), chunk.first_cell + half - 1));
                op(c, sta, absolute_x, at(n("colram"), chunk.first_cell + half - 1));
                op(c, dex);
                op(c, bne, relative, at(loop));
            }
            op(c, lda, immediate, at("", 0));
            op(c, sta, absolute, at(n("changed"), group));
            asm_label(p, skip);
        }
    }
    op(c, ldx, absolute, at(n("back")), "the other matrix is drawn into next");
    op(c, lda, absolute_x, at(n("other_buffer")));
    op(c, sta, absolute, at(n("back")));
    op(c, lda, immediate, at("", 0));
    op(c, sta, absolute, at(n("pending")));
    op(c, rts);
}

}  // namespace

void emit_double_buffered_player(code_context& c, const player_settings& settings, const c64_fade_tables& tables)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    asm_constant(p, n("screen_b"), settings.matrix.screen_b);
    asm_comment(p, "");
    asm_label(p, n("init"));
    asm_check(p);
    op(c, jmp, absolute, at(n("first_frame")));
    asm_label(p, n("step"));
    op(c, jmp, absolute, at(n("next_frame")));
    asm_label(p, n("show"));
    op(c, jmp, absolute, at(n("show_frame")));
    emit_variables(c, settings, tables);
    emit_init(c);
    emit_step(c);
    emit_show(c);
}

void emit_double_buffered_tables(code_context& c, const c64_fade_tables& tables, const c64_group_lists& lists)
{
    emit_tables(c, tables, c.hires ? nullptr : &lists);
    emit_step_pages(c, false);
    if (!c.hires) {
        asm_fill(c.program, (0x100 - (c.program.pc & 0xff)) & 0xff);
        asm_comment(c.program, "");
        asm_comment(c.program, "the copy of colour memory: the colours of the frame drawn last, by cell");
        asm_label(c.program, c.name("colour_copy"));
        asm_bytes(c.program, std::vector<std::uint8_t>(fade_cell_count));
    }
}
