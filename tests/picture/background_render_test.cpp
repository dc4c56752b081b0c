#include "editor/editor_state.h"
#include "editor/video.h"
#include "picture/background.h"
#include "picture/c64_background.h"
#include "picture/c64_loaders.h"
#include "tests/support/c64_files.h"
#include "tests/support/pictures.h"
#include "tests/support/png_files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/scratch.h"

#include <algorithm>

namespace {

pixel from_argb(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v >> 24)};
}

// Draws a decoded picture the slow way, one point per C64 pixel, into background_texture.
void draw_point_by_point(const c64_picture& picture, bool multicolour)
{
    SDL_SetRenderTarget(renderer, background_texture);
    SDL_SetRenderDrawColor(renderer, 128, 128, 255, 0);
    SDL_RenderClear(renderer);
    SDL_RenderSetScale(renderer, multicolour ? 2.0f : 1.0f, 1.0f);
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 40; ++column)
            for (int line = 0; line < 8; ++line) {
                const int b = picture.bitmap[8 * (40 * row + column) + line];
                for (int p = 0; p < (multicolour ? 4 : 8); ++p) {
                    const int n = multicolour ? koala_colour_index(picture, (b >> multicolour_shift[p]) & 3, column, row)
                                              : art_studio_colour_index(picture, (b >> hires_shift[p]) & 1, column, row);
                    const c64_colour c = c64_rgb(n);
                    SDL_SetRenderDrawColor(renderer, c.red, c.green, c.blue, 255);
                    SDL_RenderDrawPoint(renderer, (multicolour ? 4 : 8) * column + p, 8 * row + line);
                }
            }
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_SetRenderTarget(renderer, screen_texture);
}

pixel blended(std::uint8_t v, pixel picture)
{
    auto mix = [v](std::uint8_t p) { return static_cast<std::uint8_t>((v * 128 + p * 127 + 127) / 255); };
    return {mix(picture.r), mix(picture.g), mix(picture.b), 255};
}

// Loads a C64 file as the editor does and checks the background against the decoded picture,
// against a drawing of it point by point and, when colour is given, against the colour number
// each pixel must have.
void expect_loaded_as_drawn(const std::string& path, bool koala, int (*colour)(int x, int y) = nullptr)
{
    std::string error;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(load_background(path, error)) << error;
    c64_picture picture;
    ASSERT_TRUE(koala ? read_koala_file(picture, path, error) : read_art_studio_file(picture, path, error));
    testing::internal::GetCapturedStdout();
    expect_standing_render_state();
    EXPECT_EQ(editor_state.background_filename, path);
    const pixel_image loaded = read_texture(background_texture);

    auto decoded = std::make_unique<std::array<std::uint32_t, c64_pixel_count>>();
    koala ? decode_koala(picture, *decoded) : decode_art_studio(picture, *decoded);
    for (int i = 0; i < c64_pixel_count; ++i)
        ASSERT_EQ(loaded.pixels[static_cast<std::size_t>(i)], from_argb((*decoded)[static_cast<std::size_t>(i)]))
            << path << " pixel " << i % 320 << "," << i / 320;
    if (colour != nullptr)
        for (int y = 0; y < c64_height; ++y)
            for (int x = 0; x < c64_width; ++x) {
                const c64_colour c = c64_rgb(colour(x, y));
                ASSERT_EQ(loaded.at(x, y), (pixel{c.red, c.green, c.blue, 255})) << path << " pixel " << x << "," << y;
            }

    draw_point_by_point(picture, koala);
    EXPECT_EQ(read_texture(background_texture).pixels, loaded.pixels) << path;
}

}  // namespace

TEST_F(render_test, c64_pictures_load_as_their_rules_say_and_as_drawn_point_by_point)
{
    expect_loaded_as_drawn(fixture_path(multicolour_fixture), true,
                           [](int x, int y) { return multicolour_fixture_colour(x, y); });
    expect_loaded_as_drawn(fixture_path(no_background_fixture), true,
                           [](int x, int y) { return multicolour_fixture_colour(x, y, false); });
    expect_loaded_as_drawn(fixture_path(hires_fixture), false, hires_fixture_colour);
    expect_loaded_as_drawn(fixture_path(short_hires_fixture), false, hires_fixture_colour);
}

TEST_F(render_test, real_c64_pictures_load_exactly_as_drawn_point_by_point)
{
    SKIP_WITHOUT_SAMPLES();
    struct row {
        const char* file;
        bool koala;
    };
    for (const row& r : {row{"metal.koa", true}, row{"bridge.koa", true}, row{"frontpic.art", false},
                         row{"desolate.art", false}})
        expect_loaded_as_drawn(sample_path(r.file), r.koala);
}

TEST_F(render_test, random_c64_data_loads_exactly_as_drawn_point_by_point)
{
    for (const unsigned variant : {1u, 2u}) {
        const c64_picture picture = random_picture(variant);
        for (const bool koala : {true, false}) {
            const std::string path = write_scratch_file(koala ? "r.koa" : "r.art", koala ? koala_file_bytes(picture)
                                                                                     : art_studio_file_bytes(picture));
            std::string error;
            testing::internal::CaptureStdout();
            ASSERT_TRUE(load_background(path, error)) << error;
            testing::internal::GetCapturedStdout();
            const pixel_image loaded = read_texture(background_texture);
            draw_point_by_point(picture, koala);
            EXPECT_EQ(read_texture(background_texture).pixels, loaded.pixels) << variant << " " << koala;
        }
    }
}

TEST_F(render_test, grid_dots_along_every_cell_edge)
{
    fill_background_with_cell_colours();
    const pixel_image picture = read_texture(background_texture);
    const pixel_image grid = read_texture(grid_texture);
    struct row {
        int x, y;
        int dot;  // 255 white, 0 black, -1 none
    };
    for (const row& r : {row{0, 0, 255}, row{1, 0, 0}, row{0, 1, 0}, row{16, 16, 255}, row{639, 0, 0},
                         row{8, 8, -1}, row{639, 1, -1}, row{17, 16, 0}, row{16, 399, 0}, row{15, 15, -1}}) {
        const pixel under = picture.at(r.x / 2, r.y / 2);
        const pixel seen = grid.at(r.x, r.y);
        if (r.dot < 0)
            EXPECT_EQ(seen, under) << r.x << "," << r.y;
        else
            EXPECT_TRUE(near(seen, blended(static_cast<std::uint8_t>(r.dot), under), 2))
                << r.x << "," << r.y << " is " << seen;
    }
    expect_standing_render_state();
}

TEST_F(render_test, failed_loads_change_nothing)
{
    std::string error;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(load_background(fixture_path(multicolour_fixture), error)) << error;
    const pixel_image background = read_texture(background_texture);
    const pixel_image grid = read_texture(grid_texture);

    auto short_koala = koala_file_bytes(random_picture(3));
    short_koala.resize(10001);
    const std::string bad_files[] = {
        write_scratch_file("short.koa", short_koala),
        write_scratch_file("text.png", {'h', 'e', 'l', 'l', 'o'}),
        write_scratch_file("PIC.KOA", koala_file_bytes(random_picture(4))),
        scratch_dir() + "/missing.art",
        scratch_dir(),
    };
    for (const std::string& bad : bad_files) {
        SDL_SetRenderTarget(renderer, cell_texture);
        EXPECT_FALSE(load_background(bad, error)) << bad;
        EXPECT_EQ(error.rfind("ERROR: Cannot ", 0), 0u) << error;
        expect_standing_render_state();
        EXPECT_EQ(read_texture(background_texture).pixels, background.pixels) << bad;
        EXPECT_EQ(read_texture(grid_texture).pixels, grid.pixels) << bad;
        EXPECT_EQ(editor_state.background_filename, fixture_path(multicolour_fixture));
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(render_test, other_pictures_are_stretched_to_320x200)
{
    // 160x100, enlarged: every pixel becomes a 2x2 block.
    const std::string small = write_png("small.png", 160, 100, [](int x, int y) {
        return pixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x ^ y), 255};
    });
    std::string error;
    ASSERT_TRUE(load_background(small, error)) << error;
    pixel_image loaded = read_texture(background_texture);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(loaded.at(x, y), (pixel{static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(y / 2),
                                              static_cast<std::uint8_t>((x / 2) ^ (y / 2)), 255}))
                << x << "," << y;

    // 640x480 in four solid quarters, shrunk; the left half fully transparent.
    const std::string large = write_png("large.png", 640, 480, [](int x, int y) {
        if (x < 320)
            return pixel{0, 0, 0, 0};
        return y < 240 ? pixel{200, 10, 10, 255} : pixel{10, 200, 10, 255};
    });
    ASSERT_TRUE(load_background(large, error)) << error;
    loaded = read_texture(background_texture);
    EXPECT_EQ(loaded.at(80, 50), (pixel{128, 128, 255, 0})) << "transparent parts keep the clear colour";
    EXPECT_EQ(loaded.at(240, 50), (pixel{200, 10, 10, 255}));
    EXPECT_EQ(loaded.at(240, 150), (pixel{10, 200, 10, 255}));
    expect_standing_render_state();
}

TEST_F(render_test, no_picture_means_black_with_grid)
{
    fill_background_black();
    build_grid_texture();
    EXPECT_EQ(read_texture(background_texture).at(100, 100), (pixel{0, 0, 0, 255}));
    const pixel_image grid = read_texture(grid_texture);
    EXPECT_EQ(grid.at(8, 8), (pixel{0, 0, 0, 255}));
    EXPECT_TRUE(near(grid.at(0, 0), blended(255, {0, 0, 0, 255}), 2)) << grid.at(0, 0);
}

TEST_F(render_test, paint_programs_files_load_as_their_koala_or_art_studio_twin)
{
    struct paint_case {
        std::string_view program;
        const char* name;
    };
    unsigned variant = 20;
    for (const paint_case& c : {paint_case{"Doodle", "pic.dd"}, paint_case{"packed Doodle", "GODOT.JJ"},
                                paint_case{"Vidcom 64", "PIC.VID"}, paint_case{"packed Koala", "pic.gg"},
                                paint_case{"Saracen Paint", "pic.sar"}}) {
        const paint_layout& layout = *std::find_if(paint_layouts.begin(), paint_layouts.end(),
                                                   [&](const paint_layout& l) { return l.program == c.program; });
        const c64_picture picture = random_picture(++variant);
        const std::string paint = write_scratch_file(
            c.name, pack_paint_file(layout, paint_file_bytes(layout, layout.sizes.back() ? layout.sizes.back()
                                                                                         : layout.sizes[0],
                                                             picture)));
        const std::string twin = write_scratch_file(layout.multicolour ? "twin.koa" : "twin.art",
                                                    layout.multicolour ? koala_file_bytes(picture)
                                                                       : art_studio_file_bytes(picture));
        std::string error;
        testing::internal::CaptureStdout();
        const bool twin_loaded = load_background(twin, error);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(twin_loaded) << error;
        const pixel_image twin_pixels = read_texture(background_texture);
        testing::internal::CaptureStdout();
        const bool loaded = load_background(paint, error);
        const std::string console = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded) << c.name << ": " << error;
        EXPECT_EQ(console.rfind("Loading " + std::string(layout.program) + " file \"" + paint + "\"... ", 0), 0u)
            << console;
        EXPECT_NE(console.find("done.\n"), std::string::npos) << console;
        expect_standing_render_state();
        EXPECT_EQ(read_texture(background_texture).pixels, twin_pixels.pixels) << c.name;
        EXPECT_EQ(editor_state.background_filename, paint);
        EXPECT_EQ(c64_background.kind, layout.multicolour ? picture_kind::koala : picture_kind::art_studio);
        EXPECT_EQ(c64_background.picture.bitmap, picture.bitmap) << c.name;
        EXPECT_EQ(c64_background.picture.screen, picture.screen) << c.name;
    }
    // A short one is refused with its reason, the background left as it was.
    const pixel_image before = read_texture(background_texture);
    const std::string short_file = write_scratch_file("short.hed", std::vector<std::uint8_t>(9217, 0));
    std::string error;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(load_background(short_file, error));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "ERROR: Cannot read Hi-Eddi image \"" + short_file +
                         "\". (it holds 9217 bytes, a Hi-Eddi image has 9218)");
    EXPECT_EQ(read_texture(background_texture).pixels, before.pixels);
}
