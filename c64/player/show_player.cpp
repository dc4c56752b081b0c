// The show program's player (c64/program/show.asm runs it from its main
// loop).  Its step draws into the screen matrix not shown; for a Koala
// picture it walks the lists of the cell groups (c64_cell_groups) and puts
// every list of steps 1..15 it finds into its group's queue.  The commit then
// writes the colours of the queued lists group by group behind the beam, so
// it spends time only on lists that change colour, and a group as small as a
// row can be written as soon as the beam has fetched it; then it asks the
// show program's interrupt to switch $d018 and $d021 in the lower border.
#include "c64/player/show_player.h"

#include "c64/player/buffer_steps.h"

using enum mnemonic;
using enum address_mode;

namespace {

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

// The entry points and the variables.
void emit_variables(code_context& c, const player_settings& settings, const c64_fade_tables& tables)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    asm_constant(p, n("screen_b"), settings.matrix.screen_b);
    asm_constant(p, n("switch_request"), settings.show.switch_request);
    asm_constant(p, n("switch_background"), settings.show.switch_background);
    asm_constant(p, n("arm_from"), settings.show.arm_from);

    asm_comment(p, "");
    asm_label(p, n("init"));
    asm_check(p);
    op(c, jmp, absolute, at(n("first_frame")));
    asm_label(p, n("step"));
    op(c, jmp, absolute, at(n("next_frame")));
    asm_label(p, n("commit"));
    op(c, jmp, absolute, at(n("show_frame")));
    emit_background_rule(c, tables.background);
    asm_comment(p, "the background of the frame drawn, and the buffer drawn into (0: screen, 1: screen_b)");
    asm_label(p, n("background"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    asm_label(p, n("back"));
    asm_bytes(p, std::array<std::uint8_t, 1>{0});
    asm_label(p, n("d018_values"));
    asm_bytes(p, std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(settings.matrix.d018_a),
                                             static_cast<std::uint8_t>(settings.matrix.d018_b)});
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
}

void emit_init(code_context& c, const player_settings& settings)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    emit_routine_block(p, {
        "init: frame 0 into the buffer not shown, shown at the end of a video frame with",
        "its colours, then into the other buffer too.",
        "In: nothing. Out: nothing. Changes: A, X, Y, the flags.",
    });
    asm_label(p, n("first_frame"));
    op(c, lda, absolute, at("", 0xd018), "the buffer not shown ($d018 reads bit 0 as 1)");
    op(c, ldx, immediate, at("", 1));
    op(c, cmp, immediate, at("", settings.matrix.d018_a | 1));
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
}

void emit_step(code_context& c)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    const auto groups = static_cast<int>(c64_cell_groups.size());
    emit_routine_block(p, {
        "step: the next frame (1..272) into the buffer not shown. The buffer holds the",
        "frame before the last, so the cells of values frame - 16 .. frame - 1 are drawn",
        "(16: step 15 again); for a Koala picture each list of steps 1..15 goes into its",
        "group's queue for the commit.",
        "In: nothing. Out: the carry set once frame 272 is drawn. Changes: A, X, Y, the flags.",
    });
    asm_label(p, n("next_frame"));
    emit_step_head(c, fade_length, at(n("background")), "which_buffer");
    asm_label(p, n("which_buffer"));
    if (!c.hires) {
        op(c, lda, immediate, at("", 0), "the commit's queue empty");
        for (int group = 0; group < groups; ++group)
            op(c, sta, absolute, at(n("queue_count"), group));
    }
    emit_buffer_step_loops(c, [&](const std::string& buffer) {
        // Art Studio pictures have no colour memory to commit: their walks take the blocks' lists.
        return walk_kind{.screen = buffer == "a" ? "screen" : "screen_b", .colour = false, .tag = buffer + "_",
                         .patched = true, .grouped = !c.hires, .queued = !c.hires};
    });
    asm_label(p, n("drawn"));
    emit_step_tail(c);
}

void emit_commit(code_context& c, const player_settings& settings)
{
    asm_program& p = c.program;
    const namer& n = c.name;
    const auto groups = static_cast<int>(c64_cell_groups.size());
    emit_routine_block(p, {
        "commit: shows the frame step drew at the end of a video frame: writes colour",
        "memory group by group once the beam has fetched the group's rows, before it",
        "fetches them again, and asks the show program's interrupt for the switch.",
        "In: nothing. Out: returns once the frame shows. Changes: A, X, Y, the flags.",
    });
    asm_label(p, n("show_frame"));
    emit_arm(c, "commit_", settings.show.latest_commit_line);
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

}  // namespace

void emit_show_player(code_context& c, const player_settings& settings, const c64_fade_tables& tables)
{
    emit_variables(c, settings, tables);
    emit_init(c, settings);
    emit_step(c);
    emit_commit(c, settings);
}
