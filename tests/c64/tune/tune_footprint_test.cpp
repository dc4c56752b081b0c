// The tune measurement on small tunes assembled by hand: what a tune writes
// and reads is its footprint, and every way a tune cannot be measured is
// refused with the call and the address.
#include "c64/tune/tune_footprint.h"

#include <gtest/gtest.h>

namespace {

psid_tune tune_at_1000(std::vector<std::uint8_t> code, int init, int play)
{
    psid_tune tune;
    tune.load = 0x1000;
    tune.init = init;
    tune.play = play;
    code.resize(std::max<std::size_t>(code.size(), 0x40), 0x00);
    tune.end = tune.load + static_cast<int>(code.size());
    tune.data = std::move(code);
    return tune;
}

}  // namespace

TEST(tune_footprint, records_the_zero_page_and_the_ram_a_tune_touches_and_its_worst_call)
{
    const psid_tune tune = tune_at_1000(
        {
            0x85, 0xf0,        // $1000 init: sta $f0
            0xa5, 0x20,        //             lda $20
            0x60,              //             rts
            0xa2, 0x00,        // $1005 play: ldx #0
            0x8a,              // $1007       txa
            0x9d, 0x00, 0xc0,  //             sta $c000,x
            0xe8,              //             inx
            0xd0, 0xf9,        //             bne $1007
            0x8d, 0x34, 0x03,  //             sta $0334
            0x87, 0x12,        //             sax $12
            0x60,              //             rts
        },
        0x1000, 0x1005);
    tune_footprint footprint;
    std::string reason;
    ASSERT_TRUE(measure_tune(tune, 1, footprint, reason)) << reason;
    EXPECT_EQ(zero_page_text(footprint.zero_page_written), "$12, $f0");
    EXPECT_EQ(zero_page_text(footprint.zero_page_read), "$20");
    for (int address : {0x12, 0x20, 0xf0})
        EXPECT_TRUE(footprint_touches_zero_page(footprint, address)) << address;
    EXPECT_FALSE(footprint_touches_zero_page(footprint, 0xf1));
    ASSERT_EQ(footprint.extra_ram.size(), 2u);
    EXPECT_EQ(footprint.extra_ram[0].start, 0x0334);
    EXPECT_EQ(footprint.extra_ram[0].end, 0x0335);
    EXPECT_EQ(footprint.extra_ram[1].start, 0xc000);
    EXPECT_EQ(footprint.extra_ram[1].end, 0xc100);
    EXPECT_EQ(footprint.init_cycles, 6 + 3 + 3 + 6);
    EXPECT_EQ(footprint.worst_play_cycles, 6 + 2 + 256 * 12 - 1 + 4 + 3 + 6);  // JSR ... RTS
    // 3,092 cycles a call: more than 3,000 calls, until ten million cycles.
    EXPECT_EQ(footprint.play_calls, 10'000'000 / 3092 + 1);
}

TEST(tune_footprint, counts_as_its_own_ram_only_the_bytes_written_outside_its_file)
{
    std::vector<std::uint8_t> code{0x4c, 0x20, 0x10};  // $1000 init: jmp $1020
    code.resize(0x20, 0x00);
    code.insert(code.end(), {
                                0xa2, 0x00,        // $1020 ldx #0
                                0x8a,              // $1022 txa
                                0x9d, 0xf8, 0x0f,  //       sta $0ff8,x: $0ff8-$1007, into the file
                                0xe8,              //       inx
                                0xe0, 0x10,        //       cpx #16
                                0xd0, 0xf7,        //       bne $1022
                                0xa2, 0x00,        //       ldx #0
                                0x9d, 0x39, 0x10,  // $102d sta $1039,x: $1039-$1048, out of the file at $1040
                                0xe8,              //       inx
                                0xe0, 0x10,        //       cpx #16
                                0xd0, 0xf8,        //       bne $102d
                                0x8d, 0xff, 0xff,  //       sta $ffff
                                0x60,              // $1038 rts, also play
                            });
    const psid_tune tune = tune_at_1000(code, 0x1000, 0x1038);
    tune_footprint footprint;
    std::string reason;
    ASSERT_TRUE(measure_tune(tune, 1, footprint, reason)) << reason;
    ASSERT_EQ(footprint.extra_ram.size(), 3u);
    EXPECT_EQ(footprint.extra_ram[0].start, 0x0ff8);
    EXPECT_EQ(footprint.extra_ram[0].end, 0x1000);
    EXPECT_EQ(footprint.extra_ram[1].start, 0x1040);
    EXPECT_EQ(footprint.extra_ram[1].end, 0x1049);
    EXPECT_EQ(footprint.extra_ram[2].start, 0xffff);
    EXPECT_EQ(footprint.extra_ram[2].end, 0x10000);
}

TEST(tune_footprint, refuses_a_tune_that_cannot_be_measured_naming_the_call_and_address)
{
    struct refusal {
        std::vector<std::uint8_t> code;
        int play;
        const char* reason;
    };
    const std::vector<refusal> cases{
        {{0x60, 0x8b, 0x00, 0x60}, 0x1001, "in play call 1, an unstable opcode $8b (ane) at $1001"},
        {{0x60, 0xea, 0x9c, 0x00, 0x20, 0x60}, 0x1001, "in play call 1, an unstable opcode $9c (shy) at $1002"},
        {{0x60, 0xab, 0x01, 0x60}, 0x1001, "in play call 1, an unstable opcode $ab (lax #) at $1001"},
        {{0x02}, 0x1001, "in init, a jam opcode $02 (jam) at $1000"},
        {{0x4c, 0x20, 0xd0}, 0x1003, "in init, a jump into the I/O area at $d020"},
        {{0x20, 0x00, 0xc0}, 0x1003, "in init, a jump to $c000, where the tune neither loaded nor wrote anything"},
        {{0x4c, 0x00, 0x10}, 0x1003, "in init, it takes more than 10,000,000 cycles (still running at $1000)"},
        // play: inc $1020 / lda $1020 / cmp #200 / bne done / jmp * / done: rts
        {{0x60, 0xee, 0x20, 0x10, 0xad, 0x20, 0x10, 0xc9, 200, 0xd0, 0x03, 0x4c, 0x0b, 0x10, 0x60}, 0x1001,
         "in play call 200, it takes more than 15,000 cycles (still running at $100b)"},
    };
    for (const refusal& c : cases) {
        tune_footprint footprint;
        std::string reason;
        EXPECT_FALSE(measure_tune(tune_at_1000(c.code, 0x1000, c.play), 1, footprint, reason)) << c.reason;
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(tune_footprint, runs_code_the_tune_wrote_itself)
{
    // init: sta $c000 (the song - 1) / lda #$60 / sta $c001 (an RTS) / rts; play: jsr $c001 / rts
    const psid_tune tune = tune_at_1000({0x8d, 0x00, 0xc0, 0xa9, 0x60, 0x8d, 0x01, 0xc0, 0x60, 0x20, 0x01, 0xc0, 0x60},
                                        0x1000, 0x1009);
    tune_footprint footprint;
    std::string reason;
    ASSERT_TRUE(measure_tune(tune, 3, footprint, reason)) << reason;
    EXPECT_EQ(footprint.worst_play_cycles, 6 + 6 + 6 + 6);
    ASSERT_EQ(footprint.extra_ram.size(), 1u);
    EXPECT_EQ(footprint.extra_ram[0].end, 0xc002);
    EXPECT_EQ(footprint.play_calls, 15'000);
}

TEST(tune_footprint, runs_lax_zero_as_every_chip_does)
{
    // init: rts; play: lda #$55 / ldx #$66 / lax #0 / sta $c000 / stx $c001 / rts
    const psid_tune tune = tune_at_1000(
        {0x60, 0xa9, 0x55, 0xa2, 0x66, 0xab, 0x00, 0x8d, 0x00, 0xc0, 0x8e, 0x01, 0xc0, 0x60}, 0x1000, 0x1001);
    tune_footprint footprint;
    std::string reason;
    ASSERT_TRUE(measure_tune(tune, 1, footprint, reason)) << reason;
    EXPECT_EQ(footprint.worst_play_cycles, 6 + 2 + 2 + 2 + 4 + 4 + 6);
}

TEST(tune_footprint, learns_the_cia_timer_init_sets)
{
    struct timer_case {
        const char* what;
        std::vector<std::uint8_t> init;  // before its rts
        std::vector<std::uint8_t> play;  // before its rts
        int flags;
        bool set;
        int latch, control;
        bool changed;
    };
    const std::vector<timer_case> cases{
        {"none: the PAL default", {}, {}, 0x04, false, 0x4025, -1, false},
        {"none: the NTSC default", {}, {}, 0x08, false, 0x4295, -1, false},
        // lda #$31 / sta $dc04 / lda #$13 / sta $dc05 / lda #$11 / sta $dc0e
        {"latch and start", {0xa9, 0x31, 0x8d, 0x04, 0xdc, 0xa9, 0x13, 0x8d, 0x05, 0xdc, 0xa9, 0x11, 0x8d, 0x0e, 0xdc},
         {}, 0x04, true, 0x1331, 0x11, false},
        // the high byte alone, through a mirror: lda #$26 / sta $dcf5
        {"the high byte", {0xa9, 0x26, 0x8d, 0xf5, 0xdc}, {}, 0x04, true, 0x2625, -1, false},
        // play writes the same latch: lda #$26 / sta $dc05
        {"the same again in play", {0xa9, 0x26, 0x8d, 0x05, 0xdc}, {0xa9, 0x26, 0x8d, 0x05, 0xdc}, 0x04, true, 0x2625, -1,
         false},
        // play writes another: lda #$27 / sta $dc05
        {"another in play", {0xa9, 0x26, 0x8d, 0x05, 0xdc}, {0xa9, 0x27, 0x8d, 0x05, 0xdc}, 0x04, true, 0x2625, -1, true},
    };
    for (const timer_case& c : cases) {
        std::vector<std::uint8_t> code = c.init;
        code.push_back(0x60);
        const int play = 0x1000 + static_cast<int>(code.size());
        code.insert(code.end(), c.play.begin(), c.play.end());
        code.push_back(0x60);
        psid_tune tune = tune_at_1000(code, 0x1000, play);
        tune.flags = c.flags;
        tune_footprint footprint;
        std::string reason;
        ASSERT_TRUE(measure_tune(tune, 1, footprint, reason)) << c.what << ": " << reason;
        EXPECT_EQ(footprint.timer_set, c.set) << c.what;
        EXPECT_EQ(footprint.timer_latch, c.latch) << c.what;
        EXPECT_EQ(footprint.timer_control, c.control) << c.what;
        EXPECT_EQ(footprint.timer_changed_in_play, c.changed) << c.what;
    }
}
