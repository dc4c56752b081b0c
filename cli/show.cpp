// dusklet-fade show: a picture show, several Koala pictures fading in and out
// one after the other with one tune through, as a crunched C64 program
// (c64/program/picture_show.h).  The pictures come from a list file, one line
// each: PICTURE FADE-IN [FADE-OUT|same|reverse] [SECONDS|key], names relative
// to the list's folder, '#' starting a comment; a script writes such a list
// more easily than a long command line.
#include "base/file_io.h"
#include "base/tune_file.h"
#include "c64/crunch/crunched_program.h"
#include "c64/player/fade_player.h"
#include "c64/program/fade_program.h"
#include "c64/program/picture_show.h"
#include "c64/program/picture_show_plan.h"
#include "c64/program/show_program.h"
#include "c64/program/show_tune.h"
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "cli/disk_image.h"
#include "cli/fade_table_option.h"
#include "cli/palette_option.h"
#include "core/transforms.h"
#include "core/whole_number.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

constexpr option_entry output_option{"-o", true};
constexpr option_entry delay_option{"--delay", true};
constexpr option_entry sid_option{"--sid", true};
constexpr option_entry song_option{"--song", true};
constexpr option_entry end_option{"--end", true};
constexpr option_entry map_option{"--map", false};
constexpr option_entry zp_option{"--zp", true};
constexpr std::array<option_entry, 10> options{output_option, delay_option, sid_option,    song_option,
                                               end_option,    map_option,   zp_option,     ladder_option,
                                               fade_table_option, palette_option};

constexpr int default_hold_seconds = 5;
constexpr std::size_t max_list_bytes = 1 << 16;

std::string resolved(const std::filesystem::path& folder, const std::string& name)
{
    const std::filesystem::path path(name);
    return path.is_absolute() ? name : (folder / path).string();
}

// One line of the list into picture; false with the message (naming the list's line).
bool read_list_line(const std::vector<std::string>& words, const std::filesystem::path& folder,
                    const std::string& where, const std::optional<given_palette>& palette, show_picture& picture,
                    std::string& error)
{
    if (words.size() < 2 || words.size() > 4) {
        error = where + ": expected PICTURE FADE-IN [FADE-OUT|same|reverse] [SECONDS|key]";
        return false;
    }
    picture.hold_seconds = default_hold_seconds;
    if (words.size() > 3) {
        if (words[3] == "key") {
            picture.hold_seconds = 0;
        } else {
            const auto seconds = parse_whole_number(words[3], 1, max_hold_seconds);
            if (!seconds) {
                error = where + ": the hold must be key or 1.." + std::to_string(max_hold_seconds) +
                        " seconds, not " + words[3];
                return false;
            }
            picture.hold_seconds = *seconds;
        }
    }
    c64_picture_file file;
    const std::string picture_path = resolved(folder, words[0]);
    if (!load_c64_picture_file(picture_path, file, "The picture show needs", error, palette_of(palette)))
        return false;
    if (file.kind != picture_kind::koala) {
        error = picture_path + ": the picture show needs a multicolour (Koala) picture";
        return false;
    }
    picture.picture = file.picture;
    picture.name = words[0];
    if (!load_grid_file(resolved(folder, words[1]), picture.fade_in, error))
        return false;
    const std::string out = words.size() > 2 ? words[2] : "reverse";
    if (out == "same")
        picture.fade_out = picture.fade_in;
    else if (out == "reverse")
        picture.fade_out = apply_transform(picture.fade_in, {transform_kind::reverse, 0});
    else if (!load_grid_file(resolved(folder, out), picture.fade_out, error))
        return false;
    return true;
}

bool read_show_list(const std::string& path, const std::optional<given_palette>& palette,
                    std::vector<show_picture>& pictures, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!read_file_start(path, max_list_bytes, bytes, reason)) {
        error = path + ": " + reason;
        return false;
    }
    const std::string text(bytes.begin(), bytes.end());
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        show_picture picture;
        if (!read_list_line(words, folder, path + ":" + std::to_string(number), palette, picture, error))
            return false;
        pictures.push_back(std::move(picture));
    }
    if (pictures.empty()) {
        error = path + ": the list names no picture";
        return false;
    }
    return true;
}

struct show_options {
    picture_show_settings settings;
    std::optional<std::string> tune_path;
    int song = 0;
    std::optional<int> zero_page;
};

int read_options(const command_entry& entry, const parsed_command& command, show_options& o)
{
    if (const auto sid = option_value(command, sid_option.name))
        o.tune_path = std::string(*sid);
    if (const auto song = option_value(command, song_option.name)) {
        if (!o.tune_path)
            return usage_error(entry, "--song needs --sid");
        const auto value = parse_whole_number(*song, 1, 256);
        if (!value)
            return usage_error(entry, "--song must be 1..256, not " + std::string(*song));
        o.song = *value;
    }
    if (const auto zp = option_value(command, zp_option.name)) {
        const auto value = parse_address(*zp, player_min_zero_page, player_max_zero_page);
        if (!value)
            return usage_error(entry, "--zp must be an address from $02 to $fb, not " + std::string(*zp));
        o.zero_page = *value;
    }
    if (const auto end = option_value(command, end_option.name)) {
        if (*end == "loop")
            o.settings.ending = show_ending::loop;
        else if (*end == "last")
            o.settings.ending = show_ending::last_picture;
        else if (*end == "black")
            o.settings.ending = show_ending::black;
        else
            return usage_error(entry, "--end must be loop, last or black, not " + std::string(*end));
    }
    if (const auto delay = option_value(command, delay_option.name)) {
        const auto value = parse_whole_number(*delay, 1, max_program_delay_ms);
        if (!value)
            return usage_error(entry, "--delay must be 1.." + std::to_string(max_program_delay_ms) +
                                         " milliseconds, not " + std::string(*delay));
        o.settings.delay_ms = *value;
    }
    return use_fade_table_option(entry, command, o.settings.fade);
}

// The fade players' 5 zero-page bytes beside the tune when the choice beside it lies over the
// decruncher's: the highest the tune does not touch that do not; -1 when there are none.
int zero_page_beside_decruncher(const tune_footprint& footprint)
{
    const int first = show_decrunch_zero_page, last = first + show_decrunch_zero_page_size;
    for (int at = player_max_zero_page; at >= player_min_zero_page; --at) {
        bool free = at >= last || at + player_zero_page_size <= first;
        for (int i = 0; free && i < player_zero_page_size; ++i)
            free = !footprint_touches_zero_page(footprint, at + i);
        if (free)
            return at;
    }
    return -1;
}

// Why the players' or the tune's zero page lies over the decruncher's, or "".
std::string decrunch_zero_page_clash(const tune_footprint* footprint, int players)
{
    const int first = show_decrunch_zero_page;
    const int last = first + show_decrunch_zero_page_size;
    if (players < last && first < players + player_zero_page_size)
        return "the fade players' zero page lies over the decruncher's ($e0-$ea)";
    for (int a = first; footprint != nullptr && a < last; ++a)
        if (footprint_touches_zero_page(*footprint, a))
            return "the tune uses the zero page the show's decruncher needs ($e0-$ea)";
    return "";
}

int write_show(const std::string& output, std::vector<std::uint8_t> prg)
{
    std::string error;
    crunched_program crunched;
    if (!crunch_program(prg, crunched, error))
        return failure(error);
    const std::string line = crunch_sizes_text(prg.size(), crunched.prg.size()) + "\n";
    std::fputs(line.c_str(), output == "-" ? stderr : stdout);
    const bool written = is_disk_image_path(output)
                             ? write_disk_image(output, crunched.prg, default_disk_names(output), error)
                             : write_output(output, crunched.prg, error);
    return written ? exit_success : failure(error);
}

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() != 1)
        return usage_error(entry, "expected one LIST of pictures");
    const auto output = option_value(command, output_option.name);
    if (!output)
        return usage_error(entry, "the program file is missing: -o OUT.prg");
    show_options o;
    if (const int status = read_options(entry, command, o); status != exit_success)
        return status;
    std::string error;
    std::optional<given_palette> palette;
    if (!load_palette_option(command, palette, error))
        return failure(error);
    std::vector<show_picture> pictures;
    if (!read_show_list(command.positional[0], palette, pictures, error))
        return failure(error);
    psid_tune tune;
    show_tune_check check;
    o.settings.zero_page = o.zero_page.value_or(show_zero_page);
    if (o.tune_path) {
        if (!read_tune_file(*o.tune_path, tune, error))
            return failure(*o.tune_path + ": " + error);
        check = check_show_tune(tune, o.song, o.zero_page);
        if (!check.error.empty())
            return failure(*o.tune_path + ": " + check.error);
        if (check.rate.by_cia)
            return failure(*o.tune_path + ": the picture show plays tunes timed by the video frame; this song is "
                                          "timed by CIA 1");
        o.settings.tune = &tune;
        o.settings.footprint = &check.footprint;
        o.settings.song = check.song;
        o.settings.zero_page = check.zero_page;
        if (!o.zero_page && !decrunch_zero_page_clash(nullptr, check.zero_page).empty())
            o.settings.zero_page = zero_page_beside_decruncher(check.footprint);
        if (o.settings.zero_page < 0)
            return failure(*o.tune_path + ": the tune leaves no 5 zero-page bytes for the fade players beside the "
                                          "decruncher's ($e0-$ea)");
    }
    if (const std::string clash = decrunch_zero_page_clash(o.settings.footprint, o.settings.zero_page); !clash.empty())
        return failure(clash);
    picture_show_program program;
    if (!build_picture_show(pictures, o.settings, program, error)) {
        const int status = failure(error + "; the memory map so far:");
        std::fputs(memory_map_text(program.map).c_str(), stderr);
        return status;
    }
    if (const int status = write_show(std::string(*output), std::move(program.prg)); status != exit_success)
        return status;
    if (command.flags.contains(map_option.name))
        std::fputs(memory_map_text(program.map).c_str(), *output == "-" ? stderr : stdout);
    return exit_success;
}

}  // namespace

const command_entry show_command{
    "show",
    "dusklet-fade show LIST -o OUT.prg [--sid TUNE.sid [--song N]] [--end loop|last|black] [--delay MS]\n"
    "       [--fade-table ladder|smooth|FILE | --ladder FILE] [--palette FILE] [--zp ADDR] [--map]",
    "Writes a picture show: a crunched C64 program (LOAD\"OUT\",8,1 and RUN, or SYS 2061) that\n"
    "shows the Koala pictures of LIST one after the other, each fading in, held and fading out,\n"
    "with one tune through. LIST is a text file with one picture a line:\n"
    "\n"
    "  PICTURE FADE-IN [FADE-OUT|same|reverse] [SECONDS|key]\n"
    "\n"
    "PICTURE is a Koala picture (or another multicolour paint file, or an image that obeys the\n"
    "C64's rules, see convert), FADE-IN the fadedata file of its fade-in, FADE-OUT that of its\n"
    "fade-out, or same (the fade-in's grid played as a fade-out) or reverse (the fade-in's grid\n"
    "reversed; default), and the hold 1..1300 seconds or until a key (default 5 seconds). Names\n"
    "are relative to LIST's folder; '#' starts a comment. Between two pictures the screen goes\n"
    "black. The pictures lie crunched in memory; the next one is decrunched while the current\n"
    "one is held, into the VIC-II bank not on screen, so a hold lasts at least as long as that\n"
    "(under a second on PAL); where memory is short (a tune at $1000) its fade-in player is\n"
    "decrunched in the black between the pictures instead (about 0.65 s). Every video frame\n"
    "shows exactly one fade frame, on PAL and NTSC.\n"
    "\n"
    "  -o OUT.prg     the program file to write (-: standard output), or OUT.d64: a disk image\n"
    "                 with the program on it (cc1541); required\n"
    "  --sid TUNE.sid a PSID tune to play throughout, from a raster interrupt, as prg plays it\n"
    "  --song N       the song to play, counted from 1 (default: the tune's start song)\n"
    "  --end loop|last|black\n"
    "                 after the last picture: start again with the first (loop), stay on the\n"
    "                 last picture (last), or fade it out and stay black (black; default)\n"
    "  --delay MS     milliseconds per fade frame, 1..5000 (default 40), as for prg\n"
    "  --fade-table ladder|smooth|FILE, --ladder FILE, --palette FILE\n"
    "                 as for prg\n"
    "  --zp ADDR      the fade players' 5 zero-page bytes, $02..$fb, not over $e0-$ea (the\n"
    "                 decruncher's); default: $f0, or beside a tune the highest it leaves free\n"
    "  --map          print the show's memory map: what lies where, and what is free\n"
    "\n"
    "A show that does not fit is refused with the piece that found no room and the map so far;\n"
    "so is a tune that does not lie within $0801-$cfff clear of the show's screens, bitmaps and\n"
    "player place, one timed by a CIA timer, and one that uses the decruncher's zero page.\n",
    options,
    run};
