/*
 * Checks the fade code against worked tables of expected values. It covers the step each cell
 * shows in a frame, the colour tables built from a ladder, the frame at which the background
 * switches, the colours of single cells in whole frames, finished frames against the picture's own
 * colours and ARGB pixels, ladder file parsing with its error texts, and the delay-to-video-frames
 * rule. Most tests loop over a small row struct and stream the row's inputs after each
 * expectation, so a failure names the row that broke.
 */
#include "c64/fade/c64_fade.h"
#include "c64/program/fade_program.h"
#include "tests/support/c64_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using colour_buffer = std::array<std::uint8_t, c64_pixel_count>;

// Builds a whole table for each lookup with the default ladder, then reads it as
// colour[step][colour]. Both step and colour must be 0..15.
int faded(preview_mode mode, int colour, int step)
{
    return make_fade_colour_table({mode, default_ladder}).colour[static_cast<std::size_t>(step)]
                                                                [static_cast<std::size_t>(colour)];
}

// The colour numbers of one 8x8 cell of a frame.
std::vector<int> cell_colours(const colour_buffer& colours, int column, int row)
{
    // Pixels are stored line by line, c64_width to a line. Cell (3, 2) starts at pixel (16 *
    // c64_width + 24), and the first 8 entries pushed are its top line.
    std::vector<int> cell;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            cell.push_back(colours[static_cast<std::size_t>((8 * row + y) * c64_width + 8 * column + x)]);
    return cell;
}

}  // namespace

TEST(c64_fade, steps_follow_the_fade_windows)
{
    struct row {
        int value, frame, step;
    };
    // The rows expect step = frame - value, clamped to 0..15. Value 5 stays at step 0 through
    // frame 5, is at step 1 in frame 6, and reaches 15 by frame 20. Value 255 in frame 260 gives
    // 5.
    for (const row r : {row{5, 0, 0}, {5, 4, 0}, {5, 5, 0}, {5, 6, 1}, {5, 20, 15}, {5, 21, 15}, {0, 0, 0},
                        {0, 1, 1}, {0, 15, 15}, {255, 270, 15}, {255, 254, 0}, {255, 260, 5}})
        EXPECT_EQ(c64_fade_step(r.value, r.frame), r.step) << r.value << " in frame " << r.frame;
}

TEST(c64_fade, colours_climb_and_descend_the_ladder)
{
    // White has rank 15, light blue (14) rank 8, blue (6) rank 1.
    struct row {
        preview_mode mode;
        int colour, step, shown;
    };
    // Fade-in shows the ladder rung min(step, rank), and fade-out shows the rung min(rank, 15 -
    // step). White in fade-in step 5 shows rung 5 (4). Light blue (rank 8) in fade-out step 8
    // drops to rung 7 (12).
    for (const row r : {row{fade_in, 1, 0, 0}, {fade_in, 1, 1, 6}, {fade_in, 1, 5, 4}, {fade_in, 1, 14, 13},
                        {fade_in, 1, 15, 1}, {fade_in, 14, 7, 12}, {fade_in, 14, 8, 14}, {fade_in, 14, 15, 14},
                        {fade_in, 6, 0, 0}, {fade_in, 6, 1, 6}, {fade_in, 0, 9, 0},
                        {fade_out, 1, 0, 1}, {fade_out, 1, 1, 13}, {fade_out, 1, 14, 6}, {fade_out, 1, 15, 0},
                        {fade_out, 14, 7, 14}, {fade_out, 14, 8, 12}, {fade_out, 6, 14, 6}, {fade_out, 6, 15, 0}})
        EXPECT_EQ(faded(r.mode, r.colour, r.step), r.shown)
            << (r.mode == fade_in ? "fade-in" : "fade-out") << " colour " << r.colour << " step " << r.step;
    // These are the end points every colour must meet: fade-in goes from black to itself, and
    // fade-out goes from itself to black.
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(faded(fade_in, colour, 0), 0) << colour;
        EXPECT_EQ(faded(fade_in, colour, 15), colour) << colour;
        EXPECT_EQ(faded(fade_out, colour, 0), colour) << colour;
        EXPECT_EQ(faded(fade_out, colour, 15), 0) << colour;
    }
}

TEST(c64_fade, another_ladder_gives_other_steps)
{
    // White sits at rank 4 in this ladder, so fade-in shows rung 1 (11) at step 1, rung 3 (15) at
    // step 3, and white itself from step 4. Colour 12 has rank 2, so it is already itself at step
    // 2.
    const colour_ladder grey{0, 11, 12, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14};
    const fade_colour_table table = make_fade_colour_table({fade_in, grey});
    EXPECT_EQ(table.colour[1][1], 11);  // white has rank 4 here
    EXPECT_EQ(table.colour[3][1], 15);
    EXPECT_EQ(table.colour[4][1], 1);
    EXPECT_EQ(table.colour[2][12], 12);
}

TEST(c64_fade, background_rule)
{
    // The fill gives every cell value 40, then one cell 30 and the last cell 100. This makes the
    // smallest and largest values differ from the rest.
    fade_grid grid{};
    grid.fill(40);
    grid[7] = 30;
    grid[999] = 100;
    // Fade-in switches at the largest value + 15 (100 + 15 = 115), when the last cell finishes.
    // Fade-out switches at the smallest value + 1 (31), when the first cell leaves step 0. The
    // expected colour 6 is the low nibble of 0xF6.
    const background_switch in = c64_background_switch(grid, fade_in, 0xF6);
    EXPECT_EQ(in.frame, 115);  // the last cell (value 100) shows its own colours from frame 115
    EXPECT_EQ(c64_background_colour(in, 0), 0);
    EXPECT_EQ(c64_background_colour(in, 114), 0);
    EXPECT_EQ(c64_background_colour(in, 115), 6);
    EXPECT_EQ(c64_background_colour(in, 272), 6);
    const background_switch out = c64_background_switch(grid, fade_out, 0xF6);
    EXPECT_EQ(out.frame, 31);  // the first cell (value 30) changes in frame 31
    EXPECT_EQ(c64_background_colour(out, 0), 6);
    EXPECT_EQ(c64_background_colour(out, 30), 6);
    EXPECT_EQ(c64_background_colour(out, 31), 0);
    EXPECT_EQ(c64_background_colour(out, 272), 0);
}

TEST(c64_fade, cells_before_in_and_after_their_window)
{
    c64_picture picture;
    // Each bitmap byte holds the bit pairs 00, 01, 10 and 11. Each pair is a double-wide pixel:
    // background (5), screen high nibble (1), screen low nibble (14) and colram (7). That is why
    // own is {5,5,1,1,14,14,7,7}.
    picture.bitmap.fill(0b00'01'10'11);  // every cell shows all four Koala colours
    picture.screen.fill(0x1E);           // white and light blue
    picture.colram.fill(0x07);           // yellow
    picture.background = 5;              // green
    fade_grid grid{};
    grid.fill(200);
    // Only this cell has value 10; all the others have 200. The fade-in background therefore stays
    // black until frame 215.
    grid[fade_cell_index(3, 2)] = 10;
    auto colours = std::make_unique<colour_buffer>();

    const std::vector<int> own{5, 5, 1, 1, 14, 14, 7, 7};
    const std::vector<int> black(8, 0);
    // Keeps the first 8 colours of the cell, which are its top pixel line.
    auto first_line = [&](int column, int row) {
        const std::vector<int> cell = cell_colours(*colours, column, row);
        return std::vector<int>(cell.begin(), cell.begin() + 8);
    };
    struct row {
        preview_mode mode;
        int frame;
        std::vector<int> cell, other;  // the cell of value 10, a cell of value 200
    };
    // In fade-out frame 11 the cell is at step 1, so white shows 13 while light blue (rank 8) and
    // yellow stay. The background already goes black because the smallest value is 10.
    const std::vector<row> rows{
        {fade_in, 0, black, black},
        {fade_in, 10, black, black},
        {fade_in, 13, {0, 0, 11, 11, 11, 11, 11, 11}, black},  // step 3: all three reach rung 3
        {fade_in, 25, {0, 0, 1, 1, 14, 14, 7, 7}, black},       // done, background still black
        {fade_in, 215, own, own},                               // the last cell done: background green
        {fade_out, 0, own, own},
        {fade_out, 10, own, own},
        {fade_out, 11, {0, 0, 13, 13, 14, 14, 7, 7}, {0, 0, 1, 1, 14, 14, 7, 7}},  // step 1, background black
        {fade_out, 25, black, {0, 0, 1, 1, 14, 14, 7, 7}},
        {fade_out, 272, black, black},
    };
    // The same buffer is overwritten for each row. ASSERT stops the test if a frame cannot be
    // made.
    for (const row& r : rows) {
        ASSERT_TRUE(c64_frame_colours(picture_kind::koala, picture, grid, {r.mode, default_ladder}, r.frame,
                                      *colours));
        EXPECT_EQ(first_line(3, 2), r.cell) << (r.mode == fade_in ? "fade-in" : "fade-out") << " frame " << r.frame;
        EXPECT_EQ(first_line(0, 0), r.other) << (r.mode == fade_in ? "fade-in" : "fade-out") << " frame " << r.frame;
    }
}

TEST(c64_fade, finished_frames_are_the_pictures_own_colours)
{
    const c64_picture picture = random_picture(12);
    fade_grid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i * 37);
    auto colours = std::make_unique<colour_buffer>();
    auto expected = std::make_unique<colour_buffer>();
    auto pixels = std::make_unique<std::array<std::uint32_t, c64_pixel_count>>();
    for (const picture_kind kind : {picture_kind::koala, picture_kind::art_studio}) {
        ASSERT_TRUE(c64_colour_numbers(kind, picture, *expected));
        ASSERT_TRUE(c64_frame_colours(kind, picture, grid, {}, 272, *colours));
        EXPECT_EQ(*colours, *expected);
        // In fade-out frame 0 every cell is still at step 0, so the picture must be unchanged.
        ASSERT_TRUE(c64_frame_colours(kind, picture, grid, {fade_out, default_ladder}, 0, *colours));
        EXPECT_EQ(*colours, *expected);
        // The ARGB frame is the same picture in the palette's colours.
        ASSERT_TRUE(c64_frame_pixels(kind, picture, grid, {}, 272, *pixels));
        // Samples every 97th pixel. Each one is opaque ARGB: 0xFF alpha, then red, green and blue
        // bytes.
        for (std::size_t i = 0; i < pixels->size(); i += 97) {
            const c64_colour c = c64_rgb((*expected)[i]);
            EXPECT_EQ((*pixels)[i], 0xFF000000u | c.red << 16 | c.green << 8 | c.blue) << i;
        }
    }
    // picture_kind::other is refused by both the colour and the pixel functions.
    EXPECT_FALSE(c64_frame_colours(picture_kind::other, picture, grid, {}, 1, *colours));
    EXPECT_FALSE(c64_frame_pixels(picture_kind::other, picture, grid, {}, 1, *pixels));
}

TEST(c64_fade, ladder_files)
{
    colour_ladder ladder = default_ladder;
    std::string reason;
    const std::vector<std::uint8_t> good{0, 11, 12, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14};
    ASSERT_TRUE(parse_ladder(good, ladder, reason)) << reason;
    EXPECT_TRUE(std::equal(good.begin(), good.end(), ladder.begin()));

    struct row {
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    std::vector<std::uint8_t> twice = good;
    // This repeats the 12 already at index 2. Error texts count bytes from 1, hence "bytes 3 and
    // 10".
    twice[9] = 12;
    std::vector<std::uint8_t> too_big = good;
    too_big[4] = 16;
    std::vector<std::uint8_t> not_black = good;
    std::swap(not_black[0], not_black[3]);
    const std::vector<row> rows{
        {{}, "a ladder file holds 16 colour numbers, one byte each, but this one has 0 bytes"},
        {std::vector<std::uint8_t>(good.begin(), good.end() - 1),
         "a ladder file holds 16 colour numbers, one byte each, but this one has 15 bytes"},
        {std::vector<std::uint8_t>(17, 0),
         "a ladder file holds 16 colour numbers, one byte each, but this one has 17 bytes"},
        {twice, "colour 12 appears twice (bytes 3 and 10)"},
        {too_big, "byte 5 is 16, not a colour number 0..15"},
        {not_black, "the ladder must start with black (0), not 15"},
    };
    for (const row& r : rows) {
        // Each failing parse must leave the ladder it was given as it was.
        colour_ladder untouched = default_ladder;
        EXPECT_FALSE(parse_ladder(r.bytes, untouched, reason));
        EXPECT_EQ(reason, r.reason);
        EXPECT_EQ(untouched, default_ladder);
    }
}

TEST(c64_fade, program_delay_in_video_frames)
{
    struct row {
        int delay, frames;
    };
    // The rows expect delay / 20 rounded half up, with at least 1 frame: 30 gives 1.5, rounded to
    // 2; 49 gives 2.45, rounded to 2; 1 gives 1.
    for (const row r : {row{1, 1}, {29, 1}, {30, 2}, {40, 2}, {49, 2}, {50, 3}, {100, 5}, {5000, 250}})
        EXPECT_EQ(video_frames_per_fade_frame(r.delay), r.frames) << r.delay;
}
