// The paint programs' files through dusklet-fade: a packed and a plain one,
// under upper-case names, give every command that takes a C64 picture exactly
// what their Koala or Art Studio twin gives; convert writes the twin itself
// from others too; and a file of a wrong size, or one info-picture cannot
// describe, gets its reason.
#include "c64/picture/c64_formats.h"
#include "c64/picture/c64_paint_files.h"
#include "tests/support/c64_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

program_result fade_tool(const std::vector<std::string>& args) { return run_program(DUSKLET_FADE_BINARY, args); }

const paint_layout& row_named(std::string_view program)
{
    return *std::find_if(paint_layouts.begin(), paint_layouts.end(),
                         [&](const paint_layout& layout) { return layout.program == program; });
}

std::string grid_file()
{
    std::vector<std::uint8_t> grid(1000);
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i * 11 % 170);
    return write_scratch_file("paint.fade", grid);
}

struct paint_case {
    std::string_view program;
    const char* name;    // the paint file's name, as copied off a disk
    bool every_command;  // else convert alone, which writes what was read
};

}  // namespace

TEST(paint_files, every_command_takes_them_as_their_koala_or_art_studio_twin)
{
    const std::string grid = grid_file();
    unsigned variant = 90;
    for (const paint_case& c :
         {paint_case{"packed Doodle", "GODOT.JJ", true}, paint_case{"Artist 64", "PPA3BYI.A64", true},
          paint_case{"Advanced Art Studio", "pic.ocp", false}, paint_case{"Amica Paint", "Pic.Ami", false},
          paint_case{"Hi-Eddi", "pic.hed", false}}) {
        const paint_layout& layout = row_named(c.program);
        c64_picture picture = random_picture(++variant);
        picture.background &= 15;
        const std::uint8_t border = 5;
        const std::string paint =
            write_scratch_file(c.name, pack_paint_file(layout, paint_file_bytes(layout, layout.sizes[0], picture, border)));
        const std::uint8_t twin_border = layout.border == no_part ? 0 : border;
        const std::vector<std::uint8_t> twin_bytes =
            layout.multicolour ? encode_koala_file(picture) : encode_art_studio_file(picture, twin_border);
        const std::string twin = write_scratch_file(layout.multicolour ? "twin.koa" : "twin.art", twin_bytes);

        const std::string out = scratch_dir() + "/out";
        // PICTURE and OUT are filled in.
        const std::vector<std::vector<std::string>> commands{
            {"prg", "PICTURE", grid, "-o", "OUT"},
            {"frame", "PICTURE", grid, "40", "--c64", "-o", "OUT"},
            {"render", "PICTURE", grid, "-o", "OUT"},
            {"player", "PICTURE", grid, "--format", "acme", "--org", "$4000", "-o", "OUT"},
            {"generate", "brightness", "--picture", "PICTURE", "-o", "OUT"},
            {"convert", "PICTURE", "-o", layout.multicolour ? "OUT.koa" : "OUT.art"},
        };
        for (const std::vector<std::string>& pattern : commands) {
            if (!c.every_command && pattern[0] != "convert")
                continue;
            std::vector<std::vector<std::uint8_t>> outputs;
            for (const std::string& file : {paint, twin}) {
                std::vector<std::string> args = pattern;
                for (std::string& arg : args) {
                    if (arg == "PICTURE")
                        arg = file;
                    else if (arg.rfind("OUT", 0) == 0)
                        arg = out + arg.substr(3);
                }
                const program_result result = fade_tool(args);
                ASSERT_EQ(result.exit_status, 0) << pattern[0] << " " << file << ": " << result.errors;
                std::vector<std::uint8_t> output = read_whole_file(args.back());
                if (pattern[0] == "player")  // its first line names the files it was made from
                    output.erase(output.begin(), std::find(output.begin(), output.end(), '\n'));
                outputs.push_back(output);
            }
            EXPECT_FALSE(outputs[0].empty());
            EXPECT_TRUE(outputs[0] == outputs[1]) << pattern[0] << " " << c.name;
            if (pattern[0] == "convert") {
                EXPECT_TRUE(outputs[0] == twin_bytes) << c.name << ": convert writes the twin";
            }
        }
    }
}

TEST(paint_files, wrong_sizes_and_info_picture_get_their_reason)
{
    const paint_layout& doodle = row_named("Doodle");
    const std::string short_doodle = write_scratch_file("SHORT.DD", std::vector<std::uint8_t>(9000, 1));
    const std::string doodle_file = write_scratch_file("fine.ddl", paint_file_bytes(doodle, 9218, random_picture(3)));
    const std::string cut_gg = write_scratch_file("cut.gg", {0x00, 0x60, 0xFE, 1, 200});
    struct error_case {
        std::vector<std::string> args;
        std::string error;
    };
    const error_case cases[] = {
        {{"convert", short_doodle, "-o", scratch_dir() + "/x.art"},
         "ERROR: Cannot read picture \"" + short_doodle + "\": it holds 9000 bytes, a Doodle image has 9026, 9218 or "
         "9346\n"},
        {{"prg", cut_gg, grid_file(), "-o", scratch_dir() + "/x.prg"},
         "ERROR: Cannot read picture \"" + cut_gg + "\": it unpacks to 202 bytes, a packed Koala image unpacks to "
         "10003\n"},
        {{"info-picture", doodle_file},
         "ERROR: info-picture reads an image that obeys the C64's rules; \"" + doodle_file +
             "\" is not one: it is a Doodle file, whose colours are numbers already\n"},
    };
    for (const error_case& c : cases) {
        const program_result result = fade_tool(c.args);
        EXPECT_EQ(result.exit_status, 1) << c.args[0];
        EXPECT_EQ(result.errors, c.error);
        EXPECT_TRUE(result.output.empty()) << c.args[0];
    }
}
