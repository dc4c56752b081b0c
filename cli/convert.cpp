// dusklet-fade convert: a C64 picture (a Koala or Art Studio file, another
// paint program's file, or an image that obeys the C64's rules) written as a
// Koala or Art Studio file, the format chosen by the output's name.  A
// picture keeps its mode where it can: a multicolour picture goes into an Art
// Studio file only when no cell has more than two colours, a hires one into a
// Koala file only when its pixels come in pairs; otherwise the error says
// which cells or pixel stand in the way.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "cli/paint_files_help.h"
#include "cli/palette_option.h"
#include "c64/picture/c64_formats.h"
#include "c64/picture/c64_image.h"

#include <array>
#include <vector>

namespace {

constexpr option_entry output_option{"-o", true};
constexpr std::array<option_entry, 2> options{output_option, palette_option};

// The picture in the other mode, the same colour numbers in every pixel; false with the reason
// when that mode cannot hold them.
bool change_mode(const c64_picture_file& from, picture_kind to, c64_picture& picture, std::string& reason)
{
    std::vector<std::uint8_t> colours(c64_pixel_count);
    const std::span<std::uint8_t, c64_pixel_count> numbers(colours.data(), c64_pixel_count);
    decode_colour_numbers(from.picture, from.kind == picture_kind::koala, numbers);
    if (to == picture_kind::koala) {
        if (encode_multicolour(numbers, picture, reason))
            return true;
        reason = "a hires picture goes into a Koala file only when it obeys the multicolour rules: " + reason +
                 "; write it as Art Studio (.art)";
        return false;
    }
    if (encode_hires(numbers, picture, reason))
        return true;
    reason = "a multicolour picture goes into an Art Studio file only when no cell has more than 2 colours: " +
             reason + "; write it as Koala (.koa)";
    return false;
}

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() != 1)
        return usage_error(entry, "expected one picture IN");
    const auto output = option_value(command, output_option.name);
    if (!output)
        return usage_error(entry, "missing -o OUT.koa or -o OUT.art");
    const std::string output_path(*output);
    const picture_kind target = picture_kind_for(output_path);
    if (target == picture_kind::other)
        return usage_error(entry, "OUT must be named as a Koala file (.koa, .kla) or an Art Studio file (.art, "
                                  ".aas, .hpi), not " + output_path);

    const std::string& input_path = command.positional[0];
    c64_picture_file picture;
    std::string error;
    std::optional<given_palette> palette;
    if (!load_palette_option(command, palette, error))
        return failure(error);
    if (!load_c64_picture_file(input_path, picture, "convert needs", error, palette_of(palette)))
        return failure(error);
    if (picture.kind != target) {
        std::string reason;
        c64_picture changed;
        if (!change_mode(picture, target, changed, reason))
            return failure("Cannot write \"" + input_path + "\" as \"" + output_path + "\": " + reason);
        picture.picture = changed;
        picture.kind = target;
    }
    const std::vector<std::uint8_t> bytes = target == picture_kind::koala
                                                ? encode_koala_file(picture.picture)
                                                : encode_art_studio_file(picture.picture, picture.border);
    if (!write_output(output_path, bytes, error))
        return failure(error);
    return exit_success;
}

}  // namespace

const command_entry convert_command{
    "convert",
    "dusklet-fade convert IN -o OUT.koa|OUT.art [--palette FILE]",
    "Writes the C64 picture IN as a Koala file (multicolour; 10003 bytes, load address $6000:\n"
    "bitmap, screen, colour memory, background) or an Advanced Art Studio file (hires; 9009\n"
    "bytes, load address $2000: bitmap, screen, border colour, six zero bytes), by the name of\n"
    "OUT: .koa or .kla for Koala, .art, .aas or .hpi for Art Studio.\n"
    "\n"
    "IN is a Koala or Art Studio file, or a PNG, GIF or BMP (anything SDL2_image reads) that\n"
    "obeys the C64's rules:\n"
    "  - 320x200 pixels, or an emulator screenshot of 384x272 with the standard PAL borders\n"
    "    (the picture at x = 32, y = 35), or either at exactly twice that size in 2x2 blocks;\n"
    "  - every colour within 11 (the distance in RGB) of a colour of the palette the picture\n"
    "    was drawn in: the one --palette gives, or else the one of the published C64 palettes\n"
    "    with the least summed distance over the picture (the 34 palettes of VICE's .vpl files\n"
    "    and png2prg's list, among them Pepto, Colodore, VICE's default, Pixcen, CCS64, Frodo,\n"
    "    Community Colors, Pantaloon, Perplex, Electric, STE, Le Funge and Lenyn; info-picture\n"
    "    says which one a picture was found in);\n"
    "  - multicolour when every pixel equals its right neighbour in pairs and every cell has at\n"
    "    most 4 colours, one of them the background shared by every cell of 4; hires when every\n"
    "    cell has at most 2 colours.\n"
    "A picture that breaks them gets an error naming its colour farthest from the palette and a\n"
    "pixel where it is (and the palettes that came closest), or the cells that break the rules\n"
    "(column,row: colours; the first ten and how many there are).\n"
    "A picture that no published palette fits is still read, in the one that fits it best and\n"
    "with a WARNING line naming it and the largest distance, when it has at most 16 colours and\n"
    "each lies within 60 of its C64 colour there and at most 0.6 times as far from it as from\n"
    "the next nearest, no two on the same C64 colour; one whose colours could mean two colour\n"
    "numbers is refused with the colours in doubt. Give --palette to read it in its own palette.\n"
    "Besides 384x272, every screenshot size VICE writes is read, PAL or NTSC, with normal, full\n"
    "or debug borders, at once or doubled: 384x247 (NTSC, the picture at 32, 23), 404x293\n"
    "(48, 43), 504x312 (136, 51), 420x253 (56, 29), 520x263 (136, 31), and PAL-N's and old\n"
    "NTSC's 420x293 (56, 43), 520x312 (136, 51), 512x262 (136, 31).\n"
    "\n"
    "A cell's colours go into its own screen byte and colour memory wherever they fit, so that\n"
    "they fade with the cell; only a cell of 4 colours shows the shared background, which stays\n"
    "black on the C64 until the whole fade-in is over. A multicolour picture is written as Art\n"
    "Studio only when no cell has more than 2 colours, a hires one as Koala only when its\n"
    "pixels come in pairs and its cells obey the multicolour rules; the pixels stay exactly the\n"
    "same. A screenshot's border colour goes into the Art Studio border byte.\n"
    "\n"
    "  -o OUT        the Koala or Art Studio file to write; required\n"
    "  --palette FILE  the palette IN was drawn in (see below)\n"
    "\n" DUSKLET_PALETTE_HELP "\n" DUSKLET_PAINT_FILES_HELP "\n"
    "Example: dusklet-fade convert drawing.png -o drawing.koa\n",
    options,
    run};
