// The show program's code moved to another page runs as it does at $0801: the
// relocation touches exactly the bytes that differ between its two
// assemblies, and the start built for it reaches it.  The runs on the model
// are in show_run_test.cpp and clean_frames_run_test.cpp.
#include "c64/program/show_code.h"

#include "c64/program/program_code.h"

#include "c64_show.h"

#include <gtest/gtest.h>

TEST(show_code, moves_by_whole_pages_and_its_start_jumps_there)
{
    EXPECT_EQ(show_code_at(0x0801), std::vector<std::uint8_t>(show_code.begin(), show_code.end()));
    EXPECT_EQ(show_code_at(0x0901), std::vector<std::uint8_t>(show_code_moved.begin(), show_code_moved.end()));
    EXPECT_TRUE(show_code_at(0x0900).empty()) << "not a byte into a page";
    const std::vector<std::uint8_t> high = show_code_at(0xc001);
    ASSERT_EQ(high.size(), show_code.size());
    for (std::size_t i = 0; i < high.size(); ++i)
        EXPECT_EQ(high[i], show_code[i] == show_code_moved[i] ? show_code[i] : (show_code[i] + 0xb8) & 0xff) << i;

    for (const start_move move : {start_move{}, start_move{32, 0x90, 0xe0}}) {
        std::vector<std::uint8_t> start;
        std::string reason;
        ASSERT_TRUE(show_start_code(move, 0x4001, start, reason)) << reason;
        EXPECT_EQ(0x0801 + static_cast<int>(start.size()), show_start_end());
        // The BASIC line, then at $080d the start; it ends with JMP to the code's start.
        EXPECT_TRUE(std::equal(start.begin(), start.begin() + 12, show_code.begin()));
        const std::size_t end = start.size();
        EXPECT_EQ(start[end - 3], 0x4c);
        EXPECT_EQ(start[end - 2] | start[end - 1] << 8, 0x4001 + (c64_show::start - c64_show::load_address));
    }
}
