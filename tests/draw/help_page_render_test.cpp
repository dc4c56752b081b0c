#include "editor/video.h"
#include "draw/help_screen.h"
#include "tests/support/render_fixture.h"

TEST_F(render_test, help_page_layout)
{
    draw_help_page();
    expect_standing_render_state();
    const pixel_image screen = read_texture(screen_texture);
    const pixel clear{128, 128, 255, 0};
    EXPECT_EQ(screen.at(300, 5), clear);
    EXPECT_EQ(screen.at(0, 300), clear) << "the panel starts at x = 1";
    EXPECT_EQ(screen.at(1, 300), opaque_grey);
    EXPECT_EQ(screen.at(679, 499), opaque_grey);
    EXPECT_EQ(screen.at(300, 219), clear);
    for (std::size_t i = 0; i < help_keys.size(); ++i) {
        const std::string row = std::string(help_keys[i].key) + " - " + std::string(help_keys[i].description);
        EXPECT_EQ(text_mismatch(screen, 220, 26 + 12 * static_cast<int>(i), row), "");
    }
    EXPECT_EQ(text_mismatch(screen, 220, 26, "F1 - help"), "");
    EXPECT_EQ(text_mismatch(screen, 220, 206, "ESC - exit"), "");
    for (std::size_t i = 0; i < help_picture_types.size(); ++i)
        EXPECT_EQ(text_mismatch(screen, 25, 360 + 12 * static_cast<int>(i), help_picture_types[i]), "");
    // The help picture and the logo are drawn over the page.
    int covered = 0;
    for (int y = 98; y < 98 + 164; ++y)
        for (int x = 30; x < 30 + 176; ++x)
            covered += !(screen.at(x, y) == clear) && !(screen.at(x, y) == opaque_grey);
    EXPECT_GT(covered, 176 * 164 / 2);
    EXPECT_NE(screen.at(340, 450), opaque_grey);
}
