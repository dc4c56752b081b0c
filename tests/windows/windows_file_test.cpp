// The Windows side of the file layer (base/file_io_windows.cpp,
// base/system_windows.cpp), run under Wine: UTF-8 names that are not in any
// code page reach the disk intact, a save replaces the old file whole, a lock
// keeps a second holder out, a set-aside rename never replaces, and the state
// folder follows LOCALAPPDATA.
#include "base/file_io.h"
#include "base/system.h"
#include "base/utf8_path.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// Names with letters of several scripts: Latin with umlauts, Greek, Japanese.
const std::vector<std::string> unicode_names = {"\xc3\x84rger.koa", "J\xc3\xb6rg \xce\xb1\xce\xb2.fade",
                                                "\xe6\x97\xa5\xe6\x9c\xac.bin"};

std::string folder_with_umlaut()
{
    const std::string folder = scratch_dir() + "\\Bilder \xc3\x9c";
    std::filesystem::create_directories(path_from_utf8(folder));
    return folder;
}

TEST(WindowsFiles, UnicodeNamesRoundTripThroughTheWideCalls)
{
    const std::string folder = folder_with_umlaut();
    for (const std::string& leaf : unicode_names) {
        const std::string name = folder + "\\" + leaf;
        const std::vector<std::uint8_t> bytes = {0, 1, '\r', '\n', 0x1a, 0xff, static_cast<std::uint8_t>(leaf.size())};
        std::string reason;
        ASSERT_TRUE(replace_file_contents(name, bytes, reason)) << reason;
        // The system sees the name spelt in UTF-16, as Explorer would show it.
        EXPECT_NE(GetFileAttributesW(wide_from_utf8(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
        EXPECT_TRUE(file_exists(name));
        EXPECT_EQ(path_kind_at(name), path_kind::plain_file);
        std::vector<std::uint8_t> read;
        ASSERT_TRUE(read_file_start(name, 100, read, reason)) << reason;
        EXPECT_EQ(read, bytes);
    }
    // Nothing else was left in the folder: no temporary file survives a save.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_from_utf8(folder)))
        ++entries;
    EXPECT_EQ(entries, unicode_names.size());
}

TEST(WindowsFiles, SavingReplacesTheWholeOldFileAndFailsCleanly)
{
    const std::string name = folder_with_umlaut() + "\\" + unicode_names[0];
    std::string reason;
    ASSERT_TRUE(replace_file_contents(name, std::vector<std::uint8_t>(1000, 7), reason)) << reason;
    ASSERT_TRUE(replace_file_contents(name, std::vector<std::uint8_t>{1, 2, 3}, reason)) << reason;
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(read_file_start(name, 2000, read, reason));
    EXPECT_EQ(read, (std::vector<std::uint8_t>{1, 2, 3}));

    EXPECT_FALSE(replace_file_contents(folder_with_umlaut(), std::vector<std::uint8_t>{1}, reason));
    EXPECT_EQ(reason, "it is a folder");
    EXPECT_FALSE(replace_file_contents(scratch_dir() + "\\no folder\\x.fade", std::vector<std::uint8_t>{1}, reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(read_file_start(scratch_dir() + "\\missing.fade", 10, read, reason));
    EXPECT_EQ(reason, "No such file or directory");
}

TEST(WindowsFiles, ALockHasOneHolderUntilItIsGivenUp)
{
    const std::string lock_name = folder_with_umlaut() + "\\recovery-1.lock";
    const int first = lock_file(lock_name);
    ASSERT_GE(first, 0);
    EXPECT_EQ(lock_file(lock_name), -1);
    unlock_file(first);
    const int again = lock_file(lock_name);
    EXPECT_GE(again, 0);
    unlock_file(again);
}

TEST(WindowsFiles, RenamingNeverReplacesWhatIsThere)
{
    const std::string folder = folder_with_umlaut();
    const std::string from = folder + "\\recovery-1";
    const std::string to = folder + "\\recovery-1.\xc3\xa4lter";
    std::string reason;
    ASSERT_TRUE(replace_file_contents(from, std::vector<std::uint8_t>{1}, reason));
    ASSERT_TRUE(replace_file_contents(to, std::vector<std::uint8_t>{2}, reason));
    EXPECT_EQ(rename_without_replacing(from, to, reason), rename_outcome::target_exists);
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(read_file_start(to, 10, read, reason));
    EXPECT_EQ(read, std::vector<std::uint8_t>{2});
    const std::string free_name = folder + "\\recovery-1.frei";
    EXPECT_EQ(rename_without_replacing(from, free_name, reason), rename_outcome::renamed);
    EXPECT_EQ(path_kind_at(from), path_kind::nothing);
    EXPECT_EQ(path_kind_at(free_name), path_kind::plain_file);
    EXPECT_EQ(path_kind_at(folder), path_kind::folder);
}

TEST(WindowsFiles, TheStateFolderIsDuskletInLocalAppData)
{
    const std::string local = folder_with_umlaut() + "\\Local";
    ASSERT_EQ(_wputenv_s(L"LOCALAPPDATA", wide_from_utf8(local).c_str()), 0);
    std::string reason;
    const std::string folder = user_state_folder(reason);
    EXPECT_EQ(folder, local + "\\Dusklet");
    ASSERT_TRUE(make_private_folder(folder, reason)) << reason;
    EXPECT_EQ(path_kind_at(folder), path_kind::folder);
}

}  // namespace
