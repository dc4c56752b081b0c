// dusklet-fade show as a process: a show written as .prg (crunched, loading at
// $0801) and as .d64 with its map, and a table of what it refuses: usage
// errors (status 2), lists it cannot read, and a show that does not fit
// (status 1, naming the block and printing the map so far).  What the show
// does on the machine is tested in tests/c64/program/picture_show_run_test.cpp.
#include "core/fade_grid.h"
#include "tests/support/c64_files.h"
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::vector<std::uint8_t> text_bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A list of count pictures: the Koala fixture, or random (incompressible) pictures.
std::string write_list(int count, bool random)
{
    fade_grid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i % 200);
    write_scratch_file("sweep.fade", std::vector<std::uint8_t>(grid.begin(), grid.end()));
    std::string list = "# a show\n";
    for (int i = 0; i < count; ++i) {
        std::string name = fixture_path(multicolour_fixture);
        if (random) {
            name = "random" + std::to_string(i) + ".koa";
            write_scratch_file(name, koala_file_bytes(random_picture(static_cast<unsigned>(i + 40))));
        }
        list += name + " sweep.fade " + (i % 2 ? "same 2" : "reverse key") + "\n";
    }
    return write_scratch_file("show.txt", text_bytes(list));
}

struct refusal {
    const char* name;
    std::vector<std::string> args;  // after "show"; LIST stands for the list's path, BAD for a bad list's
    const char* bad_list;           // the bad list's text, or nullptr
    int status;
    const char* says;
};

void PrintTo(const refusal& r, std::ostream* out) { *out << r.name; }

class show_refusals : public ::testing::TestWithParam<refusal> {};

}  // namespace

TEST(show_command, writes_a_crunched_show_as_prg_and_on_a_disk_with_its_map)
{
    const std::string list = write_list(2, false);
    const std::string prg = scratch_dir() + "/show.prg", disk = scratch_dir() + "/show.d64";
    const program_result made = run_program(DUSKLET_FADE_BINARY, {"show", list, "-o", prg, "--map"});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    EXPECT_EQ(made.output.rfind("crunched: ", 0), 0u) << made.output;
    EXPECT_NE(made.output.find("players' place"), std::string::npos) << made.output;
    EXPECT_NE(made.output.find("picture 2 ("), std::string::npos) << made.output;
    const std::vector<std::uint8_t> bytes = read_whole_file(prg);
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x08);
    const program_result on_disk = run_program(DUSKLET_FADE_BINARY, {"show", list, "-o", disk});
    ASSERT_EQ(on_disk.exit_status, 0) << on_disk.errors;
    EXPECT_EQ(std::filesystem::file_size(disk), 174848u);
}

TEST_P(show_refusals, refuses_with_its_status_and_reason)
{
    const refusal& r = GetParam();
    const std::string list = write_list(r.status == 1 && r.bad_list == nullptr ? 10 : 1,
                                        r.status == 1 && r.bad_list == nullptr);
    const std::string bad = r.bad_list != nullptr ? write_scratch_file("bad.txt", text_bytes(r.bad_list)) : "";
    std::vector<std::string> args{"show"};
    for (const std::string& a : r.args)
        args.push_back(a == "LIST" ? list : a == "BAD" ? bad : a == "OUT" ? scratch_dir() + "/out.prg" : a);
    const program_result result = run_program(DUSKLET_FADE_BINARY, args);
    EXPECT_EQ(result.exit_status, r.status) << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.errors.find(r.says), std::string::npos) << result.errors;
    if (r.status == 2) {
        EXPECT_NE(result.errors.find("Usage: dusklet-fade show "), std::string::npos) << result.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(
    cli, show_refusals,
    ::testing::Values(
        refusal{"no_list", {"-o", "OUT"}, nullptr, 2, "expected one LIST"},
        refusal{"two_lists", {"LIST", "LIST", "-o", "OUT"}, nullptr, 2, "expected one LIST"},
        refusal{"no_output", {"LIST"}, nullptr, 2, "-o OUT.prg"},
        refusal{"bad_end", {"LIST", "-o", "OUT", "--end", "again"}, nullptr, 2, "--end must be loop, last or black"},
        refusal{"song_without_tune", {"LIST", "-o", "OUT", "--song", "2"}, nullptr, 2, "--song needs --sid"},
        refusal{"bad_delay", {"LIST", "-o", "OUT", "--delay", "0"}, nullptr, 2, "--delay must be"},
        refusal{"zero_page_over_the_decruncher", {"LIST", "-o", "OUT", "--zp", "$e4"}, nullptr, 1, "decruncher's ($e0-$ea)"},
        refusal{"line_of_one_field", {"BAD", "-o", "OUT"}, "picture.koa\n", 1, ":1: expected PICTURE FADE-IN"},
        refusal{"bad_hold", {"BAD", "-o", "OUT"}, "\n# x\nsweep.fade sweep.fade same soon\n", 1, "bad.txt:3: the hold must be"},
        refusal{"empty_list", {"BAD", "-o", "OUT"}, "# nothing\n", 1, "the list names no picture"},
        refusal{"does_not_fit", {"LIST", "-o", "OUT"}, nullptr, 1, "there is no room below $d000 for picture "}),
    [](const ::testing::TestParamInfo<refusal>& info) { return std::string(info.param.name); });
