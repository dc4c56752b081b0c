// dusklet-fade info: what a coder needs to know about a grid before using it:
// its range of start values, how many cells start at each, when the last
// cell has finished and how long that takes, and the grid itself.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "core/preview_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr option_entry delay_option{"--delay", true};
constexpr option_entry output_option{"-o", true};
constexpr std::array<option_entry, 2> options{delay_option, output_option};
constexpr int histogram_per_line = 8;

std::string hex_byte(int value)
{
    static constexpr std::string_view digits = "0123456789abcdef";
    return {digits[static_cast<std::size_t>(value >> 4)], digits[static_cast<std::size_t>(value & 15)]};
}

std::string seconds(int milliseconds)
{
    std::string text = std::to_string(milliseconds / 1000) + ".";
    const int rest = milliseconds % 1000;
    text += std::to_string(rest / 100) + std::to_string(rest / 10 % 10) + std::to_string(rest % 10);
    return text + " s";
}

// "$0c:12" padded to a fixed width, so that the columns line up.
std::string histogram_entry(int value, int count)
{
    std::string entry = "$";
    entry.append(hex_byte(value)).append(":").append(std::to_string(count));
    entry.resize(10, ' ');
    return entry;
}

std::string describe(const std::string& name, const fade_grid& grid, int delay_ms)
{
    std::array<int, 256> counts{};
    for (const std::uint8_t value : grid)
        ++counts[value];
    const int smallest = *std::min_element(grid.begin(), grid.end());
    const int largest = *std::max_element(grid.begin(), grid.end());
    const auto distinct = std::count_if(counts.begin(), counts.end(), [](int count) { return count > 0; });
    const int finished = largest + fade_length - 1;

    std::string text = name + "\n";
    text += "start values:  " + std::to_string(distinct) + " different, smallest " + std::to_string(smallest) +
            " ($" + hex_byte(smallest) + "), largest " + std::to_string(largest) + " ($" + hex_byte(largest) + ")\n";
    text += "last cell:     finishes in frame " + std::to_string(finished) + " (largest + 15)\n";
    std::string at_delay = "at " + std::to_string(delay_ms) + " ms:";
    at_delay.resize(15, ' ');
    text += at_delay + "frames 1.." + std::to_string(finished) + " take " + seconds(finished * delay_ms) +
            "; the editor's preview (" + std::to_string(preview_frame_count) + " frames) " +
            seconds(preview_frame_count * delay_ms) + "\n";

    text += "\ncells per start value ($value:cells):\n";
    int on_line = 0;
    for (int value = 0; value < 256; ++value) {
        if (counts[static_cast<std::size_t>(value)] == 0)
            continue;
        text += (on_line == 0 ? "  " : "") + histogram_entry(value, counts[static_cast<std::size_t>(value)]);
        if (++on_line == histogram_per_line) {
            while (text.back() == ' ')
                text.pop_back();
            text += "\n";
            on_line = 0;
        }
    }
    if (on_line > 0) {
        while (text.back() == ' ')
            text.pop_back();
        text += "\n";
    }

    text += "\ngrid (" + std::to_string(fade_rows) + " rows of " + std::to_string(fade_columns) +
            " cells, hexadecimal):\n";
    for (int row = 0; row < fade_rows; ++row) {
        text += " ";
        for (int column = 0; column < fade_columns; ++column)
            text.append(" ").append(hex_byte(grid[static_cast<std::size_t>(fade_cell_index(column, row))]));
        text += "\n";
    }
    return text;
}

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() != 1)
        return usage_error(entry, "expected one FADE");
    int delay_ms = 0;
    std::string reason;
    if (!read_preview_delay(command, delay_ms, reason))
        return usage_error(entry, reason);
    const std::string output(option_value(command, output_option.name).value_or("-"));

    fade_grid grid{};
    std::string error;
    if (!load_grid_file(command.positional[0], grid, error))
        return failure(error);
    if (!write_output(output, describe(command.positional[0], grid, delay_ms), error))
        return failure(error);
    return exit_success;
}

}  // namespace

const command_entry info_command{
    "info",
    "dusklet-fade info FADE [--delay MS] [-o OUT]",
    "Describes the fadedata file FADE:\n"
    "  - how many different start values it holds, the smallest and the largest;\n"
    "  - the frame in which the last cell finishes its 16-frame fade (largest + 15);\n"
    "  - how long that takes at the given delay per frame, and how long the editor's preview,\n"
    "    which always plays 272 frames, takes;\n"
    "  - how many cells start at each value that occurs ($value:cells, eight to a line);\n"
    "  - the grid itself, 25 rows of 40 values in hexadecimal.\n"
    "\n"
    "  --delay MS  milliseconds per frame, 1..99 as in the editor (default 40, the editor's)\n"
    "  -o OUT      the file to write (default, and -: standard output)\n",
    options,
    run};
