// dusklet-fade: the fade tools of Dusklet for build scripts.  The program
// name is followed by a command; each command parses its own options.
#include "cli/commands.h"

#include "base/system.h"

#include <array>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::array<const command_entry*, 11> commands{
    &generate_command, &transform_command, &export_command,  &render_command, &frame_command,
    &info_command,     &prg_command,       &convert_command, &player_command, &info_picture_command,
    &show_command};

void print_program_usage(std::ostream& out)
{
    out << "Usage: dusklet-fade COMMAND [ARGUMENTS]\n"
           "Fade data of C64 pictures for build scripts: generate, transform, export, render.\n\n"
           "Commands:\n";
    for (const command_entry* command : commands)
        out << "  " << command->usage << "\n";
    out << "\n'dusklet-fade COMMAND --help' describes a command.\n"
           "Exit status: 0 on success, 1 on a failure (one ERROR line on standard error), 2 on a usage error.\n";
}

}  // namespace

int main(int argc, char** argv)
{
    start_program_console(program_kind::console_tool);
    std::vector<std::string> args = program_arguments(argc, argv);
    if (!args.empty())
        args.erase(args.begin());
    if (args.empty()) {
        print_program_usage(std::cerr);
        return exit_usage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        print_program_usage(std::cout);
        return exit_success;
    }
    if (args[0] == "--version") {
        std::cout << "dusklet-fade " DUSKLET_VERSION "\n"
                     "Copyright (c) 2026 The Dusklet developers\n"
                     "License: MIT <https://opensource.org/licenses/MIT>. There is NO WARRANTY.\n"
                     "\n"
                     "What it writes (fadedata, exports, GIF and PNG files, C64 programs) is yours,\n"
                     "free of any condition of this license.\n";
        return exit_success;
    }
    for (const command_entry* command : commands) {
        if (command->name != args[0])
            continue;
        const std::span<const std::string> rest = std::span<const std::string>(args).subspan(1);
        for (const std::string& arg : rest)
            if (arg == "--help" || arg == "-h") {
                print_command_help(*command);
                return exit_success;
            }
        std::string reason;
        const auto parsed = parse_command(*command, rest, reason);
        if (!parsed)
            return usage_error(*command, reason);
        return command->run(*command, *parsed);
    }
    std::cerr << "dusklet-fade: unknown command " << args[0] << "\n";
    print_program_usage(std::cerr);
    return exit_usage;
}
