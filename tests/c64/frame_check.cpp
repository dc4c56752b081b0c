/*
 * Compares each finished video frame of the model with a list of expected pictures. Pictures are
 * computed on first use and cached. The shown frame is rebuilt from what each row fetched, then
 * matched forward from the last clean picture. A miss counts the frame as mixed, counts half-drawn
 * cells within a window of nearby pictures, and keeps the first problem as text. make_frame_check
 * must size cache and first_shown before any check runs.
 */
#include "tests/c64/frame_check.h"

#include "tests/c64/model/machine_screen.h"

#include <algorithm>
#include <cstring>

namespace {

// The index must be in 0..count-1. The expected callback runs at most once per index, and later
// calls reuse the slot.
const frame_pixels& picture(frame_check& check, int index)
{
    auto& slot = check.cache[static_cast<std::size_t>(index)];
    if (!slot) {
        slot = std::make_unique<frame_pixels>();
        check.expected(index, *slot);
    }
    return *slot;
}

bool cell_equal(const frame_pixels& a, const frame_pixels& b, int cell)
{
    // Cells are numbered in 40 columns: cell 41 starts at x 8, y 8. Each of its 8 lines is
    // compared as 8 bytes.
    const int x = (cell % 40) * 8, y = (cell / 40) * 8;
    for (int line = 0; line < 8; ++line) {
        const auto at = static_cast<std::size_t>((y + line) * c64_width + x);
        if (std::memcmp(a.data() + at, b.data() + at, 8) != 0)
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<frame_check> make_frame_check(int count, std::function<void(int, frame_pixels&)> expected)
{
    auto check = std::make_unique<frame_check>();
    check->expected = std::move(expected);
    check->count = count;
    check->cache.resize(static_cast<std::size_t>(count));
    check->first_shown.assign(static_cast<std::size_t>(count), -1);
    return check;
}

bool pictures_equal(frame_check& check, int a, int b) { return picture(check, a) == picture(check, b); }

bool machine_fetched_colours(const c64_machine& m, std::uint64_t frame, frame_pixels& colours, std::string& reason)
{
    vic_record record = machine_vic_record(m);
    // The high nibble of the register at offset $18 selects the screen matrix, in $400 steps. The
    // fetched screen bytes are written there so vic_colours decodes them.
    const int matrix = (record.vic[0x18] >> 4) * 0x400;
    for (int row = 0; row < screen_rows; ++row) {
        const vic_row& r = m.vic.rows[static_cast<std::size_t>(row)];
        if (r.frame != frame) {
            reason = "row " + std::to_string(row) + " was not fetched in frame " + std::to_string(frame);
            return false;
        }
        for (int column = 0; column < screen_columns; ++column) {
            const auto cell = static_cast<std::size_t>(row * screen_columns + column);
            record.bank[static_cast<std::size_t>(matrix) + cell] = r.screen[static_cast<std::size_t>(column)];
            record.colour_memory[cell] = r.colour[static_cast<std::size_t>(column)];
        }
    }
    // The background used is the one row 0 fetched. A mismatch between rows is detected in
    // check_video_frame.
    record.vic[0x21] = m.vic.rows[0].background;
    return vic_colours(record, colours, reason);
}

void check_video_frame(frame_check& check, const c64_machine& m, std::uint64_t frame)
{
    auto shown = std::make_unique<frame_pixels>();
    std::string reason;
    if (!machine_fetched_colours(m, frame, *shown, reason))
        return;  // the display is off (the program sets up), or a row came from another frame
    ++check.frames_checked;
    // A frame counts as steady only if all rows fetched the same background and the model's change
    // count has not moved since the last check.
    const bool background_steady =
        std::ranges::all_of(m.vic.rows, [&](const vic_row& r) { return r.background == m.vic.rows[0].background; }) &&
        m.vic.background_changes_in_picture == check.background_changes;
    check.background_changes = m.vic.background_changes_in_picture;
    // The pictures only move forward; several may look alike (cells at rest).
    // The pictures only move forward, a few changes at a time; runs of equal pictures (no cell
    // changing) count as one.
    const int from = std::max(check.current, 0);
    int changes = 0, index = from;
    // Scans forward from the last clean picture and gives up once more than 4 picture changes have
    // passed. Runs of equal pictures cost nothing.
    for (; background_steady && index < check.count && changes <= 4; ++index) {
        if (index > from && picture(check, index) != picture(check, index - 1))
            ++changes;
        if (*shown == picture(check, index)) {
            // Pictures skipped on the way to the match are also marked as first shown in this
            // frame, so gaps in the pace stay visible.
            for (int i = std::max(check.current + 1, 0); i <= index; ++i)
                if (check.first_shown[static_cast<std::size_t>(i)] < 0)
                    check.first_shown[static_cast<std::size_t>(i)] = static_cast<std::int64_t>(frame);
            check.current = index;
            return;
        }
    }
    ++check.frames_mixed;
    // The window runs from 2 before the start to at least 20 past it, capped at count. Starting at
    // 50 with the scan ending at 55 gives 48..69.
    const int low = std::max(from - 2, 0), high = std::min(check.count, std::max(index, from + 20));
    int best_matches = -1, best = from;
    for (int index = low; index < high; ++index) {
        const frame_pixels& p = picture(check, index);
        int matches = 0;
        for (int cell = 0; cell < 1000; ++cell)
            matches += cell_equal(*shown, p, cell) ? 1 : 0;
        // The strict > keeps the earliest picture when two match the same number of cells.
        if (matches > best_matches) {
            best_matches = matches;
            best = index;
        }
    }
    int half_drawn = 0, first_half_drawn = -1;
    for (int cell = 0; cell < 1000; ++cell) {
        bool any = false;
        // A cell that matches no picture in the window counts as half drawn.
        for (int index = low; index < high && !any; ++index)
            any = cell_equal(*shown, picture(check, index), cell);
        half_drawn += any ? 0 : 1;
        if (!any && first_half_drawn < 0)
            first_half_drawn = cell;
    }
    check.half_drawn_cells += static_cast<std::uint64_t>(half_drawn);
    check.most_cells_off = std::max(check.most_cells_off, 1000 - best_matches);
    // Only the first mixed frame is described. Later ones add to the counters only.
    if (check.first_problem.empty())
        check.first_problem = "video frame " + std::to_string(frame) + ": nearest picture " + std::to_string(best) +
                              ", " + std::to_string(1000 - best_matches) + " cells off, " + std::to_string(half_drawn) +
                              " half drawn (the first: cell " + std::to_string(first_half_drawn) + ")" + (background_steady ? "" : ", the background changes inside the picture");
}
