// dusklet-fade prg as a process: the file it writes and how it refuses bad
// input.  What the program does on the machine is tested in tests/c64.
#include "c64/fade/c64_fade.h"
#include "tests/support/c64_files.h"
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include "c64_layout.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string grid_file()
{
    fade_grid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i % 200);
    return write_scratch_file("grid.fade", std::vector<std::uint8_t>(grid.begin(), grid.end()));
}

int byte_at(const std::vector<std::uint8_t>& prg, int address)
{
    return prg.at(static_cast<std::size_t>(address - c64_layout::load_address + 2));
}

}  // namespace

TEST(prg, writes_a_program_with_its_entry_points_and_the_picture)
{
    const c64_picture picture = random_picture(5);
    const std::string koala = write_scratch_file("picture.koa", koala_file_bytes(picture));
    const std::string out = scratch_dir() + "/fade.prg";
    const program_result result =
        run_program(DUSKLET_FADE_BINARY, {"prg", "--in-place", koala, grid_file(), "-o", out, "--delay", "100"});
    ASSERT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_TRUE(result.output.empty());
    EXPECT_TRUE(result.errors.empty());
    const std::vector<std::uint8_t> prg = read_whole_file(out);
    ASSERT_EQ(prg.size(), static_cast<std::size_t>(c64_layout::end_multicolour - c64_layout::load_address + 2));
    EXPECT_EQ(prg[0], 0x01);
    EXPECT_EQ(prg[1], 0x08);
    // 10 SYS2061
    const std::vector<std::uint8_t> basic{0x0b, 0x08, 0x0a, 0x00, 0x9e, '2', '0', '6', '1', 0, 0, 0};
    EXPECT_TRUE(std::equal(basic.begin(), basic.end(), prg.begin() + 2));
    for (const int entry : {0x080d, 0x0810, 0x0813})
        EXPECT_EQ(byte_at(prg, entry), 0x4c) << "a JMP at " << entry;
    EXPECT_EQ(byte_at(prg, c64_layout::param_frames_per_step), 5);
    for (int i = 0; i < 8000; i += 111)
        EXPECT_EQ(byte_at(prg, c64_layout::bitmap + i), picture.bitmap[static_cast<std::size_t>(i)]) << i;

    // An Art Studio picture needs no colour memory; standard output takes the same bytes.
    const std::string art = write_scratch_file("picture.art", art_studio_file_bytes(picture));
    const program_result hires = run_program(DUSKLET_FADE_BINARY, {"prg", "--in-place", art, grid_file(), "-o", "-"});
    ASSERT_EQ(hires.exit_status, 0) << hires.errors;
    EXPECT_EQ(hires.output.size(), static_cast<std::size_t>(c64_layout::end_hires - c64_layout::load_address + 2));
    const program_result again = run_program(DUSKLET_FADE_BINARY, {"prg", "--in-place", art, grid_file(), "-o", out});
    ASSERT_EQ(again.exit_status, 0) << again.errors;
    const std::vector<std::uint8_t> file = read_whole_file(out);
    EXPECT_EQ(hires.output, std::string(file.begin(), file.end()));
}

TEST(prg, refuses_what_it_cannot_use)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string png = write_scratch_file("picture.png", {0x89, 'P', 'N', 'G'});
    const std::string short_ladder = write_scratch_file("short.ladder", std::vector<std::uint8_t>(15, 0));
    std::vector<std::uint8_t> twice{0, 6, 9, 11, 2, 4, 8, 12, 14, 10, 5, 15, 3, 7, 13, 13};
    const std::string bad_ladder = write_scratch_file("twice.ladder", twice);
    const std::string out = scratch_dir() + "/never.prg";
    struct row {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<row> rows{
        {{"prg", scratch_dir() + "/missing.koa", grid_file(), "-o", out}, "ERROR: Cannot read picture"},
        {{"prg", png, grid_file(), "-o", out}, "ERROR: The C64 program needs a Koala (.koa) or Advanced Art Studio"},
        {{"prg", koala, scratch_dir() + "/missing.fade", "-o", out}, "ERROR: Cannot read fadedata"},
        {{"prg", koala, grid_file(), "-o", out, "--ladder", short_ladder},
         "ERROR: Cannot read ladder \"" + short_ladder + "\": a ladder file holds 16 colour numbers"},
        {{"prg", koala, grid_file(), "-o", out, "--ladder", bad_ladder}, "colour 13 appears twice (bytes 15 and 16)"},
        {{"prg", koala, grid_file(), "-o", out, "--ladder", koala},
         "holds 16 colour numbers, one byte each, but this one is longer"},
        {{"prg", koala, grid_file(), "-o", out, "--ladder", scratch_dir() + "/missing.ladder"},
         "ERROR: Cannot read ladder"},
        {{"prg", koala, grid_file(), "-o", out, "--fade-table", short_ladder},
         "ERROR: Cannot read fade table \"" + short_ladder + "\": line 1: \"?"},
        {{"prg", koala, grid_file(), "-o", out, "--fade-table", scratch_dir() + "/missing.table"},
         "ERROR: Cannot read fade table"},
    };
    for (const row& r : rows) {
        const program_result result = run_program(DUSKLET_FADE_BINARY, r.args);
        EXPECT_EQ(result.exit_status, 1) << r.error;
        EXPECT_NE(result.errors.find(r.error), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find("ERROR:"), 0u) << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(out)) << r.error;
    }
}

TEST(prg, usage_errors)
{
    const std::string koala = fixture_path(multicolour_fixture);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"prg", koala, grid_file()},
          {"prg", koala, "-o", "x.prg"},
          {"prg", koala, grid_file(), "-o", "x.prg", "--delay", "0"},
          {"prg", koala, grid_file(), "-o", "x.prg", "--delay", "5001"},
          {"prg", koala, grid_file(), "-o", "x.prg", "--delay", "fast"},
          {"prg", koala, grid_file(), "-o", "x.prg", "--fade-in"},
          {"prg", koala, grid_file(), "-o", "x.prg", "--fade-table", "smooth", "--ladder", "x.ladder"}}) {
        const program_result result = run_program(DUSKLET_FADE_BINARY, args);
        EXPECT_EQ(result.exit_status, 2) << args.back();
        EXPECT_NE(result.errors.find("Usage: dusklet-fade prg PICTURE FADE -o OUT.prg"), std::string::npos)
            << result.errors;
    }
}

TEST(prg, map_and_labels_of_the_plain_program_and_of_a_program_with_a_tune)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string out = scratch_dir() + "/fade.prg";
    const std::string labels = scratch_dir() + "/fade.lbl";
    const program_result plain =
        run_program(DUSKLET_FADE_BINARY, {"prg", "--in-place", koala, grid_file(), "-o", out, "--map", "--symbols", labels});
    ASSERT_EQ(plain.exit_status, 0) << plain.errors;
    EXPECT_NE(plain.output.find("$0400-$07e7  screen memory\n"), std::string::npos) << plain.output;
    EXPECT_NE(plain.output.find("$2000-$3f3f  bitmap\n"), std::string::npos) << plain.output;
    EXPECT_NE(plain.output.find("$5800-$5fff  the picture's colour data\n"), std::string::npos) << plain.output;
    const std::vector<std::uint8_t> plain_labels = read_whole_file(labels);
    const std::string plain_text(plain_labels.begin(), plain_labels.end());
    EXPECT_NE(plain_text.find("al C:080d .start\nal C:0810 .init\nal C:0813 .step\n"), std::string::npos) << plain_text;

    test_psid fields;
    fields.load = 0x1000;
    fields.init = 0x1000;
    fields.play = 0x1003;
    fields.name = "Song";
    const std::string tune = write_scratch_file("tune.sid", psid_file_bytes(fields));
    const program_result with_tune = run_program(
        DUSKLET_FADE_BINARY, {"prg", koala, grid_file(), "-o", out, "--sid", tune, "--map", "--symbols", labels});
    ASSERT_EQ(with_tune.exit_status, 0) << with_tune.errors;
    EXPECT_NE(with_tune.output.find("$1000-$101f  tune \"Song\" (init $1000, play $1003)\n"), std::string::npos)
        << with_tune.output;
    EXPECT_NE(with_tune.output.find("$0801-"), std::string::npos);
    EXPECT_NE(with_tune.output.find("  free\n"), std::string::npos);
    const std::vector<std::uint8_t> tune_labels = read_whole_file(labels);
    const std::string tune_text(tune_labels.begin(), tune_labels.end());
    for (const char* line : {"al C:080d .start\n", "al C:1003 .tune_play\n", "al C:1000 .tune_init\n"})
        EXPECT_NE(tune_text.find(line), std::string::npos) << line << tune_text;
    const std::vector<std::uint8_t> prg = read_whole_file(out);
    ASSERT_GT(prg.size(), 0x1020u - 0x0801 + 2);
    EXPECT_TRUE(std::equal(fields.data.begin(), fields.data.end(), prg.begin() + (0x1000 - 0x0801 + 2)));

    // A tune over the program's place: the start at $0801, the code at the first page with room
    // beside the tune and the screens ($0400, $0c00), its labels moved with it.
    fields.load = fields.init = 0x0900;
    fields.play = 0x0903;
    const std::string over = write_scratch_file("over.sid", psid_file_bytes(fields));
    const program_result moved = run_program(
        DUSKLET_FADE_BINARY, {"prg", koala, grid_file(), "-o", out, "--sid", over, "--map", "--symbols", labels});
    ASSERT_EQ(moved.exit_status, 0) << moved.errors;
    for (const char* line : {"\n$0801-$0833  start: BASIC line, moves (free once the program runs)\n",
                             "\n$0900-$091f  tune \"Song\"", "\n$1001-$132b  program: interrupt, sequence\n"})
        EXPECT_NE(moved.output.find(line), std::string::npos) << line << moved.output;
    const std::vector<std::uint8_t> moved_labels = read_whole_file(labels);
    const std::string moved_text(moved_labels.begin(), moved_labels.end());
    for (const char* line : {"al C:080d .boot\n", "al C:100d .start\n", "al C:0903 .tune_play\n"})
        EXPECT_NE(moved_text.find(line), std::string::npos) << line << moved_text;

    // With the program on standard output, the map goes to standard error.
    const program_result piped = run_program(DUSKLET_FADE_BINARY, {"prg", "--in-place", koala, grid_file(), "-o", "-", "--map"});
    ASSERT_EQ(piped.exit_status, 0) << piped.errors;
    EXPECT_NE(piped.errors.find("$2000-$3f3f  bitmap\n"), std::string::npos) << piped.errors;
}

TEST(prg, refuses_tunes_it_cannot_play)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string out = scratch_dir() + "/never.prg";
    struct row {
        const char* name;
        test_psid fields;
        std::vector<std::string> extra;
        std::string error;
    };
    const auto with = [](auto change) {
        test_psid fields;
        change(fields);
        return fields;
    };
    const std::vector<row> rows{
        {"rsid.sid", with([](test_psid& f) { f.magic = "RSID"; }), {}, "rsid.sid: an RSID tune needs the real KERNAL"},
        {"play0.sid", with([](test_psid& f) { f.play = 0; }), {}, "play0.sid: the play address is 0"},
        {"low.sid", with([](test_psid& f) { f.load = 0x0300; }), {}, "low.sid: the tune loads at $0300, below $0400"},
        {"io.sid", with([](test_psid& f) { f.load = 0xcff0; }), {}, "io.sid: the tune ($cff0-$d00f) covers the I/O area"},
        {"cia.sid", with([](test_psid& f) {
             f.speed = 1;
             f.play = 0x1010;
             f.data = {0xa9, 0x19, 0x8d, 0x0e, 0xdc, 0x60};  // init: lda #$19 / sta $dc0e (one-shot) / rts
             f.data.resize(32, 0x60);
         }),
         {},
         "cia.sid: song 1 is timed by a CIA timer, but its init sets CIA 1's timer A to run once, not continuously"},
        {"songs.sid", with([](test_psid&) {}), {"--song", "2"}, "songs.sid: the tune has 1 song, not 2"},
        {"vectors.sid", with([](test_psid& f) { f.load = 0xffe0; }), {}, "covers the interrupt vectors at $fffa-$ffff"},
    };
    for (const row& r : rows) {
        std::vector<std::string> args{"prg", koala, grid_file(), "-o", out, "--sid",
                                      write_scratch_file(r.name, psid_file_bytes(r.fields))};
        args.insert(args.end(), r.extra.begin(), r.extra.end());
        const program_result result = run_program(DUSKLET_FADE_BINARY, args);
        EXPECT_EQ(result.exit_status, 1) << r.name;
        EXPECT_EQ(result.errors.find("ERROR: "), 0u) << result.errors;
        EXPECT_NE(result.errors.find(r.error), std::string::npos) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(out)) << r.name;
    }
    const std::vector<std::uint8_t> whole = psid_file_bytes(test_psid{});
    const std::string cut = write_scratch_file("cut.sid", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 100));
    const program_result cut_result = run_program(DUSKLET_FADE_BINARY, {"prg", koala, grid_file(), "-o", out, "--sid", cut});
    EXPECT_EQ(cut_result.exit_status, 1);
    EXPECT_NE(cut_result.errors.find("cut.sid: the PSID header is cut short: 100 bytes"), std::string::npos)
        << cut_result.errors;

    // A tune too big for any layout: the error, then the map of what was placed.
    test_psid over;
    over.load = 0x0900;
    over.init = 0x0900;
    over.play = 0x0903;
    over.data.assign(0xa000, 0x60);
    const std::string over_file = write_scratch_file("over.sid", psid_file_bytes(over));
    const program_result result = run_program(DUSKLET_FADE_BINARY, {"prg", koala, grid_file(), "-o", out, "--sid", over_file});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.errors.find("ERROR: " + over_file + ": there is no room below $d000 for the fade-in player"), 0u)
        << result.errors;
    EXPECT_NE(result.errors.find(" (in every layout; the farthest: bank "), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("\n$0801-"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("\n$0900-$a8ff  tune"), std::string::npos) << result.errors;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(prg, usage_errors_of_the_tune_and_the_sequence)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string tune = write_scratch_file("ok.sid", psid_file_bytes(test_psid{}));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"prg", koala, grid_file(), "-o", "x.prg", "--song", "1"},
          {"prg", koala, grid_file(), "-o", "x.prg", "--sid", tune, "--song", "0"},
          {"prg", koala, grid_file(), "-o", "x.prg", "--hold", "key"},
          {"prg", koala, grid_file(), "-o", "x.prg", "--out-fade", "same", "--fade-out"},
          {"prg", koala, grid_file(), "-o", "x.prg", "--out-fade", "same", "--hold", "0"},
          {"prg", koala, grid_file(), "-o", "x.prg", "--out-fade", "same", "--hold", "1301"}}) {
        const program_result result = run_program(DUSKLET_FADE_BINARY, args);
        EXPECT_EQ(result.exit_status, 2) << args.back();
        EXPECT_NE(result.errors.find("Usage: dusklet-fade prg PICTURE FADE -o OUT.prg"), std::string::npos)
            << result.errors;
    }
}

TEST(prg, measures_the_tune_first_and_places_nothing_on_what_it_uses)
{
    const std::string koala = write_scratch_file("measured.koa", koala_file_bytes(random_picture(8)));
    const std::string out = scratch_dir() + "/measured.prg";
    const auto tune_file = [](const char* name, std::vector<std::uint8_t> code, int play) {
        test_psid fields;
        fields.play = play;
        code.resize(32, 0x60);
        fields.data = std::move(code);
        return write_scratch_file(name, psid_file_bytes(fields));
    };
    const auto prg = [&](const std::string& tune, std::vector<std::string> extra) {
        std::vector<std::string> args{"prg", koala, grid_file(), "-o", out, "--sid", tune};
        args.insert(args.end(), extra.begin(), extra.end());
        return run_program(DUSKLET_FADE_BINARY, args);
    };

    // init: sta $f2 / sta $c000 / rts; play: rts. The players' zero page moves, $c000 is the tune's.
    const std::string writer = tune_file("writer.sid", {0x85, 0xf2, 0x8d, 0x00, 0xc0, 0x60, 0x60}, 0x1006);
    const program_result mapped = prg(writer, {"--map"});
    ASSERT_EQ(mapped.exit_status, 0) << mapped.errors;
    for (const char* line : {"$c000-$c000  the tune's own RAM (written, outside its file)\n",
                             "tune, measured over 15,000 play calls:\n", "  zero page written: $f2\n",
                             "  RAM written outside its file: $c000-$c000\n",
                             "  init: 19 cycles; worst play call: 12 cycles (call 1)\n",
                             "fade players' zero page: $fb-$ff\n", "; 2 x 12 worst play + "})
        EXPECT_NE(mapped.output.find(line), std::string::npos) << line << mapped.output;
    EXPECT_NE(mapped.output.find(": fits\n"), std::string::npos) << mapped.output;
    EXPECT_TRUE(mapped.errors.empty()) << mapped.errors;

    std::filesystem::remove(out);
    const program_result chosen = prg(writer, {"--zp", "$f0"});
    EXPECT_EQ(chosen.exit_status, 1);
    EXPECT_EQ(chosen.errors, "ERROR: " + writer + ": the tune uses the zero page at $f2, inside --zp $f0-$f4\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    ASSERT_EQ(prg(writer, {"--zp", "$e0"}).exit_status, 0);

    // play: an unstable opcode.
    const std::string unstable = tune_file("unstable.sid", {0x60, 0x8b, 0x00, 0x60}, 0x1001);
    std::filesystem::remove(out);
    const program_result refused = prg(unstable, {});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.errors, "ERROR: " + unstable +
                                  ": the tune cannot be measured: in play call 1, an unstable opcode $8b (ane) at $1001\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // play: about 14,000 cycles (ldy #11 / ldx #0 / dex / bne / dey / bne / rts), and all 1,000
    // cells in one step: with a step every frame the fade must slow down, which prg says, and
    // still writes the program.
    const std::string slow =
        tune_file("slow.sid", {0x60, 0xa0, 0x0b, 0xa2, 0x00, 0xca, 0xd0, 0xfd, 0x88, 0xd0, 0xf8, 0x60}, 0x1001);
    const std::string flat = write_scratch_file("flat.fade", std::vector<std::uint8_t>(1000, 60));
    const program_result slowed =
        run_program(DUSKLET_FADE_BINARY, {"prg", koala, flat, "-o", out, "--sid", slow, "--delay", "20"});
    EXPECT_EQ(slowed.exit_status, 0);
    EXPECT_EQ(slowed.errors.find("WARNING: " + slow + ": the worst play call and the worst fade step need "), 0u)
        << slowed.errors;
    EXPECT_NE(slowed.errors.find("the fade will slow down there (the tune keeps its pace)\n"), std::string::npos);

    // Without a tune the players' zero page may be chosen too; the in-place program's bytes are fixed.
    EXPECT_EQ(run_program(DUSKLET_FADE_BINARY, {"prg", koala, grid_file(), "-o", out, "--zp", "2"}).exit_status, 0);
    const program_result in_place_zp =
        run_program(DUSKLET_FADE_BINARY, {"prg", koala, grid_file(), "-o", out, "--in-place", "--zp", "2"});
    EXPECT_EQ(in_place_zp.exit_status, 2);
    EXPECT_NE(in_place_zp.errors.find("--in-place cannot be given with --sid, --out-fade or --zp"), std::string::npos)
        << in_place_zp.errors;
}

TEST(prg, the_map_prints_a_tunes_latin1_texts_as_utf8)
{
    test_psid fields;
    fields.name = "Ableg\xf8yer\x07";
    fields.author = "J\xfcrgen \x1b[31m";
    const std::string tune = write_scratch_file("latin1.sid", psid_file_bytes(fields));
    const program_result mapped = run_program(
        DUSKLET_FADE_BINARY,
        {"prg", fixture_path(multicolour_fixture), grid_file(), "-o", scratch_dir() + "/latin1.prg", "--sid", tune, "--map"});
    ASSERT_EQ(mapped.exit_status, 0) << mapped.errors;
    EXPECT_NE(mapped.output.find("  tune \"Ableg\xc3\xb8yer\xef\xbf\xbd\" by J\xc3\xbcrgen \xef\xbf\xbd[31m (init $1000"),
              std::string::npos)
        << mapped.output;
    // Every byte of the output is UTF-8, and no control byte but the line end is in it.
    std::size_t at = 0;
    const std::string& text = mapped.output;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3 : 0;
        ASSERT_NE(length, 0u) << "at " << at;
        ASSERT_LE(at + length, text.size());
        for (std::size_t k = 1; k < length; ++k)
            ASSERT_EQ(static_cast<unsigned char>(text[at + k]) & 0xc0, 0x80) << "at " << at;
        ASSERT_TRUE(lead >= 0x20 || lead == '\n') << "at " << at;
        at += length;
    }

    // A file name that is no UTF-8, with a control byte, is printed in replacement characters.
    const program_result missing =
        run_program(DUSKLET_FADE_BINARY, {"prg", fixture_path(multicolour_fixture), grid_file(), "-o",
                                          scratch_dir() + "/latin1.prg", "--sid", scratch_dir() + "/gone\xf8\x1b.sid"});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_NE(missing.errors.find("/gone\xef\xbf\xbd\xef\xbf\xbd.sid"), std::string::npos) << missing.errors;
}
