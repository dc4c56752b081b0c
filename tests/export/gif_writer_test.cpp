// The GIF writer on frames other than C64 fades: exactly 256 colours (no
// palette entry left for unchanged pixels) and a picture of thousands of
// colours cut down by median cut.
#include "export/gif_writer.h"
#include "tests/support/gif_movie.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using frames = std::vector<std::vector<std::uint32_t>>;

gif_animation animation_of(const frames& painted, int width, int height)
{
    gif_animation animation;
    animation.width = width;
    animation.height = height;
    animation.frame_count = static_cast<int>(painted.size());
    animation.frame_delay = 2;
    animation.paint = [&painted](int index, std::span<std::uint32_t> pixels) {
        std::copy(painted[static_cast<std::size_t>(index)].begin(), painted[static_cast<std::size_t>(index)].end(),
                  pixels.begin());
    };
    return animation;
}

gif_movie encoded_and_decoded(const gif_animation& animation, gif_summary& summary)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(encode_gif(animation, bytes, error, &summary)) << error;
    gif_movie movie;
    EXPECT_TRUE(decode_gif(bytes, movie, error)) << error;
    return movie;
}

int channel_error(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (const int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return worst;
}

}  // namespace

TEST(gif_writer, exactly_256_colours_stay_exact_without_a_transparent_entry)
{
    // 16x16 pixels, every one its own colour; the second frame changes a few pixels to colours
    // of the first, the third repeats the second and is merged into it.
    frames painted(3, std::vector<std::uint32_t>(256));
    for (std::uint32_t i = 0; i < 256; ++i)
        painted[0][i] = i * 0x010203u & 0xFFFFFF;
    painted[1] = painted[0];
    painted[1][17] = painted[0][200];
    painted[1][40] = painted[0][3];
    painted[2] = painted[1];
    gif_summary summary;
    const gif_movie movie = encoded_and_decoded(animation_of(painted, 16, 16), summary);
    EXPECT_TRUE(summary.exact);
    EXPECT_EQ(summary.palette_colours, 256);
    ASSERT_EQ(movie.frames.size(), 2u);
    EXPECT_EQ(movie.frames[0].pixels, painted[0]);
    EXPECT_EQ(movie.frames[1].pixels, painted[1]);
    EXPECT_EQ(movie.frames[1].delay, 4);
    EXPECT_EQ(movie.frames[1].area, (gif_image_area{1, 1, 8, 2}));
}

TEST(gif_writer, many_colours_are_cut_to_a_close_palette)
{
    // A 64x64 picture of 4096 colours, then the same darkened to half and to a quarter.
    frames painted(3, std::vector<std::uint32_t>(64 * 64));
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            const std::uint32_t r = 4 * x;
            const std::uint32_t g = 4 * y;
            const std::uint32_t b = 4 * ((x + y) % 64);
            for (std::uint32_t f = 0; f < 3; ++f)
                painted[f][y * 64 + x] = (r >> f) << 16 | (g >> f) << 8 | b >> f;
        }
    gif_summary summary;
    const gif_movie movie = encoded_and_decoded(animation_of(painted, 64, 64), summary);
    EXPECT_FALSE(summary.exact);
    EXPECT_EQ(summary.palette_colours, 255);
    ASSERT_EQ(movie.frames.size(), 3u);
    for (std::size_t f = 0; f < 3; ++f) {
        int worst = 0;
        for (std::size_t i = 0; i < painted[f].size(); ++i)
            worst = std::max(worst, channel_error(movie.frames[f].pixels[i], painted[f][i]));
        EXPECT_LE(worst, 24) << "frame " << f;
    }
}
