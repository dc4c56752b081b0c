// The list walks and the other pieces the players share (player_code.h).
// Every addressing mode is chosen here as the cycle counts assume: the tables
// by position are read absolute-indexed by the position register, the maps
// page by the byte just read, so that each cell costs the same in every
// player that walks it the same way.
#include "c64/player/player_code.h"

using enum mnemonic;
using enum address_mode;

void emit_walk(code_context& c, int slot, int block, const walk_kind& kind, int page)
{
    const namer& n = c.name;
    const std::string end = n(kind.tag + "list_end", slot, block);
    const std::string cell_x = n(kind.tag + "cell_x", slot, block);
    const std::string orig_screen = n("orig_screen"), orig_colram = n("orig_colram"), maps = n("maps"),
                      screen = kind.screen.empty() ? "" : n(kind.screen), colours = n(kind.colours),
                      nexts = n("nexts");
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
    if (kind.marked)
        op(c, stx, absolute, at(n("changed"), block), "the group changes");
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
    const bool colour = !c.hires && kind.colour;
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
        if (colour) {
            if (kind.patched && !screen.empty())
                asm_label(c.program, n(kind.tag + (in_x ? "colour_page_x" : "colour_page_y"), slot, block));
            op(c, in_x ? ldy : ldx, by_position, at(orig_colram, 256 * pages));
            op(c, lda, by_colour, at(maps, 256 * page));
            op(c, sta, by_position, at(colours, c64_block_cells * pages - 1));
        }
        op(c, in_x ? ldy : ldx, by_position, at(nexts, 256 * pages));
        if (in_x)
            op(c, beq, relative, at(end));
        else
            op(c, bne, relative, at(cell_x));
    }
    asm_label(c.program, end);
}

int walk_size(bool hires, const walk_kind& kind)
{
    asm_program scratch = asm_start(0x1000, "");
    code_context c{scratch, namer{"x"}, hires, {}};
    emit_walk(c, 1, 0, kind, 1);
    return scratch.pc - scratch.origin;
}

void emit_routine_block(asm_program& program, std::initializer_list<std::string_view> lines)
{
    const std::string rule(78, '-');
    asm_comment(program, "");
    asm_comment(program, rule);
    for (const std::string_view line : lines)
        asm_comment(program, line);
    asm_comment(program, rule);
}

void emit_aligned_walk(code_context& c, int slot, int block, const walk_kind& kind, int page, int walk_bytes)
{
    if ((c.program.pc & 0xff) + walk_bytes > 0x100) {
        op(c, jmp, absolute, at(c.name(kind.tag + "walk", slot, block)), "keep the list walk inside one page");
        asm_fill(c.program, (0x100 - (c.program.pc & 0xff)) & 0xff);
    }
    emit_walk(c, slot, block, kind, page);
}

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

void emit_background_rule(code_context& c, const background_switch& rule)
{
    const namer& n = c.name;
    asm_label(c.program, n("switch_frame"));
    asm_bytes(c.program, std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(rule.frame & 0xff),
                                                     static_cast<std::uint8_t>(rule.frame >> 8)});
    asm_label(c.program, n("background_before"));
    asm_bytes(c.program, std::array<std::uint8_t, 1>{rule.before});
    asm_label(c.program, n("background_after"));
    asm_bytes(c.program, std::array<std::uint8_t, 1>{rule.after});
}

void emit_step_head(code_context& c, int last_step, const asm_operand& background, const std::string& then)
{
    const namer& n = c.name;
    op(c, lda, zero_page, at(n("frame"), 1), "frame 272 done already?");
    op(c, beq, relative, at(n("advance")));
    op(c, lda, zero_page, at(n("frame")));
    op(c, cmp, immediate, at("", player_last_frame & 0xff));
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
    op(c, sta, absolute, background);
    // Steps k drawn in frame f: max(1, f - 255) <= k <= min(last_step, f), so that f - k is 0..255.
    op(c, lda, zero_page, at(n("frame"), 1), "the steps drawn in this frame");
    op(c, bne, relative, at(n("late")));
    op(c, lda, immediate, at("", 1));
    op(c, sta, zero_page, at(n("zp_first_slot")));
    op(c, ldx, immediate, at("", last_step + 1));
    op(c, lda, zero_page, at(n("frame")));
    op(c, cmp, immediate, at("", last_step));
    op(c, bcs, relative, at(n("slot_end_set")));
    op(c, tax);
    op(c, inx);
    asm_label(c.program, n("slot_end_set"));
    op(c, stx, zero_page, at(n("zp_slot_end")));
    op(c, jmp, absolute, at(n(then)));
    asm_label(c.program, n("late"));
    op(c, ldx, zero_page, at(n("frame")), "frames 256..272");
    op(c, inx);
    op(c, stx, zero_page, at(n("zp_first_slot")));
    op(c, lda, immediate, at("", last_step + 1));
    op(c, sta, zero_page, at(n("zp_slot_end")));
}

void emit_step_tail(code_context& c)
{
    const namer& n = c.name;
    op(c, lda, zero_page, at(n("frame"), 1), "carry set when frame 272 is reached");
    op(c, beq, relative, at(n("not_last")));
    op(c, lda, zero_page, at(n("frame")));
    op(c, cmp, immediate, at("", player_last_frame & 0xff));
    op(c, rts);
    asm_label(c.program, n("not_last"));
    op(c, clc);
    op(c, rts);
}

namespace {

void emit_table(asm_program& program, const std::string& name, std::span<const std::uint8_t> bytes,
                std::string_view what)
{
    asm_comment(program, "");
    asm_comment(program, what);
    asm_label(program, name);
    asm_bytes(program, bytes);
}

}  // namespace

void emit_tables(code_context& c, const c64_fade_tables& tables, const c64_group_lists* lists)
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
