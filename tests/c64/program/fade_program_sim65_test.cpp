// The program `dusklet-fade prg` writes, run in sim65: init and every step
// through the program's own entry points, the VIC-II's view of memory after
// each, decoded as the chip would, and compared pixel for pixel with the
// core's C64 frame of the same number.
#include "c64/fade/c64_fade.h"
#include "c64/picture/c64_formats.h"
#include "tests/c64/vic_view.h"
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

constexpr int harness_address = 0x0200;
constexpr int program_address = 0x0801;
constexpr int steps_param = 0x0203;
constexpr int c_stack_pointer = 0xe0;

enum class grid_shape { random, diagonal };

struct program_case {
    const char* name;
    const char* picture;  // a fixture, or samples/NAME
    preview_mode mode;
    grid_shape shape;
    std::vector<std::uint8_t> ladder;  // empty: the default
    const char* fade_table = nullptr;  // --fade-table: a built-in table's name, or "file" for scrambled_paths
};

// A table no ladder gives: every step of a path but the first and the last a different colour,
// brighter or darker.
colour_paths scrambled_paths()
{
    colour_paths paths{};
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < 16; ++k)
            paths[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(k == 0 ? 0 : k == 15 ? c : (7 * c + 5 * k) & 15);
    return paths;
}

fade_grid make_grid(grid_shape shape)
{
    fade_grid grid{};
    if (shape == grid_shape::random) {
        std::mt19937 random(2024);
        for (auto& value : grid)
            value = static_cast<std::uint8_t>(random() & 0xFF);
        grid[0] = 0;  // a fade that starts in frame 0 and one that ends in frame 270
        grid[999] = 255;
    } else {
        for (int row = 0; row < fade_rows; ++row)
            for (int column = 0; column < fade_columns; ++column)
                grid[static_cast<std::size_t>(fade_cell_index(column, row))] =
                    static_cast<std::uint8_t>(12 + 3 * column + 2 * row);
    }
    return grid;
}

bool load_picture(const std::string& path, picture_kind kind, c64_picture& picture)
{
    const std::vector<std::uint8_t> bytes = read_whole_file(path);
    std::string reason;
    return kind == picture_kind::koala ? parse_koala(bytes, picture, reason) : parse_art_studio(bytes, picture, reason);
}

// A sim65 program: its header, the harness at $0200 running `steps` steps, the .prg's bytes
// at their load address $0801.
std::vector<std::uint8_t> sim65_image(const std::vector<std::uint8_t>& harness, const std::vector<std::uint8_t>& prg,
                                      int steps)
{
    std::vector<std::uint8_t> memory(static_cast<std::size_t>(program_address - harness_address), 0);
    std::copy(harness.begin(), harness.end(), memory.begin());
    memory[steps_param - harness_address] = static_cast<std::uint8_t>(steps & 0xFF);
    memory[steps_param - harness_address + 1] = static_cast<std::uint8_t>(steps >> 8);
    memory.insert(memory.end(), prg.begin() + 2, prg.end());
    constexpr std::array<std::uint8_t, 12> header{'s', 'i', 'm', '6', '5', 2, 0, c_stack_pointer,
                                                  harness_address & 0xFF, harness_address >> 8,
                                                  harness_address & 0xFF, harness_address >> 8};
    std::vector<std::uint8_t> image(header.size() + memory.size());
    std::copy(header.begin(), header.end(), image.begin());
    std::copy(memory.begin(), memory.end(), image.begin() + header.size());
    return image;
}

void PrintTo(const program_case& c, std::ostream* out) { *out << c.name; }

class fade_program : public ::testing::TestWithParam<program_case> {};

}  // namespace

TEST_P(fade_program, every_frame_on_the_machine_is_the_cores_frame)
{
    const program_case& c = GetParam();
    if (is_sample_name(c.picture)) {
        SKIP_WITHOUT_SAMPLES();
    }
    const std::string picture_path = case_picture_path(c.picture);
    const picture_kind kind = picture_kind_for(picture_path);
    c64_picture picture;
    ASSERT_TRUE(load_picture(picture_path, kind, picture)) << picture_path;
    const fade_grid grid = make_grid(c.shape);
    c64_fade_settings settings{c.mode, default_ladder};

    std::vector<std::string> args{"prg", "--in-place", picture_path,
                                  write_scratch_file("grid.fade", std::vector<std::uint8_t>(grid.begin(), grid.end())),
                                  "-o", scratch_dir() + "/fade.prg"};
    if (c.mode == fade_out)
        args.push_back("--fade-out");
    if (!c.ladder.empty()) {
        std::string reason;
        ASSERT_TRUE(parse_ladder(c.ladder, settings.ladder, reason)) << reason;
        args.insert(args.end(), {"--ladder", write_scratch_file("grey.ladder", c.ladder)});
    }
    if (c.fade_table != nullptr) {
        const std::string name = c.fade_table;
        settings.paths = name == "file" ? scrambled_paths() : built_in_fade_table_named(name);
        ASSERT_TRUE(settings.paths) << name;
        const std::string text = format_fade_table(*settings.paths);
        args.insert(args.end(), {"--fade-table", name == "file" ? write_scratch_file("scrambled.table",
                                                                                     {text.begin(), text.end()})
                                                                : name});
    }
    const program_result made = run_program(DUSKLET_FADE_BINARY, args);
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    const std::vector<std::uint8_t> prg = read_whole_file(scratch_dir() + "/fade.prg");
    ASSERT_GT(prg.size(), 2u);
    ASSERT_EQ(prg[0] | prg[1] << 8, program_address);

    // One step more than the fade has: it must change nothing and keep the carry set.
    constexpr int steps = preview_frame_count + 1;
    const std::string image = write_scratch_file("fade.sim65", sim65_image(read_whole_file(HARNESS_BIN), prg, steps));
    const program_result run = run_system_tool(SIM65, {image});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    std::vector<vic_record> records;
    std::string reason;
    ASSERT_TRUE(parse_vic_records(run.output, records, reason)) << reason;
    ASSERT_EQ(records.size(), static_cast<std::size_t>(steps + 1));

    auto shown = std::make_unique<std::array<std::uint8_t, c64_pixel_count>>();
    auto expected = std::make_unique<std::array<std::uint8_t, c64_pixel_count>>();
    int frames_compared = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int frame = std::min(static_cast<int>(i), preview_frame_count);
        const int carry = i == 0 ? 2 : frame == preview_frame_count ? 1 : 0;
        EXPECT_EQ(records[i].carry, carry) << "after call " << i;
        ASSERT_TRUE(vic_colours(records[i], *shown, reason)) << "frame " << frame << ": " << reason;
        ASSERT_TRUE(c64_frame_colours(kind, picture, grid, settings, frame, *expected));
        const auto mismatch = std::mismatch(shown->begin(), shown->end(), expected->begin());
        if (mismatch.first != shown->end()) {
            const auto at = mismatch.first - shown->begin();
            FAIL() << "frame " << frame << " (call " << i << "), pixel (" << at % c64_width << ", " << at / c64_width
                   << "): the machine shows colour " << int{*mismatch.first} << ", the core "
                   << int{*mismatch.second};
        }
        ++frames_compared;
    }
    EXPECT_EQ(frames_compared, preview_frame_count + 2);
    EXPECT_EQ(records[0].vic[0x20], 0) << "border";
}

INSTANTIATE_TEST_SUITE_P(
    sim65, fade_program,
    ::testing::Values(program_case{"koala_fade_in", "multicolour.koa", fade_in, grid_shape::random, {}},
                      program_case{"koala_fade_out", "multicolour.koa", fade_out, grid_shape::diagonal, {}},
                      program_case{"art_studio_fade_in", "hires.art", fade_in, grid_shape::diagonal, {}},
                      program_case{"art_studio_fade_out", "hires-short.art", fade_out, grid_shape::random, {}},
                      program_case{"koala_other_ladder",
                                   "multicolour-no-background.koa",
                                   fade_in,
                                   grid_shape::random,
                                   {0, 11, 12, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14}},
                      program_case{"koala_smooth_fade_out", "multicolour.koa", fade_out, grid_shape::random, {},
                                   "smooth"},
                      program_case{"art_studio_smooth_fade_in", "hires.art", fade_in, grid_shape::random, {},
                                   "smooth"},
                      program_case{"koala_table_file", "multicolour.koa", fade_in, grid_shape::diagonal, {}, "file"},
                      // Real pictures, when the samples folder is there.
                      program_case{"real_koala_fade_in", "samples/bridge.koa", fade_in, grid_shape::random, {}},
                      program_case{"real_art_studio_fade_out", "samples/frontpic.art", fade_out, grid_shape::diagonal,
                                   {}}),
    [](const ::testing::TestParamInfo<program_case>& info) { return std::string(info.param.name); });
