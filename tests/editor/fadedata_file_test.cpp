#include "editor/fadedata.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <numeric>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

std::vector<std::uint8_t> counting_bytes(std::size_t count, int start = 0)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + start) & 0xFF);
    return bytes;
}

void fill_grid(int start)
{
    const auto bytes = counting_bytes(fade_cell_count, start);
    std::copy(bytes.begin(), bytes.end(), fadedata.begin());
}

std::vector<std::uint8_t> grid_bytes() { return {fadedata.begin(), fadedata.end()}; }

}  // namespace

TEST(fadedata_file, saved_grid_loads_back_equal)
{
    fill_grid(3);
    const auto saved = grid_bytes();
    const std::string path = scratch_dir() + "/fade.bin";
    std::string error;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(save_fadedata(path, error)) << error;
    clear_fadedata();
    EXPECT_EQ(grid_bytes(), std::vector<std::uint8_t>(fade_cell_count, 0));
    ASSERT_TRUE(load_fadedata(path, error)) << error;
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(grid_bytes(), saved);
    EXPECT_EQ(read_whole_file(path), saved);
    EXPECT_EQ(output, "Saving fadedata file \"" + path + "\"...done.\nLoading fadedata file \"" + path + "\"...done.\n");
}

TEST(fadedata_file, longer_file_loads_its_first_1000_bytes_and_saves_back_as_1000)
{
    const auto bytes = counting_bytes(1500, 5);
    const std::string path = write_scratch_file("long.fade", bytes);
    std::string error;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(load_fadedata(path, error)) << error;
    EXPECT_EQ(grid_bytes(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 1000));
    ASSERT_TRUE(save_fadedata(path, error)) << error;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(read_whole_file(path), grid_bytes());
}

TEST(fadedata_file, short_file_leaves_the_grid_and_reports)
{
    for (const std::size_t size : {0u, 999u}) {
        fill_grid(1);
        const auto before = grid_bytes();
        const std::string path = write_scratch_file("short.fade", counting_bytes(size, 9));
        std::string error;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(load_fadedata(path, error));
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(grid_bytes(), before) << size;
        EXPECT_EQ(error, "ERROR: Cannot read fadedata \"" + path + "\". (it holds " + std::to_string(size) +
                             " bytes, a fadedata file needs 1000)");
        // The progress line is ended, without "done.".
        EXPECT_EQ(output, "Loading fadedata file \"" + path + "\"...\n");
    }
}

TEST(fadedata_file, missing_file_or_folder_cannot_be_opened)
{
    for (const std::string& path : {scratch_dir() + "/nothing.fade", scratch_dir()}) {
        fill_grid(2);
        const auto before = grid_bytes();
        std::string error;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(load_fadedata(path, error));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(error.rfind("ERROR: Cannot open fadedata \"" + path + "\". (", 0), 0u) << error;
        EXPECT_EQ(error.back(), ')');
        EXPECT_EQ(grid_bytes(), before);
    }
}

TEST(fadedata_file, save_replaces_a_longer_file_and_keeps_its_permissions)
{
    const std::string path = write_scratch_file("old.fade", counting_bytes(3000, 4));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    fill_grid(8);
    std::string error;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(save_fadedata(path, error)) << error;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(read_whole_file(path), grid_bytes());
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Nothing but the saved file is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch_dir()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(fadedata_file, failed_save_keeps_the_old_file_and_the_grid)
{
    const auto old_bytes = counting_bytes(1000, 77);
    const std::string folder_target = scratch_dir() + "/a_folder";
    std::filesystem::create_directory(folder_target);
    const std::string in_missing_folder = scratch_dir() + "/no/such/folder/fade.bin";
    const std::string existing = write_scratch_file("existing.fade", old_bytes);

    struct row {
        std::string path;
        bool limit_file_size;  // makes the write fail part-way, as a full disk would
    };
    for (const row& r : {row{folder_target, false}, row{in_missing_folder, false}, row{existing, true}}) {
        fill_grid(11);
        const auto grid_before = grid_bytes();
        std::string error;
        rlimit old_limit{};
        getrlimit(RLIMIT_FSIZE, &old_limit);
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        if (r.limit_file_size) {
            rlimit small = old_limit;
            small.rlim_cur = 500;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        testing::internal::CaptureStdout();
        const bool saved = save_fadedata(r.path, error);
        const std::string output = testing::internal::GetCapturedStdout();
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, old_handler);

        EXPECT_FALSE(saved) << r.path;
        EXPECT_EQ(error.rfind("ERROR: Cannot save fadedata \"" + r.path + "\". (", 0), 0u) << error;
        EXPECT_EQ(output.find("done."), std::string::npos) << output;
        EXPECT_EQ(grid_bytes(), grid_before);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder_target));
    EXPECT_EQ(read_whole_file(existing), old_bytes);
    EXPECT_FALSE(std::filesystem::exists(scratch_dir() + "/no"));
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch_dir()))
        ++entries;
    EXPECT_EQ(entries, 2);
}

TEST(fadedata_file, clear_sets_every_cell_to_zero)
{
    fill_grid(1);
    clear_fadedata();
    EXPECT_EQ(std::accumulate(fadedata.begin(), fadedata.end(), 0), 0);
    EXPECT_EQ(fade_cell_index(0, 0), 0);
    EXPECT_EQ(fade_cell_index(39, 0), 39);
    EXPECT_EQ(fade_cell_index(0, 24), 960);
    EXPECT_EQ(fade_cell_index(39, 24), 999);
}
