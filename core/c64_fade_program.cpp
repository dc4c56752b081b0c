#include "core/c64_fade_program.h"

#include "core/c64_fade_code.h"

#include "c64_layout.h"

#include <algorithm>

namespace {

namespace layout = c64_layout;

static_assert(layout::block_cells * layout::block_count == fade_cell_count);
static_assert(layout::end_hires <= layout::end_multicolour && layout::end_multicolour <= 0xd000);
static_assert(layout::bitmap + 8000 <= layout::maps && layout::maps + 256 * fade_length <= layout::heads);

// The program's memory from layout::load_address to layout::end_multicolour.
struct program_memory {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(layout::end_multicolour - layout::load_address);

    std::uint8_t& at(int address) { return bytes.at(static_cast<std::size_t>(address - layout::load_address)); }
};

// Links the cells of each fade value, block by block: heads[block][value] is the position
// (1..250) of the first such cell, nexts[block][position] that of the next; 0 ends a list.
void place_cell_lists(const fade_grid& grid, program_memory& memory)
{
    for (int block = 0; block < layout::block_count; ++block) {
        std::array<int, 256> last{};  // the position last linked for each value, 0 for none yet
        for (int position = 1; position <= layout::block_cells; ++position) {
            const int value = grid[static_cast<std::size_t>(layout::block_cells * block + position - 1)];
            if (last[static_cast<std::size_t>(value)] == 0)
                memory.at(layout::heads + 256 * block + value) = static_cast<std::uint8_t>(position);
            else
                memory.at(layout::nexts + 256 * block + last[static_cast<std::size_t>(value)]) =
                    static_cast<std::uint8_t>(position);
            last[static_cast<std::size_t>(value)] = position;
        }
    }
}

void place_picture(const c64_picture& picture, program_memory& memory)
{
    const auto bitmap_offset = static_cast<std::ptrdiff_t>(layout::bitmap - layout::load_address);
    std::copy(picture.bitmap.begin(), picture.bitmap.end(), memory.bytes.begin() + bitmap_offset);
    for (int block = 0; block < layout::block_count; ++block)
        for (int position = 1; position <= layout::block_cells; ++position) {
            const auto cell = static_cast<std::size_t>(layout::block_cells * block + position - 1);
            memory.at(layout::orig_screen + 256 * block + position) = picture.screen[cell];
            memory.at(layout::orig_colram + 256 * block + position) = picture.colram[cell] & 15;
        }
}

// Page k of the maps: every screen byte at step k, both nibbles mapped.
void place_maps(const c64_fade_settings& settings, program_memory& memory)
{
    const fade_colour_table table = make_fade_colour_table(settings);
    for (int k = 0; k < fade_length; ++k) {
        const auto& colour = table.colour[static_cast<std::size_t>(k)];
        for (int b = 0; b < 256; ++b)
            memory.at(layout::maps + 256 * k + b) = static_cast<std::uint8_t>(colour[b >> 4] << 4 | colour[b & 15]);
    }
}

void place_params(const c64_picture& picture, const fade_grid& grid, const c64_fade_settings& settings,
                  int delay_ms, program_memory& memory)
{
    const background_switch rule = c64_background_switch(grid, settings.mode, picture.background);
    memory.at(layout::param_frames_per_step) = static_cast<std::uint8_t>(video_frames_per_fade_frame(delay_ms));
    memory.at(layout::param_switch_frame) = static_cast<std::uint8_t>(rule.frame & 0xFF);
    memory.at(layout::param_switch_frame + 1) = static_cast<std::uint8_t>(rule.frame >> 8);
    memory.at(layout::param_background_before) = rule.before;
    memory.at(layout::param_background_after) = rule.after;
    memory.at(layout::param_border) = 0;
}

}  // namespace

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
    if (code.size() > static_cast<std::size_t>(layout::bitmap - layout::load_address)) {
        reason = "the embedded C64 program runs into the bitmap";
        return false;
    }
    std::copy(code.begin(), code.end(), memory.bytes.begin());
    place_params(picture, grid, settings, delay_ms, memory);
    place_picture(picture, memory);
    place_maps(settings, memory);
    place_cell_lists(grid, memory);

    const int end = hires ? layout::end_hires : layout::end_multicolour;
    prg.assign({static_cast<std::uint8_t>(layout::load_address & 0xFF),
                static_cast<std::uint8_t>(layout::load_address >> 8)});
    prg.insert(prg.end(), memory.bytes.begin(), memory.bytes.begin() + (end - layout::load_address));
    return true;
}
