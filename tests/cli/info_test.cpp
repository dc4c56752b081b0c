// dusklet-fade info as a process: its summary, histogram and grid, and its errors.
#include "tests/cli/cli_expect.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

program_result info(const std::vector<std::string>& args) { return run_command("info", args); }

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool has_line(const std::vector<std::string>& lines, const std::string& wanted)
{
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// 997 cells at 3, two at 16 and the last at 200.
std::vector<std::uint8_t> three_values()
{
    std::vector<std::uint8_t> bytes(1000, 3);
    bytes[40] = 16;
    bytes[41] = 16;
    bytes[999] = 200;
    return bytes;
}

}  // namespace

TEST(info_command, describes_the_grid)
{
    const std::string fade = write_scratch_file("three.fade", three_values());
    const program_result result = info({fade});
    ASSERT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const std::vector<std::string> lines = lines_of(result.output);
    ASSERT_GE(lines.size(), 30u) << result.output;
    EXPECT_EQ(lines[0], fade);
    EXPECT_TRUE(has_line(lines, "start values:  3 different, smallest 3 ($03), largest 200 ($c8)")) << result.output;
    EXPECT_TRUE(has_line(lines, "last cell:     finishes in frame 215 (largest + 15)")) << result.output;
    EXPECT_TRUE(has_line(lines, "at 40 ms:      frames 1..215 take 8.600 s; the editor's preview (272 frames) 10.880 s"))
        << result.output;
    EXPECT_TRUE(has_line(lines, "  $03:997   $10:2     $c8:1")) << result.output;

    // The grid closes the output: 25 lines of 40 two-digit values.
    ASSERT_GE(lines.size(), 25u);
    const std::vector<std::string> grid(lines.end() - 25, lines.end());
    EXPECT_EQ(grid[0], "  03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 03 "
                       "03 03 03 03 03 03 03 03 03");
    EXPECT_EQ(grid[1].substr(0, 10), "  10 10 03");
    EXPECT_EQ(grid[24].substr(grid[24].size() - 6), " 03 c8");
    for (const std::string& line : grid)
        EXPECT_EQ(line.size(), 2u + 40 * 3 - 1) << line;
}

TEST(info_command, delay_and_output_file)
{
    const std::string fade = write_scratch_file("three.fade", three_values());
    const std::string out = scratch_dir() + "/info.txt";
    const program_result result = info({fade, "--delay", "20", "-o", out});
    ASSERT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(result.output, "");
    const std::vector<std::uint8_t> bytes = read_whole_file(out);
    const std::vector<std::string> lines = lines_of(std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(has_line(lines, "at 20 ms:      frames 1..215 take 4.300 s; the editor's preview (272 frames) 5.440 s"));

    // A histogram of many values wraps after eight entries; a grid of zeros finishes in frame 15.
    std::vector<std::uint8_t> counting(1000);
    for (std::size_t i = 0; i < counting.size(); ++i)
        counting[i] = static_cast<std::uint8_t>(i % 10);
    const program_result many = info({write_scratch_file("ten.fade", counting)});
    EXPECT_TRUE(has_line(lines_of(many.output), "  $00:100   $01:100   $02:100   $03:100   $04:100   $05:100   "
                                                "$06:100   $07:100"))
        << many.output;
    EXPECT_TRUE(has_line(lines_of(many.output), "  $08:100   $09:100")) << many.output;
    const program_result zeros = info({write_scratch_file("zero.fade", std::vector<std::uint8_t>(1000, 0))});
    EXPECT_TRUE(has_line(lines_of(zeros.output), "last cell:     finishes in frame 15 (largest + 15)")) << zeros.output;
}

TEST(info_command, errors)
{
    const std::string fade = write_scratch_file("three.fade", three_values());
    const std::string out = scratch_dir() + "/never.txt";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {fade, fade}, {fade, "--delay", "0", "-o", out}, {fade, "--delay", "100", "-o", out},
             {fade, "--delay", "fast", "-o", out}, {fade, "--to", "3", "-o", out}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        expect_usage_error(info(args), "info");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    const std::string missing = scratch_dir() + "/missing.fade";
    expect_failure(info({missing, "-o", out}), missing);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(info_command, help_says_what_it_prints)
{
    const program_result result = run_program(DUSKLET_FADE_BINARY, {"info", "--help"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output.rfind("Usage: dusklet-fade info FADE", 0), 0u) << result.output;
    for (const char* word : {"272", "largest + 15", "--delay", "-o"})
        EXPECT_NE(result.output.find(word), std::string::npos) << word;
}
