// Watches every video frame a program shows on the test model and compares it
// with a list of expected pictures (the frames of one fade, or of a fade-in
// followed by a fade-out).  What a frame shows is what its 25 rows fetched at
// their bad lines (c64_machine.h): the screen bytes and colour nibbles of that
// moment, with the bitmap and the VIC-II's registers of the frame's end.
//
// A frame is clean when it equals one expected picture; the pictures only
// move forward.  Otherwise it mixes pictures: then each cell (8x8 pixels) is
// matched against the pictures near the last clean one, and a cell that
// equals none of them (its screen byte from one step and its colour nibble
// from another) counts as half drawn.  A change of $d021 inside the picture
// also makes a frame mixed.  first_shown[i] is the video frame in which
// picture i was first shown, so a test can check the pace.
#pragma once

#include "c64/picture/c64_picture.h"
#include "tests/c64/model/c64_machine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using frame_pixels = std::array<std::uint8_t, c64_pixel_count>;

struct frame_check {
    // The expected picture of index i (0..count-1), computed once and kept.
    std::function<void(int index, frame_pixels& pixels)> expected;
    int count = 0;

    int current = -1;                  // the last picture shown cleanly
    std::uint64_t frames_checked = 0;  // frames whose rows were all fetched in that frame
    std::uint64_t frames_mixed = 0;
    std::uint64_t half_drawn_cells = 0;  // summed over the mixed frames
    int most_cells_off = 0;            // in one frame: cells that differ from its nearest picture
    std::string first_problem;         // the first mixed frame, in words
    std::vector<std::int64_t> first_shown;  // by picture; -1 until shown

    std::vector<std::unique_ptr<frame_pixels>> cache;
    std::uint64_t background_changes = 0;
};

// A check of count pictures.
std::unique_ptr<frame_check> make_frame_check(int count, std::function<void(int, frame_pixels&)> expected);

// Checks the frame that has just ended (call from m.on_frame with frame - 1).
void check_video_frame(frame_check& check, const c64_machine& m, std::uint64_t frame);

// Whether two of the expected pictures are the same (a frame in which no cell changes).
bool pictures_equal(frame_check& check, int a, int b);

// The pixels the machine showed in frame from its fetched rows; false with a reason when a row
// was not fetched in that frame or the VIC-II's state does not decode.
bool machine_fetched_colours(const c64_machine& m, std::uint64_t frame, frame_pixels& colours, std::string& reason);
