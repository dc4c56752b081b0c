// dusklet-fade player: the fade of a C64 picture (Koala, Advanced Art Studio,
// or an image that obeys the C64's rules) as a routine for the coder's own C64 program (c64/player/fade_player.h), as
// source for an assembler or as a .prg file placed at the chosen origin.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "cli/paint_files_help.h"
#include "cli/palette_option.h"
#include "cli/fade_table_option.h"
#include "c64/player/fade_player.h"

#include <array>

namespace {

constexpr option_entry format_option{"--format", true};
constexpr option_entry org_option{"--org", true};
constexpr option_entry zp_option{"--zp", true};
constexpr option_entry screen_option{"--screen", true};
constexpr option_entry output_option{"-o", true};
constexpr option_entry fade_out_option{"--fade-out", false};
constexpr option_entry no_background_option{"--no-background", false};
constexpr option_entry label_option{"--label", true};
constexpr option_entry double_buffered_option{"--double-buffered", false};
constexpr option_entry screen_b_option{"--screen-b", true};
constexpr std::array<option_entry, 13> options{palette_option,  format_option,        org_option,   zp_option,
                                               screen_option,   output_option,        fade_out_option,
                                               no_background_option, label_option, ladder_option,
                                               fade_table_option, double_buffered_option, screen_b_option};

constexpr std::string_view address_forms = " ($c000, 0xc000 or 49152)";

// The file names for the source's first comment, control characters as '?'.
std::string printable(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        out += (byte < 0x20 || byte == 0x7f) ? '?' : ch;
    }
    return out;
}

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() != 2)
        return usage_error(entry, "expected a PICTURE and a FADE");
    const auto format_name = option_value(command, format_option.name);
    if (!format_name)
        return usage_error(entry, "missing --format 64tass|acme|kickass|ca65|bin");
    const bool binary = *format_name == "bin";
    const auto dialect = export_format_named(*format_name);
    if (!binary && (!dialect || *dialect == export_format::c))
        return usage_error(entry, "unknown format " + std::string(*format_name) + " (64tass, acme, kickass, ca65, bin)");

    player_settings settings;
    const auto org = option_value(command, org_option.name);
    if (!org)
        return usage_error(entry, "missing --org ADDR, the address the player goes to");
    const auto origin = parse_address(*org, player_min_origin, 0xffff);
    if (!origin)
        return usage_error(entry, "--org must be an address from $0200 to $ffff" + std::string(address_forms) +
                                      ", not " + std::string(*org));
    settings.origin = *origin;
    if (const auto zp = option_value(command, zp_option.name)) {
        const auto value = parse_address(*zp, player_min_zero_page, player_max_zero_page);
        if (!value)
            return usage_error(entry, "--zp must be an address from $02 to $fb (the player uses 5 bytes from it), not " +
                                          std::string(*zp));
        settings.zero_page = *value;
    }
    if (const auto screen = option_value(command, screen_option.name)) {
        const auto value = parse_address(*screen, 0, 0xffff);
        if (!value)
            return usage_error(entry, "--screen must be an address" + std::string(address_forms) + ", not " +
                                          std::string(*screen));
        if (const std::string problem = player_screen_problem(*value); !problem.empty())
            return usage_error(entry, "--screen: " + problem);
        settings.screen = *value;
    }
    if (command.flags.contains(double_buffered_option.name)) {
        settings.kind = player_kind::double_buffered;
        int screen_b = default_second_screen(settings.screen);
        if (const auto given = option_value(command, screen_b_option.name)) {
            const auto value = parse_address(*given, 0, 0xffff);
            if (!value)
                return usage_error(entry, "--screen-b must be an address" + std::string(address_forms) + ", not " +
                                              std::string(*given));
            screen_b = *value;
        }
        if (const std::string problem = second_screen_problem(settings.screen, screen_b); !problem.empty())
            return usage_error(entry, "--screen-b: " + problem);
        settings.matrix = second_matrix_of(settings.screen, screen_b);
    } else if (option_value(command, screen_b_option.name)) {
        return usage_error(entry, "--screen-b is the second screen matrix of --double-buffered");
    }
    if (const auto label = option_value(command, label_option.name)) {
        if (const std::string problem = player_label_problem(*label); !problem.empty())
            return usage_error(entry, problem);
        settings.label = *label;
    }
    settings.background = !command.flags.contains(no_background_option.name);
    const auto output = option_value(command, output_option.name);
    if (!output || output->empty())
        return usage_error(entry, "missing -o OUT (- for standard output)");
    fade_table_choice table;
    std::string error;
    if (!read_fade_table_choice(command, table, error))
        return usage_error(entry, error);

    c64_fade_settings fade;
    fade.mode = command.flags.contains(fade_out_option.name) ? fade_out : fade_in;
    const std::string& picture_path = command.positional[0];
    const std::string& fade_path = command.positional[1];
    if (!load_fade_table_choice(table, fade, error))
        return failure(error);
    std::optional<given_palette> palette;
    if (!load_palette_option(command, palette, error))
        return failure(error);
    c64_picture_file picture;
    if (!load_c64_picture_file(picture_path, picture, "The fade player needs", error, palette_of(palette)))
        return failure(error);
    fade_grid grid{};
    if (!load_grid_file(fade_path, grid, error))
        return failure(error);

    settings.made_from = printable(picture_path) + " and " + printable(fade_path);
    fade_player player;
    if (!build_fade_player(picture.kind, picture.picture, grid, fade, settings, player, error))
        return failure("Cannot place the fade player: " + error);
    const bool written = binary ? write_output(std::string(*output), player_prg_file(player), error)
                                : write_output(std::string(*output), asm_source(player.program, *dialect), error);
    if (!written)
        return failure(error);
    return exit_success;
}

}  // namespace

const command_entry player_command{
    "player",
    "dusklet-fade player PICTURE FADE --format 64tass|acme|kickass|ca65|bin --org ADDR [--zp ADDR] "
    "[--screen ADDR] [--double-buffered [--screen-b ADDR]] [--fade-out] [--no-background] [--label NAME] "
    "[--fade-table ladder|smooth|FILE | --ladder FILE] [--palette FILE] -o OUT",
    "Writes the fade of the fadedata file FADE over PICTURE, a C64 picture (a Koala or Advanced\n"
    "Art Studio file, or an image that obeys the C64's rules; see convert), as a routine for\n"
    "your own C64 program: the fade step of the program of `prg --in-place`, with its tables, as\n"
    "source for your assembler or as a .prg file, at the address ADDR. At ADDR is JMP init,\n"
    "at ADDR+3 JMP step:\n"
    "\n"
    "  init  writes frame 0 into the screen memory (Koala: also colour memory and $d021)\n"
    "  step  draws the next frame (1..272); carry set once frame 272 is done\n"
    "\n"
    "Neither touches anything but the player itself, the screen memory, colour memory, $d021 and\n"
    "5 bytes of zero page: no other VIC-II register, no CIA, no interrupt flag or vector, no\n"
    "KERNAL. The bitmap and the VIC-II set-up are yours. Both may be called from an interrupt\n"
    "(with the decimal flag clear), not while one of them is running. The source's first\n"
    "lines give the memory used and the cycles of a step for this picture and fade: the same\n"
    "as the step of `prg --in-place`. Called when the beam has left the picture (line 251,\n"
    "say), a step that ends before line $33 shows one whole fade frame.\n"
    "\n"
    "With --double-buffered the player never tears, whatever the load: step draws the next\n"
    "frame into the screen matrix not shown (and a copy of colour memory), whenever you call\n"
    "it; at ADDR+6 is JMP show, which you call once a video frame from a raster interrupt in\n"
    "the lower border (line 251): it switches $d018 to the frame drawn and copies the colours\n"
    "that changed into colour memory ahead of the beam. step waits until the frame it drew\n"
    "last has been shown. It also writes the second screen matrix and $d018's upper four\n"
    "bits (12,776 bytes for Koala with the copy, 7,953 for Art Studio); the source's first\n"
    "lines give the rules.\n"
    "\n"
    "Formats:\n"
    "  64tass, acme, kickass, ca65  source text; it sets its own origin (* = ADDR), except for\n"
    "                 ca65, where it goes in the segment LABEL in capitals (DUSKLET), which\n"
    "                 your linker configuration places at ADDR; the source checks the address\n"
    "  bin            a .prg file: ADDR (low byte first), then the player's bytes\n"
    "\n"
    "Addresses are written $c000, 0xc000 or 49152.\n"
    "  --format F       one of the formats above\n"
    "  --org ADDR       where the player starts, $0200..$ffff; the player and its tables (12 KiB\n"
    "                   for Koala, 9.75 KiB for Art Studio, from a page-aligned ADDR) must end\n"
    "                   by $ffff and stay out of $d000-$dfff and the screen memory\n"
    "  --zp ADDR        the 5 bytes of zero page the player uses, $02..$fb (default $fb: $fb-$ff)\n"
    "  --screen ADDR    the screen memory, a multiple of $0400 that the VIC-II can show (default\n"
    "                   $0400)\n"
    "  --double-buffered  the player that never tears (above)\n"
    "  --screen-b ADDR  its second screen matrix, in the VIC-II bank of the first (default: $0800\n"
    "                   above --screen, $0c00 beside $0400; else the nearest that can be)\n"
    "  --fade-out       the fade-out (the picture sinks into black); default: the fade-in\n"
    "  --no-background  leave $d021 to you: the Koala background rule's colour of the frame\n"
    "                   shown goes into the byte LABEL_background of the player instead\n"
    "  --label NAME     the start of every label of the source (default dusklet: dusklet_init,\n"
    "                   dusklet_step, ...), so that two players can go in one program\n"
    "  --fade-table ladder|smooth|FILE\n"
    "                   the colour paths of the fade (see below; default: ladder)\n"
    "  --ladder FILE    16 bytes, the colours 0..15 from black to white with 0 first: the\n"
    "                   table of that ladder\n"
    "  --palette FILE   the palette an image PICTURE was drawn in (see below)\n"
    "  -o OUT           the file to write (-: standard output); required\n"
    "\n" DUSKLET_FADE_TABLE_HELP "\n" DUSKLET_PALETTE_HELP "\n" DUSKLET_PAINT_FILES_HELP
    "\n"
    "Example: dusklet-fade player intro.koa intro.fade --format acme --org $4000 -o player.asm\n",
    options,
    run};
