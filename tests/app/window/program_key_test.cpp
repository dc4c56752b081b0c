// The w key's C64 program in the real window: the file beside the grid is
// byte for byte what `dusklet-fade prg` writes for the same picture, grid,
// fade table, delay and tune; a grid without a file asks where through the
// save dialog; a dropped .sid file is measured and named on the console, a
// refused one changes nothing; a picture the program cannot show is refused
// and nothing is written.
#include "c64/tune/tune_footprint.h"
#include "core/fade_grid.h"
#include "core/number_text.h"
#include "tests/support/c64_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"
#include "tests/support/xdnd_source.h"

#include <filesystem>
#include <functional>

namespace {

fade_grid spread_grid()
{
    fade_grid grid{};
    for (int i = 0; i < fade_cell_count; ++i)
        grid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + (i * 37 + i / 40 * 11) % 255);
    return grid;
}

std::string grid_file(const std::string& name, const fade_grid& grid)
{
    return write_scratch_file(name, std::vector<std::uint8_t>(grid.begin(), grid.end()));
}

// What dusklet-fade prg writes for the picture and the grid with the options.
std::vector<std::uint8_t> tool_program(const std::string& picture, const std::string& grid,
                                       const std::vector<std::string>& options)
{
    const std::string out = scratch_dir() + "/by the tool.prg";
    std::vector<std::string> args{"prg", picture, grid, "-o", out};
    args.insert(args.end(), options.begin(), options.end());
    const program_result result = run_program(DUSKLET_FADE_BINARY, args);
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    std::vector<std::uint8_t> bytes = read_whole_file(out);
    std::filesystem::remove(out);
    return bytes;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

class program_key : public window_test {
protected:
    void drop(const std::vector<std::string>& files)
    {
        ASSERT_TRUE(wait_until_idle());
        ASSERT_EQ(drop_files(display, editor_window, files, 300, 300), "") << editor_output();
    }

    // Starts the editor with args, presses w and expects the refusal (its reason going on with
    // then), an unchanged screen and no file.
    void expect_refused(const std::vector<std::string>& args, const std::string& then)
    {
        ASSERT_NO_FATAL_FAILURE(start_editor(args));
        const screenshot before = shoot();
        press("w");
        ASSERT_TRUE(answer_box("an error has occured", "Return")) << editor_output();
        EXPECT_TRUE(wait_for_output("ERROR: Cannot write the C64 program. (it needs a C64 picture as the background: "
                                    "Koala, Advanced Art Studio, or an image that obeys the C64's rules" + then))
            << editor_output();
        EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == before; }));
        EXPECT_FALSE(window_open("Save file as")) << "refused before asking where";
        EXPECT_EQ(editor_output().find("Writing C64 program"), std::string::npos);
        for (const auto& entry : std::filesystem::directory_iterator(scratch_dir()))
            EXPECT_NE(entry.path().extension(), ".prg") << entry.path();
    }

    // Waits until the editor has said count times that it wrote the program file path.
    bool wait_for_writes(const std::string& path, std::size_t count)
    {
        const std::string line = "Writing C64 program \"" + path + "\"...done.\n";
        return wait_for_screen([&](const screenshot&) { return count_of(editor_output(), line) >= count; });
    }
};

TEST_F(program_key, w_writes_what_prg_writes_for_the_same_inputs)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string fade = grid_file("spread.fade", spread_grid());
    const std::string program = scratch_dir() + "/spread.prg";
    const std::string tune = write_scratch_file("song.sid", psid_file_bytes(test_psid{}));
    ASSERT_NO_FATAL_FAILURE(start_editor({koala, fade}));

    struct step {
        const char* what;
        std::function<void()> action;
        std::vector<std::string> options;  // the tool's for the same program
    };
    const step steps[] = {
        {"as started", [] {}, {}},
        {"slower", [&] { press("minus minus minus minus minus minus minus minus minus minus"); }, {"--delay", "50"}},
        {"smooth table", [&] { press("c l"); }, {"--delay", "50", "--fade-table", "smooth"}},
        {"a tune", [&] { drop({tune}); }, {"--delay", "50", "--fade-table", "smooth", "--sid", tune}},
        {"the table off", [&] { press("l"); }, {"--delay", "50", "--sid", tune}},
        {"the tune forgotten", [&] { press("m"); }, {"--delay", "50"}},
    };
    std::size_t writes = 0;
    for (const step& s : steps) {
        s.action();
        press("w");
        ASSERT_TRUE(wait_for_writes(program, ++writes)) << s.what << "\n" << editor_output();
        EXPECT_EQ(read_whole_file(program), tool_program(koala, fade, s.options)) << s.what;
    }
    const std::string output = editor_output();
    EXPECT_EQ(count_of(output, "  memory: loads at $0801-"), writes) << output;
    EXPECT_EQ(count_of(output, "  tune: 3 x "), 2u) << output;
    EXPECT_NE(output.find("Forgetting tune \"" + tune + "\": the C64 program is silent again.\n"), std::string::npos);
}

TEST_F(program_key, w_without_a_grid_file_asks_where)
{
    const std::string art = fixture_path(hires_fixture);
    ASSERT_NO_FATAL_FAILURE(start_editor({art}));
    press("Up 1");  // a grid of its own: the sweep to the right ending at 2
    // Cancelled: nothing is written.
    press("w");
    const Window dialog = find_window("Save file as");
    ASSERT_NE(dialog, 0u) << editor_output();
    ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(dialog) + " key Escape"));
    ASSERT_TRUE(wait_until_idle());
    EXPECT_FALSE(window_open("Save file as"));
    EXPECT_EQ(editor_output().find("Writing C64 program"), std::string::npos);
    const std::string program = scratch_dir() + "/new program.prg";
    press("w");
    ASSERT_TRUE(answer_save_dialog(program)) << editor_output();
    ASSERT_TRUE(wait_for_writes(program, 1)) << editor_output();
    // The same grid as a file, through the s key, for the tool.
    const std::string fade = scratch_dir() + "/sweep.fade";
    press("s");
    ASSERT_TRUE(answer_save_dialog(fade));
    ASSERT_TRUE(wait_for_output("Saving fadedata file \"" + fade + "\"...done.\n"));
    EXPECT_EQ(read_whole_file(program), tool_program(art, fade, {}));
    // Now the grid has a file: the program goes beside it without asking.
    press("w");
    ASSERT_TRUE(wait_for_writes(scratch_dir() + "/sweep.prg", 1)) << editor_output();
    EXPECT_EQ(read_whole_file(scratch_dir() + "/sweep.prg"), read_whole_file(program));
}

TEST_F(program_key, a_dropped_tune_is_measured_and_a_refused_one_changes_nothing)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string fade = grid_file("spread.fade", spread_grid());
    test_psid fields;
    fields.name = "Dusk Song";
    fields.data = {0x60, 0x60, 0x60, 0xe6, 0xfb, 0x60};  // init: rts; play at $1003: inc $fb / rts
    const std::string tune = write_scratch_file("dusk.sid", psid_file_bytes(fields));
    psid_tune parsed;
    std::string reason;
    ASSERT_TRUE(parse_psid(psid_file_bytes(fields), parsed, reason)) << reason;
    tune_footprint footprint;
    ASSERT_TRUE(measure_tune(parsed, 1, footprint, reason)) << reason;
    ASSERT_NO_FATAL_FAILURE(start_editor({koala, fade}));

    drop({tune});
    EXPECT_TRUE(wait_for_output("Loading tune file \"" + tune + "\"...done. \"Dusk Song\", song 1 of 1, at $1000-$1005; "
                                "measured over " + with_commas(footprint.play_calls) + " play calls: init " +
                                with_commas(footprint.init_cycles) + " cycles, worst play call " +
                                with_commas(footprint.worst_play_cycles) + " cycles (call 1); zero page written: $fb; RAM "
                                "written outside its file: none.\n"))
        << editor_output();

    struct row {
        const char* name;
        std::function<void(test_psid&)> change;
        std::string reason;
    };
    const row rows[] = {
        {"low.sid", [](test_psid& f) { f.load = 0x0300, f.init = 0x0300, f.play = 0x0303; },
         "the tune loads at $0300, below $0400"},
        {"vectors.sid", [](test_psid& f) { f.load = 0xffe0, f.init = 0xffe0, f.play = 0xffe3; },
         "the tune at $ffe0-$ffff covers the interrupt vectors at $fffa-$ffff"},
        {"rsid.sid", [](test_psid& f) { f.magic = "RSID"; }, "an RSID tune needs the real KERNAL"},
        {"unstable.sid", [](test_psid& f) { f.data = {0x60, 0x60, 0x60, 0x8b, 0x00, 0x60}; },
         "the tune cannot be measured: in play call 1, an unstable opcode $8b (ane) at $1003"},
    };
    for (const row& r : rows) {
        test_psid refused;
        r.change(refused);
        const std::string file = write_scratch_file(r.name, psid_file_bytes(refused));
        drop({file});
        ASSERT_TRUE(answer_box("an error has occured", "Return")) << r.name << "\n" << editor_output();
        EXPECT_TRUE(wait_for_output("ERROR: Cannot use tune \"" + file + "\". (" + r.reason)) << editor_output();
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_dir() + "/spread.prg")) << "a drop writes no program";
    // The first tune is still the program's.
    press("w");
    ASSERT_TRUE(wait_for_writes(scratch_dir() + "/spread.prg", 1)) << editor_output();
    EXPECT_EQ(read_whole_file(scratch_dir() + "/spread.prg"), tool_program(koala, fade, {"--sid", tune}));
}

// A picture the program cannot show: an image that breaks the C64's rules, or none at all.
TEST_F(program_key, a_picture_the_program_cannot_show_is_refused_and_nothing_is_written)
{
    const std::string png = scratch_dir() + "/picture.png";
    std::filesystem::copy_file(std::string(DUSKLET_SOURCE_DIR) + "/assets/icon.png", png);
    expect_refused({png, grid_file("spread.fade", spread_grid())}, "; this one is not: ");
}

TEST_F(program_key, no_picture_is_refused_and_nothing_is_written) { expect_refused({}, ")"); }
