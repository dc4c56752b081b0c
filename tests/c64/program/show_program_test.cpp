// The memory plan of the program with a tune: for tunes of several sizes at
// every page they may load at, either a plan in which nothing overlaps, the
// file stops below the I/O area and holds the tune where the program finds
// it (beside a moved program its pages below $0900 in a copy, the rest in
// place), or a refusal with a reason and the map of what was placed.
#include "c64/program/show_program.h"
#include "c64/program/show_code.h"
#include "tests/support/c64_files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

psid_tune tune_at(int load, int size)
{
    psid_tune tune;
    tune.version = 2;
    tune.load = load;
    tune.end = load + size;
    tune.init = load;
    tune.play = load + 3;
    for (int i = 0; i < size; ++i)
        tune.data.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    return tune;
}

}  // namespace

TEST(show_program, plans_around_a_tune_at_every_page)
{
    const c64_picture picture = random_picture(3);
    fade_grid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i % 230);
    // Small tunes every three pages, large ones every eight, and the places tunes usually load.
    std::vector<std::pair<int, int>> tunes;
    for (int load = 0x0400; load < 0x10000; load += 0x300)
        tunes.emplace_back(load, 0x100);
    for (const int size : {0x1000, 0x2000 - 6})
        for (int load = 0x0400; load + size <= 0x10000; load += 0x800)
            tunes.emplace_back(load, size);
    for (const int load : {0x0e00, 0x1000, 0x8000, 0xc000, 0xe000})
        tunes.emplace_back(load, 0x1000);
    int placed = 0, first_pages_moved = 0;
    for (const auto& [kind, sequence] : {std::pair{picture_kind::koala, true}, std::pair{picture_kind::art_studio, false}})
                for (const auto& [load, size] : tunes) {
                    if (load < 0xe000 && load + size > 0xd000)
                        continue;  // the reader refuses these
                    const psid_tune tune = tune_at(load, size);
                    show_settings settings;
                    settings.tune = &tune;
                    settings.sequence = sequence;
                    show_program program;
                    std::string reason;
                    const std::string where = std::to_string(load) + "+" + std::to_string(size);
                    if (!build_show_program(kind, picture, grid, grid, settings, program, reason)) {
                        EXPECT_FALSE(reason.empty()) << where;
                        EXPECT_FALSE(program.map.empty()) << where << ": " << reason;
                        continue;
                    }
                    ++placed;
                    // The start of a moved program is done before the program moves the tune over
                    // it, or the players draw a screen there.
                    const bool moved = std::ranges::any_of(program.map, [](const memory_range& r) {
                        return r.what.starts_with("start:");
                    });
                    const auto may_overlap = [](const memory_range& a, const memory_range& b) {
                        return a.what.starts_with("start:") &&
                               (b.what.starts_with("tune") || b.what.starts_with("screen memory"));
                    };
                    for (std::size_t a = 0; a < program.map.size(); ++a)
                        for (std::size_t b = a + 1; b < program.map.size(); ++b)
                            ASSERT_TRUE(!ranges_overlap(program.map[a].start, program.map[a].end,
                                                        program.map[b].start, program.map[b].end) ||
                                        may_overlap(program.map[a], program.map[b]) ||
                                        may_overlap(program.map[b], program.map[a]))
                                << where << ": " << program.map[a].what << " and " << program.map[b].what;
                    ASSERT_LE(0x0801 + static_cast<int>(program.prg.size()) - 2, 0xd000) << where;
                    // The tune's bytes are in the file where it loads, or where the program moves
                    // them from: all of them, or beside a moved program those below $0900.
                    int from = load, moved_size = 0;
                    for (const memory_range& r : program.map)
                        if (r.what.starts_with("the tune as loaded") || r.what.starts_with("the tune's first pages")) {
                            from = r.start + (load & 0xff);
                            moved_size = std::min(size, r.end - from);
                        }
                    const bool over_start = moved && ranges_overlap(load, load + size, 0x0801, show_start_end());
                    ASSERT_EQ(load >= 0xe000 || load < 0x0801 || over_start, from != load) << where;
                    if (moved && load < 0xe000 && from != load) {
                        ASSERT_EQ(load + moved_size, std::min(load + size, 0x0900)) << where;
                        first_pages_moved += size > moved_size ? 1 : 0;
                    }
                    const auto file_at = [&](int address) { return program.prg.begin() + (address - 0x0801 + 2); };
                    ASSERT_TRUE(std::equal(tune.data.begin(), tune.data.begin() + (from != load ? moved_size : 0),
                                           file_at(from)))
                        << where;
                    ASSERT_TRUE(std::equal(tune.data.begin() + (from != load ? moved_size : 0), tune.data.end(),
                                           file_at(load + (from != load ? moved_size : 0))))
                        << where;
                }
    // Everything but the tunes over the vectors (and, for the largest tunes in the middle of
    // memory, a few with no room left for two players) is placed.
    EXPECT_GE(placed, 255);
    EXPECT_GE(first_pages_moved, 4);
}

TEST(show_program, a_moved_tune_never_shares_a_page_with_the_program)
{
    // The tune's last byte at $0800: the page the move copies also holds the BASIC line, so the
    // program's code moves away and only its start, done by then, shares the page.
    const c64_picture picture = random_picture(4);
    const fade_grid grid{};
    const psid_tune tune = tune_at(0x0700, 0x101);
    show_settings settings;
    settings.tune = &tune;
    show_program program;
    std::string reason;
    ASSERT_TRUE(build_show_program(picture_kind::koala, picture, grid, grid, settings, program, reason)) << reason;
    for (const memory_range& r : program.map)
        if (!r.what.starts_with("tune") && !r.what.starts_with("start:")) {
            EXPECT_FALSE(ranges_overlap(r.start, r.end, 0x0700, 0x0900)) << r.what;
        }
    EXPECT_TRUE(std::ranges::any_of(program.map, [](const memory_range& r) { return r.what.starts_with("start:"); }));

    const psid_tune below = tune_at(0x0700, 0x100);  // up to $07ff: the page is the tune's own
    settings.tune = &below;
    ASSERT_TRUE(build_show_program(picture_kind::koala, picture, grid, grid, settings, program, reason)) << reason;
    EXPECT_TRUE(std::ranges::none_of(program.map, [](const memory_range& r) { return r.what.starts_with("start:"); }));
}

TEST(show_program, its_steps_counted_alone_are_those_of_the_whole_build)
{
    const c64_picture picture = random_picture(4);
    fade_grid first{}, second{};
    for (std::size_t i = 0; i < first.size(); ++i) {
        first[i] = static_cast<std::uint8_t>(i < 400 ? 60 : i % 230);
        second[i] = static_cast<std::uint8_t>((i * 13) % 250);
    }
    tune_footprint footprint;
    footprint.worst_play_cycles = 3000;
    struct steps_case {
        picture_kind kind;
        bool sequence;
        int load;  // the tune's, or 0 for none
        int size;
    };
    for (const steps_case& c : {steps_case{picture_kind::koala, false, 0, 0}, {picture_kind::koala, true, 0x1000, 0x800},
                                {picture_kind::art_studio, false, 0xc000, 0x1000}, {picture_kind::art_studio, true, 0, 0},
                                {picture_kind::koala, true, 0x0400, 0xf000}, {picture_kind::other, false, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.load) + "+" + std::to_string(c.size) + (c.sequence ? ", sequence" : ""));
        const psid_tune tune = tune_at(c.load, c.size);
        show_settings settings;
        settings.tune = c.load != 0 ? &tune : nullptr;
        settings.footprint = &footprint;
        settings.sequence = c.sequence;
        settings.fade_out.mode = fade_out;
        show_program whole, steps;
        std::string whole_reason, steps_reason;
        const bool built = build_show_program(c.kind, picture, first, second, settings, whole, whole_reason);
        ASSERT_EQ(count_show_steps(c.kind, picture, first, second, settings, steps, steps_reason), built);
        EXPECT_EQ(steps_reason, whole_reason);
        EXPECT_EQ(steps.step_cycles, whole.step_cycles);
        EXPECT_EQ(steps.worst_step_cycles, whole.worst_step_cycles);
        EXPECT_EQ(steps.steps_too_heavy, whole.steps_too_heavy);
        ASSERT_EQ(steps.map.size(), whole.map.size());
        for (std::size_t i = 0; i < steps.map.size(); ++i)
            EXPECT_TRUE(steps.map[i].start == whole.map[i].start && steps.map[i].end == whole.map[i].end &&
                        steps.map[i].what == whole.map[i].what)
                << whole.map[i].what;
        EXPECT_TRUE(steps.prg.empty() && steps.labels.empty());
        if (built) {
            EXPECT_EQ(steps.step_cycles.size(), static_cast<std::size_t>(preview_frame_count));
            EXPECT_GT(steps.worst_step_cycles, 0);
        }
    }
}
