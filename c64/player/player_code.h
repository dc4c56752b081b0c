// The pieces every fade player is written from, shared by the players of this
// folder and nothing else: names with the player's label in front, the
// context of the code being written, and the list walks.
//
// A cell's colours depend only on its fade step, clamp(frame - value, 0, 15):
// page k of `maps` gives, for every screen byte, the byte of step k (both
// nibbles mapped; a colour nibble maps through the same page, since black
// stays black).  In frame f a cell changes only when its value v is in
// f-15..f-1, at step k = f - v.  So a step visits, for k = 1..15, the cells of
// value f - k: the tables link the cells of each value, block by block (or
// group by group of rows), and a list walk follows one such list with the
// table page and the block's addresses built in.  The walk alternates X and Y
// as the position register, so the next position is loaded straight into the
// register that indexes the next cell.
#pragma once

#include "c64/machine/asm6502.h"
#include "c64/player/player_tables.h"

#include <string>
#include <string_view>
#include <initializer_list>

inline constexpr int player_last_frame = preview_frame_count;
inline constexpr int colour_memory = 0xd800;
inline constexpr int background_register = 0xd021;
inline constexpr int queue_size = 16;  // a group's lists in one step of the show program's player: at most 15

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

inline asm_operand at(const std::string& symbol, int offset = 0) { return {symbol, offset}; }

inline void op(code_context& c, mnemonic m, address_mode mode = address_mode::implied, asm_operand operand = {},
               std::string_view comment = "")
{
    asm_op(c.program, m, mode, std::move(operand), comment);
}

// What a list walk writes: the screen byte into `screen` (none when empty), the colour nibble
// into `colours` (colour memory, or a copy of it), or both; tag keeps the labels of the walk's
// copies apart.
struct walk_kind {
    std::string screen = "screen";
    bool colour = true;
    std::string colours = "colram";
    std::string tag;
    bool patched = false;  // the maps page is written into the walk's operands before it runs
    // Walks of the lists of a cell group (c64_cell_groups; `block` is then the group's index).
    // queued: the show program's step, which also puts each list it finds for steps 1..15 into
    // its group's queue for the commit (the maps page at queue_page, 0: none). listed: the
    // commit's walk, entered with the first position in X. marked: a list found marks its group
    // in `changed` (the first position, never 0).
    bool grouped = false;
    bool queued = false;
    bool listed = false;
    bool marked = false;
};

// One list walk: the cells of value zp_value in block, drawn at fade step `page`.
void emit_walk(code_context& c, int slot, int block, const walk_kind& kind, int page);

// The in-place walk of step `slot` in block.
inline void emit_walk(code_context& c, int slot, int block) { emit_walk(c, slot, block, walk_kind{}, slot); }

// The bytes of one walk of the kind.
int walk_size(bool hires, const walk_kind& kind = {});

// From a patched walk's page label to the byte that holds the maps page of the look-up behind it.
inline constexpr int page_operand = 3 + 2;

// A routine's comment block: a rule, the lines, a rule. A line "@cycles NAME" stands for the
// cycles of the routine NAME, written in once the player has been counted.
void emit_routine_block(asm_program& program, std::initializer_list<std::string_view> lines);

// A list walk that starts where it stays inside one page, so that no branch costs a cycle more.
void emit_aligned_walk(code_context& c, int slot, int block, const walk_kind& kind, int page, int walk_bytes);

// Frame 0 of all 1,000 cells through page 0 of the maps: from the picture's table `source`
// (orig_screen, orig_colram) into `target` (screen, screen_b, colram), in a loop named `loop`.
void emit_frame_0(code_context& c, const std::string& source, const std::string& target, const std::string& loop);

// The Koala background rule's parameters: the frame from which the background is
// background_after (16 bits), and the colours before and from it.
void emit_background_rule(code_context& c, const background_switch& rule);

// The start of a step: returns with the carry set once frame 272 is done; else advances the
// frame, writes its background by the Koala rule to `background`, and sets zp_first_slot and
// zp_slot_end to the steps drawn in this frame, 1..last_step (those whose value frame - step is
// 0..255), then goes on at `then`.
void emit_step_head(code_context& c, int last_step, const asm_operand& background, const std::string& then);

// The end of a step: the carry set when frame 272 is reached, clear before.
void emit_step_tail(code_context& c);

// The tables from the next page on. A player that walks the lists of the cell groups has them
// (lists) in place of the blocks' lists.
void emit_tables(code_context& c, const c64_fade_tables& tables, const c64_group_lists* lists = nullptr);
