// The PSID reader: every header version, both ways of giving the load
// address, and each kind of file a program cannot play refused with its
// reason; the song and the clock a program takes from a tune.
#include "c64/tune/psid.h"
#include "tests/support/c64_files.h"

#include <gtest/gtest.h>

namespace {

bool parses(const test_psid& fields, psid_tune& tune, std::string& reason)
{
    return parse_psid(psid_file_bytes(fields), tune, reason);
}

}  // namespace

TEST(psid, reads_every_header_version)
{
    for (int version = 1; version <= 4; ++version) {
        test_psid fields;
        fields.version = version;
        fields.load = 0x8000;
        fields.init = 0x8010;
        fields.play = 0x8020;
        fields.songs = 5;
        fields.start_song = 3;
        fields.speed = 0x00000004;  // song 3 by CIA
        fields.name = "Tune";
        psid_tune tune;
        std::string reason;
        ASSERT_TRUE(parses(fields, tune, reason)) << version << ": " << reason;
        EXPECT_EQ(tune.version, version);
        EXPECT_EQ(tune.load, 0x8000);
        EXPECT_EQ(tune.end, 0x8000 + 32);
        EXPECT_EQ(tune.init, 0x8010);
        EXPECT_EQ(tune.play, 0x8020);
        EXPECT_EQ(tune.songs, 5);
        EXPECT_EQ(tune.start_song, 3);
        EXPECT_EQ(tune.name, "Tune");
        EXPECT_EQ(tune.flags, version == 1 ? 0 : 0x14);
        EXPECT_EQ(tune.data.size(), 32u);
        EXPECT_TRUE(psid_song_uses_cia(tune, 3));
        EXPECT_FALSE(psid_song_uses_cia(tune, 2));
    }
}

TEST(psid, load_address_from_the_header_and_defaults)
{
    test_psid fields;
    fields.load_field = 0xc000;  // in the header: the data starts at once
    fields.init = 0;             // 0: the load address
    fields.start_song = 0;       // 0: song 1
    fields.speed = 0x80000000;   // bit 31: songs 32 and up
    fields.songs = 40;
    psid_tune tune;
    std::string reason;
    ASSERT_TRUE(parses(fields, tune, reason)) << reason;
    EXPECT_EQ(tune.load, 0xc000);
    EXPECT_EQ(tune.init, 0xc000);
    EXPECT_EQ(tune.start_song, 1);
    EXPECT_EQ(tune.data.size(), 32u);
    EXPECT_FALSE(psid_song_uses_cia(tune, 31));
    EXPECT_TRUE(psid_song_uses_cia(tune, 32));
    EXPECT_TRUE(psid_song_uses_cia(tune, 40));

    fields.load_field = 0;  // the last byte may end at $ffff
    fields.load = 0x10000 - 32;
    ASSERT_TRUE(parses(fields, tune, reason)) << reason;
    EXPECT_EQ(tune.end, 0x10000);
}

TEST(psid, refuses_what_no_program_can_play)
{
    struct row {
        const char* what;
        test_psid fields;
        std::string reason;
    };
    std::vector<row> rows;
    const auto add = [&](const char* what, auto change, std::string reason) {
        test_psid fields;
        change(fields);
        rows.push_back({what, fields, std::move(reason)});
    };
    add("rsid", [](test_psid& f) { f.magic = "RSID"; }, "an RSID tune needs the real KERNAL");
    add("other", [](test_psid& f) { f.magic = "MThd"; }, "not a PSID file");
    add("version 0", [](test_psid& f) { f.version = 0; }, "PSID version 0 is not one of 1 to 4");
    add("version 5", [](test_psid& f) { f.version = 5; }, "PSID version 5 is not one of 1 to 4");
    add("offset", [](test_psid& f) { f.data_offset = 0x76; }, "the data offset is 118, not 124");
    add("play 0", [](test_psid& f) { f.play = 0; }, "the play address is 0");
    add("no songs", [](test_psid& f) { f.songs = 0; }, "the header gives 0 songs");
    add("many songs", [](test_psid& f) { f.songs = 257; }, "the header gives 257 songs");
    add("start song", [](test_psid& f) { f.start_song = 2; }, "the start song 2 is not one of the 1 songs");
    add("sidplayer", [](test_psid& f) { f.flags = 0x15; }, "Compute! Sidplayer");
    add("low", [](test_psid& f) { f.load = 0x03ff; }, "the tune loads at $03ff, below $0400");
    add("i/o", [](test_psid& f) { f.load = 0xcff0; }, "the tune ($cff0-$d00f) covers the I/O area");
    add("past end", [](test_psid& f) { f.load = 0xfff0; }, "the tune's data runs from $fff0 past $ffff (32 bytes)");
    add("no data", [](test_psid& f) { f.data.clear(); }, "the tune has no data");
    for (const row& r : rows) {
        psid_tune tune;
        tune.name = "untouched";
        std::string reason;
        EXPECT_FALSE(parses(r.fields, tune, reason)) << r.what;
        EXPECT_NE(reason.find(r.reason), std::string::npos) << r.what << ": " << reason;
        EXPECT_EQ(tune.name, "untouched") << r.what;
    }

    // Cut short anywhere in the header, or before the load address in the data.
    const std::vector<std::uint8_t> whole = psid_file_bytes(test_psid{});
    for (const std::size_t size : {std::size_t{3}, std::size_t{0x75}, std::size_t{0x7b}, std::size_t{0x7d}}) {
        psid_tune tune;
        std::string reason;
        EXPECT_FALSE(parse_psid(std::span(whole).first(size), tune, reason)) << size;
        EXPECT_FALSE(reason.empty());
    }
}

TEST(psid, the_song_to_play_and_the_clock)
{
    psid_tune tune;
    tune.songs = 3;
    tune.start_song = 2;
    EXPECT_EQ(psid_chosen_song(tune, 0), 2);
    EXPECT_EQ(psid_chosen_song(tune, 3), 3);
    EXPECT_EQ(psid_song_count_problem(tune, 3), "");
    EXPECT_EQ(psid_song_count_problem(tune, 4), "the tune has 3 songs, not 4");
    tune.songs = 1;
    EXPECT_EQ(psid_song_count_problem(tune, 2), "the tune has 1 song, not 2");
    // Bits 2-3 of the flags: 1 PAL, 2 NTSC; 0 (unknown) and 3 (either) both play once per frame.
    const std::pair<int, int> clocks[] = {{0x00, 0}, {0x14, 1}, {0x18, 2}, {0x1c, 0}, {0x3b, 2}};
    for (const auto& [flags, clock] : clocks) {
        tune.flags = flags;
        EXPECT_EQ(psid_clock(tune), clock) << flags;
    }
}

TEST(psid, header_texts_are_latin1_printed_as_utf8_without_control_bytes)
{
    struct text_case {
        std::string latin1, utf8;
    };
    const std::vector<text_case> cases{
        {"Tune", "Tune"},
        {"Ableg\xf8yer", "Ableg\xc3\xb8yer"},
        {"\xa0\xa9\xff", "\xc2\xa0\xc2\xa9\xc3\xbf"},
        {"a\x1b[2Jb", "a\xef\xbf\xbd[2Jb"},
        {"\x7f\x80\x9f", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const text_case& c : cases)
        EXPECT_EQ(psid_text(c.latin1), c.utf8) << c.latin1;

    // The reader keeps the bytes as they are, the texts' end at the first zero byte.
    test_psid fields;
    fields.name = "Ableg\xf8yer";
    fields.author = "J\xfcrgen";
    psid_tune tune;
    std::string reason;
    ASSERT_TRUE(parses(fields, tune, reason)) << reason;
    EXPECT_EQ(tune.name, "Ableg\xf8yer");
    EXPECT_EQ(psid_text(tune.author), "J\xc3\xbcrgen");
}
