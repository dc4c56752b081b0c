// The cruncher against the reference decruncher: every input of the table
// comes back byte for byte, through the stream's end marker; the stream is
// never much larger than the input; obvious redundancy is crunched; and the
// reader refuses cut and broken streams without reading past them.
#include "c64/crunch/crunch.h"
#include "c64/crunch/crunched_program.h"
#include "c64/crunch/decrunch.h"
#include "tests/c64/crunch/crunch_inputs.h"

#include <gtest/gtest.h>

namespace {

TEST(crunch, every_input_comes_back_through_the_reference_decruncher)
{
    for (const crunch_input& input : crunch_inputs(0xd000 - 0x0810)) {
        SCOPED_TRACE(input.name);
        const std::vector<std::uint8_t> data = crunch(input.bytes);
        decrunch_result result;
        std::string reason;
        ASSERT_TRUE(decrunch(data, input.bytes.size(), result, reason)) << reason;
        EXPECT_EQ(result.bytes, input.bytes);
        EXPECT_EQ(result.read, data.size()) << "the end marker is the stream's last byte";
        // A literal run costs 1 + 2 log2(n) + 1 bits beyond its bytes: no more than 3 bytes in 1,000 and the end marker.
        EXPECT_LE(data.size(), input.bytes.size() + input.bytes.size() / 300 + 4);
        EXPECT_GE(result.margin, static_cast<int>(input.bytes.size()) - static_cast<int>(data.size()));
    }
}

TEST(crunch, redundancy_is_crunched)
{
    // One literal (10 bits), one match of 49,999 at offset 1 (1 + 9 + 31 bits), the end (18 bits).
    EXPECT_LE(crunch(std::vector<std::uint8_t>(50000, 0)).size(), 9u);
    const std::vector<std::uint8_t> twice = joined({random_bytes(2000, 9), random_bytes(2000, 9)});
    EXPECT_LE(crunch(twice).size(), 2000u + 2000u / 300 + 12) << "the second copy is one match";
    EXPECT_EQ(crunch({}).size(), 3u) << "the end marker alone: 1 + 17 bits";
}

TEST(crunch, the_reader_refuses_broken_streams)
{
    const std::vector<std::uint8_t> bytes = joined({random_bytes(500, 6), std::vector<std::uint8_t>(3000, 1)});
    const std::vector<std::uint8_t> data = crunch(bytes);
    decrunch_result result;
    std::string reason;
    for (std::size_t cut = 0; cut < data.size(); cut += 37) {
        EXPECT_FALSE(decrunch(std::span(data).first(cut), bytes.size(), result, reason)) << cut;
        EXPECT_EQ(reason, "the crunched data ends before its end marker") << cut;
    }
    EXPECT_FALSE(decrunch(data, bytes.size() - 1, result, reason));
    EXPECT_EQ(reason, "the output would pass 3499 bytes");
    // A match at once: 1 (new offset), gamma 2 (offset high part 1), low byte 4, ...
    const std::vector<std::uint8_t> match_first{0b1001'0000, 0x04, 0xff};
    EXPECT_FALSE(decrunch(match_first, 100, result, reason));
    EXPECT_EQ(reason, "a match reaches 261 bytes back, before the start");
    const std::vector<std::uint8_t> too_long(12, 0);  // a literal run's gamma without end
    EXPECT_FALSE(decrunch(too_long, 1 << 20, result, reason));
    EXPECT_EQ(reason, "a number of the crunched data is over 65535");
}

TEST(crunch, programs_it_cannot_place_are_refused)
{
    crunched_program crunched;
    std::string reason;
    const std::vector<std::uint8_t> elsewhere{0x00, 0x10, 0x60};
    EXPECT_FALSE(crunch_program(elsewhere, crunched, reason));
    EXPECT_EQ(reason, "only a program that loads at $0801 can be crunched");
    const std::vector<std::uint8_t> into_io = joined({{0x01, 0x08}, std::vector<std::uint8_t>(0xd000 - 0x0800, 0)});
    EXPECT_FALSE(crunch_program(into_io, crunched, reason));
    EXPECT_EQ(reason, "the program reaches the I/O area at $d000");
    // Random bytes up to $cfff do not crunch: the crunched file would reach the I/O area.
    const std::vector<std::uint8_t> full = joined({{0x01, 0x08}, random_bytes(0xd000 - 0x0801, 8)});
    EXPECT_FALSE(crunch_program(full, crunched, reason));
    EXPECT_EQ(reason, "the crunched program has no room below $df00");
    EXPECT_EQ(crunch_sizes_text(26403, 5456), "crunched: 26,403 -> 5,456 bytes (20.7%)");
}

}  // namespace
