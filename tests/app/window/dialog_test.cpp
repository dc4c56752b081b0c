// The file dialogs of the b, o and s keys, driven through the GTK file chooser.
#include "tests/support/scratch.h"
#include "tests/support/window_harness.h"
#include "tests/app/window/bad_files.h"

#include <filesystem>

using namespace std::chrono_literals;

class dialogs : public window_test {
protected:
    // Answers an open dialog with a path typed into its location field.
    void open_file(const std::string& path)
    {
        const Window dialog = find_window("Open a file");
        ASSERT_NE(dialog, 0u) << "no open dialog: " << describe_state(shoot());
        // Each step once the dialog has handled the one before: its focus, the location field.
        ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(dialog) + " key ctrl+l"));
        ASSERT_TRUE(xdotool("type --delay 5 '" + path + "'"));
        confirm("Open a file");
    }

    // Answers the save dialog with a path typed into its name field.
    void save_file(const std::string& path) { ASSERT_TRUE(answer_save_dialog(path)) << "no save dialog, or it stayed"; }

    void confirm(const std::string& title) { ASSERT_TRUE(confirm_dialog(title)) << title << " did not close"; }

    bool dialog_gone(const std::string& title) { return !window_open(title); }
};

TEST_F(dialogs, save_writes_the_grid_and_open_loads_it_back)
{
    ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture)}));
    const screenshot plain = shoot();
    move_mouse(28, 88);
    click(1);
    press("Up");
    move_mouse(28 + 32, 88 + 16);
    click(1);
    screenshot painted;
    ASSERT_TRUE(wait_for_screen([](const screenshot& s) { return text_mismatch(s, 22 + 32, 84 + 16, "2").empty(); },
                                painted));

    const std::string saved = scratch_dir() + "/my fade.bin";
    press("s");
    save_file(saved);
    ASSERT_TRUE(wait_for_output("Saving fadedata file \"" + saved + "\"...done.\n")) << editor_output();
    std::vector<std::uint8_t> expected(1000, 0);
    expected[0] = 1;
    expected[40 + 2] = 2;
    EXPECT_EQ(read_whole_file(saved), expected);
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == painted; })) << "saving leaves the screen";

    // Delete clears the grid: the picture area is plain again (the value shown is now 2).
    press("Delete");
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return same_picture_area(s, plain); }));
    press("o");
    open_file(saved);
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == painted; })) << "the grid is back";
    EXPECT_NE(editor_output().find("Loading fadedata file \"" + saved + "\"...done.\n"), std::string::npos);
}

TEST_F(dialogs, open_background_replaces_the_picture)
{
    ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture)}));
    const screenshot before = shoot();
    press("b");
    open_file(fixture_path(short_hires_fixture));
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return !(s == before) && s.at(5, 300) == screen_grey; }));
    EXPECT_TRUE(wait_for_output("Loading art studio file \"" + fixture_path(short_hires_fixture) + "\"... "));
    EXPECT_TRUE(dialog_gone("Open a file"));
}

TEST_F(dialogs, cancelled_dialog_and_input_meanwhile_change_nothing)
{
    ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture)}));
    const screenshot before = shoot();
    press("b");
    const Window dialog = find_window("Open a file");
    ASSERT_NE(dialog, 0u);
    // Keys and clicks in the editor window while the dialog is open are dropped afterwards.
    ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(editor_window) + " key Up key Delete"));
    ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(dialog) + " key Escape"));
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return s == before; }));
    ASSERT_TRUE(wait_until_idle());  // the keys, if they were taken, have been handled by now
    EXPECT_EQ(shoot(), before);
    EXPECT_TRUE(dialog_gone("Open a file"));

    press("s");
    ASSERT_NE(find_window("Save file as"), 0u);
    ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(find_window("Save file as")) + " key Escape"));
    ASSERT_TRUE(wait_until_idle());
    EXPECT_EQ(shoot(), before);
    EXPECT_EQ(std::filesystem::is_empty(scratch_dir()), false);  // only the editor's own output files
    EXPECT_EQ(editor_output().find("Saving"), std::string::npos);
    EXPECT_TRUE(editor_running());
}

TEST_F(dialogs, a_bad_file_is_reported_and_changes_nothing)
{
    std::vector<std::uint8_t> fade(1000, 0);
    fade[100] = 0x11;
    const std::string good = write_scratch_file("good.fade", fade);
    ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture), good}));
    const screenshot before = shoot();

    const auto [short_fade, text_png, short_koala] = write_bad_files();
    struct row {
        const char* key;
        std::string file;
        std::string error;
    };
    for (const row& r : {row{"o", short_fade, "ERROR: Cannot read fadedata \"" + short_fade + "\". (it holds 999"},
                         row{"b", text_png, "ERROR: Cannot open image \"" + text_png + "\". ("},
                         row{"b", short_koala, "ERROR: Cannot read koala image \"" + short_koala + "\". (it holds 5000"}}) {
        press(r.key);
        open_file(r.file);
        ASSERT_TRUE(answer_box("an error has occured", "Return")) << r.file;
        EXPECT_TRUE(wait_for_output(r.error)) << editor_output();
        EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == before; })) << r.file;
        EXPECT_TRUE(editor_running());
    }
    // The grid and its file name are intact: saving writes the grid that was loaded.
    const std::string copy = scratch_dir() + "/copy.fade";
    press("s");
    save_file(copy);
    ASSERT_TRUE(wait_for_output("Saving fadedata file \"" + copy + "\"...done.\n"));
    EXPECT_EQ(read_whole_file(copy), fade);
}
