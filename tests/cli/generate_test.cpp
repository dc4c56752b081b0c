// dusklet-fade generate as a process: its options reach the shape, its output
// is a whole fadedata file or nothing, and its errors.
#include "c64/picture/c64_formats.h"
#include "core/generators.h"
#include "tests/cli/cli_expect.h"
#include "tests/support/pictures.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

program_result generate(const std::vector<std::string>& args) { return run_command("generate", args); }

std::vector<std::uint8_t> bytes_of(const fade_grid& grid) { return {grid.begin(), grid.end()}; }

int cell(const std::vector<std::uint8_t>& bytes, int column, int row)
{
    return bytes.at(static_cast<std::size_t>(fade_cell_index(column, row)));
}

// A 24-bit BMP of 40x25 pixels, one per cell: white on the left half, black on the right.
std::vector<std::uint8_t> half_white_bmp()
{
    const int width = 40, height = 25, row_bytes = width * 3, size = 54 + row_bytes * height;
    std::vector<std::uint8_t> bmp(static_cast<std::size_t>(size), 0);
    const auto put32 = [&bmp](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bmp[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    bmp[26] = 1;
    bmp[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            for (int channel = 0; channel < 3; ++channel)
                bmp[static_cast<std::size_t>(54 + y * row_bytes + x * 3 + channel)] = 255;
    return bmp;
}

}  // namespace

TEST(generate_command, writes_the_shape_with_its_options)
{
    const std::string out = scratch_dir() + "/corner.fade";
    const program_result result = generate({"circle", "--at", "0,0", "--to", "100", "--reverse", "-o", out});
    ASSERT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "");
    const std::vector<std::uint8_t> bytes = read_whole_file(out);
    ASSERT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(cell(bytes, 0, 0), 100);
    EXPECT_EQ(cell(bytes, 39, 24), 0);
    shape_settings settings;
    settings.shape = fade_shape::circle;
    settings.centre_column = 0;
    settings.centre_row = 0;
    settings.last_frame = 100;
    settings.reverse = true;
    EXPECT_EQ(bytes, bytes_of(generate_shape(settings)));

    // The defaults: N = 255, the centre at 20,12; "-o -" writes to standard output.
    const program_result piped = generate({"box", "-o", "-"});
    ASSERT_EQ(piped.exit_status, 0) << piped.errors;
    ASSERT_EQ(piped.output.size(), 1000u);
    settings = shape_settings{};
    settings.shape = fade_shape::box;
    EXPECT_EQ(std::vector<std::uint8_t>(piped.output.begin(), piped.output.end()), bytes_of(generate_shape(settings)));
}

TEST(generate_command, dissolve_follows_its_seed)
{
    const auto dissolve = [](const std::vector<std::string>& seed) {
        std::vector<std::string> args{"dissolve"};
        args.insert(args.end(), seed.begin(), seed.end());
        args.insert(args.end(), {"-o", "-"});
        const program_result result = generate(args);
        EXPECT_EQ(result.exit_status, 0) << result.errors;
        return result.output;
    };
    EXPECT_EQ(dissolve({}), dissolve({"--seed", "1"}));
    EXPECT_EQ(dissolve({"--seed", "4294967295"}), dissolve({"--seed", "4294967295"}));
    EXPECT_NE(dissolve({"--seed", "2"}), dissolve({}));
}

TEST(generate_command, brightness_reads_any_picture)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const program_result result = generate({"brightness", "--picture", koala, "-o", "-"});
    ASSERT_EQ(result.exit_status, 0) << result.errors;
    c64_picture picture;
    std::string reason;
    const std::vector<std::uint8_t> file = read_whole_file(koala);
    ASSERT_TRUE(parse_koala(file, picture, reason)) << reason;
    std::vector<std::uint32_t> pixels(c64_pixel_count);
    decode_koala(picture, std::span<std::uint32_t, c64_pixel_count>(pixels));
    shape_settings settings;
    settings.shape = fade_shape::brightness;
    settings.picture_pixels = pixels;
    EXPECT_EQ(std::vector<std::uint8_t>(result.output.begin(), result.output.end()), bytes_of(generate_shape(settings)));

    // A BMP through SDL2_image, each of its pixels stretched over one cell: the white left half
    // comes first, row by row, then the black right half.
    const std::string bmp = write_scratch_file("half.bmp", half_white_bmp());
    const program_result from_bmp = generate({"brightness", "--picture", bmp, "--to", "255", "-o", "-"});
    ASSERT_EQ(from_bmp.exit_status, 0) << from_bmp.errors;
    const std::vector<std::uint8_t> bytes(from_bmp.output.begin(), from_bmp.output.end());
    ASSERT_EQ(bytes.size(), 1000u);
    const auto value_of_place = [](int place) { return (place * 255 * 2 + 999) / (2 * 999); };
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column) {
            const int place = column < 20 ? row * 20 + column : 500 + row * 20 + column - 20;
            ASSERT_EQ(cell(bytes, column, row), value_of_place(place)) << column << "," << row;
        }
}

TEST(generate_command, usage_errors_write_nothing)
{
    const std::string out = scratch_dir() + "/never.fade";
    const std::string picture = fixture_path(multicolour_fixture);
    const std::vector<std::vector<std::string>> cases = {
        {"-o", out},
        {"circle", "box", "-o", out},
        {"ring", "-o", out},
        {"circle"},
        {"circle", "-o"},
        {"circle", "--to", "0", "-o", out},
        {"circle", "--to", "256", "-o", out},
        {"circle", "--to", "ten", "-o", out},
        {"circle", "--at", "40,3", "-o", out},
        {"circle", "--at", "3,25", "-o", out},
        {"circle", "--at", "-1,3", "-o", out},
        {"circle", "--at", "3", "-o", out},
        {"circle", "--at", "3,4,5", "-o", out},
        {"sweep-right", "--at", "3,4", "-o", out},
        {"dissolve", "--seed", "-1", "-o", out},
        {"dissolve", "--seed", "4294967296", "-o", out},
        {"circle", "--seed", "3", "-o", out},
        {"brightness", "-o", out},
        {"circle", "--picture", picture, "-o", out},
        {"circle", "--bogus", "-o", out},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        expect_usage_error(generate(args), "generate");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(generate_command, failures_name_the_file_and_leave_the_output_alone)
{
    const std::vector<std::uint8_t> old_bytes{1, 2, 3};
    const std::string out = write_scratch_file("old.fade", old_bytes);

    const std::string missing = scratch_dir() + "/missing.koa";
    expect_failure(generate({"brightness", "--picture", missing, "-o", out}), missing);
    const std::string broken = write_scratch_file("broken.png", {0x89, 'P', 'N', 'G', 0, 1, 2});
    expect_failure(generate({"brightness", "--picture", broken, "-o", out}), broken);
    const std::string short_koala = write_scratch_file("short.koa", std::vector<std::uint8_t>(500, 7));
    expect_failure(generate({"brightness", "--picture", short_koala, "-o", out}), short_koala);
    EXPECT_EQ(read_whole_file(out), old_bytes);

    const std::string nowhere = scratch_dir() + "/no/such/folder/out.fade";
    expect_failure(generate({"circle", "-o", nowhere}), nowhere);
    EXPECT_FALSE(std::filesystem::exists(scratch_dir() + "/no"));
}

TEST(generate_command, help_lists_the_shapes)
{
    const program_result result = run_program(DUSKLET_FADE_BINARY, {"generate", "--help"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output.rfind("Usage: dusklet-fade generate SHAPE", 0), 0u) << result.output;
    for (const char* word : {"sweep-right", "sweep-down", "diagonal", "circle", "diamond", "box", "spiral", "dissolve",
                             "brightness", "--to", "--at", "--seed", "--picture", "--reverse", "-o"})
        EXPECT_NE(result.output.find(word), std::string::npos) << word;
}
