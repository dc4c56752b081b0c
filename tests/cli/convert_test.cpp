// dusklet-fade convert as a process, and C64 pictures from PNG, GIF and BMP
// files and under the other names of Koala and Art Studio files in every
// command that takes a C64 picture.
#include "c64/picture/c64_formats.h"
#include "c64/picture/c64_image.h"
#include "tests/support/c64_files.h"
#include "tests/support/image_files.h"
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

program_result fade_tool(const std::vector<std::string>& args) { return run_program(DUSKLET_FADE_BINARY, args); }

std::vector<std::uint8_t> colour_numbers(const c64_picture& picture, bool multicolour)
{
    std::vector<std::uint8_t> numbers(c64_pixel_count);
    decode_colour_numbers(picture, multicolour, std::span<std::uint8_t, c64_pixel_count>(numbers.data(), c64_pixel_count));
    return numbers;
}

// A rule-obeying picture as an image file of the form, in the palette, with a blue border.
std::string write_rule_image(const std::string& name, image_format format, const std::vector<std::uint8_t>& colours,
                             std::size_t palette, const image_form& form)
{
    return write_image_file(name + image_extension(format), format, form.width, form.height,
                            draw_rule_image(colours, published_palettes[palette], form, 6));
}

std::string grid_file()
{
    std::vector<std::uint8_t> grid(1000);
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i * 7 % 160);
    return write_scratch_file("grid.fade", grid);
}

void expect_one_error_line(const program_result& result)
{
    EXPECT_EQ(result.exit_status, 1) << result.errors;
    EXPECT_EQ(result.errors.rfind("ERROR: ", 0), 0u) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_TRUE(result.output.empty());
}

}  // namespace

TEST(convert, pictures_from_png_gif_and_bmp_come_back_exactly_in_every_form)
{
    unsigned variant = 40;
    std::size_t palette = 0;
    for (const image_format format : {image_format::png, image_format::gif, image_format::bmp})
        for (const image_form& form : image_forms)
            for (const bool multicolour : {true, false}) {
                const std::vector<std::uint8_t> colours = random_rule_colours(++variant, multicolour);
                palette = (palette + 1) % published_palettes.size();
                const std::string name = "picture" + std::to_string(variant);
                const std::string in = write_rule_image(name, format, colours, palette, form);
                const std::string out = scratch_dir() + "/" + name + (multicolour ? ".koa" : ".art");
                const program_result result = fade_tool({"convert", in, "-o", out});
                ASSERT_EQ(result.exit_status, 0) << in << ": " << result.errors;
                EXPECT_TRUE(result.output.empty() && result.errors.empty());
                const std::vector<std::uint8_t> bytes = read_whole_file(out);
                c64_picture read;
                std::string reason;
                if (multicolour) {
                    ASSERT_EQ(bytes.size(), koala_file_size);
                    EXPECT_EQ(bytes[1], 0x60);
                    ASSERT_TRUE(parse_koala(bytes, read, reason)) << reason;
                } else {
                    ASSERT_EQ(bytes.size(), art_studio_file_size);
                    EXPECT_EQ(bytes[1], 0x20);
                    EXPECT_EQ(bytes[art_studio_border_offset], form.left == 0 ? 0 : 6) << "the screenshot's border";
                    ASSERT_TRUE(parse_art_studio(bytes, read, reason)) << reason;
                }
                EXPECT_TRUE(colour_numbers(read, multicolour) == colours)
                    << in << " in " << published_palettes[palette].name;
            }
}

TEST(convert, changes_the_mode_only_where_the_pixels_stay_the_same)
{
    // Two colours per cell in pairs: multicolour, and as exact in hires.
    std::vector<std::uint8_t> two = random_rule_colours(3, false);
    for (std::size_t i = 0; i < two.size(); i += 2)
        two[i + 1] = two[i];
    const std::string paired = write_rule_image("paired", image_format::png, two, 0, image_forms[0]);
    const std::string art = scratch_dir() + "/paired.hpi";
    ASSERT_EQ(fade_tool({"convert", paired, "-o", art}).exit_status, 0);
    c64_picture read;
    std::string reason;
    ASSERT_TRUE(parse_art_studio(read_whole_file(art), read, reason));
    EXPECT_TRUE(colour_numbers(read, false) == two);
    // ... and the hires file goes back to Koala.
    const std::string koala = scratch_dir() + "/paired.kla";
    ASSERT_EQ(fade_tool({"convert", art, "-o", koala}).exit_status, 0);
    ASSERT_TRUE(parse_koala(read_whole_file(koala), read, reason));
    EXPECT_TRUE(colour_numbers(read, true) == two);

    const std::string four = write_rule_image("four", image_format::png, random_rule_colours(4, true), 0, image_forms[0]);
    program_result result = fade_tool({"convert", four, "-o", scratch_dir() + "/four.art"});
    expect_one_error_line(result);
    EXPECT_NE(result.errors.find("a multicolour picture goes into an Art Studio file only when no cell has more than "
                                 "2 colours: "),
              std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("; write it as Koala (.koa)"), std::string::npos) << result.errors;
    EXPECT_FALSE(std::filesystem::exists(scratch_dir() + "/four.art"));

    const std::string hires =
        write_rule_image("hires", image_format::bmp, random_rule_colours(5, false), 2, image_forms[1]);
    result = fade_tool({"convert", hires, "-o", scratch_dir() + "/hires.koa"});
    expect_one_error_line(result);
    EXPECT_NE(result.errors.find("a hires picture goes into a Koala file only when it obeys the multicolour rules: "
                                 "pixel ("),
              std::string::npos)
        << result.errors;
}

TEST(convert, pictures_that_are_no_c64_ones_get_their_reason)
{
    const std::vector<std::uint8_t> colours = random_rule_colours(6, true);
    std::vector<std::uint32_t> pixels = draw_rule_image(colours, published_palettes[1], image_forms[1], 0);
    pixels[static_cast<std::size_t>(50 * 384 + 60)] = 0xFF0F0F0Fu;
    const std::string off = write_image_file("off.png", image_format::png, 384, 272, pixels);
    std::vector<std::uint8_t> five = colours;
    for (int x = 0; x < 8; x += 2)
        five[static_cast<std::size_t>(8 * 320 + 8 + x)] = five[static_cast<std::size_t>(8 * 320 + 9 + x)] =
            static_cast<std::uint8_t>(x / 2 + 2);
    five[static_cast<std::size_t>(9 * 320 + 8)] = five[static_cast<std::size_t>(9 * 320 + 9)] = 15;
    const std::string broken = write_rule_image("broken", image_format::gif, five, 0, image_forms[0]);
    const std::string odd = write_image_file("odd.png", image_format::png, 200, 100, std::vector<std::uint32_t>(20000));
    const std::string out = scratch_dir() + "/never.koa";
    struct error_case {
        std::vector<std::string> args;
        std::vector<std::string> parts;  // what standard error holds
    };
    const std::vector<error_case> cases{
        {{"convert", off, "-o", out},
         {"ERROR: convert needs a Koala (.koa) or Advanced Art Studio (.art) file or an image that obeys the C64's "
          "rules; \"" + off + "\" is not one: its colour #0F0F0F at pixel (60, 50) lies 26.0 from the nearest C64 "
          "colour, 0 (#000000) of the palette that fits the picture best (Colodore)"}},
        {{"convert", broken, "-o", out},
         {"\"" + broken + "\" is not one: it is multicolour (its pixels come in equal pairs), but ",
          "(1,1): "}},
        {{"convert", odd, "-o", out}, {"it is 200x100 pixels; a C64 picture is 320x200"}},
        {{"convert", scratch_dir() + "/missing.png", "-o", out}, {"ERROR: Cannot read picture", "missing.png"}},
        {{"convert", scratch_dir() + "/missing.kla", "-o", out}, {"ERROR: Cannot read picture", "missing.kla"}},
        {{"prg", off, grid_file(), "-o", out}, {"ERROR: The C64 program needs a Koala (.koa)", "#0F0F0F"}},
        {{"render", broken, grid_file(), "--c64", "-o", out}, {"C64 colours need a C64 picture", "(1,1): "}},
    };
    for (const error_case& c : cases) {
        const program_result result = fade_tool(c.args);
        expect_one_error_line(result);
        for (const std::string& part : c.parts)
            EXPECT_NE(result.errors.find(part), std::string::npos) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    for (const std::vector<std::string>& args : {std::vector<std::string>{"convert", off},
                                                 {"convert", off, "-o", scratch_dir() + "/picture.png"},
                                                 {"convert", off, "-o", "-"},
                                                 {"convert", "-o", out}}) {
        const program_result result = fade_tool(args);
        EXPECT_EQ(result.exit_status, 2) << args.back();
        EXPECT_NE(result.errors.find("Usage: dusklet-fade convert IN -o OUT.koa|OUT.art"), std::string::npos)
            << result.errors;
    }
}

TEST(convert, a_c64_image_works_in_every_command_as_its_koala_file_does)
{
    const std::vector<std::uint8_t> colours = random_rule_colours(8, true);
    const std::string png = write_rule_image("shot", image_format::png, colours, 3, image_forms[3]);
    const std::string koala = scratch_dir() + "/shot.koa";
    ASSERT_EQ(fade_tool({"convert", png, "-o", koala}).exit_status, 0);
    const std::string grid = grid_file();
    // PICTURE and OUT are filled in.
    const std::vector<std::vector<std::string>> commands{
        {"prg", "PICTURE", grid, "-o", "OUT", "--fade-out"},
        {"frame", "PICTURE", grid, "90", "--c64", "-o", "OUT"},
        {"render", "PICTURE", grid, "--c64", "-o", "OUT"},
        {"generate", "brightness", "--picture", "PICTURE", "-o", "OUT"},
    };
    for (const std::vector<std::string>& pattern : commands) {
        std::vector<std::vector<std::uint8_t>> outputs;
        for (const std::string& picture : {png, koala}) {
            std::vector<std::string> args = pattern;
            std::replace(args.begin(), args.end(), std::string("PICTURE"), picture);
            std::replace(args.begin(), args.end(), std::string("OUT"), scratch_dir() + "/out");
            const program_result result = fade_tool(args);
            ASSERT_EQ(result.exit_status, 0) << pattern[0] << " " << picture << ": " << result.errors;
            outputs.push_back(read_whole_file(scratch_dir() + "/out"));
        }
        EXPECT_FALSE(outputs[0].empty());
        EXPECT_TRUE(outputs[0] == outputs[1]) << pattern[0] << ": the image gives what its Koala file gives";
    }
}

TEST(convert, koala_and_art_studio_files_under_their_other_names)
{
    const std::string grid = grid_file();
    struct name_case {
        std::string_view fixture;
        const char* other_name;
    };
    for (const name_case& c : {name_case{multicolour_fixture, "multicolour.kla"}, name_case{hires_fixture, "hires.aas"},
                               name_case{short_hires_fixture, "hires-short.hpi"}}) {
        const std::string renamed = scratch_dir() + "/" + c.other_name;
        std::filesystem::copy_file(fixture_path(c.fixture), renamed, std::filesystem::copy_options::overwrite_existing);
        std::vector<std::vector<std::uint8_t>> frames;
        for (const std::string& picture : {fixture_path(c.fixture), renamed}) {
            const std::string out = scratch_dir() + "/frame.png";
            const program_result result = fade_tool({"frame", picture, grid, "120", "--c64", "-o", out});
            ASSERT_EQ(result.exit_status, 0) << picture << ": " << result.errors;
            frames.push_back(read_whole_file(out));
        }
        EXPECT_TRUE(frames[0] == frames[1]) << c.other_name;
    }
    // The same names in upper case are no C64 files: they go to SDL2_image, which cannot read them.
    const std::string upper = scratch_dir() + "/MULTICOLOUR.KLA";
    std::filesystem::copy_file(fixture_path(multicolour_fixture), upper);
    const program_result result = fade_tool({"frame", upper, grid, "1", "-o", scratch_dir() + "/x.png"});
    expect_one_error_line(result);
    EXPECT_NE(result.errors.find("Cannot read picture \"" + upper + "\""), std::string::npos) << result.errors;
}
