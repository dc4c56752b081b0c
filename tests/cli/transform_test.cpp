// dusklet-fade transform as a process: operations in order, in place, and its errors.
#include "tests/cli/cli_expect.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

program_result transform(const std::vector<std::string>& args) { return run_command("transform", args); }

// Zeros but for 10 in the first cell and 20 in the second.
std::vector<std::uint8_t> two_cells()
{
    std::vector<std::uint8_t> bytes(1000, 0);
    bytes[0] = 10;
    bytes[1] = 20;
    return bytes;
}

}  // namespace

TEST(transform_command, applies_the_operations_from_left_to_right)
{
    const std::string in = write_scratch_file("in.fade", two_cells());
    const std::string out = scratch_dir() + "/out.fade";

    // stretch:100 gives 50 and 100, shift:-50 then 0 and 50.
    ASSERT_EQ(transform({in, "stretch:100", "shift:-50", "-o", out}).exit_status, 0);
    std::vector<std::uint8_t> expected(1000, 0);
    expected[1] = 50;
    EXPECT_EQ(read_whole_file(out), expected);

    // The other way round shift:-50 leaves a grid of zeros, which stretch keeps at 0.
    const program_result other = transform({in, "shift:-50", "stretch:100", "-o", "-"});
    ASSERT_EQ(other.exit_status, 0) << other.errors;
    EXPECT_EQ(other.output, std::string(1000, '\0'));

    // mirror-x sends the first cells to the end of the top row, mirror-y that row to the bottom.
    const program_result mirrored = transform({in, "mirror-x", "mirror-y", "reverse", "-o", "-"});
    ASSERT_EQ(mirrored.exit_status, 0) << mirrored.errors;
    ASSERT_EQ(mirrored.output.size(), 1000u);
    std::string reversed(1000, '\x14');
    reversed[999] = 10;
    reversed[998] = 0;
    EXPECT_EQ(mirrored.output, reversed);
}

TEST(transform_command, can_write_over_its_input)
{
    const std::vector<std::uint8_t> grid = two_cells();
    std::vector<std::uint8_t> bytes(1200, 9);  // bytes behind the grid are not part of it
    std::copy(grid.begin(), grid.end(), bytes.begin());
    const std::string path = write_scratch_file("same.fade", bytes);
    const program_result result = transform({path, "shift:+5", "-o", path});
    ASSERT_EQ(result.exit_status, 0) << result.errors;
    std::vector<std::uint8_t> expected(1000, 5);
    expected[0] = 15;
    expected[1] = 25;
    EXPECT_EQ(read_whole_file(path), expected);
}

TEST(transform_command, usage_errors_write_nothing)
{
    const std::string in = write_scratch_file("in.fade", two_cells());
    const std::string out = scratch_dir() + "/never.fade";
    const std::vector<std::vector<std::string>> cases = {
        {in, "-o", out},
        {"-o", out},
        {in, "reverse"},
        {in, "flip", "-o", out},
        {in, "reverse", "shift:256", "-o", out},
        {in, "shift", "-o", out},
        {in, "stretch:-1", "-o", out},
        {in, "reverse", "--to", "3", "-o", out},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        expect_usage_error(transform(args), "transform");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(transform_command, failures_name_the_file_and_leave_the_output_alone)
{
    const std::vector<std::uint8_t> old_bytes(1000, 42);
    const std::string out = write_scratch_file("old.fade", old_bytes);
    const std::string missing = scratch_dir() + "/missing.fade";
    expect_failure(transform({missing, "reverse", "-o", out}), missing);
    const std::string short_file = write_scratch_file("short.fade", std::vector<std::uint8_t>(999, 1));
    const program_result too_short = transform({short_file, "reverse", "-o", out});
    expect_failure(too_short, short_file);
    EXPECT_NE(too_short.errors.find("999"), std::string::npos) << too_short.errors;
    expect_failure(transform({scratch_dir(), "reverse", "-o", out}), scratch_dir());
    EXPECT_EQ(read_whole_file(out), old_bytes);

    // An output that is a folder stays a folder.
    const std::string in = write_scratch_file("in.fade", two_cells());
    const std::string folder = scratch_dir() + "/folder";
    std::filesystem::create_directory(folder);
    expect_failure(transform({in, "reverse", "-o", folder}), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(transform_command, help_lists_the_operations)
{
    const program_result result = run_program(DUSKLET_FADE_BINARY, {"transform", "--help"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output.rfind("Usage: dusklet-fade transform IN OP", 0), 0u) << result.output;
    for (const char* word : {"reverse", "mirror-x", "mirror-y", "shift:K", "stretch:N", "-o"})
        EXPECT_NE(result.output.find(word), std::string::npos) << word;
}
