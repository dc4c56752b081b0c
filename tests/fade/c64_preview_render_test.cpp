// The editor's C64 colour preview against the core: its frames, drawn into
// screen_texture as the preview draws them and read back over the picture
// area, are the core's C64 frames (and so those of `dusklet-fade render
// --c64`), in the 16 palette colours only; and the c key's rules: a note on
// the status line while it is on, nothing at all without a C64 picture, and
// back to blending when a picture that is no C64 one is loaded; and the l key,
// which takes the next built-in fade table while the C64 colours are on.
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/video.h"
#include "c64/fade/c64_fade.h"
#include "c64/picture/c64_formats.h"
#include "c64/picture/c64_image.h"
#include "draw/main_screen.h"
#include "draw/screen_layout.h"
#include "fade/c64_preview.h"
#include "fade/preview.h"
#include "picture/background.h"
#include "picture/c64_background.h"
#include "tests/support/c64_files.h"
#include "tests/support/image_files.h"
#include "tests/support/pictures.h"
#include "tests/support/png_files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/scratch.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

namespace {

bool software_renderer()
{
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return std::string_view(info.name) == "software";
}

bool is_palette_colour(const pixel& p)
{
    return std::ranges::any_of(c64_palette,
                               [&p](const c64_colour& c) { return p.r == c.red && p.g == c.green && p.b == c.blue; });
}

// The first pixel of the picture area that differs from the core's frame by more than tolerance
// in red, green or blue, or that is no palette colour, described; empty when there is none.
std::string first_mismatch(const pixel_image& screen, std::span<const std::uint32_t, c64_pixel_count> core_frame,
                           int scale, int tolerance)
{
    const preview_layout layout = preview_layout_for(scale);
    for (int y = 0; y < c64_height * scale; ++y)
        for (int x = 0; x < c64_width * scale; ++x) {
            const std::uint32_t want = core_frame[static_cast<std::size_t>(y / scale * c64_width + x / scale)];
            const pixel seen = screen.at(layout.origin_x * scale + x, layout.origin_y * scale + y);
            const pixel wanted{static_cast<std::uint8_t>(want >> 16), static_cast<std::uint8_t>(want >> 8),
                               static_cast<std::uint8_t>(want), seen.a};
            if (!near(seen, wanted, tolerance) || !is_palette_colour(seen)) {
                std::ostringstream out;
                out << "picture pixel (" << x << ", " << y << ") is " << seen << ", the core has " << wanted;
                return out.str();
            }
        }
    return {};
}

struct c64_file {
    picture_kind kind;
    c64_picture picture;
};

// The file as the core reads it, apart from the editor's own record of it.
c64_file read_c64_file(const std::string& path)
{
    c64_file file{picture_kind_for(path), {}};
    const std::vector<std::uint8_t> bytes = read_whole_file(path);
    std::string reason;
    EXPECT_TRUE(file.kind == picture_kind::koala ? parse_koala(bytes, file.picture, reason)
                                                 : parse_art_studio(bytes, file.picture, reason))
        << reason;
    return file;
}

// Loads the picture as the editor does and plays its C64 frames as the preview draws them (the
// start, then each frame over the last), both fades at both scales, comparing the checked ones
// with the core's frames of file.
void expect_c64_frames_equal_the_core(const std::string& path, const c64_file& file)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    std::string error;
    ASSERT_TRUE(load_background(path, error)) << error;
    // Start frames all over the range, so that most frames hold cells before, inside and past their window.
    for (int i = 0; i < fade_cell_count; ++i)
        fadedata[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37 + i / 40 * 11) % 256);
    editor_state.c64_colours = true;
    const std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture(create_c64_frame_texture(),
                                                                              SDL_DestroyTexture);
    ASSERT_TRUE(texture);
    const std::set<int> checked{0, 1, 8, 100, 136, 255, 270, 272};
    const int tolerance = software_renderer() ? 0 : 1;
    std::vector<std::uint32_t> core_frame(c64_pixel_count);
    const auto core_span = std::span<std::uint32_t, c64_pixel_count>(core_frame.data(), c64_pixel_count);
    for (const std::int16_t mode : {fade_in, fade_out})
        for (const int scale : {1, 2}) {
            redraw_screen();
            draw_c64_preview_frame(texture.get(), mode, 0, scale);
            for (int frame = 0; frame <= preview_frame_count; ++frame) {
                if (frame > 0)
                    show_preview_frame(mode, frame, scale, nullptr, texture.get());
                if (!checked.contains(frame))
                    continue;
                expect_standing_render_state();
                ASSERT_TRUE(c64_frame_pixels(file.kind, file.picture, fadedata,
                                             {static_cast<preview_mode>(mode), default_ladder}, frame, core_span));
                EXPECT_EQ(first_mismatch(read_texture(screen_texture), core_span, scale, tolerance), "")
                    << name << ", mode " << mode << ", scale " << scale << ", frame " << frame;
            }
        }
}

// Every pixel outside the note's cells is the same in both images.
bool same_beside_the_note(const pixel_image& a, const pixel_image& b)
{
    const SDL_Rect note{c64_indicator_position.x, c64_indicator_position.y,
                        7 * static_cast<int>(std::string_view(c64_indicator_text).size()), 8};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const SDL_Point p{x, y};
            if (!SDL_PointInRect(&p, &note) && !(a.at(x, y) == b.at(x, y)))
                return false;
        }
    return true;
}

}  // namespace

TEST_F(render_test, c64_preview_frames_of_a_koala_picture_are_the_core_frames)
{
    const std::string path = fixture_path(multicolour_fixture);
    expect_c64_frames_equal_the_core(path, read_c64_file(path));
}

TEST_F(render_test, c64_preview_frames_of_an_art_studio_picture_are_the_core_frames)
{
    const std::string path = fixture_path(hires_fixture);
    expect_c64_frames_equal_the_core(path, read_c64_file(path));
}

TEST_F(render_test, c64_preview_of_an_image_that_obeys_the_rules_plays_its_c64_picture)
{
    // An emulator screenshot in Colodore's colours with a light blue border: the background
    // shows it as SDL2_image reads it, stretched, border and all; the C64 colours play the
    // picture inside the border.
    const std::vector<std::uint8_t> colours = random_rule_colours(21, true);
    const image_form& form = image_forms[1];
    const std::vector<std::uint32_t> pixels = draw_rule_image(colours, published_palettes[1], form, 14);
    const std::string path = write_image_file("shot.png", image_format::png, form.width, form.height, pixels);
    image_conversion converted;
    std::string reason;
    ASSERT_TRUE(image_to_c64({form.width, form.height, pixels}, converted, reason)) << reason;
    expect_c64_frames_equal_the_core(path, {converted.kind, converted.picture});

    std::string error;
    ASSERT_TRUE(load_background(path, error)) << error;
    const pixel_image background = read_texture(background_texture);
    const c64_colour border = published_palettes[1].colours[14];
    EXPECT_EQ(background.at(0, 0), (pixel{border.red, border.green, border.blue, 255})) << "stretched, border and all";
    EXPECT_EQ(c64_background.kind, picture_kind::koala);
}

TEST_F(render_test, c64_key_says_why_an_image_is_no_c64_picture)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<std::uint32_t> pixels = draw_rule_image(random_rule_colours(22, false), published_palettes[0],
                                                        image_forms[0], 0);
    pixels[5 * 320 + 7] = 0xFF123456u;
    std::string error;
    ASSERT_TRUE(load_background(write_image_file("off.bmp", image_format::bmp, 320, 200, pixels), error)) << error;
    testing::internal::CaptureStdout();
    toggle_c64_preview();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("ERROR: C64 colours need a C64 picture (Koala, Advanced Art Studio, or an image that obeys "
                          "the C64's rules) as the background. This one is not: its colour #123456 at pixel (7, 5)"),
              std::string::npos)
        << output;
    EXPECT_FALSE(editor_state.c64_colours);
}

TEST_F(render_test, c64_key_shows_a_note_while_on_and_needs_a_c64_picture)
{
    // The error box must fail at once, as without a display, rather than wait for a click.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    ASSERT_TRUE(load_background(write_plain_png(), error)) << error;
    redraw_screen();
    const pixel_image blending = read_texture(screen_texture);
    testing::internal::CaptureStdout();
    toggle_c64_preview();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR: C64 colours need a C64 picture"), std::string::npos);
    EXPECT_FALSE(editor_state.c64_colours);
    EXPECT_EQ(read_texture(screen_texture).pixels, blending.pixels) << "nothing changes";

    ASSERT_TRUE(load_background(fixture_path(multicolour_fixture), error)) << error;
    redraw_screen();
    const pixel_image off = read_texture(screen_texture);
    toggle_c64_preview();
    ASSERT_TRUE(editor_state.c64_colours);
    expect_standing_render_state();
    const pixel_image on = read_texture(screen_texture);
    EXPECT_EQ(text_mismatch(on, c64_indicator_position.x, c64_indicator_position.y, c64_indicator_text, &off), "");
    EXPECT_TRUE(same_beside_the_note(on, off));
    EXPECT_EQ(read_window().pixels, on.pixels) << "the note is presented";

    // Another C64 picture keeps the C64 colours; a picture that is no C64 one ends them.
    ASSERT_TRUE(load_background(fixture_path(hires_fixture), error)) << error;
    EXPECT_TRUE(editor_state.c64_colours);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(load_background(write_plain_png(), error)) << error;
    EXPECT_NE(testing::internal::GetCapturedStdout().find("the preview blends again"), std::string::npos);
    EXPECT_FALSE(editor_state.c64_colours);
    const std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture(create_c64_frame_texture(),
                                                                              SDL_DestroyTexture);
    EXPECT_FALSE(texture) << "the preview blends";

    ASSERT_TRUE(load_background(fixture_path(multicolour_fixture), error)) << error;
    toggle_c64_preview();
    ASSERT_TRUE(editor_state.c64_colours);
    toggle_c64_preview();
    EXPECT_FALSE(editor_state.c64_colours);
    EXPECT_EQ(read_texture(screen_texture).pixels, off.pixels) << "off again, the main screen is as before";
}

TEST_F(render_test, l_key_cycles_the_fade_tables_of_the_c64_preview_and_names_them)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    const std::string path = fixture_path(multicolour_fixture);
    ASSERT_TRUE(load_background(path, error)) << error;
    for (int i = 0; i < fade_cell_count; ++i)
        fadedata[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37 + i / 40 * 11) % 256);
    redraw_screen();
    const pixel_image off = read_texture(screen_texture);
    next_c64_fade_table();
    EXPECT_EQ(editor_state.c64_fade_table, 0) << "nothing while the preview blends";
    EXPECT_EQ(read_texture(screen_texture).pixels, off.pixels);

    toggle_c64_preview();
    ASSERT_TRUE(editor_state.c64_colours);
    const pixel_image ladder = read_texture(screen_texture);
    next_c64_fade_table();
    ASSERT_EQ(editor_state.c64_fade_table, 1);
    expect_standing_render_state();
    const pixel_image smooth = read_texture(screen_texture);
    const std::string name(built_in_fade_tables[1].name);
    ASSERT_EQ(name, "smooth");
    EXPECT_EQ(text_mismatch(smooth, c64_table_name_x(name.size()), c64_indicator_position.y, name + " C64 colours",
                            &off),
              "");
    EXPECT_EQ(c64_table_name_x(name.size()) + 7 * static_cast<int>(name.size() + 1), c64_indicator_position.x);
    EXPECT_EQ(read_window().pixels, smooth.pixels) << "the name is presented";
    // Only the name is new: the rest of the status line and the screen are as with the ladder.
    const SDL_Rect name_box{c64_table_name_x(name.size()), c64_indicator_position.y, 7 * static_cast<int>(name.size()),
                            8};
    for (int y = 0; y < smooth.height; ++y)
        for (int x = 0; x < smooth.width; ++x) {
            const SDL_Point p{x, y};
            if (!SDL_PointInRect(&p, &name_box)) {
                ASSERT_TRUE(smooth.at(x, y) == ladder.at(x, y)) << "(" << x << ", " << y << ") changed";
            }
        }

    // The preview plays the smooth table's frames, which differ from the ladder's.
    const c64_file file = read_c64_file(path);
    const std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture(create_c64_frame_texture(),
                                                                              SDL_DestroyTexture);
    ASSERT_TRUE(texture);
    std::vector<std::uint32_t> core_frame(c64_pixel_count);
    const auto core_span = std::span<std::uint32_t, c64_pixel_count>(core_frame.data(), c64_pixel_count);
    for (const int frame : {60, 136}) {
        draw_c64_preview_frame(texture.get(), fade_in, frame, 2);
        ASSERT_TRUE(c64_frame_pixels(file.kind, file.picture, fadedata, {fade_in, default_ladder, smooth_paths}, frame,
                                     core_span));
        EXPECT_EQ(first_mismatch(read_texture(screen_texture), core_span, 2, software_renderer() ? 0 : 1), "")
            << "frame " << frame;
        ASSERT_TRUE(c64_frame_pixels(file.kind, file.picture, fadedata, {fade_in, default_ladder}, frame, core_span));
        EXPECT_NE(first_mismatch(read_texture(screen_texture), core_span, 2, 0), "") << "frame " << frame;
    }

    // After the last table the first again, unnamed as before; off and on keeps the table.
    next_c64_fade_table();
    EXPECT_EQ(editor_state.c64_fade_table, 0);
    EXPECT_EQ(read_texture(screen_texture).pixels, ladder.pixels);
    next_c64_fade_table();
    toggle_c64_preview();
    EXPECT_EQ(read_texture(screen_texture).pixels, off.pixels) << "no name while the preview blends";
    toggle_c64_preview();
    EXPECT_EQ(editor_state.c64_fade_table, 1);
    EXPECT_EQ(read_texture(screen_texture).pixels, smooth.pixels);
}
