#include "c64/program/fade_program.h"

#include "c64/player/fade_player.h"

#include "c64/program/program_code.h"
#include "c64/player/player_tables.h"

#include "c64_layout.h"

#include <algorithm>

namespace {

namespace layout = c64_layout;

static_assert(layout::block_cells == c64_block_cells && layout::block_count == c64_block_count);
static_assert(layout::end_hires <= layout::end_multicolour && layout::end_multicolour <= 0xd000);
static_assert(layout::bitmap + 8000 <= layout::maps && layout::maps + 256 * fade_length <= layout::heads);

// The program's memory from layout::load_address to layout::end_multicolour.
struct program_memory {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(layout::end_multicolour - layout::load_address);

    std::uint8_t& at(int address) { return bytes.at(static_cast<std::size_t>(address - layout::load_address)); }
};

// Copies a table to its address in the program.
template <std::size_t size>
void place_table(const std::array<std::uint8_t, size>& table, int address, program_memory& memory)
{
    std::copy(table.begin(), table.end(), memory.bytes.begin() + (address - layout::load_address));
}

void place_tables(const c64_picture& picture, const c64_fade_tables& tables, program_memory& memory)
{
    const auto bitmap_offset = static_cast<std::ptrdiff_t>(layout::bitmap - layout::load_address);
    std::copy(picture.bitmap.begin(), picture.bitmap.end(), memory.bytes.begin() + bitmap_offset);
    place_table(tables.maps, layout::maps, memory);
    place_table(tables.heads, layout::heads, memory);
    place_table(tables.nexts, layout::nexts, memory);
    place_table(tables.orig_screen, layout::orig_screen, memory);
    place_table(tables.orig_colram, layout::orig_colram, memory);
}

// The in-place player's code for the program's layout, from the end of fade.asm's code.
in_place_layout player_layout(bool hires)
{
    in_place_layout l;
    l.origin = layout::load_address + static_cast<int>((hires ? fade_code_hires : fade_code_multicolour).size());
    l.zero_page = layout::zp_frame;
    l.screen = layout::screen;
    l.maps = layout::maps;
    l.heads = layout::heads;
    l.nexts = layout::nexts;
    l.orig_screen = layout::orig_screen;
    l.orig_colram = layout::orig_colram;
    l.switch_frame = layout::param_switch_frame;
    l.background_before = layout::param_background_before;
    l.background_after = layout::param_background_after;
    return l;
}
static_assert(layout::zp_value == layout::zp_frame + 2 && layout::zp_first_slot == layout::zp_frame + 3 &&
              layout::zp_slot_end == layout::zp_frame + 4);

void set_jmp(program_memory& memory, int jmp, int target)
{
    memory.at(jmp + 1) = static_cast<std::uint8_t>(target & 0xff);
    memory.at(jmp + 2) = static_cast<std::uint8_t>(target >> 8);
}

void place_params(const c64_fade_tables& tables, int delay_ms, program_memory& memory)
{
    const background_switch& rule = tables.background;
    memory.at(layout::param_frames_per_step) = static_cast<std::uint8_t>(video_frames_per_fade_frame(delay_ms));
    memory.at(layout::param_switch_frame) = static_cast<std::uint8_t>(rule.frame & 0xFF);
    memory.at(layout::param_switch_frame + 1) = static_cast<std::uint8_t>(rule.frame >> 8);
    memory.at(layout::param_background_before) = rule.before;
    memory.at(layout::param_background_after) = rule.after;
    memory.at(layout::param_border) = 0;
}

}  // namespace

int fade_program_code_end(picture_kind kind)
{
    const bool hires = kind == picture_kind::art_studio;
    asm_program player;
    std::vector<std::uint8_t> bytes;
    std::string reason;
    return build_in_place_code(hires, player_layout(hires), player, bytes, reason) ? player.pc : player_layout(hires).origin;
}

bool build_fade_program(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                        const c64_fade_settings& settings, int delay_ms, std::vector<std::uint8_t>& prg,
                        std::string& reason)
{
    if (kind != picture_kind::koala && kind != picture_kind::art_studio) {
        reason = "the C64 program needs a Koala or Advanced Art Studio picture";
        return false;
    }
    const bool hires = kind == picture_kind::art_studio;
    const std::span<const std::uint8_t> code = hires ? fade_code_hires : fade_code_multicolour;
    program_memory memory;
    asm_program player;
    std::vector<std::uint8_t> player_bytes;
    if (!build_in_place_code(hires, player_layout(hires), player, player_bytes, reason))
        return false;
    if (code.size() + player_bytes.size() > static_cast<std::size_t>(layout::bitmap - layout::load_address)) {
        reason = "the C64 program's code runs into the bitmap";
        return false;
    }
    std::copy(code.begin(), code.end(), memory.bytes.begin());
    std::copy(player_bytes.begin(), player_bytes.end(), memory.bytes.begin() + static_cast<std::ptrdiff_t>(code.size()));
    set_jmp(memory, layout::link_first_frame, player.symbols.at("fade_first_frame"));
    set_jmp(memory, layout::entry_step, player.symbols.at("fade_next_frame"));
    const c64_fade_tables tables = make_c64_fade_tables(picture, grid, settings);
    place_params(tables, delay_ms, memory);
    place_tables(picture, tables, memory);

    const int end = hires ? layout::end_hires : layout::end_multicolour;
    prg.assign({static_cast<std::uint8_t>(layout::load_address & 0xFF),
                static_cast<std::uint8_t>(layout::load_address >> 8)});
    prg.insert(prg.end(), memory.bytes.begin(), memory.bytes.begin() + (end - layout::load_address));
    return true;
}
