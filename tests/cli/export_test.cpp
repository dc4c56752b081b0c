// dusklet-fade export as a process.  The ACME, 64tass and ca65 texts are
// assembled by the real assemblers and the C text compiled by the system's C
// compiler; each must give back the 1000 bytes of the grid.  Kick Assembler
// is not packaged for Debian: its text is read back here instead.
#include "tests/cli/cli_expect.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

program_result export_grid(const std::vector<std::string>& args) { return run_command("export", args); }

// Every value 0..255 at least three times, in an order that is not the cells' own.
std::vector<std::uint8_t> every_value()
{
    std::vector<std::uint8_t> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + i / 256);
    return bytes;
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string exported(const std::string& in, const std::vector<std::string>& options)
{
    std::vector<std::string> args{in};
    args.insert(args.end(), options.begin(), options.end());
    const program_result result = export_grid(args);
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    return result.output;
}

void expect_tool(const std::string& path)
{
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: tools/install-deps installs it";
}

}  // namespace

TEST(export_command, assemblers_turn_the_text_back_into_the_grid)
{
    struct assembler_case {
        const char* format;
        const char* source_name;
        std::vector<std::string> command;  // SOURCE and BINARY stand for the two files
    };
    const assembler_case cases[] = {
        {"acme", "table.asm", {"/usr/bin/acme", "-f", "plain", "--setpc", "0", "-o", "BINARY", "SOURCE"}},
        {"64tass", "table.asm", {"/usr/bin/64tass", "-q", "-b", "-o", "BINARY", "SOURCE"}},
        {"ca65", "table.s", {"/usr/bin/cl65", "-t", "none", "-o", "BINARY", "SOURCE"}},
    };
    const std::vector<std::uint8_t> grid = every_value();
    const std::string in = write_scratch_file("all.fade", grid);
    for (const assembler_case& c : cases) {
        SCOPED_TRACE(c.format);
        expect_tool(c.command[0]);
        const std::string folder = scratch_dir() + "/" + c.format;
        std::filesystem::create_directories(folder);
        const std::string source = folder + "/" + c.source_name;
        const std::string binary = folder + "/table.bin";
        for (const char* label : {"fadedata", "_intro2"}) {
            const program_result written = export_grid({in, "--format", c.format, "--label", label, "-o", source});
            ASSERT_EQ(written.exit_status, 0) << written.errors;
            EXPECT_EQ(written.output, "");
            std::filesystem::remove(binary);
            std::vector<std::string> args(c.command.begin() + 1, c.command.end());
            for (std::string& arg : args)
                arg = arg == "SOURCE" ? source : arg == "BINARY" ? binary : arg;
            const program_result assembled = run_system_tool(c.command[0], args);
            ASSERT_EQ(assembled.exit_status, 0) << assembled.output << assembled.errors;
            EXPECT_EQ(read_whole_file(binary), grid) << label;
        }
    }
}

TEST(export_command, the_c_text_compiles_to_the_grid)
{
    expect_tool("/usr/bin/cc");
    const std::vector<std::uint8_t> grid = every_value();
    const std::string in = write_scratch_file("all.fade", grid);
    const std::string folder = scratch_dir();
    write_text(folder + "/table.c", exported(in, {"--format", "c", "--label", "intro_fade"}));
    write_text(folder + "/main.c",
               "#include <stdio.h>\n"
               "#include \"table.c\"\n"
               "int main(void) { return fwrite(intro_fade, 1, sizeof intro_fade, stdout) == 1000 ? 0 : 1; }\n");
    const std::string program = folder + "/dump";
    const program_result compiled = run_system_tool(
        "/usr/bin/cc", {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-o", program, folder + "/main.c"});
    ASSERT_EQ(compiled.exit_status, 0) << compiled.output << compiled.errors;
    const program_result dumped = run_system_tool(program, {});
    ASSERT_EQ(dumped.exit_status, 0);
    EXPECT_EQ(dumped.output, std::string(grid.begin(), grid.end()));
}

TEST(export_command, kick_assembler_text_reads_back_as_the_grid)
{
    const std::vector<std::uint8_t> grid = every_value();
    const std::string in = write_scratch_file("all.fade", grid);
    std::istringstream text(exported(in, {"--format", "kickass"}));
    std::string line;
    ASSERT_TRUE(std::getline(text, line));
    EXPECT_EQ(line.rfind("// ", 0), 0u) << line;
    EXPECT_NE(line.find(in), std::string::npos) << line;
    ASSERT_TRUE(std::getline(text, line));
    EXPECT_EQ(line, "fadedata:");
    std::vector<std::uint8_t> values;
    int rows = 0;
    while (std::getline(text, line)) {
        ++rows;
        std::istringstream row(line);
        std::string directive, list;
        row >> directive >> list;
        ASSERT_EQ(directive, ".byte") << line;
        std::istringstream items(list);
        int in_row = 0;
        for (std::string item; std::getline(items, item, ',');) {
            ASSERT_EQ(item.size(), 3u) << item;
            ASSERT_EQ(item[0], '$') << item;
            values.push_back(static_cast<std::uint8_t>(std::stoi(item.substr(1), nullptr, 16)));
            ++in_row;
        }
        EXPECT_EQ(in_row, 40) << line;
    }
    EXPECT_EQ(rows, 25);
    EXPECT_EQ(values, grid);
}

TEST(export_command, usage_errors_write_nothing)
{
    const std::string in = write_scratch_file("all.fade", every_value());
    const std::string out = scratch_dir() + "/never.asm";
    const std::vector<std::vector<std::string>> cases = {
        {in, "-o", out},
        {"--format", "acme", "-o", out},
        {in, in, "--format", "acme", "-o", out},
        {in, "--format", "kick", "-o", out},
        {in, "--format", "acme", "--label", "1st", "-o", out},
        {in, "--format", "acme", "--label", "fade-in", "-o", out},
        {in, "--format", "acme", "--label", "", "-o", out},
        {in, "--format", "64tass", "--label", "nop", "-o", out},
        {in, "--format", "ca65", "--label", "a", "-o", out},
        {in, "--format", "c", "--label", "int", "-o", out},
        {in, "--format"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        expect_usage_error(export_grid(args), "export");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(export_command, failures_name_the_file_and_leave_the_output_alone)
{
    const std::string out = scratch_dir() + "/old.asm";
    write_text(out, "old text\n");
    const std::string missing = scratch_dir() + "/missing.fade";
    expect_failure(export_grid({missing, "--format", "acme", "-o", out}), missing);
    const std::string empty = write_scratch_file("empty.fade", {});
    expect_failure(export_grid({empty, "--format", "c", "-o", out}), empty);
    const std::vector<std::uint8_t> old_text = read_whole_file(out);
    EXPECT_EQ(std::string(old_text.begin(), old_text.end()), "old text\n");

    const std::string in = write_scratch_file("all.fade", every_value());
    const std::string nowhere = scratch_dir() + "/no/table.asm";
    expect_failure(export_grid({in, "--format", "acme", "-o", nowhere}), nowhere);
}

TEST(export_command, help_lists_the_formats)
{
    const program_result result = run_program(DUSKLET_FADE_BINARY, {"export", "--help"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output.rfind("Usage: dusklet-fade export IN --format", 0), 0u) << result.output;
    for (const char* word : {"acme", "64tass", "kickass", "ca65", "const unsigned char", "--label", "-o"})
        EXPECT_NE(result.output.find(word), std::string::npos) << word;
}
