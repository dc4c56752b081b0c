// The fade player of `dusklet-fade player`, assembled by the real assemblers
// (64tass, ACME, ca65 with ld65) at different origins, zero pages and screens,
// and run in sim65 under a harness of its own (player_harness.asm): after
// init and every step the screen memory, colour memory and $d021 must hold
// the core's frame, nothing outside the memory the player documents may
// change, every assembler must give the bytes of `--format bin`, and a step
// must cost what the player's header says and what prg's step costs.
#include "c64/fade/c64_fade.h"
#include "c64/player/fade_player.h"
#include "c64/picture/c64_formats.h"
#include "c64/colour/fade_tables.h"
#include "tests/c64/vic_view.h"
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>

namespace {

// The harness loads at $0200; its parameters lie at fixed addresses after it: the number of step
// calls (a word), a dump flag byte, the init and step addresses, the screen address and one extra
// address, then a bare RTS at bare_rts.
constexpr int harness_address = 0x0200;
constexpr int image_start = 0x0000;  // the image fills the zero page and stack too
constexpr int image_end = 0xfff0;  // sim65's own vectors and host calls lie above
constexpr int steps_param = 0x0203;
constexpr int dump_param = 0x0205;
constexpr int init_param = 0x0206;
constexpr int step_param = 0x0208;
constexpr int screen_param = 0x020a;
constexpr int extra_param = 0x020c;
constexpr int bare_rts = 0x020e;
// Four bytes of zero page at $e0 belong to the harness; sim65 is also told that the C stack
// pointer lives at $e0, so both point at the same place.
constexpr int harness_zero_page = 0xe0;  // 4 bytes
constexpr int c_stack_pointer = 0xe0;
constexpr int calls = preview_frame_count + 1;  // one more than the fade has: it changes nothing
// One dump: a flag byte, the byte at $d021, the extra byte, then the 1,000 screen bytes and the
// 1,000 colour memory bytes, as the checks below read them.
constexpr std::size_t record_size = 3 + 1000 + 1000;

// One run: the assembler format for the player source, the picture, fade direction, player origin,
// zero page and screen, and the two options that change the player's code.
struct player_case {
    const char* name;
    const char* format;
    const char* picture;  // a fixture, or samples/NAME
    preview_mode mode;
    int origin;
    int zero_page;
    int screen;
    bool background;  // false: --no-background
    bool smooth;      // --fade-table smooth
};

// Always a $ and four hex digits, the form --org, --zp, --screen and the ld65 config take: 0x7fa1
// gives "$7fa1", 0xfb gives "$00fb".
std::string hex(int value)
{
    static constexpr std::string_view digits = "0123456789abcdef";
    std::string text = "$";
    for (int shift = 12; shift >= 0; shift -= 4)
        text += digits[static_cast<std::size_t>((value >> shift) & 15)];
    return text;
}

// The same seed each time, so the core model and the command line get the same grid.
fade_grid random_grid()
{
    std::mt19937 random(1964);
    fade_grid grid{};
    for (auto& value : grid)
        value = static_cast<std::uint8_t>(random() & 0xff);
    grid[0] = 0;  // a fade that starts in frame 0 and one that ends in frame 270
    grid[999] = 255;
    return grid;
}

// The parser is chosen by the path's kind; anything that isn't Koala goes to the Art Studio
// parser, and the reason is dropped.
bool load_picture(const std::string& path, c64_picture& picture)
{
    const std::vector<std::uint8_t> bytes = read_whole_file(path);
    std::string reason;
    return picture_kind_for(path) == picture_kind::koala ? parse_koala(bytes, picture, reason)
                                                          : parse_art_studio(bytes, picture, reason);
}

// Written in binary mode so the bytes reach the file unchanged; the stream closes at the end of
// the statement, so the file is complete before a tool reads it.
void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The player's bytes as the real assembler makes them from source, from the origin on.
std::vector<std::uint8_t> assemble(const std::string& format, const std::string& source, int origin)
{
    // Every tool's output goes beside the source, in the scratch folder.
    const std::string folder = std::filesystem::path(source).parent_path().string();
    const std::string binary = folder + "/player.bin";
    std::vector<std::pair<std::string, std::vector<std::string>>> steps;
    // 64tass -b writes plain bytes with no load address; ACME's plain format is the same.
    if (format == "64tass") {
        steps.push_back({"/usr/bin/64tass", {"-q", "-Wall", "-Werror", "-b", "-o", binary, source}});
    } else if (format == "acme") {
        steps.push_back({"/usr/bin/acme", {"-f", "plain", "-o", binary, source}});
    } else {
        // ld65 needs a config: one memory area from the origin to the end of the 64K space,
        // holding the DUSKLET segment the player's code goes in.
        const std::string config = folder + "/player.cfg";
        write_text(config, "MEMORY { MAIN: file = %O, start = " + hex(origin) + ", size = " +
                               hex(0x10000 - origin) + "; }\nSEGMENTS { DUSKLET: load = MAIN, type = ro; }\n");
        steps.push_back({"/usr/bin/ca65", {"-o", folder + "/player.o", source}});
        steps.push_back({"/usr/bin/ld65", {"-C", config, "-o", binary, folder + "/player.o"}});
    }
    // Tools run in order; the first that fails is reported and an empty result returned, which the
    // caller turns into a failure.
    for (const auto& [tool, args] : steps) {
        const program_result result = run_system_tool(tool, args);
        EXPECT_EQ(result.exit_status, 0) << tool << ": " << result.output << result.errors;
        if (result.exit_status != 0)
            return {};
    }
    return read_whole_file(binary);
}

// The memory sim65 starts with, from image_start to image_end: a pattern everywhere, so that a
// stray write shows, the harness at harness_address and the player at its origin.
std::vector<std::uint8_t> initial_memory(const std::vector<std::uint8_t>& harness, const std::vector<std::uint8_t>& code,
                                         int origin)
{
    // 0xfff0 bytes from $0000; the seeded pattern means the copy kept by the caller is exactly
    // what the run started with.
    std::vector<std::uint8_t> memory(image_end - image_start);
    std::mt19937 random(64);
    for (auto& b : memory)
        b = static_cast<std::uint8_t>(random() & 0xff);
    // The harness is copied first, then the player's code over it.
    std::copy(harness.begin(), harness.end(), memory.begin() + (harness_address - image_start));
    std::copy(code.begin(), code.end(), memory.begin() + (origin - image_start));
    return memory;
}

// memory comes by value, so the caller's copy stays the untouched "before" image while this one
// gets the parameters.
std::string sim65_image(std::vector<std::uint8_t> memory, const std::vector<std::pair<int, int>>& words, bool dump)
{
    // Each parameter is a little-endian word at its address in the image.
    for (const auto& [address, value] : words) {
        memory[static_cast<std::size_t>(address - image_start)] = static_cast<std::uint8_t>(value & 0xff);
        memory[static_cast<std::size_t>(address - image_start + 1)] = static_cast<std::uint8_t>(value >> 8);
    }
    memory[dump_param - image_start] = dump ? 1 : 0;
    // After the "sim65" magic: version 2, CPU 0, the zero-page address of the C stack pointer,
    // then the load address image_start and the start address harness_address, each low byte
    // first.
    std::string image{"sim65"};
    image += static_cast<char>(2);
    image += static_cast<char>(0);
    image += static_cast<char>(c_stack_pointer);
    for (const int address : {image_start, harness_address}) {
        image += static_cast<char>(address & 0xff);
        image += static_cast<char>(address >> 8);
    }
    image.append(memory.begin(), memory.end());
    return image;
}

// The cycles sim65 counted for a whole run.
long run_cycles(const std::string& image_text, const std::string& name)
{
    const std::string path = scratch_dir() + "/" + name;
    write_text(path, image_text);
    const program_result run = run_system_tool(SIM65, {"-c", path});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    const std::size_t at = run.output.rfind(" cycles");
    const std::size_t from = run.output.find_last_not_of("0123456789", at - 1) + 1;
    return at == std::string::npos ? -1 : std::stol(run.output.substr(from, at - from));
}

// The cycles of all calls of prg's step for the same picture and fade, less those of a bare RTS
// in the same place, through tests/c64/harness.asm as tools/bench/bench-c64 counts them.
long prg_step_cycles(const std::vector<std::string>& fade_args)
{
    std::vector<std::string> args{"prg", "--in-place"};
    args.insert(args.end(), fade_args.begin(), fade_args.end());
    args.insert(args.end(), {"-o", scratch_dir() + "/fade.prg"});
    const program_result made = run_program(DUSKLET_FADE_BINARY, args);
    EXPECT_EQ(made.exit_status, 0) << made.errors;
    const std::vector<std::uint8_t> prg = read_whole_file(scratch_dir() + "/fade.prg");
    const std::vector<std::uint8_t> harness = read_whole_file(HARNESS_BIN);
    auto image = [&](int target) {
        // The harness fills $0200 up to $0800, so the prg's body, its load address dropped, lands
        // at $0801 where it belongs.
        std::vector<std::uint8_t> memory(0x0801 - harness_address);
        std::copy(harness.begin(), harness.end(), memory.begin());
        memory[steps_param - harness_address] = calls & 0xff;
        memory[steps_param - harness_address + 1] = calls >> 8;
        // Dump flag off: only the cycle count is wanted.
        memory[0x0205 - harness_address] = 0;
        memory[0x0206 - harness_address] = static_cast<std::uint8_t>(target & 0xff);
        memory[0x0207 - harness_address] = static_cast<std::uint8_t>(target >> 8);
        memory.insert(memory.end(), prg.begin() + 2, prg.end());
        std::string text{"sim65"};
        // Version 2, CPU 0, the C stack pointer's zero-page byte, then load address $0200 and
        // start address $0200, low byte first.
        text += std::string{2, 0, static_cast<char>(c_stack_pointer), 0, 2, 0, 2};
        text.append(memory.begin(), memory.end());
        return text;
    };
    // Step entry at $0813 less the RTS at $0208, as the doc comment above describes.
    return run_cycles(image(0x0813), "prg_step.sim65") - run_cycles(image(0x0208), "prg_rts.sim65");
}

// Lets gtest print a case by its name.
void PrintTo(const player_case& c, std::ostream* out) { *out << c.name; }

class fade_player_run : public ::testing::TestWithParam<player_case> {};

}  // namespace

// Builds the player in the core, then through the command line as source and as bin, assembles the
// source, checks that all three give the same bytes, runs it in sim65 after every call and finally
// checks what it left changed and what its steps cost.
TEST_P(fade_player_run, every_frame_and_nothing_else)
{
    const player_case& c = GetParam();
    // Sample pictures are used only where the samples folder exists.
    if (is_sample_name(c.picture)) {
        SKIP_WITHOUT_SAMPLES();
    }
    const std::string picture_path = case_picture_path(c.picture);
    const picture_kind kind = picture_kind_for(picture_path);
    c64_picture picture;
    ASSERT_TRUE(load_picture(picture_path, picture)) << picture_path;
    const fade_grid grid = random_grid();
    c64_fade_settings fade{c.mode, default_ladder};
    if (c.smooth)
        fade.paths = smooth_paths;
    const bool hires = kind == picture_kind::art_studio;

    // The player the core makes, for its addresses and the cycles its header states.
    player_settings settings;
    // The core's player gets the same settings the command-line options below ask for, so its
    // bytes, symbols and cycle table stand for what the tool makes.
    settings.origin = c.origin;
    settings.zero_page = c.zero_page;
    settings.screen = c.screen;
    settings.background = c.background;
    fade_player model;
    std::string reason;
    ASSERT_TRUE(build_fade_player(kind, picture, grid, fade, settings, model, reason)) << reason;

    // The grid goes to a file for the command line, the same grid the model was built from.
    const std::string grid_path =
        write_scratch_file("grid.fade", std::vector<std::uint8_t>(grid.begin(), grid.end()));
    std::vector<std::string> fade_args{picture_path, grid_path};
    if (c.mode == fade_out)
        fade_args.push_back("--fade-out");
    if (c.smooth)
        fade_args.insert(fade_args.end(), {"--fade-table", "smooth"});
    std::vector<std::string> args{"player"};
    args.insert(args.end(), fade_args.begin(), fade_args.end());
    // Both runs share these options; only the format and output differ.
    args.insert(args.end(), {"--org", hex(c.origin), "--zp", hex(c.zero_page), "--screen", hex(c.screen)});
    if (!c.background)
        args.push_back("--no-background");
    // ca65 source takes .s, the others .asm.
    const std::string source = scratch_dir() + "/player." + (std::string(c.format) == "ca65" ? "s" : "asm");
    const std::string binary = scratch_dir() + "/player.prg";
    std::vector<std::string> source_args = args;
    source_args.insert(source_args.end(), {"--format", c.format, "-o", source});
    std::vector<std::string> binary_args = args;
    binary_args.insert(binary_args.end(), {"--format", "bin", "-o", binary});
    for (const auto& run : {source_args, binary_args}) {
        const program_result made = run_program(DUSKLET_FADE_BINARY, run);
        ASSERT_EQ(made.exit_status, 0) << made.errors;
        // A run that succeeds must also print nothing on its error stream.
        EXPECT_EQ(made.errors, "");
    }

    const std::vector<std::uint8_t> code = assemble(c.format, source, c.origin);
    ASSERT_FALSE(code.empty());
    const std::vector<std::uint8_t> prg = read_whole_file(binary);
    // The bin file is a two-byte little-endian load address equal to the origin, then exactly the
    // assembled bytes, which must also equal the core's bytes.
    ASSERT_EQ(prg.size(), code.size() + 2);
    EXPECT_EQ(prg[0] | prg[1] << 8, c.origin);
    EXPECT_TRUE(std::equal(code.begin(), code.end(), prg.begin() + 2)) << "--format bin differs from " << c.format;
    EXPECT_EQ(code, model.bytes);

    const std::vector<std::uint8_t> memory = initial_memory(read_whole_file(PLAYER_HARNESS_BIN), code, c.origin);
    // The address where the player keeps the background byte, passed to the harness as the extra
    // address to dump.
    const int background_byte = model.program.symbols.at("dusklet_background");
    // Init at the origin and the step three bytes after it, as the symbol test in the core's tests
    // fixes them.
    const std::vector<std::pair<int, int>> params{{steps_param, calls},          {init_param, c.origin},
                                                  {step_param, c.origin + 3},    {screen_param, c.screen},
                                                  {extra_param, background_byte}};
    const std::string image_path = scratch_dir() + "/player.sim65";
    write_text(image_path, sim65_image(memory, params, true));
    // Without -c sim65 prints only the harness's dumps: one after init, one after each call, then
    // all 64K of memory.
    const program_result run = run_system_tool(SIM65, {image_path});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    ASSERT_EQ(run.output.size(), (calls + 1) * record_size + 0x10000);

    // Reads the image as it was before the run.
    const auto before = [&](int address) { return memory[static_cast<std::size_t>(address - image_start)]; };
    // Only a multicolour player with its background on writes $d021; otherwise the background
    // colour goes to the player's background byte.
    const bool d021 = c.background && !hires;
    for (int call = 0; call <= calls; ++call) {
        // Call 0 is the dump after init, frame 0; call k shows frame k, and the extra last call
        // must show the last frame again.
        const int frame = std::min(call, preview_frame_count);
        SCOPED_TRACE("frame " + std::to_string(frame) + " (call " + std::to_string(call) + ")");
        const std::string_view record = std::string_view(run.output).substr(record_size * call, record_size);
        const c64_picture shown = c64_faded_picture(picture, grid, fade, frame);
        // The first byte is 2 after init, 1 once a step has reached the fade's last frame, else 0:
        // with calls one past preview_frame_count, both of the last two calls expect 1.
        const int carry = call == 0 ? 2 : frame == preview_frame_count ? 1 : 0;
        ASSERT_EQ(static_cast<std::uint8_t>(record[0]), carry);
        // With $d021 in use it holds the frame's background and the background byte reads 0;
        // otherwise $d021 keeps its starting pattern byte and the background byte holds the
        // colour.
        ASSERT_EQ(static_cast<std::uint8_t>(record[1]), d021 ? shown.background : before(0xd021)) << "$d021";
        ASSERT_EQ(static_cast<std::uint8_t>(record[2]), d021 ? 0 : shown.background) << "the background byte";
        for (int cell = 0; cell < fade_cell_count; ++cell) {
            ASSERT_EQ(static_cast<std::uint8_t>(record[static_cast<std::size_t>(3 + cell)]),
                      shown.screen[static_cast<std::size_t>(cell)])
                << "screen, cell " << cell;
            const auto colour = static_cast<std::uint8_t>(record[static_cast<std::size_t>(1003 + cell)]);
            // Art Studio leaves colour memory alone; for Koala only its low four bits are
            // compared.
            if (hires)
                ASSERT_EQ(colour, before(0xd800 + cell)) << "colour memory, cell " << cell;
            else
                ASSERT_EQ(colour & 15, shown.colram[static_cast<std::size_t>(cell)]) << "colour memory, cell " << cell;
        }
    }

    // Nothing changed but the documented memory (and the harness's own page, zero page and stack).
    const std::string_view after = std::string_view(run.output).substr((calls + 1) * record_size);
    // Writes allowed: the player's zero page, the harness's four zero-page bytes, $0100-$02ff for
    // the stack and harness, the 1,000 screen bytes, colour memory for Koala, and $d021 or the
    // background byte.
    auto allowed = [&](int address) {
        return (address >= c.zero_page && address < c.zero_page + player_zero_page_size) ||
               (address >= harness_zero_page && address < harness_zero_page + 4) ||
               (address >= 0x0100 && address < 0x0300) ||
               (address >= c.screen && address < c.screen + fade_cell_count) ||
               (!hires && address >= 0xd800 && address < 0xd800 + fade_cell_count) ||
               (d021 && address == 0xd021) || (!d021 && address == background_byte);
    };
    int changed = 0;
    // Every changed address outside those is counted, but only the first five are reported, so a
    // stray loop can't flood the log.
    for (int address = image_start; address < image_end; ++address) {
        if (!allowed(address) && after[static_cast<std::size_t>(address)] != static_cast<char>(before(address)) &&
            ++changed <= 5)
            ADD_FAILURE() << "the player changed " << hex(address);
    }
    EXPECT_EQ(changed, 0);

    // The cycles: what the player's own count says, and what prg's step costs.
    const long player_steps = run_cycles(sim65_image(memory, params, false), "steps.sim65") -
                              run_cycles(sim65_image(memory, {{steps_param, calls}, {init_param, c.origin},
                                                              {step_param, bare_rts}}, false),
                                         "rts.sim65");
    // The bare RTS costs 6, a JSR 6 more: a step as the caller sees it.
    EXPECT_EQ(player_steps + 12L * calls,
              std::accumulate(model.cycles.steps.begin(), model.cycles.steps.end(), 0L));
    // prg's step is timed with the same harness difference, so the two raw counts must be equal.
    EXPECT_EQ(player_steps, prg_step_cycles(fade_args));
}

// The cases mix all three assemblers, both kinds and directions, odd origins such as $7fa1 and
// $4abc, several zero pages and screens, and the background and smooth-table options.
INSTANTIATE_TEST_SUITE_P(
    sim65, fade_player_run,
    ::testing::Values(
        player_case{"tass_koala_in", "64tass", "multicolour.koa", fade_in, 0x4000, 0xfb, 0x0400, true, false},
        player_case{"tass_art_out", "64tass", "hires-short.art", fade_out, 0x7fa1, 0x10, 0xc400, true, false},
        player_case{"acme_koala_out_smooth", "acme", "multicolour-no-background.koa", fade_out, 0x0801, 0x02, 0xe000,
                    true, true},
        player_case{"acme_art_in", "acme", "hires.art", fade_in, 0x9100, 0x80, 0x0400, true, false},
        player_case{"ca65_koala_in_background_left", "ca65", "multicolour.koa", fade_in, 0x4abc, 0xfb, 0x2000, false,
                    false},
        player_case{"ca65_art_out_smooth", "ca65", "hires-short.art", fade_out, 0x1000, 0x3a, 0x8000, true, true},
        // A real picture, when the samples folder is there.
        player_case{"real_tass_koala_in", "64tass", "samples/bridge.koa", fade_in, 0x4000, 0xfb, 0x0400, true,
                    false}),
    [](const ::testing::TestParamInfo<player_case>& info) { return std::string(info.param.name); });

// The example program of the player's guide (docs/player.md), as examples/player-demo.asm holds it:
// it assembles with the player it names, and once its routine returns, the VIC-II shows the last
// frame of the fade.
TEST(fade_player_example, the_guide_program_plays_the_fade)
{
    // Checks that the guide shows the example file verbatim, then builds it with a fresh player,
    // runs it to its end and compares what the VIC-II would show with the core's last frame.
    const std::string examples = std::string(DUSKLET_SOURCE_DIR) + "/examples";
    const std::vector<std::uint8_t> example = read_whole_file(examples + "/player-demo.asm");
    const std::vector<std::uint8_t> guide = read_whole_file(std::string(DUSKLET_SOURCE_DIR) + "/docs/player.md");
    ASSERT_FALSE(example.empty());
    ASSERT_FALSE(guide.empty()) << "docs/player.md is missing";
    // The guide shows the file as an indented block.
    std::string indented;
    // Each non-empty line gets four spaces in front, empty lines none: "lda #1\n\nrts\n" becomes "
    // lda #1\n\n    rts\n".
    bool line_start = true;
    for (const std::uint8_t ch : example) {
        if (line_start && ch != '\n')
            indented += "    ";
        indented += static_cast<char>(ch);
        line_start = ch == '\n';
    }
    EXPECT_NE(std::string(guide.begin(), guide.end()).find(indented), std::string::npos)
        << "docs/player.md does not show examples/player-demo.asm as it is";

    const std::string folder = scratch_dir();
    // Inputs are copied into the scratch folder so every output lands there too.
    for (const char* name : {"dusk.koa", "circle.fade", "player-demo.asm"})
        std::filesystem::copy_file(examples + "/" + name, folder + "/" + name);
    const program_result made =
        run_program(DUSKLET_FADE_BINARY, {"player", folder + "/dusk.koa", folder + "/circle.fade", "--format",
                                          "64tass", "--org", "$4000", "-o", folder + "/player.asm"});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    // -l writes the label list, where show_picture's address is found.
    const program_result assembled =
        run_system_tool("/usr/bin/64tass", {"-q", "-Wall", "-Werror", "-o", folder + "/demo.prg", "-l",
                                            folder + "/labels.txt", folder + "/player-demo.asm"});
    ASSERT_EQ(assembled.exit_status, 0) << assembled.output << assembled.errors;
    const std::vector<std::uint8_t> demo = read_whole_file(folder + "/demo.prg");
    ASSERT_GT(demo.size(), 2u);
    const int load = demo[0] | demo[1] << 8;
    ASSERT_EQ(load, 0x0801);
    const std::vector<std::uint8_t> labels = read_whole_file(folder + "/labels.txt");
    const std::string label_text(labels.begin(), labels.end());
    const std::size_t at = label_text.find("show_picture");
    ASSERT_NE(at, std::string::npos) << label_text;
    // Four hex digits after the first $ that follows the name: "$0813" gives 0x0813.
    const int routine = std::stoi(label_text.substr(label_text.find('$', at) + 1, 4), nullptr, 16);

    // The KERNAL leaves VIC-II bank 0 selected and no sprite on; the raster stands at line 251.
    std::vector<std::uint8_t> code(demo.begin() + 2, demo.end());
    // The demo's bytes go at its load address, $0801, over the pattern.
    std::vector<std::uint8_t> memory = initial_memory(read_whole_file(PLAYER_HARNESS_BIN), code, load);
    // $dd00 at 0x97 has its low two bits set, which the bank formula below reads as bank 0 at
    // $0000.
    memory[0xdd00] = 0x97;
    memory[0xd015] = 0;
    memory[0xd012] = 251;
    const std::string image_path = folder + "/demo.sim65";
    // No steps: the harness calls only init, here the demo's show_picture routine, and dumps $d021
    // as its extra byte.
    write_text(image_path, sim65_image(memory,
                                       {{steps_param, 0}, {init_param, routine}, {step_param, bare_rts},
                                        {screen_param, 0x0400}, {extra_param, 0xd021}},
                                       true));
    // -x caps the run at 100,000,000 cycles, so a demo that never returns ends the run.
    const program_result run = run_system_tool(SIM65, {"-x", "100000000", image_path});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    // One dump after the routine, then all 64K of memory.
    ASSERT_EQ(run.output.size(), record_size + 0x10000);

    const std::string_view after = std::string_view(run.output).substr(record_size);
    auto bytes_at = [&](int address, std::span<std::uint8_t> to) {
        for (std::size_t i = 0; i < to.size(); ++i)
            to[i] = static_cast<std::uint8_t>(after[static_cast<std::size_t>(address) + i]);
    };
    vic_record record;
    bytes_at(0xd000, record.vic);
    bytes_at(0xdd00, record.cia2);
    bytes_at(0xd800, record.colour_memory);
    record.bank.resize(vic_bank_size);
    // The VIC-II bank comes from the low bits of $dd00, inverted: 3 gives $0000, 0 gives $c000.
    bytes_at(0x4000 * (3 - (record.cia2[0] & 3)), record.bank);
    auto shown = std::make_unique<std::array<std::uint8_t, c64_pixel_count>>();
    auto expected = std::make_unique<std::array<std::uint8_t, c64_pixel_count>>();
    std::string reason;
    ASSERT_TRUE(vic_colours(record, *shown, reason)) << reason;
    c64_picture picture;
    ASSERT_TRUE(load_picture(examples + "/dusk.koa", picture));
    fade_grid grid{};
    ASSERT_TRUE(parse_fadedata(read_whole_file(examples + "/circle.fade"), grid, reason)) << reason;
    // The expected picture is the core's last frame of the fade-in, the frame the demo must leave
    // on screen.
    ASSERT_TRUE(c64_frame_colours(picture_kind::koala, picture, grid, {fade_in, default_ladder},
                                  preview_frame_count, *expected));
    EXPECT_TRUE(*shown == *expected) << "the last frame differs from the core's";
    // vic[0x20] is $d020, the border colour, which must be black.
    EXPECT_EQ(record.vic[0x20], 0) << "border";
}
