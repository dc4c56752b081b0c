// The memory plan of the show program: a player comes out of its build at the
// extent the plan gave it, whatever its grid, fade, commit line and page; and
// each piece lands in the first free place of the first layout with room (the
// program's own first, then others with its code moved), or the plan is
// refused with the reason the program gives and the map of what was placed.
#include "c64/program/memory_plan.h"

#include "c64/player/fade_player.h"
#include "c64/program/show_program.h"
#include "tests/support/c64_files.h"

#include <gtest/gtest.h>

namespace {

fade_grid grid_of(int pattern)
{
    fade_grid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(pattern == 0 ? 0 : pattern == 1 ? i % 230 : (i * 37 + 11) % 256);
    return grid;
}

psid_tune tune_at(int load, int size)
{
    psid_tune tune;
    tune.load = load;
    tune.end = load + size;
    tune.init = load;
    tune.play = load + 3;
    tune.data.assign(static_cast<std::size_t>(size), 0x60);
    return tune;
}

}  // namespace

TEST(memory_plan, a_player_comes_out_at_its_planned_extent)
{
    struct build_case {
        picture_kind kind;
        int grid_pattern;
        preview_mode mode;
        int latest_commit_line;
        int origin;
        int screen;
    };
    const build_case cases[] = {
        {picture_kind::koala, 0, fade_in, buffered_arm_line, 0x4000, 0x0400},
        {picture_kind::koala, 1, fade_out, buffered_switch_line - 1, 0x7000, 0x0400},
        {picture_kind::koala, 2, fade_in, 0x90, 0x0900, 0x4000},
        {picture_kind::koala, 2, fade_out, buffered_arm_line, 0xa000, 0x8000},
        {picture_kind::art_studio, 0, fade_out, buffered_switch_line - 1, 0x4000, 0x0400},
        {picture_kind::art_studio, 1, fade_in, buffered_arm_line, 0x0900, 0x4000},
        {picture_kind::art_studio, 2, fade_in, 0x90, 0xa300, 0x8000},
    };
    const c64_picture picture = random_picture(5);
    for (const build_case& c : cases) {
        const std::string where = std::to_string(static_cast<int>(c.kind)) + " from " + std::to_string(c.origin);
        player_settings settings;
        settings.origin = c.origin;
        settings.screen = c.screen;
        settings.matrix.screen_b = c.screen + 0x0400;
        settings.zero_page = 0x40;
        settings.described = false;
        settings.kind = player_kind::show;
        settings.show.switch_request = 0x0900;
        settings.show.switch_background = 0x0901;
        settings.show.arm_from = 0x0902;
        settings.show.latest_commit_line = c.latest_commit_line;
        settings.label = "in";
        c64_fade_settings fade;
        fade.mode = c.mode;
        fade_player player;
        std::string reason;
        ASSERT_TRUE(build_fade_player(c.kind, picture, grid_of(c.grid_pattern), fade, settings, player, reason))
            << where << ": " << reason;
        const show_player_extent extent = show_player_size(c.kind == picture_kind::art_studio);
        EXPECT_EQ(player.tables_address - c.origin, extent.tables) << where;
        EXPECT_EQ(player.program.symbols.at("in_orig_screen") - c.origin, extent.colours) << where;
        EXPECT_EQ(player.end - c.origin, extent.size) << where;
    }
}

TEST(memory_plan, places_each_piece_in_the_first_free_place_or_says_why_not)
{
    struct plan_case {
        bool hires;
        int players;
        int load, size;  // size 0: no tune
        int screen;      // the bank's screen
        int first, second;
        int move_from;   // the page the file holds a moved tune at, 0: not moved
        int file_end;
        std::string reason;  // a refusal contains this
        int code = 0x0801;   // where the program's code runs
        int bitmap = 0;      // the bitmap (0: $2000, bank 0's, or as screen says: the bank's)
        int bitmap_from = 0;  // the page the file holds a moved bitmap at, 0: not moved
    };
    const plan_case cases[] = {
        {false, 1, 0, 0, 0x0400, 0x4000, 0, 0, 0x6f22, ""},
        {false, 2, 0, 0, 0x0400, 0x4000, 0x7000, 0, 0x9f22, ""},
        {true, 2, 0x1000, 0x100, 0x0400, 0x4000, 0x6100, 0, 0x8111, ""},
        {false, 1, 0x6800, 0x0800, 0x0400, 0x7000, 0, 0, 0x9f22, ""},  // the tables alone would fit at $4000
        {false, 1, 0x2000, 0x1000, 0x6000, 0x6800, 0, 0, 0x9722, ""},  // bank 0's bitmap taken: bank 1
        {true, 1, 0xe000, 0x1000, 0x0400, 0x4000, 0, 0x10, 0x6011, ""},  // under the KERNAL: loaded below
        {false, 1, 0x0400, 0x0400, 0x6000, 0x0c00, 0, 0x3c, 0x67e8, ""},  // bank 0's screen taken; moved from $3c00
        // Over the program's own place: the code moves, the start at $0801 is overwritten by the tune.
        {false, 1, 0x0700, 0x0200, 0x6000, 0x0900, 0, 0x3d, 0x67e8, "", 0x3901},
        {false, 2, 0x0800, 0x0ca9, 0x6000, 0x6800, 0x9800, 0x19, 0xc722, "", 0x1501},
        {true, 1, 0x0900, 0x0020, 0x0400, 0x4000, 0, 0, 0x6011, "", 0x1001},
        // No room for a player in the first four layouts: bank 3 (bitmap moved under the KERNAL), or
        // for the smaller hires player bank 2 with its screens one slot up.
        {false, 1, 0x2000, 0x4000, 0xc000, 0x6000, 0, 0, 0xc7e8, "", 0x0901, 0xe000, 0x90},
        {true, 1, 0x2000, 0x4000, 0x8400, 0x6000, 0, 0, 0xbf40, "", 0x0901, 0xa000},
        {false, 1, 0x0e00, 45000, 0, 0, 0, 0, 0, "no bank of the VIC-II has room for the screen and bitmap"},
        {false, 1, 0x0e00, 45000, 0, 0, 0, 0, 0, "; nor in any other layout (the farthest, bank 3 (screens at $c000"},
        {false, 1, 0x0900, 0xa000, 0, 0, 0, 0, 0, "(in every layout; the farthest: "},
        {false, 1, 0x4000, 0x9000, 0, 0, 0, 0, 0, "no room below $d000 for the fade-in player and its tables (9216 bytes"},
        {true, 1, 0x4000, 0x9000, 0, 0, 0, 0, 0, "no room below $d000 for the fade-in player and its tables (7168 bytes"},
        {false, 1, 0x4000, 0x7000, 0, 0, 0, 0, 0, "the fade-in player and its tables (9216 bytes"},
        {true, 1, 0x4000, 0x7000, 0, 0, 0, 0, 0, "the fade-in player and its tables (8209 bytes"},  // the tables fit
        {false, 2, 0x8000, 0x5000, 0, 0, 0, 0, 0, "the fade-out player and its tables (12066 bytes"},
    };
    for (const plan_case& c : cases) {
        const std::string where = std::to_string(c.load) + "+" + std::to_string(c.size) + (c.hires ? " hires" : "");
        const psid_tune tune = tune_at(c.load, c.size);
        show_memory_plan plan;
        std::string reason;
        const bool planned = plan_show_memory(c.hires, c.players, c.size > 0 ? &tune : nullptr, nullptr, plan, reason);
        if (!c.reason.empty()) {
            ASSERT_FALSE(planned) << where;
            EXPECT_NE(reason.find(c.reason), std::string::npos) << where << ": " << reason;
            ASSERT_FALSE(plan.used.empty()) << where;
            continue;
        }
        ASSERT_TRUE(planned) << where << ": " << reason;
        EXPECT_EQ(plan.bank.screen, c.screen) << where;
        EXPECT_EQ(plan.player_origins[0], c.first) << where;
        EXPECT_EQ(plan.player_origins[1], c.second) << where;
        EXPECT_EQ(plan.move.from, c.move_from) << where;
        EXPECT_EQ(plan.tune_loaded_at, c.move_from > 0 ? c.move_from * 0x100 + (c.load & 0xff) : c.load) << where;
        EXPECT_EQ(plan.file_end, c.file_end) << where;
        EXPECT_EQ(plan.code_origin, c.code) << where;
        if (c.bitmap != 0) {
            EXPECT_EQ(plan.bank.bitmap, c.bitmap) << where;
        }
        EXPECT_EQ(plan.bitmap_move.from, c.bitmap_from) << where;
    }
}

TEST(memory_plan, moves_the_program_off_what_the_tune_writes_and_refuses_it_over_the_vectors_with_the_map)
{
    const psid_tune tune = tune_at(0x1000, 0x100);
    tune_footprint footprint;
    footprint.extra_ram = {{0x0334, 0x0335, "the tune's own RAM"}, {0x0900, 0x0a00, "the tune's buffer"}};
    show_memory_plan plan;
    std::string reason;
    ASSERT_TRUE(plan_show_memory(false, 1, &tune, &footprint, plan, reason)) << reason;
    EXPECT_EQ(plan.code_origin, 0x1101);  // the first pages with room beside the buffer, screens and tune

    // A tune at $0c00 that writes where the other banks' bitmaps and screens would go: bank 0
    // with its second screen at $0800, over the start (drawn only once the start has run).
    const psid_tune at_0c00 = tune_at(0x0c00, 0x100);
    tune_footprint scattered;
    scattered.extra_ram = {{0x4000, 0x4002, "a"}, {0x6000, 0x6002, "b"}, {0x8000, 0x8002, "c"}};
    ASSERT_TRUE(plan_show_memory(false, 1, &at_0c00, &scattered, plan, reason)) << reason;
    EXPECT_EQ(plan.bank.screen, 0x0400);
    EXPECT_EQ(plan.bank.screen_b, 0x0800);
    EXPECT_EQ(plan.bank.d018_b, 0x28);
    EXPECT_EQ(plan.code_origin, 0x0d01);
    EXPECT_EQ(plan.player_origins[0], 0x8100);

    footprint.extra_ram.push_back({0xfffe, 0x10000, "the tune's own vector"});
    ASSERT_FALSE(plan_show_memory(false, 1, &tune, &footprint, plan, reason));
    EXPECT_EQ(reason.find("the tune writes $fffe-$ffff, over the interrupt vectors"), 0u) << reason;
    ASSERT_FALSE(plan.used.empty());
    EXPECT_EQ(plan.used.back().start, 0xfffe);
}
