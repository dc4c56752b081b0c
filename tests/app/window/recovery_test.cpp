// Never lose a grid: the recovery copy that the editor keeps while the grid
// has unsaved changes, what a new start does with it, and the line the exit
// confirmation adds.
#include "core/recovery_file.h"
#include "tests/support/cell_checks.h"
#include "tests/support/scratch.h"
#include "tests/support/user_folders.h"
#include "tests/support/window_manager.h"
#include "tests/app/window/saving_fixture.h"

#include <filesystem>
#include <fstream>
#include <signal.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// On the black picture of an editor started without one, a cell marker is the only white.
bool no_markers_on_black(const screenshot& s)
{
    // The scan covers the picture area, x 20 to 659 and y 80 to 479, where pure white can only
    // come from a marker's value text; any white pixel fails at once.
    for (int y = 80; y < 480; ++y)
        for (int x = 20; x < 660; ++x)
            if (s.at(x, y) == rgb{255, 255, 255})
                return false;
    // A shot with nothing drawn would also pass the white scan, so pixel (5, 300), left of the
    // picture area, must show the editor's grey screen at 1:1.
    return s.at(5, 300) == screen_grey;
}

}  // namespace

// The fixture gives every test a private home, so the copy path below belongs to the one editor
// each test starts, and copies left by other runs cannot interfere.
class recovery : public saving_window_test {
protected:
    // Where the editor started by this test keeps its copy (the private home's state folder).
    std::string state_folder() { return private_home() + "/.local/state/dusklet"; }
    // Every test expects slot 1; the last test also relies on a "recovery-1.lock" entry beside it
    // while an editor holds the slot.
    std::string copy_path() { return state_folder() + "/recovery-1"; }

    void put_copy(const std::vector<std::uint8_t>& bytes)
    {
        // A fresh private home has no state folder, so it must be made before a copy can be
        // planted in it.
        fs::create_directories(state_folder());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the editor is started and reads the file.
        std::ofstream(copy_path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Waits until the copy exists and holds expected; the last record read, for the message.
    bool wait_for_copy(const recovery_record& expected, recovery_record& seen)
    {
        // The do-while reads at least once even if patience has already passed.
        const auto deadline = std::chrono::steady_clock::now() + patience;
        do {
            std::string reason;
            recovery_record read;
            // A copy that is missing or half written fails to parse and is simply read again on
            // the next round; seen only changes on a successful parse.
            if (parse_recovery(read_whole_file(copy_path()), read, reason)) {
                seen = read;
                if (read == expected)
                    return true;
            }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    bool wait_until_gone(const std::string& path)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        // symlink_status keeps a link from being followed, so a link left in the copy's place
        // still counts as present, even if it dangles.
        while (fs::exists(fs::symlink_status(path)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        return !fs::exists(fs::symlink_status(path));
    }

    // The height of the exit confirmation box, which is then dismissed with Escape.
    int exit_box_height()
    {
        // Escape on the main screen opens the exit confirmation.
        press("Escape");
        const Window box = find_window("confirm exit");
        // A box that never appears gives -1, so every height comparison in the caller fails.
        if (box == 0)
            return -1;
        const int height = window_height(display, box);
        // The height is taken before the box is dismissed; if dismissing fails, the result is -1
        // as well.
        return answer_box("confirm exit", "Escape") ? height : -1;
    }
};

TEST_F(recovery, a_killed_editor_gets_its_grid_back)
{
    const std::string picture = fixture_path(multicolour_fixture);
    ASSERT_NO_FATAL_FAILURE(start_editor({picture}));
    move_mouse(cell_x(2), cell_y(3));
    click(1);
    // The first click paints with the start value 1; Up twice raises the value to 3 for the next
    // click.
    press("Up Up");
    move_mouse(cell_x(39), cell_y(24));
    click(1);
    recovery_record expected;
    // Index is row * 40 + column: cell (2, 3) is 122, and cell (39, 24) is 999, the last of the
    // 1000 cells.
    expected.grid[40 * 3 + 2] = 1;
    expected.grid[40 * 24 + 39] = 3;
    // The fade-data name keeps its default, since no fade file was loaded.
    expected.background_filename = picture;
    recovery_record seen;
    ASSERT_TRUE(wait_for_copy(expected, seen)) << "the copy holds the painted grid and the picture's name";
    // The shot is taken only once the copy is confirmed, so it shows exactly the state the copy
    // holds.
    const screenshot painted = shoot();

    ASSERT_TRUE(editor_running());
    // SIGKILL cannot be caught, so the editor gets no chance to remove its copy; the status is
    // then 128 + 9 = 137.
    kill(editor_pid, SIGKILL);
    ASSERT_EQ(wait_for_exit(), 128 + SIGKILL);

    // A start without arguments offers the copy; Yes brings grid and picture back.
    ASSERT_NO_FATAL_FAILURE(start_editor({}));
    // Return answers yes to the offer.
    ASSERT_TRUE(answer_box("restore fade data", "Return")) << editor_output();
    EXPECT_TRUE(wait_for_screen([&](const screenshot& s) { return same_picture_area(s, painted); }))
        << "grid and picture are back";
    EXPECT_TRUE(wait_for_output("Restored the fade data from the recovery copy \"" + copy_path() + "\".\n"));
    EXPECT_TRUE(fs::exists(copy_path())) << "the copy stays until the grid is saved";

    const std::string saved = scratch_dir() + "/rescued.fade";
    ASSERT_TRUE(save_grid_as(saved)) << editor_output();
    // The saved file is compared byte for byte with the 1000 grid bytes, so the restored grid must
    // be complete.
    EXPECT_EQ(read_whole_file(saved), std::vector<std::uint8_t>(expected.grid.begin(), expected.grid.end()));
    EXPECT_TRUE(wait_until_gone(copy_path())) << "a save removes the copy";
}

TEST_F(recovery, no_deletes_the_copy)
{
    recovery_record record;
    // A grid of all 9s would put a marker on every cell, so an empty grid afterwards proves
    // nothing was restored.
    record.grid.fill(9);
    record.fadedata_filename = scratch_dir() + "/never-saved.fade";
    put_copy(encode_recovery(record));
    ASSERT_NO_FATAL_FAILURE(start_editor({}));
    // Escape answers no.
    ASSERT_TRUE(answer_box("restore fade data", "Escape"));
    EXPECT_TRUE(wait_for_output("Deleted the recovery copy \"" + copy_path() + "\".\n")) << editor_output();
    EXPECT_FALSE(fs::exists(copy_path()));
    ASSERT_TRUE(wait_until_idle());
    EXPECT_TRUE(no_markers_on_black(shoot())) << "the grid stays empty";
}

TEST_F(recovery, a_broken_copy_is_reported_and_set_aside)
{
    recovery_record record;
    record.grid.fill(4);
    std::vector<std::uint8_t> broken = encode_recovery(record);
    // The grid is filled with 4, so the flipped byte reads 5.
    broken[200] ^= 1;  // one grid byte: the checksum no longer matches
    put_copy(broken);
    ASSERT_NO_FATAL_FAILURE(start_editor({}));
    // The error box is answered, and the editor keeps running afterwards, unlike after a fatal
    // error.
    ASSERT_TRUE(answer_box("an error has occured", "Return")) << editor_output();
    // The set-aside name is matched only up to ".broken-", because its ending is not known here;
    // the reason is checked separately below.
    EXPECT_TRUE(wait_for_output("ERROR: Cannot use recovery copy \"" + copy_path() + "\", set aside as \"" +
                                copy_path() + ".broken-"))
        << editor_output();
    EXPECT_NE(editor_output().find("\". (its checksum does not match)\n"), std::string::npos) << editor_output();
    EXPECT_FALSE(window_open("restore fade data")) << "a broken copy is never offered";
    EXPECT_FALSE(fs::exists(copy_path()));
    std::vector<std::string> aside;
    // Exactly one set-aside file must exist, still holding the corrupted bytes.
    for (const auto& entry : fs::directory_iterator(state_folder()))
        if (entry.path().filename().string().starts_with("recovery-1.broken-"))
            aside.push_back(entry.path().string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_whole_file(aside.front()), broken) << "kept as it was";
    EXPECT_TRUE(wait_for_screen(no_markers_on_black)) << "the grid stays empty";
    EXPECT_TRUE(editor_running());
}

TEST_F(recovery, exit_box_line_only_with_unsaved_changes_and_quitting_removes_the_copy)
{
    std::vector<std::uint8_t> fade(1000, 0);
    fade[40 * 5 + 5] = 7;
    const std::string fade_file = write_scratch_file("loaded.fade", fade);
    ASSERT_NO_FATAL_FAILURE(start_editor({fixture_path(multicolour_fixture), fade_file}));
    // The baseline height comes from a grid just loaded, with no changes.
    const int plain = exit_box_height();
    ASSERT_GT(plain, 0);

    // Painting a cell and erasing it again leaves the grid as loaded: still no unsaved changes.
    move_mouse(cell_x(20), cell_y(10));
    click(1);
    const int with_changes = exit_box_height();
    EXPECT_GT(with_changes, plain) << "one more line";
    // The right button erases the cell again; back at the loaded grid, the box has its plain
    // height, so "unsaved" is judged against the loaded state.
    click(3);
    EXPECT_EQ(exit_box_height(), plain);

    // Painting again makes a real change, so a copy is written and the quit below has something to
    // remove.
    click(1);
    recovery_record expected;
    expected.grid[40 * 5 + 5] = 7;
    expected.grid[40 * 10 + 20] = 1;
    expected.background_filename = fixture_path(multicolour_fixture);
    // The fade-data name is recorded here because a fade file was loaded.
    expected.fadedata_filename = fade_file;
    recovery_record seen;
    ASSERT_TRUE(wait_for_copy(expected, seen));
    press("Escape");
    ASSERT_TRUE(answer_box("confirm exit", "Return"));
    EXPECT_EQ(wait_for_exit(), 0);
    EXPECT_FALSE(fs::exists(copy_path())) << "a confirmed quit removes the copy";
    // Quitting removes only the copy; the state folder stays.
    EXPECT_TRUE(fs::exists(state_folder()));
}

TEST_F(recovery, a_second_editor_leaves_the_first_ones_copy_alone)
{
    ASSERT_NO_FATAL_FAILURE(start_editor({}));
    move_mouse(cell_x(7), cell_y(7));
    click(1);
    recovery_record expected;
    expected.grid[40 * 7 + 7] = 1;
    recovery_record seen;
    ASSERT_TRUE(wait_for_copy(expected, seen));
    // A snapshot taken while the first editor runs, for comparing after the second editor has
    // finished.
    const std::vector<std::uint8_t> first_copy = read_whole_file(copy_path());

    // Another editor started meanwhile (same home, no display, so it could not even ask) finds
    // the copy's slot taken: it neither offers, deletes nor sets aside the running editor's copy.
    const process_result second = run_without_display({}, patience, "Qorvane\n");
    EXPECT_EQ(second.output.find("recovery"), std::string::npos) << second.output;
    EXPECT_EQ(read_whole_file(copy_path()), first_copy);
    for (const auto& entry : fs::directory_iterator(state_folder())) {
        const std::string name = entry.path().filename().string();
        // The only "recovery-1." entry allowed is the lock; a ".broken-" entry would mean the
        // second editor set the copy aside.
        EXPECT_TRUE(!name.starts_with("recovery-1.") || name == "recovery-1.lock") << name;
    }
}

TEST_F(recovery, a_link_in_the_copys_place_never_leads_to_another_file)
{
    recovery_record record;
    record.grid.fill(2);
    const std::vector<std::uint8_t> precious_bytes = encode_recovery(record);  // even a valid copy
    const std::string precious = write_scratch_file("precious", precious_bytes);
    fs::create_directories(state_folder());
    // The link points outside the state folder, at a file holding a valid copy.
    fs::create_symlink(precious, copy_path());
    ASSERT_NO_FATAL_FAILURE(start_editor({}));
    ASSERT_TRUE(answer_box("an error has occured", "Return")) << editor_output();
    EXPECT_TRUE(wait_for_output(", set aside as \"" + copy_path() + ".broken-")) << editor_output();
    EXPECT_NE(editor_output().find("(it is a symbolic link)"), std::string::npos) << editor_output();

    move_mouse(cell_x(1), cell_y(1));
    click(1);
    recovery_record expected;
    // Cell (1, 1) is index 40 * 1 + 1 = 41.
    expected.grid[41] = 1;
    recovery_record seen;
    ASSERT_TRUE(wait_for_copy(expected, seen));
    // symlink_status looks at the entry itself: the link was replaced by a regular file, not
    // written through.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy_path()))) << "a file of its own";
    EXPECT_EQ(read_whole_file(precious), precious_bytes) << "the file the link pointed at is untouched";
}
