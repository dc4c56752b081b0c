#include "c64/player/buffer_steps.h"

#include <algorithm>

using enum mnemonic;
using enum address_mode;

void emit_buffer_step_loops(code_context& c, const std::function<walk_kind(const std::string&)>& kind_of)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    op(c, lda, absolute, at(n("back")));
    op(c, beq, relative, at(n("slots_a")));
    op(c, jmp, absolute, at(n("slots_b")));
    for (const std::string buffer : {"a", "b"}) {
        const walk_kind kind = kind_of(buffer);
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
        if (kind.queued) {
            op(c, lda, absolute_x, at(n("queue_page_of_step")));
            op(c, sta, absolute, at(n("queue_page")));
        }
        op(c, lda, absolute_x, at(n("page_of_step")));
        const int walks = kind.grouped ? static_cast<int>(c64_cell_groups.size()) : c64_block_count;
        const bool two_pages = kind.colour && !kind.screen.empty() && !c.hires;
        for (int walk = 0; walk < walks; ++walk) {
            for (const char* half : {"page_x", "page_y"})
                op(c, sta, absolute, at(n(buffer + "_" + half, 0, walk), page_operand));
            if (two_pages)
                for (const char* half : {"colour_page_x", "colour_page_y"})
                    op(c, sta, absolute, at(n(buffer + "_" + half, 0, walk), page_operand));
        }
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
}

void emit_step_pages(code_context& c, bool queue)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    std::array<std::uint8_t, fade_length + 1> pages{};
    for (int slot = 1; slot <= fade_length; ++slot)
        pages[static_cast<std::size_t>(slot)] =
            static_cast<std::uint8_t>((p.symbols.at(n("maps")) >> 8) + std::min(slot, fade_length - 1));
    asm_comment(p, "the maps page of each step (16: page 15 again)");
    asm_label(p, n("page_of_step"));
    asm_bytes(p, pages);
    if (queue) {
        pages[fade_length] = 0;
        asm_comment(p, "... for the commit's queue: step 16 changes no colour");
        asm_label(p, n("queue_page_of_step"));
        asm_bytes(p, pages);
    }
}
