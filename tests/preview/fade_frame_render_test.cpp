// The core's frame model against the editor's own drawing: the preview's
// frames drawn by draw_preview_cells into screen_texture, one after the
// other from the prepared picture area, read back at several frames and
// compared with draw_fade_frame over the same background pixels.  Exact on
// the software renderer, whose blending the model follows; within 1 per
// channel on a GL renderer, which rounds where the software one truncates.
#include "editor/fadedata.h"
#include "editor/video.h"
#include "preview/fade_frame.h"
#include "draw/main_screen.h"
#include "fade/preview.h"
#include "picture/background.h"
#include "tests/support/pictures.h"
#include "tests/support/png_files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/scratch.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

namespace {

// A small PNG with see-through, half see-through and opaque pixels; the editor stretches it
// over its light blue ground.
std::string see_through_png()
{
    return write_png("see-through.png", 64, 40, [](int x, int y) {
        return png_colour{static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(255 - 6 * y),
                          static_cast<std::uint8_t>(37 * (x + y)),
                          static_cast<std::uint8_t>(x < 16 ? 0 : x < 32 ? 17 * (y % 16) : x < 48 ? 128 : 255)};
    });
}

std::vector<std::uint32_t> background_pixels()
{
    const pixel_image image = read_texture(background_texture);
    std::vector<std::uint32_t> argb;
    for (const pixel& p : image.pixels)
        argb.push_back(std::uint32_t{p.a} << 24 | std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
    return argb;
}

// The picture area as preview_fade prepares it before frame 1.
void prepare_picture_area(std::int16_t mode, int scale)
{
    const preview_layout layout = preview_layout_for(scale);
    const SDL_Rect area{layout.origin_x * scale, layout.origin_y * scale, 320 * scale, 200 * scale};
    if (mode == fade_in) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer, &area);
    } else {
        SDL_RenderCopy(renderer, background_texture, nullptr, &area);
    }
}

// The first pixel of the picture area whose red, green or blue differs from the model by more
// than tolerance, described; empty when there is none. At scale 2 every pixel of each 2x2 block.
std::string first_mismatch(const pixel_image& screen, std::span<const std::uint32_t, c64_pixel_count> model,
                           int scale, int tolerance)
{
    const preview_layout layout = preview_layout_for(scale);
    for (int y = 0; y < c64_height * scale; ++y)
        for (int x = 0; x < c64_width * scale; ++x) {
            const std::uint32_t want = model[static_cast<std::size_t>(y / scale * c64_width + x / scale)];
            const pixel seen = screen.at(layout.origin_x * scale + x, layout.origin_y * scale + y);
            const int dr = std::abs(seen.r - static_cast<int>(want >> 16 & 0xFF));
            const int dg = std::abs(seen.g - static_cast<int>(want >> 8 & 0xFF));
            const int db = std::abs(seen.b - static_cast<int>(want & 0xFF));
            if (dr > tolerance || dg > tolerance || db > tolerance) {
                std::ostringstream out;
                out << "picture pixel (" << x << ", " << y << ") is " << seen << ", the model has (" << (want >> 16 & 0xFF)
                    << ", " << (want >> 8 & 0xFF) << ", " << (want & 0xFF) << ")";
                return out.str();
            }
        }
    return {};
}

bool software_renderer()
{
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return std::string_view(info.name) == "software";
}

// Loads the picture as the editor does, plays every frame of both fades at both scales and
// compares the picture area with the model at the checked frames.
void expect_model_matches_editor(const std::string& picture_path)
{
    std::string error;
    ASSERT_TRUE(load_background(picture_path, error)) << error;
    const std::vector<std::uint32_t> picture = background_pixels();
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(c64_pixel_count));
    // Start frames all over the range, 0 and 255 among them, so that every frame holds cells
    // before, inside and past their window at many steps.
    for (int i = 0; i < fade_cell_count; ++i)
        fadedata[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37 + i / 40 * 11) % 256);
    const fade_grid grid = fadedata;
    const std::set<int> checked{0, 1, 8, 100, 136, 255, 270, 272};
    const int tolerance = software_renderer() ? 0 : 1;
    std::vector<std::uint32_t> model(c64_pixel_count);
    const auto model_span = std::span<std::uint32_t, c64_pixel_count>(model.data(), c64_pixel_count);
    for (const std::int16_t mode : {fade_in, fade_out})
        for (const int scale : {1, 2}) {
            redraw_screen();
            prepare_picture_area(mode, scale);
            for (int frame = 0; frame <= last_preview_frame; ++frame) {
                if (frame > 0)
                    draw_preview_cells(mode, frame, scale);
                if (!checked.contains(frame))
                    continue;
                draw_fade_frame(std::span<const std::uint32_t, c64_pixel_count>(picture.data(), c64_pixel_count), grid,
                                static_cast<preview_mode>(mode), frame, model_span);
                EXPECT_EQ(first_mismatch(read_texture(screen_texture), model_span, scale, tolerance), "")
                    << picture_path << ", mode " << mode << ", scale " << scale << ", frame " << frame;
            }
        }
}

}  // namespace

TEST_F(render_test, frame_model_equals_the_preview_of_a_koala_picture)
{
    expect_model_matches_editor(fixture_path(multicolour_fixture));
}

TEST_F(render_test, frame_model_equals_the_preview_of_an_art_studio_picture)
{
    expect_model_matches_editor(fixture_path(hires_fixture));
}

TEST_F(render_test, frame_model_equals_the_preview_of_a_see_through_picture)
{
    expect_model_matches_editor(see_through_png());
}
