// The show program's rules for a tune: the song it plays and why it refuses
// one, where the fade players' zero page goes beside the tune, and what it
// says about the frame budget and heavy steps once the program is built.
#include "c64/program/show_tune.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::uint8_t rts = 0x60, jam = 0x02, sta_zp = 0x85;

// A tune at load: init at load (rts), play at load + 1 (code, then rts).
psid_tune small_tune(std::vector<std::uint8_t> play_code, int load = 0x1000)
{
    psid_tune tune;
    tune.load = load;
    tune.init = load;
    tune.play = load + 1;
    tune.songs = 3;
    tune.start_song = 2;
    tune.data.assign(0x200, 0);
    tune.data[0] = rts;
    std::ranges::copy(play_code, tune.data.begin() + 1);
    tune.data[play_code.size() + 1] = rts;
    tune.end = load + static_cast<int>(tune.data.size());
    return tune;
}

std::vector<std::uint8_t> stores_to(std::initializer_list<int> addresses)
{
    std::vector<std::uint8_t> code;
    for (const int address : addresses) {
        code.push_back(sta_zp);
        code.push_back(static_cast<std::uint8_t>(address));
    }
    return code;
}

}  // namespace

TEST(show_tune, plays_the_song_asked_for_and_refuses_what_it_cannot_play)
{
    struct tune_case {
        psid_tune tune;
        int song;  // 0: the start song
        std::optional<int> zero_page;
        std::string error;
        int played, zero_page_chosen;
    };
    psid_tune one_song = small_tune({});
    one_song.songs = one_song.start_song = 1;
    psid_tune by_cia = small_tune({});
    by_cia.speed = 0x4;  // song 3
    psid_tune by_cia_once = small_tune({});  // init: lda #$19 / sta $dc0e (one-shot), then the play routine's rts
    by_cia_once.speed = 0x4;
    by_cia_once.init = by_cia_once.load + 0x10;
    std::ranges::copy(std::vector<std::uint8_t>{0xa9, 0x19, 0x8d, 0x0e, 0xdc, 0x60}, by_cia_once.data.begin() + 0x10);
    psid_tune jams = small_tune({});
    jams.data[1] = jam;
    psid_tune jams_over_the_program = jams;  // where the program moves away from: measured like any other
    jams_over_the_program.load = jams_over_the_program.init = 0x0700;
    jams_over_the_program.play = 0x0701;
    jams_over_the_program.end = 0x0900;
    psid_tune jams_over_the_vectors = jams;  // where it cannot lie: not measured, the plan refuses it
    jams_over_the_vectors.load = jams_over_the_vectors.init = 0xfe00;
    jams_over_the_vectors.play = 0xfe01;
    jams_over_the_vectors.end = 0x10000;
    psid_tune cia_over_the_vectors = jams_over_the_vectors;
    cia_over_the_vectors.speed = 0x2;
    std::vector<std::uint8_t> every_fifth;
    for (int address = 0x02; address < 0x100; address += 5) {
        every_fifth.push_back(sta_zp);
        every_fifth.push_back(static_cast<std::uint8_t>(address));
    }
    const tune_case cases[] = {
        {small_tune({}), 0, std::nullopt, "", 2, 0xf0},
        {small_tune({}), 3, 0x40, "", 3, 0x40},
        {small_tune({}), 4, std::nullopt, "the tune has 3 songs, not 4", 4, 0xf0},
        {one_song, 2, std::nullopt, "the tune has 1 song, not 2", 2, 0xf0},
        {by_cia, 3, std::nullopt, "", 3, 0xf0},
        {by_cia_once, 3, std::nullopt,
         "song 3 is timed by a CIA timer, but its init sets CIA 1's timer A to run once, not continuously", 3, 0xf0},
        {by_cia, 0, std::nullopt, "", 2, 0xf0},
        {jams, 0, std::nullopt, "the tune cannot be measured: ", 2, 0xf0},
        {jams_over_the_program, 0, std::nullopt, "the tune cannot be measured: ", 2, 0xf0},
        {jams_over_the_vectors, 0, std::nullopt, "", 2, 0xf0},
        {cia_over_the_vectors, 0, std::nullopt, "", 2, 0xf0},  // not measured: the default rate
        {small_tune(stores_to({0xf2})), 0, std::nullopt, "", 2, 0xfb},
        {small_tune(stores_to({0xf2, 0xfb})), 0, std::nullopt, "", 2, 0xf6},
        {small_tune(stores_to({0xf2})), 0, 0xf0, "the tune uses the zero page at $f2, inside --zp $f0-$f4", 2, 0xf0},
        {small_tune(stores_to({0xf2})), 0, 0xed, "", 2, 0xed},
        {small_tune(every_fifth), 0, std::nullopt,
         "the tune uses so much of the zero page that no 5 bytes in a row are left for the fade players", 2, -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const tune_case& c = cases[i];
        const show_tune_check check = check_show_tune(c.tune, c.song, c.zero_page);
        EXPECT_TRUE(check.error.starts_with(c.error) && (check.error.empty() == c.error.empty()))
            << i << ": " << check.error;
        EXPECT_EQ(check.song, c.played) << i;
        EXPECT_EQ(check.zero_page, c.zero_page_chosen) << i;
        const bool measured = (c.error.empty() || c.error.find("is timed by a CIA timer, but") != std::string::npos) &&
                              c.tune.load != 0xfe00;
        EXPECT_EQ(check.footprint.play_calls > 0, measured || c.error.starts_with("the tune uses")) << i;
    }
}

TEST(show_tune, warns_when_a_step_and_the_play_call_overrun_their_frames)
{
    struct budget_case {
        int delay_ms;
        long worst_play, worst_step;
        int frames;
    };
    const budget_case cases[] = {
        {40, 9'256, 27'906, 2},  // 2 x 9,256 + 27,906 = 46,418 of 2 x 18,581 = 37,162: over
        {40, 2'000, 20'000, 2},
        {20, 2'000, 16'581, 1},  // exactly the frame
        {20, 2'000, 16'582, 1},
        {100, 12'000, 40'000, 5},
    };
    for (const budget_case& c : cases) {
        show_tune_check check;
        check.footprint.worst_play_cycles = c.worst_play;
        check.zero_page = 0x40;
        const show_tune_report report = report_show_tune(check, c.worst_step, c.delay_ms);
        const long needed = c.frames * c.worst_play + c.worst_step;
        const long available = c.frames * show_frame_cycles;
        EXPECT_EQ(report.budget.frames_per_step, c.frames);
        EXPECT_EQ(report.budget.needed, needed);
        EXPECT_EQ(report.budget.available, available);
        EXPECT_EQ(report.warning.empty(), needed <= available) << report.warning;
        EXPECT_NE(report.map_text.find("fade players' zero page: $40-$44\n"), std::string::npos);
        EXPECT_TRUE(report.map_text.ends_with(needed <= available ? ": fits\n" : ": does not fit\n")) << report.map_text;
    }
    show_tune_check check;
    check.footprint.worst_play_cycles = 9'256;
    EXPECT_EQ(report_show_tune(check, 27'906, 40).warning,
              "the worst play call and the worst fade step need 46,418 cycles, more than the 37,162 of 2 frames a step "
              "has at --delay 40: the fade will slow down there (the tune keeps its pace)");
}

TEST(show_tune, names_heavy_steps_one_or_many_beside_a_tune_or_not)
{
    EXPECT_EQ(show_heavy_steps_warning(0, true), "");
    EXPECT_EQ(show_heavy_steps_warning(1, true),
              "1 fade step changes more colours than can be written behind the beam beside the tune's play routine on "
              "every machine: it may show half-drawn cells for a frame");
    EXPECT_EQ(show_heavy_steps_warning(7, false),
              "7 fade steps change more colours than can be written behind the beam on every machine: they may show "
              "half-drawn cells for a frame");
}

TEST(show_tune, plays_a_cia_timed_tune_at_its_rate_and_counts_every_call_in_the_budget)
{
    // init: lda #lo / sta $dc04 / lda #hi / sta $dc05 / rts; play at +16: rts
    const auto timed = [](int latch, int flags) {
        psid_tune tune = small_tune({});
        tune.speed = 0x2;  // song 2, the start song
        tune.flags = flags;
        tune.init = tune.load + 0x10;
        std::ranges::copy(std::vector<std::uint8_t>{0xa9, static_cast<std::uint8_t>(latch), 0x8d, 0x04, 0xdc, 0xa9,
                                                    static_cast<std::uint8_t>(latch >> 8), 0x8d, 0x05, 0xdc, rts},
                          tune.data.begin() + 0x10);
        return tune;
    };
    struct rate_case {
        psid_tune tune;
        double hz;
        int pal_slots, ntsc_slots;
        long calls_in_2_frames;  // at --delay 40
    };
    psid_tune by_default = small_tune({});
    by_default.speed = 0x2;
    const rate_case cases[] = {
        {timed(0x1331, 0x04), 985248.0 / 0x1332, 4, 4, 8},   // 4 a PAL frame; 3.35 an NTSC frame
        {timed(0x2663, 0x04), 985248.0 / 0x2664, 2, 2, 4},   // 2 a PAL frame
        {timed(0x2000, 0x04), 985248.0 / 0x2001, 3, 3, 5},   // 2.4 a PAL frame: 5 in two; 2.01 an NTSC frame
        {by_default, 985248.0 / 0x4026, 2, 1, 3},            // 60 a second: 1.2 a PAL frame
        {timed(0x4295, 0x08), 1022727.0 / 0x4296, 2, 1, 3},  // an NTSC tune's 60 a second
    };
    for (const rate_case& c : cases) {
        const show_tune_check check = check_show_tune(c.tune, 0, std::nullopt);
        ASSERT_EQ(check.error, "") << c.hz;
        ASSERT_TRUE(check.rate.by_cia);
        EXPECT_NEAR(check.rate.hz, c.hz, 0.01);
        EXPECT_EQ(check.rate.slots[0].count, c.pal_slots) << c.hz;
        EXPECT_EQ(check.rate.slots[1].count, c.ntsc_slots) << c.hz;
        for (int k = 1; k < c.pal_slots; ++k)  // evenly spaced from line 251, below line 256
            EXPECT_EQ(check.rate.slots[0].lines[static_cast<std::size_t>(k)], (251 + (312 * k + c.pal_slots / 2) / c.pal_slots) % 312);
        const show_tune_report report = report_show_tune(check, 5'000, 40);
        EXPECT_EQ(report.budget.calls, c.calls_in_2_frames) << c.hz;
        EXPECT_EQ(report.budget.needed, c.calls_in_2_frames * check.footprint.worst_play_cycles +
                                            2 * c.pal_slots * rate_slot_cycles + 5'000);
        EXPECT_NE(report.map_text.find("  rate: CIA 1 timer A $"), std::string::npos) << report.map_text;
    }
    // Too fast, and a rate that changes as it plays.
    EXPECT_EQ(check_show_tune(timed(0x0400, 0x04), 0, std::nullopt).error,
              "song 2 is timed by a CIA timer, but its CIA timer asks for 19 calls a frame, more than the 16 the "
              "program makes");
    psid_tune changing = timed(0x1331, 0x04);  // play: inc $dc04 / rts
    std::ranges::copy(std::vector<std::uint8_t>{0xee, 0x04, 0xdc, rts}, changing.data.begin() + 1);
    EXPECT_EQ(check_show_tune(changing, 0, std::nullopt).error,
              "song 2 is timed by a CIA timer, but its play routine changes CIA 1's timer A; the program plays a tune "
              "at one rate");
}

TEST(show_tune, leaves_writes_into_the_basic_line_out_of_the_footprint)
{
    // init: sta $0800 / sta $0801 / sta $080c / sta $080d / rts: the byte before and the start stay the tune's.
    psid_tune tune = small_tune({});
    tune.init = tune.load + 0x10;
    std::ranges::copy(std::vector<std::uint8_t>{0x8d, 0x00, 0x08, 0x8d, 0x01, 0x08, 0x8d, 0x0c, 0x08, 0x8d, 0x0d, 0x08, rts},
                      tune.data.begin() + 0x10);
    const show_tune_check check = check_show_tune(tune, 0, std::nullopt);
    ASSERT_EQ(check.error, "");
    ASSERT_EQ(check.footprint.extra_ram.size(), 2u);
    EXPECT_EQ(check.footprint.extra_ram[0].start, 0x0800);
    EXPECT_EQ(check.footprint.extra_ram[0].end, 0x0801);
    EXPECT_EQ(check.footprint.extra_ram[1].start, 0x080d);
    EXPECT_EQ(check.footprint.extra_ram[1].end, 0x080e);
}
