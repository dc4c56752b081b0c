#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/video.h"
#include "draw/main_screen.h"
#include "picture/background.h"
#include "tests/support/render_fixture.h"

namespace {

// True when the 640x400 picture area of screen equals the texture shown there, doubled when it is 320x200.
bool picture_area_shows(const pixel_image& screen, const pixel_image& picture)
{
    const int factor = 640 / picture.width;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            if (!(screen.at(20 + x, 80 + y) == picture.at(x / factor, y / factor)))
                return false;
    return true;
}

}  // namespace

TEST_F(render_test, main_screen_with_the_defaults)
{
    fill_background_with_cell_colours();
    redraw_screen();
    expect_standing_render_state();
    const pixel_image screen = read_texture(screen_texture);
    EXPECT_EQ(screen.at(5, 5), opaque_grey);
    EXPECT_EQ(screen.at(679, 499), opaque_grey);
    EXPECT_EQ(screen.at(19, 300), opaque_grey);
    EXPECT_TRUE(picture_area_shows(screen, read_texture(grid_texture)));
    EXPECT_EQ(text_mismatch(screen, 110, 8, "Dusklet v1.0"), "");
    EXPECT_EQ(text_mismatch(screen, 600, 8, "F1=help"), "");
    EXPECT_EQ(text_mismatch(screen, 22, 68, "value:$01"), "");
    EXPECT_EQ(text_mismatch(screen, 420, 68, "preview:$00"), "");
    EXPECT_EQ(text_mismatch(screen, 510, 68, "speed:60"), "");
    EXPECT_EQ(text_mismatch(screen, 580, 68, "scale:1x"), "");
    // Presented: the window shows exactly the composed screen.
    EXPECT_EQ(read_window().pixels.size(), screen.pixels.size());
    const pixel_image window = read_window();
    int differing = 0;
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
        const pixel a = screen.pixels[i];
        const pixel b = window.pixels[i];
        differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(render_test, status_fields_wipe_their_old_value)
{
    redraw_screen();
    editor_state.current_value = 255;
    draw_value_field();
    draw_speed_field(99);
    draw_scale_field(2);
    draw_preview_field(272);
    expect_standing_render_state();
    pixel_image screen = read_texture(screen_texture);
    EXPECT_EQ(text_mismatch(screen, 22, 68, "value:$ff"), "");
    EXPECT_EQ(text_mismatch(screen, 510, 68, "speed:1"), "");
    EXPECT_EQ(text_mismatch(screen, 580, 68, "scale:2x"), "");
    EXPECT_EQ(text_mismatch(screen, 420, 68, "preview:$10"), "");
    // The second digit of "speed:60" is gone: its cell is plain grey.
    for (int y = 68; y < 76; ++y)
        for (int x = 559; x < 566; ++x)
            ASSERT_EQ(screen.at(x, y), opaque_grey) << x << "," << y;
    draw_speed_field(1);
    screen = read_texture(screen_texture);
    EXPECT_EQ(text_mismatch(screen, 510, 68, "speed:99"), "");
}

TEST_F(render_test, grid_and_values_can_be_hidden)
{
    fill_background_with_cell_colours();
    fadedata[fade_cell_index(3, 4)] = 0x20;
    editor_state.grid_visible = false;
    editor_state.values_visible = false;
    redraw_screen();
    EXPECT_TRUE(picture_area_shows(read_texture(screen_texture), read_texture(background_texture)));
    editor_state.values_visible = true;
    redraw_screen();
    const pixel_image screen = read_texture(screen_texture);
    EXPECT_FALSE(picture_area_shows(screen, read_texture(background_texture))) << "the marker shows";
    EXPECT_EQ(text_mismatch(screen, 22 + 48, 84 + 64, "20"), "");
}

TEST_F(render_test, present_restores_the_screen_as_target)
{
    SDL_Texture* elsewhere = cell_texture;
    SDL_SetRenderTarget(renderer, elsewhere);
    SDL_SetRenderTarget(renderer, screen_texture);
    present_screen();
    expect_standing_render_state();
}
