// dusklet-fade export: a fadedata file as source text for an assembler or a
// C compiler (export/exports.h), to standard output unless -o names a file.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "export/exports.h"

#include <array>

namespace {

constexpr option_entry format_option{"--format", true};
constexpr option_entry label_option{"--label", true};
constexpr option_entry output_option{"-o", true};
constexpr std::array<option_entry, 3> options{format_option, label_option, output_option};
constexpr std::string_view default_label = "fadedata";

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() != 1)
        return usage_error(entry, "expected one IN");
    const auto format_name = option_value(command, format_option.name);
    if (!format_name)
        return usage_error(entry, "missing --format acme|64tass|kickass|ca65|c");
    const auto format = export_format_named(*format_name);
    if (!format)
        return usage_error(entry, "unknown format " + std::string(*format_name) + " (acme, 64tass, kickass, ca65, c)");
    const std::string_view label = option_value(command, label_option.name).value_or(default_label);
    if (const std::string problem = label_problem(label, *format); !problem.empty())
        return usage_error(entry, problem);
    const std::string output(option_value(command, output_option.name).value_or("-"));

    const std::string& input = command.positional[0];
    fade_grid grid{};
    std::string error;
    if (!load_grid_file(input, grid, error))
        return failure(error);
    if (!write_output(output, export_grid(grid, *format, label, input), error))
        return failure(error);
    return exit_success;
}

}  // namespace

const command_entry export_command{
    "export",
    "dusklet-fade export IN --format acme|64tass|kickass|ca65|c [--label NAME] [-o OUT]",
    "Writes the fadedata file IN as source text: a comment naming IN, the label, then one line\n"
    "per cell row, 25 lines of 40 values in hexadecimal.\n"
    "\n"
    "Formats:\n"
    "  acme       ACME: the label alone on its line, then !byte $xx,...\n"
    "  64tass     64tass: the label alone on its line, then .byte $xx,...\n"
    "  kickass    Kick Assembler: label:, then .byte $xx,...\n"
    "  ca65       ca65 (cc65): label:, then .byte $xx,...\n"
    "  c          C: const unsigned char NAME[1000] = { 0xxx, ... };\n"
    "\n"
    "  --format F    one of the formats above\n"
    "  --label NAME  the name of the table (default fadedata): letters, digits and _, not\n"
    "                starting with a digit; for the assemblers not a 6502 mnemonic, nor a, x,\n"
    "                y, z or f (registers and ca65's address forms); for C not a keyword\n"
    "  -o OUT        the file to write (default, and -: standard output)\n"
    "\n"
    "Example: dusklet-fade export intro.fade --format acme --label intro_fade -o intro_fade.asm\n",
    options,
    run};
