// The picture show `dusklet-fade show` writes, crunched, run from SYS 2061 on
// the test model with bad lines, PAL and NTSC, watched in every video frame
// (frame_check.h): the expected pictures are each picture's fade-in and
// fade-out frames in the show's order (and for a loop the first picture's
// fade-in once more), so every frame must show exactly one of them, in order,
// each fade reaching its end, each picture shown whole for at least its hold
// while the next is decrunched; the tune is called once in every PAL video
// frame (at its rate on NTSC, and an NTSC tune at 60 calls a second on PAL)
// throughout, writing the SID at each call.  Also a tune over the show's
// start, refused.
// Pictures made by the test, each of a few patterns so that they crunch as
// drawn pictures do; in one case with noise, so that blocks lie in chunks.
#include "c64/fade/c64_fade.h"
#include "c64/picture/c64_formats.h"
#include "c64/tune/psid.h"
#include "core/transforms.h"
#include "tests/c64/frame_check.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/support/c64_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

namespace {

constexpr int frames_per_fade = preview_frame_count + 1;  // frames 0..272
constexpr int hold_seconds = 1;

struct show_case {
    const char* name;
    int pictures;
    const char* end;  // --end
    video_standard video;
    int noise = 0;                    // random bytes at the start of each bitmap: blocks in chunks
    const char* tune = "tune_1000.sid";  // its name says ntsc when it asks for 60 calls a second; "": none
};

// A picture of a few patterns: each cell one of four bitmap patterns, its colours from a small
// palette of the variant; the background black.
c64_picture drawn_picture(unsigned variant, int noise)
{
    c64_picture p;
    std::mt19937 random(variant * 31 + 7);
    std::array<std::array<std::uint8_t, 8>, 4> patterns{};
    for (auto& pattern : patterns)
        for (auto& b : pattern)
            b = static_cast<std::uint8_t>(random());
    for (int cell = 0; cell < 1000; ++cell) {
        const int kind = (cell / 40 + cell % 40 / 5 + static_cast<int>(variant)) % 4;
        for (int line = 0; line < 8; ++line)
            p.bitmap[static_cast<std::size_t>(8 * cell + line)] = patterns[static_cast<std::size_t>(kind)][static_cast<std::size_t>(line)];
        p.screen[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(((variant + kind) % 15 + 1) << 4 | (kind + 2));
        p.colram[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>((cell / 200 + variant) % 15 + 1);
    }
    for (int i = 0; i < noise; ++i)
        p.bitmap[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(random());
    p.background = 0;
    return p;
}

// A diagonal sweep, another for each picture.
fade_grid sweep(int variant)
{
    fade_grid grid{};
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column) {
            const int c = variant % 2 ? fade_columns - 1 - column : column;
            grid[static_cast<std::size_t>(fade_cell_index(column, row))] = static_cast<std::uint8_t>(10 + 3 * c + 2 * row);
        }
    return grid;
}

void PrintTo(const show_case& c, std::ostream* out) { *out << c.name; }

class picture_show_run : public ::testing::TestWithParam<show_case> {};

}  // namespace

TEST_P(picture_show_run, every_picture_fades_in_and_out_in_order_with_the_tune_throughout)
{
    const show_case& c = GetParam();
    std::vector<c64_picture> pictures;
    std::vector<fade_grid> grids;
    std::string list;
    for (int i = 0; i < c.pictures; ++i) {
        const std::string name = "picture" + std::to_string(i);
        std::string reason;
        c64_picture picture;
        ASSERT_TRUE(parse_koala(koala_file_bytes(drawn_picture(static_cast<unsigned>(i), c.noise)), picture, reason)) << reason;
        write_scratch_file(name + ".koa", koala_file_bytes(picture));
        const fade_grid grid = sweep(c.noise > 0 ? 0 : i);  // noisy pictures: one grid for all
        write_scratch_file(name + ".fade", std::vector<std::uint8_t>(grid.begin(), grid.end()));
        list += name + ".koa " + name + ".fade reverse " + std::to_string(hold_seconds) + "\n";
        pictures.push_back(picture);
        grids.push_back(grid);
    }
    const std::string list_path = write_scratch_file("show.txt", std::vector<std::uint8_t>(list.begin(), list.end()));
    const std::string out = scratch_dir() + "/show.prg";
    const std::string tune_path = std::string(TEST_TUNES_DIR) + "/" + c.tune;
    const bool with_tune = *c.tune != '\0';
    std::vector<std::string> args{"show", list_path, "-o", out, "--delay", "20", "--end", c.end, "--map"};
    if (with_tune)
        args.insert(args.end(), {"--sid", tune_path});
    const program_result made = run_program(DUSKLET_FADE_BINARY, args);
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    // Noisy pictures fill memory so that some block lies in chunks. Two player places (12 KB
    // each) fit beside no tune, not beside one at $1000: the players then share one.
    EXPECT_EQ(made.output.find(", part 2 (") != std::string::npos, c.noise > 0) << made.output;
    // Pictures of one grid: every player but the first has the first's code and a patch list.
    if (c.noise > 0) {
        EXPECT_NE(made.output.find("fade-out player: its code's patch list"), std::string::npos) << made.output;
        EXPECT_EQ(made.output.find("player: code", made.output.find("player: code") + 1), std::string::npos)
            << made.output;
    }
    const bool two_places = made.output.find("fade-out players' place") != std::string::npos;
    EXPECT_EQ(two_places, !with_tune) << made.output;
    psid_tune tune;
    std::string reason;
    ASSERT_TRUE(!with_tune || parse_psid(read_whole_file(tune_path), tune, reason)) << reason;

    // The expected pictures: (picture, out?, frame) in the show's order.
    struct shown_frame {
        int picture;
        bool out;
        int frame;
    };
    std::vector<shown_frame> order;
    const bool loop = std::string(c.end) == "loop", stays = std::string(c.end) == "last";
    const int last_in = loop ? c.pictures : c.pictures - 1;  // whose fade-out is not watched
    for (int i = 0; i <= last_in; ++i)
        for (const bool out : {false, true})
            if (!(out && i == last_in && (loop || stays)))
                for (int f = 0; f < frames_per_fade; ++f)
                    order.push_back({i % c.pictures, out, f});
    auto check = make_frame_check(static_cast<int>(order.size()), [&](int index, frame_pixels& pixels) {
        const shown_frame& s = order[static_cast<std::size_t>(index)];
        const fade_grid& in = grids[static_cast<std::size_t>(s.picture)];
        const fade_grid grid = s.out ? apply_transform(in, {transform_kind::reverse, 0}) : in;
        const c64_fade_settings settings{s.out ? fade_out : fade_in, default_ladder};
        ASSERT_TRUE(c64_frame_colours(picture_kind::koala, pictures[static_cast<std::size_t>(s.picture)], grid, settings,
                                      s.frame, pixels));
    });

    auto m = std::make_unique<c64_machine>();
    machine_boot_options boot;
    boot.video = c.video;
    ASSERT_TRUE(machine_start_program(*m, read_whole_file(out), boot)) << machine_fault_text(m->fault);
    const auto play = static_cast<std::uint16_t>(tune.play);
    std::uint32_t calls_before = 0;
    std::uint64_t first_frame = 0, frames_not_one_call = 0;
    m->on_frame = [&](c64_machine& machine, std::uint64_t frame) {
        if (frame > 0)
            check_video_frame(*check, machine, frame - 1);
        const std::uint32_t calls = machine.entries[play];
        if (first_frame == 0 && calls > 0)
            first_frame = frame;
        else if (first_frame != 0 && calls - calls_before != 1)
            ++frames_not_one_call;
        calls_before = calls;
    };
    int last = static_cast<int>(order.size()) - 1;  // the last picture that differs from the one before
    while (last > 0 && pictures_equal(*check, last, last - 1))
        --last;
    const auto frame_limit = static_cast<std::uint64_t>(order.size() * 3 / 2 + 400);
    while (check->current < last && machine_frame(*m) < frame_limit && m->fault.kind == machine_fault_kind::none)
        machine_run_until_raster(*m, machine_frame(*m) + 20, 0);
    ASSERT_EQ(m->fault.kind, machine_fault_kind::none) << machine_fault_text(m->fault);
    ASSERT_EQ(check->current, last) << "the show did not end by video frame " << frame_limit << "; "
                                    << check->frames_checked << " frames checked, " << check->frames_mixed
                                    << " mixed: " << check->first_problem;
    EXPECT_EQ(check->frames_mixed, 0u) << check->first_problem;
    EXPECT_EQ(check->half_drawn_cells, 0u) << check->first_problem;

    // Each fade reached its end, in order (the first frame that looks like its last was shown),
    // and each picture was shown whole for its hold before its fade-out's first change.
    const double frames_per_second = c.video == video_standard::pal ? 50.12 : 59.83;
    for (int end = frames_per_fade - 1; end <= last; end += frames_per_fade) {
        int whole = end;
        while (pictures_equal(*check, whole - 1, end))
            --whole;
        const shown_frame& s = order[static_cast<std::size_t>(end)];
        ASSERT_GE(check->first_shown[static_cast<std::size_t>(whole)], 0)
            << "picture " << s.picture << (s.out ? ": the fade-out's end" : ": the fade-in's end");
        const double video_ms = 1000.0 / frames_per_second, step_ms = 19.95;
        if (s.out && end < last && two_places) {
            // From the fade-out's last change to the next fade-in's first: the fades' own steps,
            // the switch's wait for the border and frame 0, no more (the next fade-in player was
            // decrunched during the hold; with one place that takes about 30 frames here).
            int next = end + 1;
            while (pictures_equal(*check, next, end))
                ++next;
            const auto frames = check->first_shown[static_cast<std::size_t>(next)] -
                                check->first_shown[static_cast<std::size_t>(whole)];
            EXPECT_LE(static_cast<double>(frames) * video_ms, (next - whole) * step_ms + 4 * video_ms)
                << "the black after picture " << s.picture;
        }
        if (s.out || end == last)
            continue;
        int change = end + 1;
        while (change < last && pictures_equal(*check, change, end))
            ++change;
        // The steps from the whole picture to the fade-in's end and into the fade-out, and the hold.
        const double wanted_ms = (change - whole - 1) * step_ms + 1000.0 * hold_seconds - video_ms;
        const auto frames = check->first_shown[static_cast<std::size_t>(change)] -
                            check->first_shown[static_cast<std::size_t>(whole)];
        EXPECT_GE(static_cast<double>(frames) * video_ms, wanted_ms) << "the hold of picture " << s.picture;
    }

    if (!with_tune) {
        EXPECT_EQ(m->sid.total_writes, 0u);
        return;
    }
    // The tune: a PAL tune on PAL once in every frame; else at its rate (50 or 60 calls a
    // second); the SID written at each call.
    const bool ntsc_tune = std::string(c.tune).find("ntsc") != std::string::npos;
    if (c.video == video_standard::pal && !ntsc_tune) {
        EXPECT_EQ(frames_not_one_call, 0u);
    } else {
        const double seconds = static_cast<double>(machine_frame(*m) - first_frame) / frames_per_second;
        EXPECT_NEAR((m->entries[play] - 1) / seconds, ntsc_tune ? 59.83 : 50.12, 1.0) << "calls a second";
    }
    EXPECT_GT(m->entries[play], static_cast<std::uint32_t>(order.size() * 2 / 3));
    EXPECT_EQ(static_cast<std::uint32_t>(m->ram[tune.load + 6u] | m->ram[tune.load + 7u] << 8), m->entries[play] & 0xffff);
    EXPECT_EQ(m->sid.writes[0], m->entries[play]);
}

INSTANTIATE_TEST_SUITE_P(model, picture_show_run,
                         ::testing::Values(show_case{"three_pictures_ntsc_loop", 3, "loop", video_standard::ntsc},
                                           show_case{"five_pictures_pal_black", 5, "black", video_standard::pal},
                                           show_case{"two_pictures_pal_last_ntsc_tune", 2, "last", video_standard::pal,
                                                     0, "tune_1000_ntsc.sid"},
                                           show_case{"three_pictures_pal_black_silent_two_places", 3, "black",
                                                     video_standard::pal, 0, ""},
                                           show_case{"four_noisy_pictures_pal_last_in_chunks", 4, "last",
                                                     video_standard::pal, 4400}),
                         [](const ::testing::TestParamInfo<show_case>& info) { return std::string(info.param.name); });

TEST(picture_show_refusal, a_tune_over_the_shows_start_is_refused_by_name)
{
    const std::vector<std::uint8_t> picture = koala_file_bytes(drawn_picture(1, 0));
    write_scratch_file("one.koa", picture);
    const fade_grid grid = sweep(0);
    write_scratch_file("one.fade", std::vector<std::uint8_t>(grid.begin(), grid.end()));
    const std::string list = "one.koa one.fade\n";
    const program_result made = run_program(
        DUSKLET_FADE_BINARY, {"show", write_scratch_file("show.txt", std::vector<std::uint8_t>(list.begin(), list.end())),
                              "-o", scratch_dir() + "/show.prg", "--sid", std::string(TEST_TUNES_DIR) + "/tune_0800.sid"});
    EXPECT_EQ(made.exit_status, 1);
    EXPECT_NE(made.errors.find("the tune at $0800-"), std::string::npos) << made.errors;
    EXPECT_NE(made.errors.find("the memory map so far:"), std::string::npos) << made.errors;
    EXPECT_FALSE(std::filesystem::exists(scratch_dir() + "/show.prg"));
}
