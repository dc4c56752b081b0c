#include "cli/command_line.h"

#include "core/printable_text.h"

#include <cstdio>
#include <iostream>

std::optional<parsed_command> parse_command(const command_entry& entry, std::span<const std::string> args,
                                            std::string& reason)
{
    parsed_command parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is a name (standard input or output), and so is anything not starting with '-'.
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        const option_entry* found = nullptr;
        for (const option_entry& option : entry.options)
            if (option.name == arg)
                found = &option;
        if (found == nullptr) {
            reason = "unknown option " + arg;
            return std::nullopt;
        }
        if (!found->takes_value) {
            parsed.flags.insert(arg);
            continue;
        }
        if (i + 1 >= args.size()) {
            reason = "option " + arg + " needs a value";
            return std::nullopt;
        }
        parsed.values[arg] = args[++i];
    }
    return parsed;
}

int usage_error(const command_entry& entry, std::string_view reason)
{
    std::cerr << "dusklet-fade: " << printable_text(reason) << "\nUsage: " << entry.usage << "\n";
    return exit_usage;
}

int failure(std::string_view message)
{
    std::cerr << "ERROR: " << printable_text(message) << "\n";
    return exit_failure;
}

std::optional<std::string_view> option_value(const parsed_command& command, std::string_view name)
{
    const auto found = command.values.find(name);
    if (found == command.values.end())
        return std::nullopt;
    return found->second;
}

bool read_preview_delay(const parsed_command& command, int& delay_ms, std::string& reason)
{
    delay_ms = default_preview_delay_ms;
    if (const auto delay = option_value(command, "--delay")) {
        const auto value = parse_whole_number(*delay, 1, max_preview_delay_ms);
        if (!value) {
            reason = "--delay must be 1..99 milliseconds, not " + std::string(*delay);
            return false;
        }
        delay_ms = *value;
    }
    return true;
}

void print_command_help(const command_entry& entry)
{
    std::cout << "Usage: " << entry.usage << "\n\n" << entry.description;
    std::cout.flush();
}
