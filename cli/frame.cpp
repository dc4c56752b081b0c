// dusklet-fade frame: one frame of the fade as a PNG of the picture area,
// blended as the editor's preview shows it or, with --c64, in C64 colours.
#include "cli/commands.h"
#include "cli/fade_table_option.h"
#include "cli/frame_source.h"
#include "cli/paint_files_help.h"
#include "cli/palette_option.h"
#include "cli/png_file.h"
#include "preview/fade_frame.h"

#include <array>
#include <vector>

namespace {

constexpr std::array<option_entry, 7> options{palette_option, fade_out_option, scale_option, output_option,
                                             c64_option,      ladder_option, fade_table_option};

// Every pixel of the 320x200 frame as a scale x scale block.
std::vector<std::uint32_t> scaled_frame(std::span<const std::uint32_t, c64_pixel_count> frame, int scale)
{
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(c64_pixel_count * scale * scale));
    const int width = c64_width * scale;
    for (int y = 0; y < c64_height * scale; ++y)
        for (int x = 0; x < width; ++x)
            scaled[static_cast<std::size_t>(y * width + x)] =
                frame[static_cast<std::size_t>(y / scale * c64_width + x / scale)];
    return scaled;
}

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() != 3)
        return usage_error(entry, "expected PICTURE, FADE and N");
    frame_options settings;
    std::string reason;
    if (!read_frame_options(command, settings, reason))
        return usage_error(entry, reason);
    const auto frame_number = parse_whole_number(command.positional[2], 0, last_preview_frame);
    if (!frame_number)
        return usage_error(entry, "N must be a frame number 0..272, not " + command.positional[2]);

    frame_source source;
    std::string error;
    std::optional<given_palette> palette;
    if (!load_palette_option(command, palette, error))
        return failure(error);
    settings.palette = palette_of(palette);
    if (!load_frame_source(settings, source, error))
        return failure(error);
    std::vector<std::uint32_t> frame(c64_pixel_count);
    draw_source_frame(source, *frame_number, std::span<std::uint32_t, c64_pixel_count>(frame.data(), c64_pixel_count));
    const std::vector<std::uint32_t> pixels =
        scaled_frame(std::span<const std::uint32_t, c64_pixel_count>(frame.data(), c64_pixel_count), settings.scale);
    std::vector<std::uint8_t> png;
    if (!encode_png(pixels, c64_width * settings.scale, c64_height * settings.scale, png, error) ||
        !write_output(settings.output_path, png, error))
        return failure(error);
    return exit_success;
}

}  // namespace

const command_entry frame_command{
    "frame",
    "dusklet-fade frame PICTURE FADE N -o OUT.png [--fade-out] [--scale 1|2] [--c64 [--fade-table ladder|smooth|FILE | --ladder FILE] [--palette FILE]]",
    "Writes one frame of the fade as a PNG of the picture area, exactly as the editor's\n"
    "preview shows it after that frame.\n"
    "\n"
    "  PICTURE       a Koala (.koa, .kla) or Advanced Art Studio (.art, .aas, .hpi) file,\n"
    "                or any picture SDL2_image reads (stretched to 320x200 as the editor\n"
    "                shows it)\n"
    "  FADE          the fadedata file (1000 bytes, one start frame per cell)\n"
    "  N             the frame, 1..272 as the preview counts them; 0 is the start\n"
    "                (black for the fade-in, the picture for the fade-out)\n"
    "  -o OUT.png    the PNG to write; - writes it to standard output\n"
    "  --fade-out    the fade-out (the picture sinks into black) instead of the fade-in\n"
    "  --scale 1|2   1: 320x200 (the default), 2: 640x400\n"
    "  --c64         the frame in C64 colours, as the editor's C64 colour preview (key c)\n"
    "                shows it and a C64 shows it: each cell steps through darker colours of\n"
    "                its fade table instead of blending with black, and a Koala picture's shared\n"
    "                background is black while any cell is not yet (fade-in) or no longer\n"
    "                (fade-out) showing its own colours. PICTURE must be a C64 picture: a\n"
    "                Koala or Art Studio file, or a PNG, GIF or BMP that obeys the C64's\n"
    "                rules (see convert)\n"
    "  --fade-table ladder|smooth|FILE\n"
    "                with --c64: the colours each colour steps through (see below;\n"
    "                default: ladder)\n"
    "  --ladder FILE with --c64: 16 bytes, the colours 0..15 from black to white with 0 first\n"
    "                (default: 0 6 9 11 2 4 8 12 14 10 5 15 3 7 13 1); the fade table of\n"
    "                that ladder\n"
    "  --palette FILE  with --c64: the palette an image PICTURE was drawn in (see below)\n"
    "\n" DUSKLET_FADE_TABLE_HELP "\n" DUSKLET_PALETTE_HELP "\n" DUSKLET_PAINT_FILES_HELP,
    options,
    run};
