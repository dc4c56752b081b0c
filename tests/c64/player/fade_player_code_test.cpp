// The fade player as the core builds it: the step of the program of
// `prg --in-place` instruction for instruction, at the same place within its
// page, costing the same cycles in every frame; where it may go; what its
// header says.  What it
// does on the machine is tested in sim65 (tests/c64/player/fade_player_sim65_test.cpp).
#include "c64/player/fade_player.h"
#include "c64/program/fade_program.h"
#include "c64/machine/cpu6502.h"
#include "core/whole_number.h"
#include "tests/support/c64_files.h"

#include "c64_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

fade_grid random_grid(unsigned seed)
{
    std::mt19937 random(seed);
    fade_grid grid{};
    for (auto& value : grid)
        value = static_cast<std::uint8_t>(random() & 0xff);
    return grid;
}

fade_player built(picture_kind kind, int origin, const std::string& label = "dusklet", int screen = 0x0400)
{
    player_settings settings;
    settings.origin = origin;
    settings.label = label;
    settings.screen = screen;
    fade_player player;
    std::string reason;
    EXPECT_TRUE(build_fade_player(kind, random_picture(3), random_grid(5), {fade_in, default_ladder}, settings,
                                  player, reason))
        << reason;
    return player;
}

std::string header_of(const fade_player& player)
{
    std::string text;
    for (const asm_item& item : player.program.items)
        if (item.kind == asm_item_kind::comment)
            text += item.text + "\n";
    return text;
}

}  // namespace

// Each Koala and Art Studio build at each of the three origins must reproduce prg's step; 0x8123
// moves the step off a page start and 0x0e00 puts it low in memory.
TEST(c64_fade_player, its_step_is_prgs_step_at_the_same_place_in_its_page)
{
    for (const picture_kind kind : {picture_kind::koala, picture_kind::art_studio})
        for (const int origin : {0x4000, 0x8123, 0x0e00}) {
            SCOPED_TRACE(std::to_string(origin) + (kind == picture_kind::koala ? " Koala" : " Art Studio"));
            const fade_player player = built(kind, origin);
            std::vector<std::uint8_t> prg;
            std::string reason;
            ASSERT_TRUE(build_fade_program(kind, random_picture(3), random_grid(5), {fade_in, default_ladder},
                                           default_program_delay_ms, prg, reason))
                << reason;
            // Drops the prg's two-byte load address, so code[0] is the byte loaded at
            // c64_layout::load_address.
            const std::span<const std::uint8_t> code = std::span<const std::uint8_t>(prg).subspan(2);
            // The prg's step entry holds a JMP (opcode $4c) whose little-endian operand, read on
            // the next line, is where prg's step really starts.
            const auto entry = static_cast<std::size_t>(c64_layout::entry_step - c64_layout::load_address);
            ASSERT_EQ(code[entry], 0x4c);
            const int prg_step = code[entry + 1] | code[entry + 2] << 8;
            // Only the low byte must match: the player's step sits at the same offset within its
            // page as prg's, so any branch or indexed access that crosses a page in one crosses it
            // in the other.
            EXPECT_EQ(player.step_address & 0xff, prg_step & 0xff);
            int compared = 0;
            // Only instructions from the step up to the tables are compared, so init and the
            // tables stay out of it.
            for (const asm_item& item : player.program.items) {
                if (item.kind != asm_item_kind::instruction || item.address < player.step_address ||
                    item.address >= player.tables_address)
                    continue;
                // mine indexes player.bytes, which begin at origin; theirs is the same distance
                // from prg's step, found in prg's code: an instruction 0x10 bytes past the
                // player's step is compared with code[prg_step + 0x10 - load_address].
                const auto mine = static_cast<std::size_t>(item.address - origin);
                const auto theirs =
                    static_cast<std::size_t>(prg_step + item.address - player.step_address - c64_layout::load_address);
                // theirs + 1 must exist as well, because a branch's offset byte is read too.
                ASSERT_LT(theirs + 1, code.size());
                // Opcodes are compared, but operands only for relative branches: absolute operands
                // differ with the origin, while a branch offset is the same wherever the code
                // sits.
                ASSERT_EQ(player.bytes[mine], code[theirs]) << "the opcode at offset " << item.address - player.step_address;
                if (item.mode == address_mode::relative) {
                    ASSERT_EQ(player.bytes[mine + 1], code[theirs + 1]) << "a branch at " << item.address;
                }
                ++compared;
            }
            // 15 * 4 * 11 is 660 compared instructions, a floor that catches a step that stopped
            // early or was skipped.
            EXPECT_GT(compared, 15 * 4 * 11);  // at least every list walk
        }
}

// Runs prg's own step in the CPU model once per call and checks that the player's per-step cycle
// table gives the same count for each call, for both kinds and both fade directions.
TEST(c64_fade_player, every_step_costs_what_prgs_step_costs)
{
    const c64_picture picture = random_picture(8);
    for (const picture_kind kind : {picture_kind::koala, picture_kind::art_studio})
        for (const preview_mode mode : {fade_in, fade_out}) {
            const fade_grid grid = random_grid(9);
            const c64_fade_settings fade{mode, default_ladder};
            std::vector<std::uint8_t> prg;
            std::string reason;
            ASSERT_TRUE(build_fade_program(kind, picture, grid, fade, default_program_delay_ms, prg, reason));
            auto memory = std::make_unique<c64_memory>();
            // The prg body (its load address dropped) goes into memory at its load address, as the
            // C64 would load it.
            std::copy(prg.begin() + 2, prg.end(), memory->begin() + c64_layout::load_address);
            player_settings settings;
            settings.origin = 0x9a00;
            settings.background = mode == fade_in;
            fade_player player;
            ASSERT_TRUE(build_fade_player(kind, picture, grid, fade, settings, player, reason)) << reason;
            // One entry per call: every frame of the fade plus the one extra call after the last.
            ASSERT_EQ(player.cycles.steps.size(), static_cast<std::size_t>(preview_frame_count + 1));
            // The same registers carry over from call to call, as they would between the calls of
            // a real caller.
            cpu_registers registers;
            for (int call = 1; call <= preview_frame_count + 1; ++call) {
                long cycles = 0;
                ASSERT_TRUE(cpu_call(*memory, c64_layout::entry_step, registers, cycles, reason)) << reason;
                ASSERT_EQ(player.cycles.steps[static_cast<std::size_t>(call - 1)], cycles) << "call " << call;
            }
        }
}

// Each row is an origin and screen that must either build or fail with a message holding the given
// problem.
TEST(c64_fade_player, it_must_fit_between_the_screen_the_io_area_and_the_end_of_memory)
{
    struct row {
        picture_kind kind;
        int origin;
        int screen;
        const char* problem;  // "" when it fits
    };
    // Koala needs 12,288 bytes ($3000): from $a000 it ends at $cfff, just below I/O, and from
    // $a0b0 it would reach into $d000. Art Studio's 9,984 bytes ($2700) from $a900 also end at
    // $cfff. Screens take 1,000 bytes, so $07e0 overlaps $0400-$07e7 and a screen at $6c00 lies
    // inside a player at $4000-$6fff, while $7000 is just past it.
    const row rows[] = {
        {picture_kind::koala, 0x0200, 0x4000, ""},
        {picture_kind::koala, 0xa000, 0x0400, ""},  // ends at $cfff
        {picture_kind::koala, 0xa001, 0x0400, ""},  // step stays where it is within its page
        {picture_kind::koala, 0xa0b0, 0x0400, "would cover the I/O area $d000-$dfff"},
        {picture_kind::koala, 0xe000, 0x0400, "would run past $ffff"},
        {picture_kind::art_studio, 0xa900, 0x0400, ""},  // 9,984 bytes: ends at $cfff
        {picture_kind::art_studio, 0xf000, 0x0400, "would run past $ffff"},
        {picture_kind::koala, 0x3000, 0x0400, ""},
        {picture_kind::koala, 0x0800, 0x0400, ""},
        {picture_kind::koala, 0x07e0, 0x0400, "would overlap the screen memory at $0400-$07e7"},
        {picture_kind::koala, 0x4000, 0x6c00, "would overlap the screen memory at $6c00-$6fe7"},
        {picture_kind::koala, 0x4000, 0x7000, ""},
    };
    for (const row& r : rows) {
        player_settings settings;
        settings.origin = r.origin;
        settings.screen = r.screen;
        fade_player player;
        std::string reason;
        // Default fade settings are enough here, since only placement is checked.
        const bool fits = build_fade_player(r.kind, random_picture(1), random_grid(1), {}, settings, player, reason);
        // An empty problem string means the row must build; reason.find("") is 0, so the next
        // check passes for those rows whatever reason says.
        EXPECT_EQ(fits, *r.problem == 0) << r.origin << ": " << reason;
        EXPECT_NE(reason.find(r.problem), std::string::npos) << reason;
    }
    fade_player player;
    std::string reason;
    // A picture kind other than Koala or Art Studio is refused with a message naming both.
    EXPECT_FALSE(build_fade_player(picture_kind::other, random_picture(1), random_grid(1), {}, {}, player, reason));
    EXPECT_NE(reason.find("Koala or Advanced Art Studio"), std::string::npos);
}

// player_screen_problem returns an empty string for a screen start it accepts and a message
// otherwise; the lists pin which starts are accepted, aligned ones up to $fc00 among them, and
// which are refused.
TEST(c64_fade_player, screens_and_labels)
{
    for (const int good : {0x0400, 0x0c00, 0x2000, 0x8000, 0xa000, 0xc000, 0xe000, 0xfc00})
        EXPECT_EQ(player_screen_problem(good), "") << good;
    for (const int bad : {0x0000, 0x0401, 0x07e8, 0x1000, 0x1c00, 0x9000, 0x9c00, 0xd000, 0xd800, 0xdc00, 0x10000})
        EXPECT_NE(player_screen_problem(bad), "") << bad;
    // A label must start with a letter and may hold letters, digits and underscores; "lda" and "x"
    // are refused as well.
    for (const char* good : {"dusklet", "intro", "Pic2", "a_b"})
        EXPECT_EQ(player_label_problem(good), "") << good;
    for (const char* bad : {"", "_intro", "2pic", "pic-2", "lda", "x"})
        EXPECT_NE(player_label_problem(bad), "") << bad;

    // Every symbol of the built program starts with the label and an underscore; init sits at the
    // origin, the step three bytes after it, and the segment is the label in capitals.
    const fade_player player = built(picture_kind::koala, 0x4000, "intro");
    for (const auto& [name, value] : player.program.symbols)
        EXPECT_EQ(name.rfind("intro_", 0), 0u) << name;
    EXPECT_EQ(player.program.symbols.at("intro_init"), 0x4000);
    EXPECT_EQ(player.program.symbols.at("intro_step"), 0x4003);
    EXPECT_EQ(player.program.segment, "INTRO");
}

// Checks the header's wording against the player's cycle counts: a Koala step adds 32 or 33 cycles
// per changed cell. The slowest step is matched only up to its thousands and the comma after them,
// so a slowest of 41,500 must appear as "41,".
TEST(c64_fade_player, the_header_states_entry_points_memory_and_cycles)
{
    const fade_player koala = built(picture_kind::koala, 0x4000, "dusklet", 0x0c00);
    const std::string text = header_of(koala);
    const player_cycles& cycles = koala.cycles;
    EXPECT_GT(cycles.fixed_least, 0);
    EXPECT_LE(cycles.fixed_least, cycles.fixed_most);
    EXPECT_EQ(cycles.cell_least, 32);
    EXPECT_EQ(cycles.cell_most, 33);
    EXPECT_GT(cycles.slowest, cycles.fixed_most);
    for (const std::string& part :
         {std::string("$4000 dusklet_init"), std::string("$4003 dusklet_step"), std::string("Zero page: $fb-$ff"),
          std::string("the screen memory $0c00-$0fe7, colour memory $d800-$dbe7,"), std::string("$d021"),
          std::string("Memory: $4000-$6fff (12,288 bytes): code $4000-$4fff, tables $5000-$6fff."),
          std::string("adds 32 or 33"), "the slowest step takes " + std::to_string(cycles.slowest / 1000) + ",",
          std::string("init: 27,282.")})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

    // Art Studio has no colour memory and no $d021 to set, so the header names neither; it names
    // the background byte at $400a instead.
    const fade_player hires = built(picture_kind::art_studio, 0x4000);
    const std::string hires_text = header_of(hires);
    EXPECT_EQ(hires.cycles.cell_least, 19);
    EXPECT_EQ(hires_text.find("colour memory $d800"), std::string::npos) << hires_text;
    EXPECT_EQ(hires_text.find("and $d021"), std::string::npos) << hires_text;
    EXPECT_NE(hires_text.find("dusklet_background ($400a)"), std::string::npos) << hires_text;
}

// parse_address takes $ or 0x/0X hex or decimal within 0x200..0xffff; out-of-range values, empty
// text, bare prefixes, signs, unprefixed hex, stray spaces and bad digits all give no value, shown
// here as -1 through value_or.
TEST(c64_fade_player, addresses_as_coders_write_them)
{
    struct row {
        const char* text;
        int value;  // -1: refused
    };
    for (const row r : {row{"$c000", 0xc000}, {"$C000", 0xc000}, {"0xc000", 0xc000}, {"0XFF00", 0xff00},
                        {"49152", 49152}, {"$0200", 0x200}, {"$ffff", 0xffff}, {"$01ff", -1}, {"$10000", -1},
                        {"", -1}, {"$", -1}, {"0x", -1}, {"-1", -1}, {"$-1", -1}, {"c000", -1}, {"$c000 ", -1},
                        {"$g000", -1}, {"+512", -1}}) {
        const auto value = parse_address(r.text, 0x200, 0xffff);
        EXPECT_EQ(value.value_or(-1), r.value) << r.text;
    }
}
