#include "cli/command_line.h"

#include <charconv>
#include <cstdio>
#include <iostream>

std::optional<parsed_command> parse_command(const command_spec& spec, std::span<const std::string> args,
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
        const option_spec* found = nullptr;
        for (const option_spec& option : spec.options)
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

int usage_error(const command_spec& spec, std::string_view reason)
{
    std::cerr << "dusklet-fade: " << reason << "\nUsage: " << spec.usage << "\n";
    return exit_usage;
}

int failure(std::string_view message)
{
    std::cerr << "ERROR: " << message << "\n";
    return exit_failure;
}

std::optional<std::string_view> option_value(const parsed_command& command, std::string_view name)
{
    const auto found = command.values.find(name);
    if (found == command.values.end())
        return std::nullopt;
    return found->second;
}

std::optional<int> parse_int(std::string_view text, int min, int max)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

void print_command_help(const command_spec& spec)
{
    std::cout << "Usage: " << spec.usage << "\n\n" << spec.description;
    std::cout.flush();
}
