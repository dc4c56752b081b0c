// The third help page (F3): its rows and notes in the first page's style,
// each within the screen and in the font's characters.
#include "editor/video.h"
#include "draw/frames_help_page.h"
#include "draw/second_help_page.h"
#include "draw/text_format.h"
#include "tests/support/render_fixture.h"

TEST_F(render_test, frames_help_page_layout)
{
    draw_frames_help_page();
    expect_standing_render_state();
    const pixel_image screen = read_texture(screen_texture);
    const pixel clear{128, 128, 255, 0};
    EXPECT_EQ(screen.at(300, 5), clear);
    EXPECT_EQ(screen.at(1, 300), opaque_grey);
    EXPECT_LE(26 + 12 * static_cast<int>(frames_help_keys.size()), 220) << "the rows stay above the panel";
    for (std::size_t i = 0; i < frames_help_keys.size(); ++i) {
        const std::string row = std::string(frames_help_keys[i].key) + " - " + std::string(frames_help_keys[i].description);
        EXPECT_LE(220 + 7 * static_cast<int>(row.size()), 680) << row;
        EXPECT_EQ(text_mismatch(screen, 220, 26 + 12 * static_cast<int>(i), row), "");
        for (const char c : row)
            EXPECT_NE(font_charset.find(c), std::string_view::npos) << row;
    }
    for (std::size_t i = 0; i < frames_help_notes.size(); ++i) {
        const std::string_view note = frames_help_notes[i];
        EXPECT_LE(more_help_notes_x + 7 * static_cast<int>(note.size()), 680) << note;
        EXPECT_EQ(text_mismatch(screen, more_help_notes_x, more_help_notes_y + 12 * static_cast<int>(i), note), "");
        for (const char c : note)
            EXPECT_NE(font_charset.find(c), std::string_view::npos) << note;
    }
    EXPECT_NE(screen.at(340, 450), opaque_grey) << "the logo";
}
