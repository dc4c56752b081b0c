// The in-place step walks, for each step k of 1..15 drawn in a frame, the
// lists of value frame - k in the four blocks, one unrolled walk per (step,
// block) with the maps page of its step built in: the fastest way to draw,
// at about 3,200 bytes of code for a Koala picture.
#include "c64/player/in_place_player.h"

using enum mnemonic;
using enum address_mode;

void emit_in_place_init(code_context& c)
{
    const namer& n = c.name;
    emit_routine_block(c.program, {
        "init: shows frame 0. Writes frame 0 into the screen (and colour) memory through",
        "page 0 of the maps, the frame counter to 0 and the background of frame 0.",
        "In: nothing. Out: nothing. Changes: A, X, Y, the flags.",
        "@cycles init",
    });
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

void emit_in_place_step(code_context& c)
{
    const namer& n = c.name;
    asm_comment(c.program, "");
    asm_comment(c.program, "step starts at the same place within its page wherever it lies, so that it costs the same");
    asm_fill(c.program, (in_place_step_page_offset(c.hires) - (c.program.pc & 0xff)) & 0xff);
    emit_routine_block(c.program, {
        "step: the next frame (1..272), drawn in place. A cell of value v changes in",
        "frames v+1..v+15, at step frame - v: for k = 1..15 the list of value frame - k",
        "is walked in each block, with page k of the maps.",
        "In: nothing. Out: the carry set once frame 272 is done (clear before); a call",
        "after that changes nothing. Changes: A, X, Y, the flags.",
        "@cycles step",
    });
    asm_label(c.program, n("next_frame"));
    asm_check(c.program);
    emit_step_head(c, fade_length - 1, c.background, "slots");
    asm_label(c.program, n("slots"));
    op(c, lda, zero_page, at(n("frame")));
    op(c, sta, zero_page, at(n("zp_value")));
    const int walk_bytes = walk_size(c.hires);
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
    emit_step_tail(c);
}
