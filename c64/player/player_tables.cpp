#include "c64/player/player_tables.h"

namespace {

std::size_t at(int page, int index) { return static_cast<std::size_t>(256 * page + index); }

// Links the cells of each fade value, block by block.
void link_cells(const fade_grid& grid, c64_fade_tables& tables)
{
    for (int block = 0; block < c64_block_count; ++block) {
        std::array<int, 256> last{};  // the position last linked for each value, 0 for none yet
        for (int position = 1; position <= c64_block_cells; ++position) {
            const int value = grid[static_cast<std::size_t>(c64_block_cells * block + position - 1)];
            int& previous = last[static_cast<std::size_t>(value)];
            if (previous == 0)
                tables.heads[at(block, value)] = static_cast<std::uint8_t>(position);
            else
                tables.nexts[at(block, previous)] = static_cast<std::uint8_t>(position);
            previous = position;
        }
    }
}

}  // namespace

c64_group_lists make_c64_group_lists(const fade_grid& grid)
{
    c64_group_lists lists;
    for (std::size_t g = 0; g < c64_cell_groups.size(); ++g) {
        const c64_cell_group& group = c64_cell_groups[g];
        std::uint8_t* heads = lists.heads.data() + 256 * g;
        std::array<int, 256> last{};
        for (int position = group.first; position < group.first + group.count; ++position) {
            const int value = grid[static_cast<std::size_t>(c64_block_cells * group.block + position - 1)];
            int& previous = last[static_cast<std::size_t>(value)];
            if (previous == 0)
                heads[value] = static_cast<std::uint8_t>(position);
            else
                lists.nexts[at(group.block, previous)] = static_cast<std::uint8_t>(position);
            previous = position;
        }
    }
    return lists;
}

c64_fade_tables make_c64_fade_tables(const c64_picture& picture, const fade_grid& grid,
                                     const c64_fade_settings& settings)
{
    c64_fade_tables tables;
    const fade_colour_table table = make_fade_colour_table(settings);
    for (int k = 0; k < fade_length; ++k) {
        const auto& colour = table.colour[static_cast<std::size_t>(k)];
        for (int b = 0; b < 256; ++b)
            tables.maps[at(k, b)] = static_cast<std::uint8_t>(colour[static_cast<std::size_t>(b >> 4)] << 4 |
                                                              colour[static_cast<std::size_t>(b & 15)]);
    }
    link_cells(grid, tables);
    for (int block = 0; block < c64_block_count; ++block)
        for (int position = 1; position <= c64_block_cells; ++position) {
            const auto cell = static_cast<std::size_t>(c64_block_cells * block + position - 1);
            tables.orig_screen[at(block, position)] = picture.screen[cell];
            tables.orig_colram[at(block, position)] = picture.colram[cell] & 15;
        }
    tables.background = c64_background_switch(grid, settings.mode, picture.background);
    return tables;
}
