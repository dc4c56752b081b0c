// The layouts of the VIC-II the show program tries: its four first, in their
// order, then every other one the VIC-II can show and the CPU fill, each once,
// with $d018 and $dd00 as the VIC-II reads them.
#include "c64/program/vic_layouts.h"

#include "c64/machine/memory_map.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(vic_layouts, every_layout_the_vic_can_show_once_the_programs_own_first)
{
    const std::vector<vic_bank>& all = all_vic_layouts();
    const std::vector<vic_bank>& first = first_vic_layouts();
    ASSERT_EQ(first.size(), 4u);
    const int first_values[4][6] = {{3, 0x0400, 0x2000, 0x18, 0x0c00, 0x38},
                                    {2, 0x6000, 0x4000, 0x80, 0x6400, 0x90},
                                    {2, 0x4000, 0x6000, 0x08, 0x4400, 0x18},
                                    {1, 0x8000, 0xa000, 0x08, 0x8400, 0x18}};
    for (std::size_t i = 0; i < 4; ++i) {
        const vic_bank& b = all[i];
        EXPECT_EQ((std::array{b.bank_bits, b.screen, b.bitmap, b.d018, b.screen_b, b.d018_b}),
                  (std::array{first_values[i][0], first_values[i][1], first_values[i][2], first_values[i][3],
                              first_values[i][4], first_values[i][5]}))
            << i;
    }
    // Banks 0 and 1: 3 and 2 x 28 pairs; bank 2: 6 (the character ROM at $9000); bank 3: 6 (no I/O).
    EXPECT_EQ(all.size(), 3u + 56u + 6u + 6u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const vic_bank& b = all[i];
        const std::string what = vic_layout_text(b);
        const int base = (3 - b.bank_bits) * 0x4000;
        for (const int screen : {b.screen, b.screen_b}) {
            EXPECT_TRUE(screen >= std::max(base, 0x0400) && screen + show_screen_size <= base + 0x4000) << what;
            EXPECT_FALSE(ranges_overlap(screen, screen + show_screen_size, b.bitmap, b.bitmap + show_bitmap_size)) << what;
            EXPECT_FALSE(ranges_overlap(screen, screen + show_screen_size, c64_io_start, c64_io_end)) << what;
            EXPECT_EQ(screen & 0x3ff, 0) << what;
            const bool character_rom_bank = base == 0 || base == 0x8000;
            EXPECT_FALSE(character_rom_bank && screen - base >= 0x1000 && screen - base < 0x2000) << what;
        }
        EXPECT_EQ(b.d018, ((b.screen - base) >> 10) << 4 | ((b.bitmap - base) >> 10 & 8)) << what;
        EXPECT_EQ(b.d018_b, ((b.screen_b - base) >> 10) << 4 | (b.d018 & 8)) << what;
        EXPECT_TRUE(b.bitmap == base + 0x2000 || (base == 0x4000 && b.bitmap == base)) << what;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(all[j].bank_bits == b.bank_bits && all[j].screen == b.screen && all[j].screen_b == b.screen_b &&
                         all[j].bitmap == b.bitmap)
                << what;
    }
    const auto has = [&](int screen, int screen_b, int bitmap) {
        return std::ranges::any_of(all, [&](const vic_bank& b) {
            return b.screen == screen && b.screen_b == screen_b && b.bitmap == bitmap;
        });
    };
    EXPECT_TRUE(has(0x4c00, 0x5000, 0x6000));
    EXPECT_TRUE(has(0xc000, 0xc400, 0xe000));
    EXPECT_TRUE(has(0x0400, 0x0800, 0x2000));
    EXPECT_EQ(vic_layout_text(all.back()), "bank 3 (screens at $c800 and $cc00, bitmap at $e000)");
}
