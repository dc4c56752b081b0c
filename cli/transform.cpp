// dusklet-fade transform: a fadedata file through one or more transforms
// (core/transforms.h), applied left to right.  Every operation is checked
// before the input is read, so a typo in the last one costs nothing.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "core/transforms.h"

#include <array>
#include <vector>

namespace {

constexpr option_entry output_option{"-o", true};
constexpr std::array<option_entry, 1> options{output_option};

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() < 2)
        return usage_error(entry, "expected IN and at least one OP");
    std::vector<grid_transform> transforms;
    for (std::size_t i = 1; i < command.positional.size(); ++i) {
        const auto transform = parse_transform(command.positional[i]);
        if (!transform)
            return usage_error(entry, "unknown operation " + command.positional[i] +
                                         " (reverse, mirror-x, mirror-y, shift:K with K -255..255, "
                                         "stretch:N with N 0..255)");
        transforms.push_back(*transform);
    }
    const auto output = option_value(command, output_option.name);
    if (!output)
        return usage_error(entry, "missing -o OUT");

    fade_grid grid{};
    std::string error;
    if (!load_grid_file(command.positional[0], grid, error))
        return failure(error);
    for (const grid_transform& transform : transforms)
        grid = apply_transform(grid, transform);
    if (!write_output(std::string(*output), grid, error))
        return failure(error);
    return exit_success;
}

}  // namespace

const command_entry transform_command{
    "transform",
    "dusklet-fade transform IN OP [OP ...] -o OUT",
    "Reads the fadedata file IN, applies the operations from left to right and writes the\n"
    "result. IN and OUT may be the same file.\n"
    "\n"
    "Operations:\n"
    "  reverse      each value v becomes min + max - v (the smallest and largest in the grid):\n"
    "               the last cells to start become the first, within the same frames\n"
    "  mirror-x     left and right swapped\n"
    "  mirror-y     top and bottom swapped\n"
    "  shift:K      every value + K (K -255..255), kept within 0..255\n"
    "  stretch:N    the values scaled so that the smallest becomes 0 and the largest N (0..255),\n"
    "               rounded to the nearest; a grid of one value becomes all 0\n"
    "\n"
    "  -o OUT       the fadedata file to write; - writes it to standard output\n"
    "\n"
    "Example: dusklet-fade transform in.fade mirror-x stretch:200 shift:16 -o out.fade\n",
    options,
    run};
