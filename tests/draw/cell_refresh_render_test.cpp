#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/video.h"
#include "draw/cell_refresh.h"
#include "draw/main_screen.h"
#include "draw/second_help_page.h"
#include "draw/text_format.h"
#include "tests/support/render_fixture.h"

#include <string>

namespace {

// How many pixels of two images differ, and the first of them.
std::string difference(const pixel_image& a, const pixel_image& b)
{
    int count = 0;
    std::string first;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.at(x, y) == b.at(x, y)) && count++ == 0)
                first = "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return count == 0 ? "" : std::to_string(count) + " pixels differ, " + first;
}

fade_grid pattern(int seed)
{
    fade_grid grid{};
    for (int i = 0; i < fade_cell_count; ++i)
        grid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37 + seed) % 5 == 0 ? 0 : (i * seed) % 256);
    return grid;
}

}  // namespace

// Redrawing only the changed cells gives exactly the screen that composing it anew gives, for few
// and for many cells, with and without the grid and the values.
TEST_F(render_test, redrawn_cells_match_a_full_composition)
{
    fill_background_with_cell_colours();
    struct row {
        bool grid, values;
        int changed_cells;  // the first this many cells get the second pattern
    };
    for (const row& r : {row{true, true, 30}, row{false, true, 30}, row{true, false, 30}, row{true, true, 1000},
                         row{false, true, 700}}) {
        editor_state.grid_visible = r.grid;
        editor_state.values_visible = r.values;
        fadedata = pattern(3);
        redraw_screen();
        const fade_grid before = fadedata;
        const fade_grid after = pattern(11);
        std::vector<int> changed;
        for (int i = 0; i < r.changed_cells; ++i)
            if (before[static_cast<std::size_t>(i)] != after[static_cast<std::size_t>(i)]) {
                fadedata[static_cast<std::size_t>(i)] = after[static_cast<std::size_t>(i)];
                changed.push_back(i);
            }
        redraw_cells(changed);
        expect_standing_render_state();
        const pixel_image refreshed = read_texture(screen_texture);
        redraw_screen();
        const pixel_image composed = read_texture(screen_texture);
        EXPECT_EQ(difference(refreshed, composed), "")
            << "grid " << r.grid << ", values " << r.values << ", " << changed.size() << " cells";
    }
}

TEST_F(render_test, tool_preview_outlines_future_markers_and_goes_away)
{
    fill_background_with_cell_colours();
    fadedata[fade_cell_index(4, 2)] = 9;
    redraw_screen();
    const pixel_image before = read_texture(screen_texture);

    const std::vector<cell_value> planned{{fade_cell_index(3, 2), 0x21}, {fade_cell_index(4, 2), 0x22}};
    draw_tool_preview(planned);
    expect_standing_render_state();
    const pixel_image shown = read_texture(screen_texture);
    const pixel yellow{255, 255, 0, 255};
    for (const int c : {3, 4}) {
        EXPECT_EQ(shown.at(21 + 16 * c, 81 + 32), yellow) << "top-left corner of the box, cell " << c;
        EXPECT_EQ(shown.at(35 + 16 * c, 95 + 32), yellow) << "bottom-right corner of the box, cell " << c;
        EXPECT_EQ(shown.at(21 + 16 * c, 88 + 32), yellow) << "left edge";
        EXPECT_EQ(shown.at(20 + 16 * c, 88 + 32), before.at(20 + 16 * c, 88 + 32)) << "the grid line stays";
    }
    EXPECT_EQ(text_mismatch(shown, 22 + 48, 84 + 32, "21"), "");
    EXPECT_EQ(text_mismatch(shown, 22 + 64, 84 + 32, "22"), "");
    EXPECT_EQ(fadedata[fade_cell_index(3, 2)], 0) << "a preview writes nothing";

    redraw_cells(std::vector<int>{fade_cell_index(3, 2), fade_cell_index(4, 2)});
    EXPECT_EQ(difference(read_texture(screen_texture), before), "");
}

TEST_F(render_test, second_help_page_layout)
{
    draw_second_help_page();
    expect_standing_render_state();
    const pixel_image screen = read_texture(screen_texture);
    const pixel clear{128, 128, 255, 0};
    EXPECT_EQ(screen.at(300, 5), clear);
    EXPECT_EQ(screen.at(0, 300), clear);
    EXPECT_EQ(screen.at(1, 300), opaque_grey);
    EXPECT_EQ(screen.at(679, 499), opaque_grey);
    for (std::size_t i = 0; i < more_help_keys.size(); ++i) {
        const std::string row = std::string(more_help_keys[i].key) + " - " + std::string(more_help_keys[i].description);
        EXPECT_LE(220 + 7 * static_cast<int>(row.size()), 680) << row;
        EXPECT_EQ(text_mismatch(screen, 220, 26 + 12 * static_cast<int>(i), row), "");
    }
    EXPECT_EQ(text_mismatch(screen, 220, 26 + 12, "ctrl+z - undo"), "");
    for (std::size_t i = 0; i < more_help_notes.size(); ++i) {
        EXPECT_LE(more_help_notes_x + 7 * static_cast<int>(more_help_notes[i].size()), 680) << more_help_notes[i];
        EXPECT_EQ(text_mismatch(screen, more_help_notes_x, more_help_notes_y + 12 * static_cast<int>(i),
                                more_help_notes[i]),
                  "");
    }
    // Every character has a glyph: a row with a missing one would draw a gap.
    for (const help_key_type& row : more_help_keys)
        for (const char c : std::string(row.key) + std::string(row.description))
            EXPECT_NE(font_charset.find(c), std::string_view::npos) << row.key;
    for (const std::string_view note : more_help_notes)
        for (const char c : note)
            EXPECT_NE(font_charset.find(c), std::string_view::npos) << note;
    EXPECT_NE(screen.at(340, 450), opaque_grey) << "the logo";
    EXPECT_NE(screen.at(100, 180), clear) << "the help picture";
}

TEST_F(render_test, second_help_page_lists_the_c64_program_keys_in_the_panel)
{
    draw_second_help_page();
    const pixel_image screen = read_texture(screen_texture);
    for (std::size_t i = 0; i < more_help_program_keys.size(); ++i) {
        const help_key_type& key = more_help_program_keys[i];
        const std::string row = std::string(key.key) + " - " + std::string(key.description);
        const int y = more_help_program_keys_y + 12 * static_cast<int>(i);
        EXPECT_LE(220 + 7 * static_cast<int>(row.size()), 680) << row;
        EXPECT_GE(y, 220) << "inside the panel, below the full key list";
        EXPECT_LE(y + 8, more_help_notes_y) << "above the notes";
        EXPECT_EQ(text_mismatch(screen, 220, y, row), "");
        for (const char c : row)
            EXPECT_NE(font_charset.find(c), std::string_view::npos) << row;
    }
    EXPECT_EQ(text_mismatch(screen, 220, more_help_program_keys_y, "w - write the C64 program"), "");
}
