#include "core/recovery_file.h"
#include "core/state_folder.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

recovery_record sample_record()
{
    recovery_record record;
    for (int i = 0; i < fade_cell_count; ++i)
        record.grid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
    record.background_filename = "/pics/my picture\nwith a line end.koa";
    record.fadedata_filename = "/fades/\xff odd name.fade";
    return record;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(recovery_file, crc32_is_the_usual_one)
{
    EXPECT_EQ(crc32_of(bytes_of("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32_of({}), 0u);
}

TEST(recovery_file, a_record_comes_back_exactly)
{
    for (recovery_record record : {sample_record(), recovery_record{}}) {
        const std::vector<std::uint8_t> bytes = encode_recovery(record);
        recovery_record read;
        read.fadedata_filename = "left over";
        std::string reason;
        ASSERT_TRUE(parse_recovery(bytes, read, reason)) << reason;
        EXPECT_EQ(read, record);
    }
    // The start of the file is plain text, the end a checksum line.
    const std::vector<std::uint8_t> bytes = encode_recovery(recovery_record{});
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_TRUE(text.starts_with("dusklet recovery copy\nversion 1\nbackground 0\n\nfadedata 0\n\ngrid 1000\n")) << text;
    EXPECT_EQ(text.size(), 68u + 1001u + 15u);
    EXPECT_TRUE(text.ends_with("\ncrc32 " + std::string(text.end() - 9, text.end())));
}

TEST(recovery_file, any_damage_is_refused_and_changes_nothing)
{
    const recovery_record original = sample_record();
    const std::vector<std::uint8_t> good = encode_recovery(original);
    auto refused = [&](const std::vector<std::uint8_t>& bytes, std::string& reason) {
        recovery_record read;
        read.fadedata_filename = "untouched";
        const bool accepted = parse_recovery(bytes, read, reason);
        EXPECT_EQ(read.fadedata_filename, "untouched");
        return !accepted;
    };
    std::string reason;
    // Every byte changed, one at a time, and every cut.
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::vector<std::uint8_t> bad = good;
        bad[i] ^= 0x20;
        EXPECT_TRUE(refused(bad, reason)) << "byte " << i;
        EXPECT_TRUE(refused({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(i)}, reason)) << "cut at " << i;
    }

    struct row {
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<std::uint8_t> longer = good;
    longer.push_back('\n');
    std::string newer(good.begin(), good.end());
    newer.replace(newer.find("version 1"), 9, "version 2");
    const std::string long_name = "dusklet recovery copy\nversion 1\nbackground 4097\n";
    const row rows[] = {
        {std::vector<std::uint8_t>(1000, 7), "it is not a recovery copy of this program"},  // a fadedata file
        {bytes_of("\x89PNG\r\n\x1a\n"), "it is not a recovery copy of this program"},
        {{}, "it is not a recovery copy of this program"},
        {longer, "it has bytes after its end"},
        {bytes_of(newer), "it has version 2, this program reads version 1"},
        {bytes_of(long_name), "its background entry is too long"},
        {bytes_of("dusklet recovery copy\nversion 01\n"), "its version line is missing or damaged"},
        {bytes_of("dusklet recovery copy\nversion 1\nbackground 0\n\nfadedata 0\n\ngrid 999\n"),
         "it is cut short"},
    };
    for (const row& r : rows) {
        EXPECT_TRUE(refused(r.bytes, reason));
        EXPECT_EQ(reason, r.reason);
    }
}

TEST(recovery_file, state_folder_follows_the_xdg_rules)
{
    struct row {
        const char* xdg_state_home;
        const char* home;
        const char* folder;
    };
    const row rows[] = {
        {"/state", "/home/u", "/state/dusklet"},
        {"/state/", "/home/u", "/state/dusklet"},
        {"", "/home/u", "/home/u/.local/state/dusklet"},
        {"relative/state", "/home/u/", "/home/u/.local/state/dusklet"},  // a relative path is ignored
        {"", "/", "/.local/state/dusklet"},
        {"", "", ""},
        {"", "relative", ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(state_folder_for(r.xdg_state_home, r.home, "dusklet"), r.folder)
            << r.xdg_state_home << " | " << r.home;
}
