// dusklet-fade generate: a whole grid from a named shape (core/generators.h).
// An option that the chosen shape does not use is a usage error rather than
// silently ignored, so that a typo in a build script shows at once.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "cli/palette_option.h"
#include "core/generators.h"

#include <array>
#include <charconv>

namespace {

constexpr option_entry to_option{"--to", true};
constexpr option_entry at_option{"--at", true};
constexpr option_entry seed_option{"--seed", true};
constexpr option_entry picture_option{"--picture", true};
constexpr option_entry reverse_option{"--reverse", false};
constexpr option_entry output_option{"-o", true};
constexpr std::array<option_entry, 7> options{palette_option, to_option, at_option, seed_option, picture_option, reverse_option,
                                             output_option};

// A whole decimal number 0..4294967295.
std::optional<std::uint32_t> parse_seed(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "COL,ROW" within the grid into settings; false when it is anything else.
bool parse_centre(std::string_view text, shape_settings& settings)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    const auto column = parse_whole_number(text.substr(0, comma), 0, fade_columns - 1);
    const auto row = parse_whole_number(text.substr(comma + 1), 0, fade_rows - 1);
    if (!column || !row)
        return false;
    settings.centre_column = *column;
    settings.centre_row = *row;
    return true;
}

bool has_centre(fade_shape shape)
{
    return shape == fade_shape::circle || shape == fade_shape::diamond || shape == fade_shape::box;
}

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() != 1)
        return usage_error(entry, "expected one SHAPE");
    const auto shape = shape_named(command.positional[0]);
    if (!shape)
        return usage_error(entry, "unknown shape " + command.positional[0] +
                                     " (sweep-right, sweep-down, diagonal, circle, diamond, box, spiral, "
                                     "dissolve, brightness)");
    shape_settings settings;
    settings.shape = *shape;
    settings.reverse = command.flags.contains(reverse_option.name);
    if (const auto to = option_value(command, to_option.name)) {
        const auto value = parse_whole_number(*to, 1, 255);
        if (!value)
            return usage_error(entry, "--to must be a last frame 1..255, not " + std::string(*to));
        settings.last_frame = *value;
    }
    if (const auto at = option_value(command, at_option.name)) {
        if (!has_centre(*shape))
            return usage_error(entry, "--at applies to circle, diamond and box only");
        if (!parse_centre(*at, settings))
            return usage_error(entry, "--at must be COL,ROW with COL 0..39 and ROW 0..24, not " + std::string(*at));
    }
    if (const auto seed = option_value(command, seed_option.name)) {
        if (*shape != fade_shape::dissolve)
            return usage_error(entry, "--seed applies to dissolve only");
        const auto value = parse_seed(*seed);
        if (!value)
            return usage_error(entry, "--seed must be a whole number 0..4294967295, not " + std::string(*seed));
        settings.seed = *value;
    }
    const auto picture_path = option_value(command, picture_option.name);
    if (picture_path && *shape != fade_shape::brightness)
        return usage_error(entry, "--picture applies to brightness only");
    if (!picture_path && *shape == fade_shape::brightness)
        return usage_error(entry, "brightness needs --picture FILE");
    const auto output = option_value(command, output_option.name);
    if (!output)
        return usage_error(entry, "missing -o OUT");

    std::vector<std::uint32_t> pixels;
    std::string error;
    if (option_value(command, palette_option.name) && !picture_path)
        return usage_error(entry, "--palette is for the image of --picture");
    if (picture_path) {
        std::optional<given_palette> palette;
        if (!load_palette_option(command, palette, error))
            return failure(error);
        if (!load_cell_pixels(std::string(*picture_path), pixels, error, palette_of(palette)))
            return failure(error);
        settings.picture_pixels = pixels;
    }
    const fade_grid grid = generate_shape(settings);
    if (!write_output(std::string(*output), grid, error))
        return failure(error);
    return exit_success;
}

}  // namespace

const command_entry generate_command{
    "generate",
    "dusklet-fade generate SHAPE [--to N] [--at COL,ROW] [--seed S] [--picture FILE [--palette FILE]] [--reverse] -o OUT",
    "Writes a fadedata file (1000 bytes) that fades the cells in the order of a shape. The shape\n"
    "gives each cell a position t from 0 (first) to 1 (last); the cell starts at frame round(t * N).\n"
    "\n"
    "Shapes:\n"
    "  sweep-right   column by column from the left (t = column / 39)\n"
    "  sweep-down    row by row from the top (t = row / 24)\n"
    "  diagonal      from the top-left corner to the bottom-right ((column + row) / 63)\n"
    "  circle        rings from the centre: the distance from it over the largest in the grid\n"
    "  diamond       the same with |columns| + |rows| as the distance\n"
    "  box           the same with the larger of |columns| and |rows|: square rings\n"
    "  spiral        clockwise from the top-left corner inwards, one cell after the other\n"
    "  dissolve      every cell at a random place in the order, the same for the same seed\n"
    "  brightness    the brightest cells of a picture first (the mean luma, 0.299 R + 0.587 G\n"
    "                + 0.114 B, of each cell's 8x8 pixels); equal cells left to right, top down\n"
    "\n"
    "  -o OUT          the fadedata file to write; - writes it to standard output\n"
    "  --to N          the last start frame, 1..255 (default 255)\n"
    "  --at COL,ROW    the centre of circle, diamond and box: column 0..39, row 0..24\n"
    "                  (default 20,12)\n"
    "  --seed S        the seed of dissolve, 0..4294967295 (default 1)\n"
    "  --picture FILE  the picture of brightness: Koala (.koa, .kla), Advanced Art Studio (.art,\n"
    "                  .aas, .hpi), an image that obeys the C64's rules (its 1000 cells, as\n"
    "                  convert reads it) or any other picture SDL2_image reads (stretched to\n"
    "                  320x200)\n"
    "  --palette FILE  the palette an image of --picture was drawn in (see below)\n"
    "  --reverse       the shape backwards: t becomes 1 - t\n"
    "\n" DUSKLET_PALETTE_HELP "\n"
    "Example: dusklet-fade generate circle --at 0,0 --to 128 -o corner.fade\n",
    options,
    run};
