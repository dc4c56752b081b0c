// The fade player of `dusklet-fade player`: the fade step of the program of
// `dusklet-fade prg`, without the program around it, for the coder's own
// demo: at the origin the coder chooses, `JMP init` and `JMP step`, then the
// code and the tables, as 6502 records (c64/machine/asm6502.h) that give both the
// source text for an assembler and the bytes of a .prg file.
//
// init writes frame 0 into the screen memory and colour memory (from page 0
// of the maps) and sets the frame counter; step draws the next frame and
// returns with the carry set once frame 272 is done.  Neither touches any
// memory but its own, the screen memory, colour memory, its zero page and,
// for the Koala background rule, $d021.
#pragma once

#include "c64/machine/asm6502.h"
#include "c64/fade/c64_fade.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int player_min_origin = 0x0200;
inline constexpr int player_zero_page_size = 5;
inline constexpr int player_min_zero_page = 0x02;
inline constexpr int player_max_zero_page = 0x100 - player_zero_page_size;
inline constexpr int default_player_zero_page = 0x100 - player_zero_page_size;
inline constexpr int default_player_screen = 0x0400;
inline constexpr std::string_view default_player_label = "dusklet";

// The kinds of player. in_place: step draws into the screen memory shown (the player of
// `dusklet-fade player`, and the step of `prg --in-place`). double_buffered: the coder's clean
// player (double_buffered_player.h): step draws into the screen matrix not shown and a copy of
// colour memory, and a third entry (origin + 6), called from a raster interrupt in the lower
// border, shows it. show: the show program's (c64/program/show.asm; show_player.h).
enum class player_kind : std::uint8_t { in_place, double_buffered, show };

// The second screen matrix of the double-buffered kinds, in the VIC-II bank of the first; and
// what $d018's upper four bits hold to show each (the show program gives whole $d018 values).
struct second_matrix {
    int screen_b = 0;
    int d018_a = 0;
    int d018_b = 0;
};

// What ties the show program's player to show.asm: the bytes through which its commit asks the
// interrupt to show a frame, and the raster lines on which the commit may start.
struct show_link {
    int switch_request = 0;     // $d018 for the interrupt to show (0: nothing asked)
    int switch_background = 0;  // $d021 with it
    int arm_from = 0;           // the byte holding the first raster line a commit may start on
    int latest_commit_line = 0; // the last line it may start on (commit_timing.h); when that is
                                // earlier, the first buffered_arm_lines lines from arm_from
};

struct player_settings {
    int origin = 0x4000;
    int zero_page = default_player_zero_page;  // player_zero_page_size bytes from here
    int screen = default_player_screen;
    bool background = true;                    // the Koala rule into $d021; else into LABEL_background
    std::string label{default_player_label};  // the start of every label
    std::string made_from;                     // the header's note of where it came from
    bool described = true;                     // count every step's cycles (player.cycles) and state them,
                                               // with the rest the coder needs, in the header comment
    bool steps_counted = false;                // not described: still count every step once
                                               // (player.cycles: steps, init, slowest)
    player_kind kind = player_kind::in_place;
    second_matrix matrix;                      // the double-buffered kinds
    show_link show;                            // the show program's kind
};

// What the player costs, counted by c64/cpu6502 on its own bytes. Cycles include the JSR to
// the entry point (and its JMP) and the RTS.
struct player_cycles {
    long init = 0;
    long fixed_least = 0;  // a step with no cell in its fade window, the cheapest frame
    long fixed_most = 0;   // ... and the dearest
    int cell_least = 0;    // what each cell in its fade window adds
    int cell_most = 0;
    long show_most = 0;    // the double-buffered kind's show entry at its dearest (every group changed)
    long slowest = 0;      // the slowest step of this picture and grid
    int slowest_frame = 0;
    int slowest_cells = 0;  // cells in their fade window in that frame
    std::vector<long> steps;  // every step: frames 1..272, then one call more
};

struct fade_player {
    bool hires = false;
    asm_program program;
    std::vector<std::uint8_t> bytes;  // from the origin up to end
    int step_address = 0;             // the step routine itself (behind the JMP)
    int tables_address = 0;
    int end = 0;                      // one past the last byte
    player_cycles cycles;
};

// Why the screen memory cannot be at address, or "" when it can: the VIC-II needs it at a
// multiple of $0400 where it sees RAM (not under its character ROM images at $1000-$1fff and
// $9000-$9fff), above the zero page and stack, and outside the I/O area $d000-$dfff.
std::string player_screen_problem(int address);

// The second screen matrix the double-buffered player takes beside screen when none is given:
// $0800 above it (as the show program's $0400 and $0c00, clear of a program at $0801), else the
// nearest the VIC-II can show in its bank: $0400 below, $0400 above, $0800 below.
int default_second_screen(int screen);

// Why screen_b cannot be the second matrix beside screen, or "" when it can: a matrix the VIC-II
// can show (player_screen_problem), not screen itself, in the same 16 KiB bank.
std::string second_screen_problem(int screen, int screen_b);

// The matrices and their $d018 bits (4-7).
second_matrix second_matrix_of(int screen, int screen_b);

// Why label cannot start the player's labels in every dialect, or "" when it can.
std::string player_label_problem(std::string_view label);

// The player for a Koala (multicolour) or Art Studio (hires) picture and the grid's fade with
// the settings, laid out from settings.origin. False with a plain reason for another kind of
// picture, or when the player would run past $ffff, into $d000-$dfff or over the screen.
[[nodiscard]] bool build_fade_player(picture_kind kind, const c64_picture& picture, const fade_grid& grid,
                                     const c64_fade_settings& fade, const player_settings& settings,
                                     fade_player& player, std::string& reason);

// The raster line from which the buffered player's commit may start in a frame (the beam has
// fetched row 0, the first group's), and the rows' fetch lines (the bitmap at $d011 = $3b: row
// r on line $33 + 8 r).  The show program keeps the first line at arm_from: buffered_arm_line,
// or the line its interrupt ended on when that is later.
inline constexpr int buffered_first_row_line = 0x33;
inline constexpr int buffered_switch_line = 251;  // the show program's interrupt
inline constexpr int buffered_arm_line = 0x34;     // below row 0
inline constexpr int buffered_arm_lines = 12;      // the lines from arm_from in which any commit may start

// Where the in-place code of the program of `prg --in-place` finds what the player keeps itself:
// its tables, screen memory, zero page and the Koala background rule's parameters.
struct in_place_layout {
    int origin = 0;
    int zero_page = 0;
    int screen = 0;
    int maps = 0, heads = 0, nexts = 0, orig_screen = 0, orig_colram = 0;
    int switch_frame = 0, background_before = 0, background_after = 0;
};

// The in-place player's init (label fade_first_frame) and step (fade_next_frame), and nothing
// else, from layout.origin, writing the background into $d021: the code of `prg --in-place`.
// False with the assembler's reason.
[[nodiscard]] bool build_in_place_code(bool hires, const in_place_layout& layout, asm_program& program,
                                       std::vector<std::uint8_t>& bytes, std::string& reason);

// Where a player's parts end, counted from its origin: its code (up to the tables), the page
// tables (up to the picture's colour data) and the whole player. They depend on the kind, the
// settings and the origin's place within its page, never on the picture or the grid: the
// records are laid out with empty tables, neither encoded nor counted.
struct player_extent {
    int code = 0;
    int tables = 0;
    int size = 0;
};
player_extent fade_player_extent(picture_kind kind, const player_settings& settings);

// The player as a .prg file: its origin (low byte first), then its bytes.
std::vector<std::uint8_t> player_prg_file(const fade_player& player);
