// Files dropped on the window, through the X drag-and-drop protocol as a file
// manager sends them: a picture becomes the background, a 1000-byte file the
// grid, anything else is an error that changes nothing.
#include "tests/support/scratch.h"
#include "tests/support/xdnd_source.h"
#include "tests/app/window/bad_files.h"
#include "tests/app/window/saving_fixture.h"

#include <filesystem>

using namespace std::chrono_literals;

class dropping : public saving_window_test {
protected:
    void drop(const std::vector<std::string>& files)
    {
        ASSERT_TRUE(wait_until_idle());  // a drop that comes during a key's handling is dropped with it
        ASSERT_EQ(drop_files(display, editor_window, files, 300, 300), "") << editor_output();
    }
};

TEST_F(dropping, pictures_and_grids_are_taken_from_a_drop)
{
    ASSERT_NO_FATAL_FAILURE(start_editor({}));
    const screenshot empty = shoot();
    EXPECT_TRUE(accepts_drops(display, editor_window));

    // One picture, by its name, through the same loader as the b key.
    const std::string art = fixture_path(short_hires_fixture);
    drop({art});
    ASSERT_TRUE(wait_for_output("Loading art studio file \"" + art + "\"... ")) << editor_output();
    screenshot with_art;
    ASSERT_TRUE(wait_for_screen([&](const screenshot& s) { return !same_picture_area(s, empty); }, with_art));

    // A grid: any name that is not a picture's, exactly 1000 bytes; the load's line as for the o key.
    std::vector<std::uint8_t> first(1000, 0);
    first[0] = 0x10;
    const std::string first_grid = write_scratch_file("first grid.fade", first);
    drop({first_grid});
    EXPECT_TRUE(wait_for_output("Loading fadedata file \"" + first_grid + "\"...done.\n")) << editor_output();
    EXPECT_TRUE(wait_for_screen([](const screenshot& s) { return text_mismatch(s, 22, 84, "10").empty(); }));

    // Several at once: the first picture and the first grid; the rest is named and left alone.
    // The second picture has no picture name: the image library knows it by its content.
    std::vector<std::uint8_t> second(1000, 0);
    second[40 * 24 + 39] = 0xab;
    const std::string second_grid = write_scratch_file("second", second);
    const std::string third_grid = write_scratch_file("third.bin", std::vector<std::uint8_t>(1000, 5));
    const std::string icon_png = std::string(DUSKLET_SOURCE_DIR) + "/assets/icon.png";
    const std::string png_copy = scratch_dir() + "/picture-without-a-name";
    std::filesystem::copy_file(icon_png, png_copy);
    const std::string notes = write_scratch_file("notes.txt", {'h', 'i'});
    drop({notes, png_copy, second_grid, fixture_path(multicolour_fixture), third_grid});
    EXPECT_TRUE(wait_for_output("Loading fadedata file \"" + second_grid + "\"...done.\n")) << editor_output();
    for (const std::string& ignored : {notes, fixture_path(multicolour_fixture), third_grid})
        EXPECT_TRUE(wait_for_output("Ignoring dropped file \"" + ignored + "\".\n")) << ignored;
    EXPECT_EQ(editor_output().find("Loading koala file"), std::string::npos) << "only the first picture is loaded";
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) {
        return text_mismatch(s, 646, 468, "ab").empty() && !same_picture_area(s, with_art) &&
               text_mismatch(s, 22, 84, "10").size() > 0;
    })) << "the png and the second grid";

    const std::string saved = scratch_dir() + "/saved.fade";
    ASSERT_TRUE(save_grid_as(saved)) << editor_output();
    EXPECT_EQ(read_whole_file(saved), second);
}

TEST_F(dropping, anything_else_is_reported_and_changes_nothing)
{
    std::vector<std::uint8_t> fade(1000, 0);
    fade[100] = 0x11;
    const std::string good = write_scratch_file("good.fade", fade);
    ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture), good}));
    const screenshot before = shoot();

    const auto [short_fade, text_png, short_koala] = write_bad_files();
    struct row {
        std::vector<std::string> files;
        std::string error;
    };
    const row rows[] = {
        {{short_fade},
         "ERROR: Cannot use dropped file \"" + short_fade + "\". (not a picture, and not a fadedata file of 1000 bytes)"},
        {{scratch_dir()},
         "ERROR: Cannot use dropped file \"" + scratch_dir() + "\". (not a picture, and not a fadedata file of 1000 bytes)"},
        {{short_fade, scratch_dir()},
         "ERROR: Cannot use any of the 2 dropped files. (none is a picture or a fadedata file of 1000 bytes)"},
        // Named as pictures: the loader's own errors, as for the b key.
        {{text_png}, "ERROR: Cannot open image \"" + text_png + "\". ("},
        {{short_koala}, "ERROR: Cannot read koala image \"" + short_koala + "\". (it holds 5000"},
    };
    for (const row& r : rows) {
        drop(r.files);
        ASSERT_TRUE(answer_box("an error has occured", "Return")) << r.files.front();
        EXPECT_TRUE(wait_for_output(r.error)) << editor_output();
        EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return s == before; })) << r.files.front();
    }
    EXPECT_TRUE(editor_running());
    // The grid and the picture's name are intact.
    const std::string copy = scratch_dir() + "/copy.fade";
    ASSERT_TRUE(save_grid_as(copy));
    EXPECT_EQ(read_whole_file(copy), fade);
}
