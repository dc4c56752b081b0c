#include "core/preview_rules.h"

#include <gtest/gtest.h>

TEST(preview_rules, overlay_alpha_table)
{
    const int in[16] = {240, 224, 208, 192, 176, 160, 144, 128, 112, 96, 80, 64, 48, 32, 16, 0};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(overlay_alpha(fade_in, k), in[k]) << k;
        EXPECT_EQ(overlay_alpha(fade_out, k), 255 - in[k]) << k;
        EXPECT_EQ(overlay_alpha(7, k), 0) << k;
    }
}

TEST(preview_rules, fade_window_is_sixteen_frames_from_the_value)
{
    EXPECT_FALSE(in_fade_window(10, 9));
    EXPECT_TRUE(in_fade_window(10, 10));
    EXPECT_TRUE(in_fade_window(10, 25));
    EXPECT_FALSE(in_fade_window(10, 26));
    // A cell at 0 is seen from frame 1 (step 1) to 15; frame 0 is never played.
    EXPECT_TRUE(in_fade_window(0, 1));
    EXPECT_TRUE(in_fade_window(0, 15));
    EXPECT_FALSE(in_fade_window(0, 16));
    // The last cell drawn is a 255 in frame 270.
    EXPECT_TRUE(in_fade_window(255, 270));
    EXPECT_FALSE(in_fade_window(255, 271));
}

TEST(preview_rules, layout_by_scale)
{
    const preview_layout one = preview_layout_for(1);
    EXPECT_EQ(one.origin_x, 179);
    EXPECT_EQ(one.origin_y, 156);
    EXPECT_TRUE(one.monitor);
    EXPECT_TRUE(one.reflection);
    const preview_layout two = preview_layout_for(2);
    EXPECT_EQ(two.origin_x * 2, 20);
    EXPECT_EQ(two.origin_y * 2, 80);
    EXPECT_FALSE(two.monitor);
    EXPECT_FALSE(two.reflection);
    EXPECT_FALSE(preview_layout_for(3).valid);
}
