// The palettes of C64-rule images on the command line: every published palette
// found in a file, a palette of its own given with --palette as a VICE or GIMP
// file in every command that reads such an image, info-picture's report, and
// the refusals.
#include "c64/picture/c64_formats.h"
#include "c64/picture/c64_image.h"
#include "tests/support/c64_files.h"
#include "tests/support/image_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>

namespace {

program_result fade_tool(const std::vector<std::string>& args) { return run_program(DUSKLET_FADE_BINARY, args); }

std::string text_file(const std::string& name, const std::string& text)
{
    return write_scratch_file(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string grid_file()
{
    std::vector<std::uint8_t> grid(1000);
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i * 13 % 200);
    return write_scratch_file("palette.fade", grid);
}

void expect_one_error_line(const program_result& result)
{
    EXPECT_EQ(result.exit_status, 1) << result.errors;
    EXPECT_EQ(result.errors.rfind("ERROR: ", 0), 0u) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_TRUE(result.output.empty());
}

int cells_of_four(const std::vector<std::uint8_t>& colours)
{
    int four = 0;
    for (int cell = 0; cell < 1000; ++cell) {
        unsigned seen = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                seen |= 1u << colours[static_cast<std::size_t>((cell / 40 * 8 + y) * 320 + cell % 40 * 8 + x)];
        four += std::popcount(seen) == 4 ? 1 : 0;
    }
    return four;
}

}  // namespace

TEST(palette_option, a_palette_of_its_own_from_a_vpl_or_gpl_file_reads_the_picture_in_every_command)
{
    const std::vector<std::uint8_t> colours = random_rule_colours(61, true);
    const std::string png = write_image_file("own.png", image_format::png, 384, 272,
                                             draw_rule_image(colours, unpublished_palette, image_forms[1], 0));
    const std::string vpl = text_file("own.vpl", vpl_text(unpublished_palette));
    const std::string gpl = text_file("own.gpl", gpl_text(unpublished_palette));
    const std::string koala = scratch_dir() + "/own.koa";

    // Without the palette: refused, with the palettes that came closest and how to give one.
    const program_result refused = fade_tool({"convert", png, "-o", koala});
    expect_one_error_line(refused);
    for (const char* part : {"ERROR: convert needs a Koala (.koa) or Advanced Art Studio (.art) file or an image that "
                             "obeys the C64's rules; \"",
                             " of the palette that fits the picture best (",
                             "; the palettes that came closest, by their largest distance: ",
                             "; give the palette it was drawn in with --palette FILE (a VICE .vpl or GIMP .gpl file)\n"})
        EXPECT_NE(refused.errors.find(part), std::string::npos) << part << "\n" << refused.errors;
    EXPECT_FALSE(std::filesystem::exists(koala));

    for (const std::string& palette : {vpl, gpl}) {
        const program_result result = fade_tool({"convert", png, "--palette", palette, "-o", koala});
        ASSERT_EQ(result.exit_status, 0) << result.errors;
        c64_picture read;
        std::string reason;
        ASSERT_TRUE(parse_koala(read_whole_file(koala), read, reason)) << reason;
        std::vector<std::uint8_t> numbers(c64_pixel_count);
        decode_colour_numbers(read, true, std::span<std::uint8_t, c64_pixel_count>(numbers.data(), c64_pixel_count));
        EXPECT_TRUE(numbers == colours) << palette;
    }

    // Every other command gives from the image in its palette what it gives from the Koala file.
    const std::string grid = grid_file();
    const std::vector<std::vector<std::string>> commands{
        {"prg", "PICTURE", grid, "-o", "OUT"},
        {"frame", "PICTURE", grid, "100", "--c64", "-o", "OUT"},
        {"render", "PICTURE", grid, "--c64", "-o", "OUT"},
        {"player", "PICTURE", grid, "--format", "bin", "--org", "$4000", "-o", "OUT"},
        {"generate", "brightness", "--picture", "PICTURE", "-o", "OUT"},
    };
    for (const std::vector<std::string>& pattern : commands) {
        std::vector<std::vector<std::uint8_t>> outputs;
        for (const std::string& picture : {koala, png}) {
            std::vector<std::string> args = pattern;
            std::replace(args.begin(), args.end(), std::string("PICTURE"), picture);
            std::replace(args.begin(), args.end(), std::string("OUT"), scratch_dir() + "/out");
            if (picture == png)
                args.insert(args.end(), {"--palette", gpl});
            const program_result result = fade_tool(args);
            ASSERT_EQ(result.exit_status, 0) << pattern[0] << " " << picture << ": " << result.errors;
            outputs.push_back(read_whole_file(scratch_dir() + "/out"));
        }
        EXPECT_FALSE(outputs[0].empty());
        EXPECT_TRUE(outputs[0] == outputs[1]) << pattern[0];
    }
}

TEST(palette_option, a_wrong_palette_file_gets_one_error_line_naming_the_file_and_the_line)
{
    const std::vector<std::uint8_t> colours = random_rule_colours(62, false);
    const std::string png = write_image_file("pepto.png", image_format::png, 320, 200,
                                             draw_rule_image(colours, published_palettes[0], image_forms[0], 0));
    std::string short_text = vpl_text(unpublished_palette);
    short_text.resize(short_text.rfind("# Colour 15"));
    const std::string short_vpl = text_file("short.vpl", short_text);
    std::string bad_text = gpl_text(unpublished_palette);
    bad_text.replace(bad_text.find("\n  0   0   0"), 4, "\n 0x");
    const std::string bad_gpl = text_file("bad.gpl", bad_text);
    const std::string own_gpl = text_file("own.gpl", gpl_text(unpublished_palette));
    const std::string missing = scratch_dir() + "/missing.vpl";
    const std::string out = scratch_dir() + "/never";
    const std::string grid = grid_file();
    struct error_case {
        std::vector<std::string> args;
        std::string error;  // the whole of standard error, after "ERROR: "
    };
    const std::vector<error_case> cases{
        {{"convert", png, "--palette", short_vpl, "-o", out + ".koa"},
         "Cannot read palette \"" + short_vpl + "\": line 53: the file ends after 15 colours; a C64 palette has 16"},
        {{"prg", png, grid, "--palette", bad_gpl, "-o", out},
         "Cannot read palette \"" + bad_gpl + "\": line 5: \"0x\" is no red value (0..255)"},
        {{"frame", png, grid, "9", "--c64", "--palette", missing, "-o", out},
         "Cannot read palette \"" + missing + "\": "},
        {{"info-picture", png, "--palette", own_gpl},
         "info-picture reads an image that obeys the C64's rules; \"" + png + "\" is not one: its colour #"},
    };
    for (const error_case& c : cases) {
        const program_result result = fade_tool(c.args);
        expect_one_error_line(result);
        EXPECT_EQ(result.errors.rfind("ERROR: " + c.error, 0), 0u) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(out) || std::filesystem::exists(out + ".koa"));
    }
    EXPECT_NE(fade_tool({"info-picture", png, "--palette", own_gpl}).errors.find("of the palette given (" + own_gpl + ")"),
              std::string::npos);
    // --palette where no image is read as a C64 picture is a usage error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"frame", png, grid, "9", "--palette", own_gpl, "-o", out},
          {"render", png, grid, "--palette", own_gpl, "-o", out},
          {"generate", "circle", "--palette", own_gpl, "-o", out}}) {
        const program_result result = fade_tool(args);
        EXPECT_EQ(result.exit_status, 2) << args[0];
        EXPECT_NE(result.errors.find("--palette is for "), std::string::npos) << result.errors;
    }
}

TEST(info_picture, names_the_palette_found_in_every_published_palette)
{
    for (std::size_t p = 0; p < published_palettes.size(); ++p) {
        const bool multicolour = p % 2 == 0;
        const std::vector<std::uint8_t> colours = random_rule_colours(70 + static_cast<unsigned>(p), multicolour);
        const image_form& form = image_forms[p % 2];  // plain and screenshot
        std::string name = "p";
        name.append(std::to_string(p)).append(".png");
        const std::string png = write_image_file(name, image_format::png, form.width, form.height,
                                                 draw_rule_image(colours, published_palettes[p], form, 3));
        const program_result result = fade_tool({"info-picture", png});
        ASSERT_EQ(result.exit_status, 0) << published_palettes[p].name << ": " << result.errors;
        c64_picture picture;
        std::string reason;
        ASSERT_TRUE(multicolour ? encode_multicolour(std::span<const std::uint8_t, c64_pixel_count>(colours.data(),
                                                                                                    c64_pixel_count),
                                                     picture, reason)
                                : encode_hires(std::span<const std::uint8_t, c64_pixel_count>(colours.data(),
                                                                                              c64_pixel_count),
                                               picture, reason));
        const std::string expected =
            png + "\n" + "palette:          " + std::string(published_palettes[p].name) + " (detected)\n" +
            "largest distance: 0.0 (at most 11.0 allowed)\n" +
            "mode:             " + (multicolour ? "multicolour\n" : "hires\n") +
            "background:       " + (multicolour ? std::to_string(picture.background) : "none (hires)") + "\n" +
            "background cells: " + std::to_string(multicolour ? cells_of_four(colours) : 0) + "\n";
        EXPECT_EQ(result.output, expected);
        EXPECT_TRUE(result.errors.empty()) << result.errors;
    }
    // With --palette, the given one; to a file with -o.
    const std::vector<std::uint8_t> colours = random_rule_colours(69, true);
    const std::string png = write_image_file("own.png", image_format::png, 320, 200,
                                             draw_rule_image(colours, unpublished_palette, image_forms[0], 0));
    const std::string vpl = text_file("own.vpl", vpl_text(unpublished_palette));
    const std::string out = scratch_dir() + "/info.txt";
    ASSERT_EQ(fade_tool({"info-picture", png, "--palette", vpl, "-o", out}).exit_status, 0);
    const std::vector<std::uint8_t> written = read_whole_file(out);
    const std::string text(written.begin(), written.end());
    EXPECT_NE(text.find("\npalette:          " + vpl + " (given)\nlargest distance: 0.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\nbackground cells: " + std::to_string(cells_of_four(colours)) + "\n"), std::string::npos)
        << text;
    // Koala files hold numbers, not colours.
    const program_result koala = fade_tool({"info-picture", scratch_dir() + "/none.koa"});
    expect_one_error_line(koala);
    EXPECT_NE(koala.errors.find("it is a Koala or Art Studio file"), std::string::npos) << koala.errors;
}

TEST(palette_option, a_picture_in_no_known_palette_is_read_with_a_warning_when_clear_and_refused_when_in_doubt)
{
    // VICE (6569R5) moved by (-10, 20, 10): clear, and read in VICE (6569R5) with the warning.
    published_palette moved{"moved", published_palettes[2].colours};
    for (c64_colour& c : moved.colours) {
        c.red = static_cast<std::uint8_t>(std::max(c.red - 10, 0));
        c.green = static_cast<std::uint8_t>(std::min(c.green + 20, 255));
        c.blue = static_cast<std::uint8_t>(std::min(c.blue + 10, 255));
    }
    const std::vector<std::uint8_t> colours = random_rule_colours(90, true);
    const std::string png = write_image_file("moved.png", image_format::png, 384, 247,
                                             draw_rule_image(colours, moved, image_forms[6], 5));
    const std::string koala = scratch_dir() + "/moved.koa";
    const std::string warning =
        "WARNING: \"" + png + "\": no known palette holds its colours, but each means one C64 colour clearly (no "
        "two the same one): it is read in the palette that fits it best, VICE (6569R5), whose colours lie up to "
        "24.5 from the picture's (at most 11.0 is allowed otherwise); if that is not its palette, give the palette "
        "it was drawn in with --palette FILE (a VICE .vpl or GIMP .gpl file)\n";
    const program_result converted = fade_tool({"convert", png, "-o", koala});
    ASSERT_EQ(converted.exit_status, 0) << converted.errors;
    EXPECT_EQ(converted.errors, warning);
    c64_picture read;
    std::string reason;
    ASSERT_TRUE(parse_koala(read_whole_file(koala), read, reason)) << reason;
    std::vector<std::uint8_t> numbers(c64_pixel_count);
    decode_colour_numbers(read, true, std::span<std::uint8_t, c64_pixel_count>(numbers.data(), c64_pixel_count));
    EXPECT_TRUE(numbers == colours);

    const program_result info = fade_tool({"info-picture", png});
    ASSERT_EQ(info.exit_status, 0) << info.errors;
    EXPECT_EQ(info.errors, warning);
    EXPECT_NE(info.output.find("palette:          VICE (6569R5) (nearest; no known palette holds its colours)\n"
                               "largest distance: 24.5 (more than 11.0, but each colour means one C64 colour "
                               "clearly)\n"),
              std::string::npos)
        << info.output;

    // Pepto's greys moved halfway: refused on one line that names the colour and --palette.
    published_palette halfway{"halfway", published_palettes[0].colours};
    halfway.colours[11] = halfway.colours[12] = {0x58, 0x58, 0x58};
    const std::string doubtful = write_image_file("halfway.png", image_format::png, 320, 200,
                                                  draw_rule_image(colours, halfway, image_forms[0], 0));
    const program_result refused = fade_tool({"convert", doubtful, "-o", koala});
    expect_one_error_line(refused);
    for (const char* part : {"\" is not one: no known palette holds its colours (the one that fits the picture best, "
                             "Pepto, lies up to 34.6 from them",
                             "#585858 lies 34.6 from 11 (#444444) and 34.6 from 12 (#6C6C6C), too near both to tell",
                             "; give the palette it was drawn in with --palette FILE (a VICE .vpl or GIMP .gpl file)\n"})
        EXPECT_NE(refused.errors.find(part), std::string::npos) << part << "\n" << refused.errors;
}
