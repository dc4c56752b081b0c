// The command line of dusklet-fade: each command's options, parsed into a
// plain record, and the two ways a command ends badly: a usage error (exit
// status 2, the usage on standard error) and a failure (exit status 1, one
// "ERROR: ..." line on standard error).
#pragma once

#include "core/whole_number.h"

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int exit_success = 0;
inline constexpr int exit_failure = 1;
inline constexpr int exit_usage = 2;

struct option_entry {
    std::string_view name;  // "--to", "-o"
    bool takes_value;
};

struct parsed_command {
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> values;  // options with a value, the last one given
    std::set<std::string, std::less<>> flags;                // options without a value
};

struct command_entry;
using command_runner = int (*)(const command_entry& entry, const parsed_command& command);

struct command_entry {
    std::string_view name;
    std::string_view usage;        // one line, after "Usage: "
    std::string_view description;  // the rest of --help
    std::span<const option_entry> options;
    command_runner run;
};

// Splits args (after the command's name) by the entry's options. On an unknown option or a
// missing value returns nullopt with the reason.
std::optional<parsed_command> parse_command(const command_entry& entry, std::span<const std::string> args,
                                            std::string& reason);

// Writes "dusklet-fade: <reason>" and the command's usage to standard error; returns exit_usage.
int usage_error(const command_entry& entry, std::string_view reason);

// Writes "ERROR: <message>" to standard error; returns exit_failure.
int failure(std::string_view message);

// The value of an option, when given.
std::optional<std::string_view> option_value(const parsed_command& command, std::string_view name);

// The editor's preview delay, and the range its speed keys allow.
inline constexpr int default_preview_delay_ms = 40;
inline constexpr int max_preview_delay_ms = 99;

// Reads --delay as a preview delay (1..99 ms; default_preview_delay_ms when not given) into
// delay_ms; false with the reason when the value is anything else.
bool read_preview_delay(const parsed_command& command, int& delay_ms, std::string& reason);

// Writes the command's --help text to standard output.
void print_command_help(const command_entry& entry);
