// dusklet-fade render and frame as processes: the GIF read back and played
// frame by frame, and the PNG read back, against the core's frame model (and,
// with --c64, against the core's C64 colour frames).
#include "c64/fade/c64_fade.h"
#include "c64/picture/c64_formats.h"
#include "preview/fade_frame.h"
#include "tests/support/gif_movie.h"
#include "tests/support/pictures.h"
#include "tests/support/png_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using frame_pixels = std::vector<std::uint32_t>;

// Start frames over the whole range, in columns (so that each frame changes a part of the
// picture only) with a spread inside each column (so that most frames differ).
fade_grid test_grid()
{
    fade_grid grid{};
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column)
            grid[static_cast<std::size_t>(fade_cell_index(column, row))] =
                static_cast<std::uint8_t>(std::min(255, column * 6 + (row * 7) % 16));
    return grid;
}

std::string write_grid(const fade_grid& grid)
{
    return write_scratch_file("test.fade", std::vector<std::uint8_t>(grid.begin(), grid.end()));
}

frame_pixels koala_pixels(const std::string& path)
{
    c64_picture picture;
    std::string reason;
    EXPECT_TRUE(parse_koala(read_whole_file(path), picture, reason)) << reason;
    frame_pixels pixels(c64_pixel_count);
    decode_koala(picture, std::span<std::uint32_t, c64_pixel_count>(pixels.data(), c64_pixel_count));
    return pixels;
}

// A 320x200 frame as 0x00RRGGBB, every pixel a scale x scale block.
frame_pixels scaled_frame(const frame_pixels& model, int scale)
{
    frame_pixels scaled(model.size() * static_cast<std::size_t>(scale * scale));
    const int width = c64_width * scale;
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        const int x = static_cast<int>(i) % width / scale;
        const int y = static_cast<int>(i) / width / scale;
        scaled[i] = model[static_cast<std::size_t>(y * c64_width + x)] & 0xFFFFFF;
    }
    return scaled;
}

// The model's frame, 0x00RRGGBB, every pixel a scale x scale block.
frame_pixels model_frame(const frame_pixels& picture, const fade_grid& grid, preview_mode mode, int frame, int scale)
{
    frame_pixels model(c64_pixel_count);
    draw_fade_frame(std::span<const std::uint32_t, c64_pixel_count>(picture.data(), c64_pixel_count), grid, mode,
                    frame, std::span<std::uint32_t, c64_pixel_count>(model.data(), c64_pixel_count));
    return scaled_frame(model, scale);
}

// A Koala or Art Studio file as the C64 colour model takes it.
struct c64_file {
    picture_kind kind;
    c64_picture picture;
};

c64_file read_c64_file(const std::string& path)
{
    c64_file file{picture_kind_for(path), {}};
    std::string reason;
    const std::vector<std::uint8_t> bytes = read_whole_file(path);
    EXPECT_TRUE(file.kind == picture_kind::koala ? parse_koala(bytes, file.picture, reason)
                                                 : parse_art_studio(bytes, file.picture, reason))
        << path << ": " << reason;
    return file;
}

// The core's C64 colour frame, 0x00RRGGBB, every pixel a scale x scale block.
frame_pixels c64_model_frame(const c64_file& file, const fade_grid& grid, const c64_fade_settings& settings,
                             int frame, int scale)
{
    frame_pixels model(c64_pixel_count);
    EXPECT_TRUE(c64_frame_pixels(file.kind, file.picture, grid, settings, frame,
                                 std::span<std::uint32_t, c64_pixel_count>(model.data(), c64_pixel_count)));
    return scaled_frame(model, scale);
}

bool is_c64_colour(std::uint32_t rgb)
{
    return std::ranges::any_of(c64_palette, [rgb](const c64_colour& c) {
        return rgb == (std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue);
    });
}

// A ladder file other than the default: the colours after black in reverse.
std::string write_reversed_ladder(colour_ladder& ladder)
{
    ladder[0] = 0;
    std::reverse_copy(default_ladder.begin() + 1, default_ladder.end(), ladder.begin() + 1);
    return write_scratch_file("reversed.ladder", std::vector<std::uint8_t>(ladder.begin(), ladder.end()));
}

// Reads a PNG back as 0x00RRGGBB pixels, row by row.
frame_pixels png_pixels(const std::vector<std::uint8_t>& png, int width, int height)
{
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(
        IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1), SDL_FreeSurface);
    EXPECT_TRUE(loaded) << IMG_GetError();
    if (!loaded)
        return {};
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> image(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0), SDL_FreeSurface);
    EXPECT_TRUE(image);
    if (!image || image->w != width || image->h != height) {
        ADD_FAILURE() << "the PNG is not " << width << "x" << height;
        return {};
    }
    frame_pixels seen;
    for (int y = 0; y < image->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x)
            seen.push_back(row[x] & 0xFFFFFF);
    }
    return seen;
}

// The bounding rectangle of the pixels that differ, in pixels of the scaled frame.
gif_image_area changed_area(const frame_pixels& before, const frame_pixels& after, int width, int height)
{
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (before[static_cast<std::size_t>(y * width + x)] != after[static_cast<std::size_t>(y * width + x)]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? gif_image_area{0, 0, 0, 0} : gif_image_area{left, top, right - left + 1, bottom - top + 1};
}

struct render_case {
    preview_mode mode;
    int scale;
    const char* delay;  // as given on the command line; empty for the default
    int hundredths;     // what each preview frame should last
};

// Plays the movie out: each shown picture stands for delay / hundredths frames of the model in
// turn, 272 frames in all, each stored picture differing from the one before.
void expect_movie_plays(const gif_movie& movie, const std::function<frame_pixels(int frame)>& model, int hundredths,
                        int width, int height)
{
    int frame = 1;
    frame_pixels previous;
    for (const gif_shown_frame& shown : movie.frames) {
        ASSERT_GT(shown.delay, 0);
        ASSERT_EQ(shown.delay % hundredths, 0) << "frame " << frame;
        const frame_pixels expected = model(frame);
        ASSERT_TRUE(shown.pixels == expected) << "frame " << frame;
        if (!previous.empty()) {
            EXPECT_EQ(shown.area, changed_area(previous, expected, width, height)) << "frame " << frame;
        }
        for (int more = 1; more < shown.delay / hundredths; ++more)
            ASSERT_TRUE(model(frame + more) == expected)
                << "frame " << frame + more << " differs, but was merged into " << frame;
        frame += shown.delay / hundredths;
        ASSERT_TRUE(frame > 272 || model(frame) != expected) << "frame " << frame << " repeats the one before";
        previous = expected;
    }
    EXPECT_EQ(frame, 273) << "272 frames in all";
}

}  // namespace

TEST(render_command, the_gif_plays_every_frame_of_the_model_for_its_time)
{
    const fade_grid grid = test_grid();
    const std::string fade = write_grid(grid);
    const frame_pixels picture = koala_pixels(fixture_path(multicolour_fixture));
    for (const render_case& c : {render_case{fade_in, 1, "", 4}, render_case{fade_out, 2, "25", 3}}) {
        const std::string out = scratch_dir() + "/out.gif";
        std::vector<std::string> args{"render", fixture_path(multicolour_fixture), fade, "-o", out, "--scale",
                                      std::to_string(c.scale)};
        if (c.mode == fade_out)
            args.push_back("--fade-out");
        if (*c.delay != '\0')
            args.insert(args.end(), {"--delay", c.delay});
        const program_result result = run_program(DUSKLET_FADE_BINARY, args);
        ASSERT_EQ(result.exit_status, 0) << result.errors;
        EXPECT_EQ(result.output, "");

        gif_movie movie;
        std::string error;
        ASSERT_TRUE(decode_gif(read_whole_file(out), movie, error)) << error;
        const int width = c64_width * c.scale;
        const int height = c64_height * c.scale;
        EXPECT_EQ(movie.width, width);
        EXPECT_EQ(movie.height, height);
        EXPECT_EQ(movie.loop_count, 0) << "loops forever";
        EXPECT_LE(movie.palette_colours, 256);
        EXPECT_LT(movie.frames.size(), 272u) << "frames that change nothing are merged";
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", scale " + std::to_string(c.scale));
        expect_movie_plays(
            movie, [&](int frame) { return model_frame(picture, grid, c.mode, frame, c.scale); }, c.hundredths, width,
            height);
    }
}

TEST(render_command, c64_colours_play_the_c64_frames_in_the_16_colours)
{
    const fade_grid grid = test_grid();
    const std::string fade = write_grid(grid);
    struct c64_case {
        std::string_view picture;
        preview_mode mode;
        int scale;
    };
    for (const c64_case& c : {c64_case{multicolour_fixture, fade_in, 1}, c64_case{hires_fixture, fade_out, 2}}) {
        SCOPED_TRACE(std::string(c.picture) + ", mode " + std::to_string(c.mode));
        const c64_file picture = read_c64_file(fixture_path(c.picture));
        const std::string out = scratch_dir() + "/c64.gif";
        std::vector<std::string> args{"render", fixture_path(c.picture), fade, "--c64", "-o", out, "--scale",
                                      std::to_string(c.scale)};
        if (c.mode == fade_out)
            args.push_back("--fade-out");
        const program_result result = run_program(DUSKLET_FADE_BINARY, args);
        ASSERT_EQ(result.exit_status, 0) << result.errors;

        gif_movie movie;
        std::string error;
        ASSERT_TRUE(decode_gif(read_whole_file(out), movie, error)) << error;
        ASSERT_EQ(movie.width, c64_width * c.scale);
        ASSERT_EQ(movie.height, c64_height * c.scale);
        EXPECT_TRUE(std::ranges::all_of(movie.palette, is_c64_colour)) << "the palette holds the C64's 16 only";
        for (const gif_shown_frame& shown : movie.frames)
            ASSERT_TRUE(std::ranges::all_of(shown.pixels, is_c64_colour)) << "a colour outside the C64's 16";
        const c64_fade_settings settings{c.mode, default_ladder};
        expect_movie_plays(
            movie, [&](int frame) { return c64_model_frame(picture, grid, settings, frame, c.scale); }, 4,
            movie.width, movie.height);
    }
}

TEST(frame_command, the_png_is_the_model_frame)
{
    const fade_grid grid = test_grid();
    const std::string fade = write_grid(grid);
    const frame_pixels picture = koala_pixels(fixture_path(multicolour_fixture));
    struct frame_case {
        preview_mode mode;
        int scale;
        int frame;
        bool to_standard_output;
    };
    for (const frame_case& c : {frame_case{fade_out, 1, 100, false}, frame_case{fade_in, 2, 136, true}}) {
        const std::string out = scratch_dir() + "/out.png";
        std::vector<std::string> args{"frame",  fixture_path(multicolour_fixture), fade, std::to_string(c.frame), "-o",
                                      c.to_standard_output ? "-" : out, "--scale", std::to_string(c.scale)};
        if (c.mode == fade_out)
            args.push_back("--fade-out");
        const program_result result = run_program(DUSKLET_FADE_BINARY, args);
        ASSERT_EQ(result.exit_status, 0) << result.errors;
        const std::vector<std::uint8_t> png =
            c.to_standard_output ? std::vector<std::uint8_t>(result.output.begin(), result.output.end())
                                 : read_whole_file(out);
        const frame_pixels seen = png_pixels(png, c64_width * c.scale, c64_height * c.scale);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(seen == model_frame(picture, grid, c.mode, c.frame, c.scale)) << "frame " << c.frame;
    }
}

TEST(frame_command, c64_colours_give_the_c64_frame_of_the_ladder)
{
    const fade_grid grid = test_grid();
    const std::string fade = write_grid(grid);
    colour_ladder reversed{};
    const std::string ladder_file = write_reversed_ladder(reversed);
    struct c64_frame_case {
        std::string_view picture;
        preview_mode mode;
        int scale;
        int frame;
        bool with_ladder;
    };
    for (const c64_frame_case& c : {c64_frame_case{hires_fixture, fade_out, 2, 100, false},
                                    c64_frame_case{multicolour_fixture, fade_in, 1, 136, false},
                                    c64_frame_case{multicolour_fixture, fade_in, 1, 136, true}}) {
        SCOPED_TRACE(std::string(c.picture) + ", frame " + std::to_string(c.frame) +
                     (c.with_ladder ? ", reversed ladder" : ""));
        const c64_file picture = read_c64_file(fixture_path(c.picture));
        const std::string out = scratch_dir() + "/c64.png";
        std::vector<std::string> args{"frame", fixture_path(c.picture), fade, std::to_string(c.frame), "--c64",
                                      "-o", out, "--scale", std::to_string(c.scale)};
        if (c.mode == fade_out)
            args.push_back("--fade-out");
        if (c.with_ladder)
            args.insert(args.end(), {"--ladder", ladder_file});
        const program_result result = run_program(DUSKLET_FADE_BINARY, args);
        ASSERT_EQ(result.exit_status, 0) << result.errors;
        const frame_pixels seen = png_pixels(read_whole_file(out), c64_width * c.scale, c64_height * c.scale);
        ASSERT_FALSE(seen.empty());
        const frame_pixels with_default = c64_model_frame(picture, grid, {c.mode, default_ladder}, c.frame, c.scale);
        if (c.with_ladder) {
            EXPECT_TRUE(seen == c64_model_frame(picture, grid, {c.mode, reversed}, c.frame, c.scale));
            EXPECT_TRUE(seen != with_default) << "the ladder file changes the frame";
        } else {
            EXPECT_TRUE(seen == with_default);
        }
    }
}

TEST(frame_command, c64_colours_follow_the_fade_table)
{
    const fade_grid grid = test_grid();
    const std::string fade = write_grid(grid);
    colour_ladder reversed{};
    write_reversed_ladder(reversed);
    const std::string text = "# the reversed ladder as a table\n" + format_fade_table(ladder_paths(reversed));
    const std::string table_file = write_scratch_file("reversed.table", {text.begin(), text.end()});
    struct table_case {
        std::string_view picture;
        preview_mode mode;
        int frame;
        std::string table;
        colour_paths paths;
    };
    for (const table_case& c : {table_case{multicolour_fixture, fade_in, 136, "smooth", smooth_paths},
                                table_case{hires_fixture, fade_out, 100, "smooth", smooth_paths},
                                table_case{multicolour_fixture, fade_in, 136, "ladder", ladder_paths(default_ladder)},
                                table_case{multicolour_fixture, fade_in, 136, table_file, ladder_paths(reversed)}}) {
        SCOPED_TRACE(std::string(c.picture) + ", frame " + std::to_string(c.frame) + ", " + c.table);
        const c64_file picture = read_c64_file(fixture_path(c.picture));
        const std::string out = scratch_dir() + "/c64.png";
        std::vector<std::string> args{"frame", fixture_path(c.picture), fade, std::to_string(c.frame), "--c64",
                                      "--fade-table", c.table, "-o", out};
        if (c.mode == fade_out)
            args.push_back("--fade-out");
        const program_result result = run_program(DUSKLET_FADE_BINARY, args);
        ASSERT_EQ(result.exit_status, 0) << result.errors;
        const frame_pixels seen = png_pixels(read_whole_file(out), c64_width, c64_height);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(seen == c64_model_frame(picture, grid, {c.mode, default_ladder, c.paths}, c.frame, 1));
        EXPECT_EQ(seen == c64_model_frame(picture, grid, {c.mode, default_ladder}, c.frame, 1), c.table == "ladder")
            << "only the ladder table gives the default frame";
    }

    // The GIF plays the same frames.
    const std::string out = scratch_dir() + "/smooth.gif";
    const program_result result = run_program(
        DUSKLET_FADE_BINARY,
        {"render", fixture_path(multicolour_fixture), fade, "--c64", "--fade-table", "smooth", "-o", out});
    ASSERT_EQ(result.exit_status, 0) << result.errors;
    gif_movie movie;
    std::string error;
    ASSERT_TRUE(decode_gif(read_whole_file(out), movie, error)) << error;
    const c64_file picture = read_c64_file(fixture_path(multicolour_fixture));
    expect_movie_plays(
        movie, [&](int frame) { return c64_model_frame(picture, grid, {fade_in, default_ladder, smooth_paths}, frame, 1); },
        4, c64_width, c64_height);
}

TEST(render_command, errors_leave_no_output)
{
    const std::string fade = write_grid(test_grid());
    const std::string short_fade = write_scratch_file("short.fade", std::vector<std::uint8_t>(500, 1));
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string png = write_plain_png();
    const std::string long_ladder = write_scratch_file("long.ladder", std::vector<std::uint8_t>(17, 0));
    const std::string bad_table = write_scratch_file("bad.table", {'0', ' ', '1', '\n'});
    const std::string out = scratch_dir() + "/out";
    struct error_case {
        std::vector<std::string> args;
        int exit_status;
        std::string message;  // a part of standard error
    };
    const std::vector<error_case> cases{
        {{"render", scratch_dir() + "/missing.koa", fade, "-o", out}, 1, "missing.koa"},
        {{"render", koala, short_fade, "-o", out}, 1, "short.fade"},
        {{"frame", scratch_dir() + "/missing.png", fade, "5", "-o", out}, 1, "missing.png"},
        {{"frame", koala, short_fade, "5", "-o", out}, 1, "short.fade"},
        {{"frame", koala, fade, "273", "-o", out}, 2, "N must be"},
        {{"frame", koala, fade, "-1", "-o", out}, 2, "unknown option -1"},
        {{"frame", koala, fade, "1x", "-o", out}, 2, "N must be"},
        {{"render", koala, fade, "-o", out, "--scale", "3"}, 2, "--scale"},
        {{"frame", koala, fade, "1", "-o", out, "--scale", "0"}, 2, "--scale"},
        {{"render", koala, fade, "-o", out, "--delay", "100"}, 2, "--delay"},
        {{"render", koala, fade, "-o", out, "--delay", "0"}, 2, "--delay"},
        {{"render", koala, fade}, 2, "-o"},
        {{"render", koala, "-o", out}, 2, "expected"},
        {{"render", png, fade, "--c64", "-o", out}, 1, "C64 colours need a C64 picture"},
        {{"frame", png, fade, "5", "--c64", "-o", out}, 1, "C64 colours need a C64 picture"},
        {{"render", koala, fade, "--c64", "--ladder", long_ladder, "-o", out}, 1, "long.ladder"},
        {{"frame", koala, fade, "5", "--ladder", long_ladder, "-o", out}, 2, "--ladder"},
        {{"frame", koala, fade, "5", "--fade-table", "smooth", "-o", out}, 2, "--fade-table is for the C64 colours"},
        {{"render", koala, fade, "--c64", "--fade-table", "smooth", "--ladder", long_ladder, "-o", out},
         2,
         "--fade-table and --ladder cannot be given together"},
        {{"frame", koala, fade, "5", "--c64", "--fade-table", bad_table, "-o", out},
         1,
         "Cannot read fade table \"" + bad_table + "\": line 1: the path of colour 0 has 2 colour numbers, not 16"},
        {{"render", koala, fade, "--c64", "--fade-table", "Smooth", "-o", out}, 1, "Cannot read fade table \"Smooth\""},
    };
    for (const error_case& c : cases) {
        const program_result result = run_program(DUSKLET_FADE_BINARY, c.args);
        EXPECT_EQ(result.exit_status, c.exit_status) << c.args[1] << " " << c.args[2];
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        if (c.exit_status == 1) {
            EXPECT_EQ(result.errors.rfind("ERROR: ", 0), 0u) << result.errors;
            EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        }
        else
            EXPECT_NE(result.errors.find("Usage: dusklet-fade " + c.args[0]), std::string::npos) << result.errors;
        EXPECT_TRUE(result.output.empty());
        EXPECT_FALSE(std::filesystem::exists(out)) << result.errors;
    }
}
