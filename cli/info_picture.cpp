// dusklet-fade info-picture: what the tool finds in an image that obeys the
// C64's rules, so that a coder can check a picture before building with it:
// the palette it was read in and how far its colours lie from that
// palette's, its mode, and for multicolour the shared background and how
// many cells show it.  One fact a line, "name: value", in a fixed order.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "cli/palette_option.h"

#include <array>
#include <cstdio>

namespace {

constexpr option_entry output_option{"-o", true};
constexpr std::array<option_entry, 2> options{palette_option, output_option};

std::string one_decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string line(std::string name, const std::string& value)
{
    name += ':';
    name.resize(18, ' ');
    return name + value + "\n";
}

std::string describe(const std::string& path, const image_conversion& facts, bool given)
{
    const bool multicolour = facts.kind == picture_kind::koala;
    std::string text = path + "\n";
    const bool unknown = !facts.warning.empty();
    text += line("palette", facts.palette_name + (given     ? " (given)"
                                                  : unknown ? " (nearest; no known palette holds its colours)"
                                                            : " (detected)"));
    text += line("largest distance",
                 one_decimal(facts.largest_distance) +
                     (unknown ? " (more than " + one_decimal(colour_tolerance) +
                                    ", but each colour means one C64 colour clearly)"
                              : " (at most " + one_decimal(colour_tolerance) + " allowed)"));
    text += line("mode", multicolour ? "multicolour" : "hires");
    text += line("background", multicolour ? std::to_string(facts.picture.background) : "none (hires)");
    text += line("background cells", std::to_string(facts.background_cells));
    return text;
}

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() != 1)
        return usage_error(entry, "expected one IMAGE");
    const std::string output(option_value(command, output_option.name).value_or("-"));
    std::string error;
    std::optional<given_palette> palette;
    if (!load_palette_option(command, palette, error))
        return failure(error);
    image_conversion facts;
    if (!load_c64_image_facts(command.positional[0], facts, error, palette_of(palette)))
        return failure(error);
    if (!write_output(output, describe(command.positional[0], facts, palette.has_value()), error))
        return failure(error);
    return exit_success;
}

}  // namespace

const command_entry info_picture_command{
    "info-picture",
    "dusklet-fade info-picture IMAGE [--palette FILE] [-o OUT]",
    "Describes how the C64 commands read IMAGE, a PNG, GIF or BMP that obeys the C64's rules\n"
    "(see convert), one fact a line:\n"
    "\n"
    "  IMAGE                the file's name as given\n"
    "  palette:             the palette it was read in: the published palette that fits it\n"
    "                       best, \"(detected)\", or the file of --palette, \"(given)\"\n"
    "  largest distance:    how far its colour farthest from that palette lies from its C64\n"
    "                       colour (the distance in RGB; at most 11.0 is allowed)\n"
    "  mode:                multicolour or hires\n"
    "  background:          multicolour: the background colour (0..15) that the cells of four\n"
    "                       colours share; hires: none (hires)\n"
    "  background cells:    how many cells need the background (the cells of four colours),\n"
    "                       which stays black on the C64 until the whole fade-in is over\n"
    "\n"
    "A picture in no known palette whose colours map one to one onto the C64's (see convert)\n"
    "gets its nearest palette, \"(nearest; no known palette holds its colours)\", and the\n"
    "WARNING line convert gives.\n"
    "An image that breaks the rules gets the error convert gives. Koala and Art Studio files\n"
    "hold colour numbers, not colours, and are refused.\n"
    "So are the other paint programs' files that convert reads (Doodle, Amica Paint...).\n"
    "\n"
    "  --palette FILE  the palette IMAGE was drawn in (see below); no detection runs\n"
    "  -o OUT          the file to write (default, and -: standard output)\n"
    "\n" DUSKLET_PALETTE_HELP,
    options,
    run};
