// dusklet-fade prg: a C64 program that shows a C64 picture (Koala, Advanced
// Art Studio, or an image that obeys the C64's rules) and plays its fade on
// the machine (or in an emulator), exactly as the C64 colour model of the
// core describes it.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "cli/paint_files_help.h"
#include "cli/palette_option.h"
#include "cli/fade_table_option.h"
#include "base/file_io.h"
#include "base/tune_file.h"
#include "c64/program/fade_program.h"
#include "c64/player/fade_player.h"
#include "c64/program/show_file.h"
#include "c64/program/show_program.h"
#include "c64/crunch/crunched_program.h"
#include "cli/disk_image.h"
#include "core/whole_number.h"

#include <array>
#include <cstdio>

namespace {

constexpr option_entry output_option{"-o", true};
constexpr option_entry fade_out_option{"--fade-out", false};
constexpr option_entry delay_option{"--delay", true};
constexpr option_entry sid_option{"--sid", true};
constexpr option_entry song_option{"--song", true};
constexpr option_entry hold_option{"--hold", true};
constexpr option_entry out_fade_option{"--out-fade", true};
constexpr option_entry map_option{"--map", false};
constexpr option_entry symbols_option{"--symbols", true};
constexpr option_entry in_place_option{"--in-place", false};
constexpr option_entry zp_option{"--zp", true};
constexpr option_entry crunch_option{"--crunch", false};
constexpr option_entry disk_name_option{"--disk-name", true};
constexpr option_entry disk_id_option{"--disk-id", true};
constexpr option_entry file_name_option{"--file-name", true};
constexpr std::array<option_entry, 18> options{in_place_option, palette_option,    output_option,    fade_out_option,
                                              delay_option,    ladder_option,     fade_table_option, sid_option,
                                              song_option,     hold_option,       out_fade_option,   map_option,
                                              symbols_option,  zp_option,         crunch_option,     disk_name_option,
                                              disk_id_option,  file_name_option};

// The map on standard output, or on standard error when the program goes to standard output.
void print_map(const std::vector<memory_range>& map, bool to_errors)
{
    const std::string text = memory_map_text(map);
    std::fputs(text.c_str(), to_errors ? stderr : stdout);
}

// What the options add to the plain program: a tune, a sequence.
struct show_choice {
    std::optional<std::string> tune_path;
    int song = 0;  // 0: the tune's start song
    bool sequence = false;
    int hold_seconds = 0;
    std::optional<std::string> out_fade;  // "same" or a fadedata file
    std::optional<int> zero_page;         // --zp
};

int read_show_choice(const command_entry& entry, const parsed_command& command, show_choice& choice)
{
    if (const auto sid = option_value(command, sid_option.name))
        choice.tune_path = std::string(*sid);
    if (const auto song = option_value(command, song_option.name)) {
        if (!choice.tune_path)
            return usage_error(entry, "--song needs --sid");
        const auto value = parse_whole_number(*song, 1, 256);
        if (!value)
            return usage_error(entry, "--song must be 1..256, not " + std::string(*song));
        choice.song = *value;
    }
    if (const auto zp = option_value(command, zp_option.name)) {
        const auto value = parse_address(*zp, player_min_zero_page, player_max_zero_page);
        if (!value)
            return usage_error(entry, "--zp must be an address from $02 to $fb (the fade players use 5 bytes from "
                                      "it), not " + std::string(*zp));
        choice.zero_page = *value;
    }
    if (const auto out = option_value(command, out_fade_option.name)) {
        if (command.flags.contains(fade_out_option.name))
            return usage_error(entry, "--fade-out and --out-fade cannot be given together");
        choice.sequence = true;
        choice.out_fade = std::string(*out);
    }
    if (const auto hold = option_value(command, hold_option.name)) {
        if (!choice.sequence)
            return usage_error(entry, "--hold needs --out-fade");
        if (*hold != "key") {
            const auto value = parse_whole_number(*hold, 1, max_hold_seconds);
            if (!value)
                return usage_error(entry, "--hold must be key or 1.." + std::to_string(max_hold_seconds) +
                                             " seconds, not " + std::string(*hold));
            choice.hold_seconds = *value;
        }
    }
    return exit_success;
}

// The show program, with or without a tune and a sequence: clean frames on PAL and NTSC. An
// exit status; map_lines gets what --map adds below the map. The tune is read and checked before
// the second grid is read, so a refused tune is the error said first.
int build_show(const show_choice& show, const c64_picture_file& picture, const fade_grid& grid,
               const c64_fade_settings& settings, int delay_ms, show_program& program, std::string& map_lines)
{
    std::string error;
    psid_tune tune;
    show_tune_check check;
    show_request request;
    request.delay_ms = delay_ms;
    request.fade = settings;
    request.song = show.song;
    request.zero_page = show.zero_page;
    fade_grid second_grid = grid;
    if (show.tune_path) {
        if (!read_tune_file(*show.tune_path, tune, error))
            return failure(*show.tune_path + ": " + error);
        check = check_show_tune(tune, show.song, show.zero_page);
        if (!check.error.empty())
            return failure(*show.tune_path + ": " + check.error);
        request.tune = &tune;
        request.tune_check = &check;
    }
    if (show.sequence) {
        request.sequence = true;
        request.hold_seconds = show.hold_seconds;
        if (*show.out_fade != "same" && !load_grid_file(*show.out_fade, second_grid, error))
            return failure(error);
        request.out_grid = &second_grid;
    }
    show_file file;
    if (!build_show_file(picture.kind, picture.picture, grid, request, file, error)) {
        const std::string named = show.tune_path ? *show.tune_path + ": " + error : error;
        if (!file.program.map.empty()) {
            const int status = failure(named + "; the memory map so far:");
            print_map(file.program.map, true);
            return status;
        }
        return failure(named);
    }
    program = std::move(file.program);
    map_lines = file.tune_lines;
    if (!file.tune_warning.empty())
        std::fprintf(stderr, "WARNING: %s: %s\n", show.tune_path->c_str(), file.tune_warning.c_str());
    return exit_success;
}

// The disk's names: the defaults of the output's name, each option checked. An exit status.
int read_disk_names(const command_entry& entry, const parsed_command& command, std::string_view output,
                    std::optional<disk_names>& names)
{
    const bool disk = is_disk_image_path(output);
    struct name_option {
        const option_entry& option;
        std::string disk_names::*field;
        std::size_t length;
    };
    const name_option name_options[] = {{disk_name_option, &disk_names::disk_name, 16},
                                        {disk_id_option, &disk_names::disk_id, 2},
                                        {file_name_option, &disk_names::file_name, 16}};
    if (disk)
        names = default_disk_names(output);
    for (const name_option& o : name_options) {
        const auto value = option_value(command, o.option.name);
        if (!value)
            continue;
        if (!disk)
            return usage_error(entry, std::string(o.option.name) + " needs -o OUT.d64");
        if (const std::string problem = disk_name_problem(*value, o.length); !problem.empty())
            return usage_error(entry, std::string(o.option.name) + " " + problem + ", not " + std::string(*value));
        (*names).*o.field = std::string(*value);
    }
    return exit_success;
}

// Writes the program (crunched with --crunch) as a .prg or on a disk image; the crunch's sizes
// on standard output (standard error when the program goes there). An exit status.
int write_program(const parsed_command& command, const std::string& output, const std::optional<disk_names>& disk,
                  std::vector<std::uint8_t> prg)
{
    std::string error;
    if (command.flags.contains(crunch_option.name)) {
        crunched_program crunched;
        if (!crunch_program(prg, crunched, error))
            return failure(error);
        const std::string line = crunch_sizes_text(prg.size(), crunched.prg.size()) + "\n";
        std::fputs(line.c_str(), output == "-" ? stderr : stdout);
        prg = std::move(crunched.prg);
    }
    if (disk) {
        if (!write_disk_image(output, prg, *disk, error))
            return failure(error);
    } else if (!write_output(output, prg, error)) {
        return failure(error);
    }
    return exit_success;
}

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() != 2)
        return usage_error(entry, "expected a PICTURE and a FADE");
    const auto output = option_value(command, output_option.name);
    if (!output)
        return usage_error(entry, "the program file is missing: -o OUT.prg");
    show_choice show;
    if (const int status = read_show_choice(entry, command, show); status != exit_success)
        return status;
    std::optional<disk_names> disk;
    if (const int status = read_disk_names(entry, command, *output, disk); status != exit_success)
        return status;
    int delay_ms = default_program_delay_ms;
    if (const auto delay = option_value(command, delay_option.name)) {
        const auto value = parse_whole_number(*delay, 1, max_program_delay_ms);
        if (!value)
            return usage_error(entry, "--delay must be 1.." + std::to_string(max_program_delay_ms) +
                                         " milliseconds, not " + std::string(*delay));
        delay_ms = *value;
    }
    c64_fade_settings settings;
    settings.mode = command.flags.contains(fade_out_option.name) ? fade_out : fade_in;

    if (const int status = use_fade_table_option(entry, command, settings); status != exit_success)
        return status;
    std::string error;
    std::optional<given_palette> palette;
    if (!load_palette_option(command, palette, error))
        return failure(error);
    c64_picture_file picture;
    if (!load_c64_picture_file(command.positional[0], picture, "The C64 program needs", error, palette_of(palette)))
        return failure(error);
    fade_grid grid{};
    if (!load_grid_file(command.positional[1], grid, error))
        return failure(error);

    const bool map_to_errors = *output == "-";
    show_program program;
    std::string footprint_lines;
    if (command.flags.contains(in_place_option.name)) {
        if (show.tune_path || show.sequence || show.zero_page)
            return usage_error(entry, "--in-place cannot be given with --sid, --out-fade or --zp");
        if (!build_fade_program(picture.kind, picture.picture, grid, settings, delay_ms, program.prg, error))
            return failure(error);
        const show_program plan = plain_program_plan(picture.kind);
        program.map = plan.map;
        program.labels = plan.labels;
    } else {
        if (const int status = build_show(show, picture, grid, settings, delay_ms, program, footprint_lines);
            status != exit_success)
            return status;
    }
    if (const std::string warning = show_heavy_steps_warning(program.steps_too_heavy, show.tune_path.has_value());
        !warning.empty())
        std::fprintf(stderr, "WARNING: %s\n", warning.c_str());
    if (const auto symbols = option_value(command, symbols_option.name))
        if (!write_output(std::string(*symbols), vice_labels_text(program.labels), error))
            return failure(error);
    if (const int status = write_program(command, std::string(*output), disk, std::move(program.prg));
        status != exit_success)
        return status;
    if (command.flags.contains(map_option.name)) {
        print_map(program.map, map_to_errors);
        std::fputs(footprint_lines.c_str(), map_to_errors ? stderr : stdout);
    }
    return exit_success;
}

}  // namespace

const command_entry prg_command{
    "prg",
    "dusklet-fade prg PICTURE FADE -o OUT.prg [--in-place] [--fade-out] [--delay MS] [--fade-table ladder|smooth|FILE | --ladder FILE]\n"
    "       [--palette FILE] [--sid TUNE.sid [--song N]] [--out-fade same|FADE2 [--hold key|SECONDS]] [--zp ADDR] [--map]\n"
    "       [--symbols FILE] [--crunch] [--disk-name NAME] [--disk-id ID] [--file-name NAME]",
    "Writes a C64 program that shows PICTURE and plays the fade of the fadedata file FADE in\n"
    "C64 colours: each cell steps through darker colours of its fade table instead of blending\n"
    "with black. PICTURE is a Koala (.koa, .kla) or Advanced Art Studio (.art, .aas, .hpi) file,\n"
    "or a PNG, GIF or BMP that obeys the C64's rules (see convert). Load the program with\n"
    "LOAD\"OUT\",8,1 and RUN on a PAL, NTSC or old NTSC C64, or drop it into an emulator. It\n"
    "plays frames 1 to 272, then waits for a key and plays again. A multicolour picture's background colour, which\n"
    "the whole screen shares, is black until every cell shows its own colours (fade-in), or from\n"
    "the first frame in which a cell changes (fade-out).\n"
    "\n"
    "Every video frame shows exactly one fade frame, and no cell is ever half drawn: each\n"
    "fade frame is drawn into a second screen matrix while the first shows, its colour memory\n"
    "is written behind the raster beam, and the matrices are switched in the lower border. A\n"
    "step too heavy for its frames keeps the last fade frame on screen until it is complete:\n"
    "the fade slows, it never tears. The program tells PAL and NTSC machines apart and keeps\n"
    "the delay in milliseconds on each.\n"
    "\n"
    "  --in-place     the plain program instead, for your own code: it loads at $0801 (10\n"
    "                 SYS2061); $080d jumps to its player, $0810 to init (frame 0) and $0813\n"
    "                 to step (the next frame; carry set once frame 272 is done), which use\n"
    "                 no ROM routine, no interrupt and no raster wait. It draws in place, once\n"
    "                 per PAL frame at raster line 251, and a heavy step can show two fade\n"
    "                 frames in one video frame. Not with --sid, --out-fade or --zp.\n"
    "\n"
    "  -o OUT.prg     the program file to write (-: standard output); required\n"
    "  --fade-out     play the fade-out (the picture sinks into black); default: the fade-in\n"
    "  --delay MS     milliseconds per fade frame, 1..5000 (default 40); the program shows each\n"
    "                 frame for round(MS / 20) PAL frames of 20 ms, at least one, and as long\n"
    "                 on an NTSC machine (2 or 3 of its frames for 40 ms)\n"
    "  --fade-table ladder|smooth|FILE\n"
    "                 the colours each colour steps through (see below; default: ladder)\n"
    "  --ladder FILE  16 bytes, the colours 0..15 from black to white with 0 first (default:\n"
    "                 0 6 9 11 2 4 8 12 14 10 5 15 3 7 13 1); the fade table of that ladder\n"
    "  --palette FILE the palette an image PICTURE was drawn in (see below)\n"
    "  --sid TUNE.sid a PSID tune (header versions 1 to 4) to play while the picture shows,\n"
    "                 fades and waits, from a raster interrupt: 50 calls a second for a PAL\n"
    "                 tune, 60 for an NTSC tune (its header's flags), on either machine; a\n"
    "                 tune for either or of unknown clock once per video frame\n"
    "  --song N       the song to play, counted from 1 (default: the tune's start song)\n"
    "  --out-fade same|FADE2\n"
    "                 a sequence: the fade-in, a hold, then the fade-out with the same grid or\n"
    "                 the fadedata file FADE2, and the screen stays black (the tune plays on)\n"
    "  --hold key|SECONDS\n"
    "                 the hold of a sequence: until a key is pressed (default), or 1..1300 s\n"
    "  --zp ADDR      the fade players' 5 zero-page bytes, $02..$fb; not with --in-place\n"
    "                 (default: $f0, or beside a tune the highest 5 bytes it does not use)\n"
    "  --map          print the program's memory map: what lies where, and what is free; with\n"
    "                 --sid also the tune's measured footprint and the frame budget\n"
    "  --symbols FILE write the program's labels as a VICE monitor label file\n"
    "  --crunch       write it crunched: a self-extracting program that loads at $0801 and\n"
    "                 starts with SYS 2061 too, decrunches itself (in about a second) and\n"
    "                 runs the same program; prints the sizes before and after\n"
    "\n"
    "An OUT name ending in .d64 writes a disk image with the program on it, made by cc1541\n"
    "(LOAD\"*\",8,1 and RUN). By default the disk's name and the program's file name are\n"
    "OUT's name without .d64 (16 characters at most) and its id is their first two characters:\n"
    "  --disk-name NAME  the disk's name, up to 16 characters\n"
    "  --disk-id ID      the disk's id, 2 characters\n"
    "  --file-name NAME  the program's file name on the disk, up to 16 characters\n"
    "Names hold letters (shown as capitals), digits, space and !$%&'()*+-./:;<=>? only.\n"
    "\n"
    "The program is planned around the tune, if any: it switches BASIC and\n"
    "the KERNAL off (a tune may load at $e000-$fff9) and uses no ROM routine. The tune's init\n"
    "is called with the song number - 1 in A before the picture shows; its play routine at\n"
    "raster line 251, the first line of the lower border (on every machine); the fade steps\n"
    "in between and slows down when a step needs more than its frames. Before anything is\n"
    "placed, the tune's init and 3,000 or more play calls run on a 6502 with the same memory:\n"
    "nothing is placed on the zero page or RAM the tune writes, and the fade players' 5\n"
    "zero-page bytes go where the tune neither reads nor writes. A song timed by CIA 1's timer\n"
    "plays at the rate its init sets (or the default 60 calls a second) from raster\n"
    "interrupts spread over the frame. Refused: RSID tunes, a CIA timer stopped, run once or\n"
    "changed while playing, a play address of 0, tunes below $0400 or over $d000-$dfff, over\n"
    "the interrupt vectors at $fffa-$ffff, tunes too big for any layout, and tunes that cannot\n"
    "be measured: an unstable opcode (ANE, LAX # but for LAX #0, SHA, SHX, SHY, TAS) or a jam,\n"
    "a jump into the I/O area or where nothing was loaded, a play call over 15,000 cycles,\n"
    "an init that does not return.\n"
    "\n" DUSKLET_FADE_TABLE_HELP "\n" DUSKLET_PALETTE_HELP "\n" DUSKLET_PAINT_FILES_HELP,
    options,
    run};
