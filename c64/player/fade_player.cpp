// A fade player is written as 6502 records (c64/machine/asm6502.h) by the
// procedures of this folder, one file a job: the list walks every player
// shares (list_walks.cpp), the in-place step (in_place_player.cpp), the step
// loops of the double-buffered players (buffer_steps.cpp), the show
// program's player (show_player.cpp), the coder's double-buffered player
// (double_buffered_player.cpp), and what they cost and say about themselves
// (player_report.cpp).  This file lays a player out from its origin and
// checks where it may go.
//
// The in-place layout from the origin: JMP init, JMP step, the background
// parameters, init, a gap up to the step's page offset, step, a gap up to a
// page, then the tables (player_tables.h), each whole pages.  Its variables
// live in the same kind of memory as the program's of `prg --in-place`
// (zero page and absolute), so that a step costs the same there: with the
// background left to the coder, the colour goes into a byte of the player
// instead of $d021, at the same cost.
#include "c64/player/fade_player.h"

#include "c64/machine/memory_map.h"
#include "c64/player/double_buffered_player.h"
#include "c64/player/in_place_player.h"
#include "c64/player/player_report.h"
#include "c64/player/show_player.h"
#include "c64/player/buffer_steps.h"

#include <algorithm>

namespace {

using enum mnemonic;
using enum address_mode;

std::string range_text(int from, int end) { return hex_address(from) + "-" + hex_address(end - 1); }

// The player's records from settings.origin: code, parameters and tables, up to player.end.
void emit_player(bool hires, const c64_fade_tables& tables, const c64_group_lists& lists,
                 const player_settings& settings, fade_player& player)
{
    player.hires = hires;
    const namer n{settings.label};
    std::string segment = settings.label;
    std::transform(segment.begin(), segment.end(), segment.begin(),
                   [](char ch) { return ch >= 'a' && ch <= 'z' ? ch - 32 : ch; });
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

    switch (settings.kind) {
    case player_kind::show:
        emit_show_player(c, settings, tables);
        emit_tables(c, tables, player.hires ? nullptr : &lists);
        emit_step_pages(c, !player.hires);
        break;
    case player_kind::double_buffered:
        emit_double_buffered_player(c, settings, tables);
        emit_double_buffered_tables(c, tables, lists);
        break;
    case player_kind::in_place:
        asm_comment(p, "");
        asm_label(p, n("init"));
        asm_check(p);
        op(c, jmp, absolute, at(n("first_frame")));
        asm_label(p, n("step"));
        op(c, jmp, absolute, at(n("next_frame")));
        asm_comment(p, "the Koala background rule: the frame from which the background is background_after");
        asm_comment(p, "(16 bits), and the colours before and from it");
        emit_background_rule(c, tables.background);
        asm_comment(p, d021 ? "unused while the player writes $d021" : "the background colour of the frame shown");
        asm_label(p, n("background"));
        asm_bytes(p, std::array<std::uint8_t, 1>{0});
        emit_in_place_init(c);
        emit_in_place_step(c);
        emit_tables(c, tables);
        break;
    }
    player.tables_address = p.symbols.at(n("maps"));
    player.step_address = p.symbols.at(n("next_frame"));
    player.end = p.pc;
}

}  // namespace

player_extent fade_player_extent(picture_kind kind, const player_settings& settings)
{
    fade_player player;
    emit_player(kind == picture_kind::art_studio, c64_fade_tables{}, c64_group_lists{}, settings, player);
    const int origin = settings.origin;
    return {player.tables_address - origin, player.program.symbols.at(settings.label + "_orig_screen") - origin,
            player.end - origin};
}

bool build_in_place_code(bool hires, const in_place_layout& layout, asm_program& program,
                         std::vector<std::uint8_t>& bytes, std::string& reason)
{
    const namer n{"fade"};
    program = asm_start(layout.origin, "CODE");
    asm_constant(program, n("frame"), layout.zero_page);
    asm_constant(program, n("zp_value"), layout.zero_page + 2);
    asm_constant(program, n("zp_first_slot"), layout.zero_page + 3);
    asm_constant(program, n("zp_slot_end"), layout.zero_page + 4);
    asm_constant(program, n("screen"), layout.screen);
    asm_constant(program, n("colram"), colour_memory);
    asm_constant(program, n("maps"), layout.maps);
    asm_constant(program, n("heads"), layout.heads);
    asm_constant(program, n("nexts"), layout.nexts);
    asm_constant(program, n("orig_screen"), layout.orig_screen);
    asm_constant(program, n("orig_colram"), layout.orig_colram);
    asm_constant(program, n("switch_frame"), layout.switch_frame);
    asm_constant(program, n("background_before"), layout.background_before);
    asm_constant(program, n("background_after"), layout.background_after);
    code_context c{program, n, hires, at("", background_register)};
    emit_in_place_init(c);
    emit_in_place_step(c);
    drop_routine_cycles(program);
    return asm_encode(program, bytes, reason);
}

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
    const c64_group_lists lists = settings.kind != player_kind::in_place && kind == picture_kind::koala
                                      ? make_c64_group_lists(grid)
                                      : c64_group_lists{};
    emit_player(kind == picture_kind::art_studio, tables, lists, settings, player);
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
    const int screen_b = settings.matrix.screen_b;
    if (settings.kind != player_kind::in_place && screen_b < player.end && screen_b + fade_cell_count > settings.origin) {
        reason = placed + " would overlap the second screen memory at " +
                 range_text(screen_b, screen_b + fade_cell_count);
        return false;
    }
    if (!asm_encode(p, player.bytes, reason))
        return false;
    if (!settings.described) {
        drop_routine_cycles(p);
        return !settings.steps_counted || count_player_steps(player, settings.kind, grid, reason);
    }
    if (!count_player_cycles(player, settings.kind, grid, n, reason))
        return false;
    write_routine_cycles(player);
    asm_program header = asm_start(settings.origin, segment);
    const std::vector<std::string> lines = settings.kind == player_kind::double_buffered
                                               ? double_buffered_header_lines(player, settings, fade, rule, n)
                                               : in_place_header_lines(player, settings, fade, rule, n);
    for (const std::string& line : lines)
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

int default_second_screen(int screen)
{
    for (const int offset : {0x800, -0x400, 0x400, -0x800})
        if (second_screen_problem(screen, screen + offset).empty())
            return screen + offset;
    return screen + 0x800;
}

std::string second_screen_problem(int screen, int screen_b)
{
    if (const std::string problem = player_screen_problem(screen_b); !problem.empty())
        return problem;
    if (screen_b == screen)
        return "the second screen memory must not be the first, " + hex_address(screen);
    if (screen_b >> 14 != screen >> 14)
        return "the second screen memory must lie in the VIC-II bank of the first (" +
               hex_address(screen & 0xc000) + "-" + hex_address((screen & 0xc000) + 0x3fff) + "), not at " +
               hex_address(screen_b);
    return "";
}

second_matrix second_matrix_of(int screen, int screen_b)
{
    return {screen_b, ((screen & 0x3fff) >> 10) << 4, ((screen_b & 0x3fff) >> 10) << 4};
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
