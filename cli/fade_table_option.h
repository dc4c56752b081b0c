// The colour paths of the C64 fade on the command line: --fade-table
// ladder|smooth|FILE picks a built-in table or reads a fade table file, and
// --ladder FILE, the older way, makes the table of one ladder.  Giving both
// is a usage error.  Every command that fades in C64 colours takes the two
// options through here, so that they read the files and word their errors
// alike; a command calls use_fade_table_option, or the two halves when it
// checks its options before it loads anything.
#pragma once

#include "cli/command_line.h"
#include "c64/fade/c64_fade.h"

#include <optional>
#include <string>

inline constexpr option_entry fade_table_option{"--fade-table", true};
inline constexpr option_entry ladder_option{"--ladder", true};

// The file format and the names, for the commands' --help.
#define DUSKLET_FADE_TABLE_HELP                                                                   \
    "A fade table gives each colour c a path of 16 colours from black to c: at fade-in step k\n" \
    "(0..15) the colour c shows the k-th colour of its path, at fade-out step k the\n"           \
    "(15-k)-th. --fade-table takes ladder (the default: the paths of the ladder\n"               \
    "0 6 9 11 2 4 8 12 14 10 5 15 3 7 13 1), smooth (each colour keeps its own hue while the\n"  \
    "palette has a darker colour of a near hue) or a text file: 16 lines of 16 colour\n"         \
    "numbers 0..15 separated by spaces, line c (from 0) the path of colour c, starting with 0\n" \
    "and ending with c. # starts a comment; blank lines are skipped. A file named ladder or\n"   \
    "smooth is written ./ladder or ./smooth. --ladder FILE and --fade-table cannot be given\n"   \
    "together.\n"

struct fade_table_choice {
    std::optional<std::string> table;        // --fade-table: a built-in table's name or a file
    std::optional<std::string> ladder_path;  // --ladder

    bool given() const { return table || ladder_path; }
};

// Takes --fade-table and --ladder from the command line. False with the reason (a usage error)
// when both are given.
[[nodiscard]] bool read_fade_table_choice(const parsed_command& command, fade_table_choice& choice,
                                          std::string& reason);

// Puts the chosen table into settings (the default when none is chosen). On failure returns
// false with a message naming the file and the reason; settings is then untouched.
[[nodiscard]] bool load_fade_table_choice(const fade_table_choice& choice, c64_fade_settings& settings,
                                          std::string& error);

// Both halves at once: exit_success with the table in settings, or the exit status of the
// usage error or failure it has reported.
int use_fade_table_option(const command_entry& entry, const parsed_command& command, c64_fade_settings& settings);
