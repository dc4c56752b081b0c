// dusklet-fade player as a process: its formats, what it refuses and how.
// What the player does on the machine, from the real assemblers' output, is
// tested in tests/c64/player/fade_player_sim65_test.cpp; Kick Assembler, which Debian does not
// package, is checked here by turning its text into 64tass's line by line.
#include "tests/cli/cli_expect.h"
#include "tests/support/c64_files.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

std::string koala_file() { return write_scratch_file("picture.koa", koala_file_bytes(random_picture(4))); }
std::string art_file() { return write_scratch_file("picture.art", art_studio_file_bytes(random_picture(6))); }

std::string grid_file()
{
    std::vector<std::uint8_t> grid(1000);
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>((i * 7) % 230);
    return write_scratch_file("grid.fade", grid);
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string made(std::vector<std::string> args)
{
    const program_result result = run_command("player", std::move(args));
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    return result.output;
}

std::vector<std::uint8_t> tass(const std::string& source, const std::string& binary,
                               const std::vector<std::string>& more = {})
{
    std::vector<std::string> args{"-q", "-Wall", "-Werror", "-b", "-o", binary};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(source);
    const program_result result = run_system_tool("/usr/bin/64tass", args);
    EXPECT_EQ(result.exit_status, 0) << result.output << result.errors;
    return read_whole_file(binary);
}

// Kick Assembler's text in 64tass's words: each line must be one Kick Assembler reads as the
// same directive, label or instruction.
std::string kick_to_tass(const std::string& text)
{
    const std::vector<std::pair<std::regex, std::string>> rules{
        {std::regex("^// ?(.*)$"), "; $1"},
        {std::regex("^\\.label ([a-z_0-9]+) = (\\$[0-9a-f]+)$"), "$1 = $2"},
        {std::regex("^\\.cpu _6502NoIllegals$"), ".cpu \"6502\""},
        {std::regex("^\\* = (\\$[0-9a-f]{4}) \"DUSKLET\"$"), "* = $1"},
        {std::regex("^([a-z_0-9]+):$"), "$1"},
        {std::regex("^        \\.errorif \\* != (\\$[0-9a-f]{4}), (\".*\")$"), "        .cerror * != $1, $2"},
        {std::regex("^        \\.fill ([0-9]+), 0$"), "        .fill $1, 0"},
        {std::regex("^        \\.byte (\\$[0-9a-f]{2})((,\\$[0-9a-f]{2})*)$"), "        .byte $1$2"},
        {std::regex("^(        [a-z]{3}( [#$a-z_0-9+-]+(,[xy])?)?)( +// .*)?$"), "$1"},
        {std::regex("^$"), ""},
    };
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        bool matched = false;
        for (const auto& [pattern, replacement] : rules)
            if (std::regex_match(line, pattern)) {
                out += std::regex_replace(line, pattern, replacement) + "\n";
                matched = true;
                break;
            }
        EXPECT_TRUE(matched) << "not a Kick Assembler line of the player: " << line;
    }
    return out;
}

}  // namespace

TEST(player, writes_source_for_each_assembler_and_a_prg_file)
{
    const std::string koala = koala_file();
    const std::string grid = grid_file();
    const std::vector<std::string> common{koala, grid, "--org", "$4000", "-o", "-"};
    auto with = [&](const char* format) {
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--format", format});
        return args;
    };
    const std::string bin = made(with("bin"));
    ASSERT_GT(bin.size(), 2u);
    EXPECT_EQ(bin.substr(0, 2), std::string("\x00\x40", 2));
    EXPECT_EQ(bin.substr(2, 6), std::string("\x4c\x0b\x40\x4c\xa0\x40", 6)) << "JMP init, JMP step";

    for (const char* format : {"64tass", "acme", "ca65", "kickass"}) {
        const std::string text = made(with(format));
        const std::string comment = std::string(format) == "kickass" ? "// " : "; ";
        EXPECT_EQ(text.rfind(comment + "The fade player of Dusklet, made by dusklet-fade from " + koala, 0), 0u)
            << format;
        EXPECT_NE(text.find("$4000 dusklet_init"), std::string::npos) << format;
        EXPECT_NE(text.find("Zero page: $fb-$ff (5 bytes)"), std::string::npos) << format;
    }

    // Kick Assembler's text, read as 64tass's, gives the bytes of the .prg file.
    const std::string tass_text = kick_to_tass(made(with("kickass")));
    const std::string source = scratch_dir() + "/from_kick.asm";
    write_text(source, tass_text);
    EXPECT_EQ(tass(source, scratch_dir() + "/from_kick.bin"), std::vector<std::uint8_t>(bin.begin() + 2, bin.end()));

    // -o writes the same as standard output.
    const std::string out = scratch_dir() + "/player.prg";
    std::vector<std::string> to_file = with("bin");
    to_file[5] = out;
    made(to_file);
    const std::vector<std::uint8_t> file = read_whole_file(out);
    EXPECT_EQ(std::string(file.begin(), file.end()), bin);
}

TEST(player, takes_an_image_that_obeys_the_c64s_rules_as_convert_reads_it)
{
    // The last frame of a fade-in is the picture itself, as a PNG in C64 colours.
    const std::string grid = grid_file();
    const std::string png = scratch_dir() + "/picture.png";
    const program_result framed = run_program(DUSKLET_FADE_BINARY, {"frame", koala_file(), grid, "272", "--c64", "-o", png});
    ASSERT_EQ(framed.exit_status, 0) << framed.errors;
    const std::string koala = scratch_dir() + "/converted.koa";
    const program_result converted = run_program(DUSKLET_FADE_BINARY, {"convert", png, "-o", koala});
    ASSERT_EQ(converted.exit_status, 0) << converted.errors;
    const std::string from_png = made({png, grid, "--format", "bin", "--org", "$4000", "-o", "-"});
    EXPECT_GT(from_png.size(), 12000u);
    EXPECT_EQ(from_png, made({koala, grid, "--format", "bin", "--org", "$4000", "-o", "-"}));
}

TEST(player, two_players_with_their_own_labels_go_into_one_program)
{
    const std::string folder = scratch_dir();
    made({koala_file(), grid_file(), "--format", "64tass", "--org", "$4000", "--label", "intro", "-o",
          folder + "/intro.asm"});
    made({art_file(), grid_file(), "--format", "64tass", "--org", "$7000", "--zp", "$f0", "--label", "outro",
          "--fade-out", "-o", folder + "/outro.asm"});
    write_text(folder + "/demo.asm",
               "        * = $1000\n"
               "        jsr intro_init\n"
               "        jsr intro_step\n"
               "        jsr outro_init\n"
               "        jsr outro_step\n"
               "        rts\n"
               "        .include \"intro.asm\"\n"
               "        .include \"outro.asm\"\n");
    const std::vector<std::uint8_t> bytes = tass(folder + "/demo.asm", folder + "/demo.bin");
    ASSERT_GT(bytes.size(), 13u);
    const std::vector<std::uint8_t> calls{0x20, 0x00, 0x40, 0x20, 0x03, 0x40, 0x20, 0x00, 0x70, 0x20, 0x03, 0x70};
    EXPECT_TRUE(std::equal(calls.begin(), calls.end(), bytes.begin()));
}

TEST(player, usage_errors)
{
    const std::string koala = koala_file();
    const std::string grid = grid_file();
    const std::string out = scratch_dir() + "/never.asm";
    const std::vector<std::string> base{koala, grid, "-o", out};
    struct row {
        std::vector<std::string> more;
        const char* reason;
    };
    const std::vector<row> rows{
        {{"--org", "$4000"}, "missing --format"},
        {{"--format", "c", "--org", "$4000"}, "unknown format c"},
        {{"--format", "tass", "--org", "$4000"}, "unknown format tass"},
        {{"--format", "acme"}, "missing --org"},
        {{"--format", "acme", "--org", "$01ff"}, "--org must be an address from $0200 to $ffff"},
        {{"--format", "acme", "--org", "$10000"}, "--org must be"},
        {{"--format", "acme", "--org", "c000"}, "--org must be"},
        {{"--format", "acme", "--org", "$4000", "--zp", "$fc"}, "--zp must be an address from $02 to $fb"},
        {{"--format", "acme", "--org", "$4000", "--zp", "1"}, "--zp must be"},
        {{"--format", "acme", "--org", "$4000", "--screen", "$0401"}, "a multiple of $0400"},
        {{"--format", "acme", "--org", "$4000", "--screen", "$1400"}, "character ROM"},
        {{"--format", "acme", "--org", "$4000", "--screen", "$d800"}, "I/O area"},
        {{"--format", "acme", "--org", "$4000", "--screen", "screen"}, "--screen must be an address"},
        {{"--format", "acme", "--org", "$4000", "--label", "_intro"}, "must start with a letter"},
        {{"--format", "acme", "--org", "$4000", "--label", "nop"}, "6502 mnemonic"},
        {{"--format", "acme", "--org", "$4000", "--delay", "40"}, "--delay"},
        {{"--format", "acme", "--org", "$4000", "--fade-table", "smooth", "--ladder", "x.ladder"}, "--ladder"},
        {{"--format", "acme", "--org", "$4000", "--screen-b", "$0c00"}, "--screen-b is the second screen matrix of"},
        {{"--format", "acme", "--org", "$4000", "--double-buffered", "--screen-b", "$0400"}, "must not be the first"},
        {{"--format", "acme", "--org", "$4000", "--double-buffered", "--screen-b", "$4400"}, "VIC-II bank of the first"},
        {{"--format", "acme", "--org", "$4000", "--double-buffered", "--screen-b", "$1000"}, "character ROM"},
        {{"--format", "acme", "--org", "$4000", "--double-buffered", "--screen-b", "x"}, "--screen-b must be an address"},
    };
    for (const row& r : rows) {
        std::vector<std::string> args = base;
        args.insert(args.end(), r.more.begin(), r.more.end());
        const program_result result = run_command("player", args);
        SCOPED_TRACE(r.reason);
        expect_usage_error(result, "player");
        EXPECT_NE(result.errors.find(r.reason), std::string::npos) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    expect_usage_error(run_command("player", {koala, "--format", "acme", "--org", "$4000", "-o", out}), "player");
    expect_usage_error(run_command("player", {koala, grid, "--format", "acme", "--org", "$4000"}), "player");
}

TEST(player, refuses_what_it_cannot_place_or_read)
{
    const std::string koala = koala_file();
    const std::string grid = grid_file();
    const std::string png = write_scratch_file("picture.png", {0x89, 'P', 'N', 'G'});
    const std::string out = scratch_dir() + "/never.prg";
    struct row {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<row> rows{
        {{koala, grid, "--org", "$f000"}, "ERROR: Cannot place the fade player: the player and its tables "
                                          "(12,288 bytes from $f000) would run past $ffff"},
        {{koala, grid, "--org", "$c000"}, "would cover the I/O area $d000-$dfff"},
        {{koala, grid, "--org", "$0200"}, "would overlap the screen memory at $0400-$07e7"},
        {{koala, grid, "--org", "$4000", "--screen", "$5000"}, "would overlap the screen memory at $5000-$53e7"},
        {{png, grid, "--org", "$4000"}, "ERROR: The fade player needs a Koala (.koa) or Advanced Art Studio"},
        {{scratch_dir() + "/missing.koa", grid, "--org", "$4000"}, "ERROR: Cannot read picture"},
        {{koala, scratch_dir() + "/missing.fade", "--org", "$4000"}, "ERROR: Cannot read fadedata"},
        {{koala, grid, "--org", "$4000", "--ladder", grid}, "ERROR: Cannot read ladder"},
        {{koala, grid, "--org", "$4000", "--fade-table", grid}, "ERROR: "},
        {{koala, grid, "--org", "$0a00", "--double-buffered", "--screen-b", "$3000"},
         "would overlap the second screen memory at $3000-$33e7"},
    };
    for (const row& r : rows) {
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--format", "bin", "-o", out});
        const program_result result = run_command("player", args);
        SCOPED_TRACE(r.error);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.errors.rfind("ERROR: ", 0), 0u) << result.errors;
        EXPECT_NE(result.errors.find(r.error), std::string::npos) << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// The double-buffered player: a third entry point, its second matrix by default $0800 above the
// first, the rules in its header, and the same bytes from every dialect.
TEST(player, writes_the_double_buffered_player)
{
    const std::string koala = koala_file();
    const std::string grid = grid_file();
    const std::string source = scratch_dir() + "/double.asm";
    made({koala, grid, "--format", "64tass", "--org", "$8000", "--screen", "$4400", "--double-buffered", "-o", source});
    const std::vector<std::uint8_t> written = read_whole_file(source);
    const std::string text(written.begin(), written.end());
    EXPECT_NE(text.find("dusklet_show: shows the frame step drew"), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find("the screen matrices $4400-$47e7 and $4c00-$4fe7"), std::string::npos);
    EXPECT_NE(text.find("on PAL,"), std::string::npos);
    const std::vector<std::uint8_t> assembled = tass(source, scratch_dir() + "/double.bin");
    const std::string prg = scratch_dir() + "/double.prg";
    made({koala, grid, "--format", "bin", "--org", "$8000", "--screen", "$4400", "--double-buffered", "-o", prg});
    const std::vector<std::uint8_t> bytes = read_whole_file(prg);
    ASSERT_GT(bytes.size(), 9u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 2, bytes.end()), assembled);
    // JMP init, JMP step, JMP show.
    for (int entry = 0; entry < 3; ++entry)
        EXPECT_EQ(bytes[static_cast<std::size_t>(2 + 3 * entry)], 0x4c) << entry;
}

TEST(player, help_describes_the_entry_points_and_options)
{
    const program_result result = run_command("player", {"--help"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output.rfind("Usage: dusklet-fade player PICTURE FADE --format 64tass|acme|kickass|ca65|bin", 0),
              0u)
        << result.output;
    for (const char* word : {"JMP init", "JMP step", "--org ADDR", "--zp ADDR", "--screen ADDR", "--fade-out",
                             "--no-background", "--label NAME", "--fade-table ladder|smooth|FILE", "--ladder FILE", "segment"})
        EXPECT_NE(result.output.find(word), std::string::npos) << word;
    const program_result list = run_program(DUSKLET_FADE_BINARY, {"--help"});
    EXPECT_NE(list.output.find("  dusklet-fade player PICTURE FADE"), std::string::npos) << list.output;
}
