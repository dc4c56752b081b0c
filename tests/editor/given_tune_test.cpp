// What a dropped tune takes of a video frame, as the cost page counts it.
#include "editor/given_tune.h"

#include "c64/program/show_rate.h"

#include <gtest/gtest.h>

namespace {

show_tune_check measured(bool by_cia, int latch)
{
    show_tune_check check;
    check.footprint.worst_play_cycles = 1000;
    check.footprint.play_calls = 3000;
    check.footprint.timer_set = by_cia;
    check.footprint.timer_latch = latch;
    psid_tune tune;
    tune.songs = tune.start_song = 1;
    tune.speed = by_cia ? 1 : 0;
    check.song = 1;
    EXPECT_EQ(tune_rate_of(tune, 1, check.footprint, check.rate), "");
    return check;
}

}  // namespace

TEST(given_tune, counts_every_call_of_a_cia_tune_that_can_fall_in_one_frame)
{
    EXPECT_EQ(tune_cycles_in_a_frame(measured(false, 0)), 1000);
    // $1331: about 200 calls a second, 4 a PAL frame, each interrupt with the rate code's own.
    const show_tune_check fast = measured(true, 0x1331);
    ASSERT_TRUE(fast.rate.by_cia);
    EXPECT_EQ(tune_cycles_in_a_frame(fast), 4 * 1000 + 4 * rate_slot_cycles);
}
