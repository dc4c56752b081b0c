// dusklet-fade render: the whole fade as an animated GIF of the picture
// area, frames 1 to 272 as the editor's preview plays them (in C64 colours
// with --c64, as its C64 colour preview plays them).
#include "cli/commands.h"
#include "cli/fade_table_option.h"
#include "cli/frame_source.h"
#include "cli/paint_files_help.h"
#include "cli/palette_option.h"
#include "preview/fade_frame.h"
#include "export/gif_writer.h"

#include <array>

namespace {

constexpr option_entry delay_option{"--delay", true};
constexpr std::array<option_entry, 8> options{palette_option, fade_out_option, scale_option, delay_option,
                                             output_option,   c64_option,   ladder_option,
                                             fade_table_option};

int run(const command_entry& entry, const parsed_command& command)
{
    if (command.positional.size() != 2)
        return usage_error(entry, "expected PICTURE and FADE");
    frame_options settings;
    std::string reason;
    if (!read_frame_options(command, settings, reason))
        return usage_error(entry, reason);
    int delay_ms = 0;
    if (!read_preview_delay(command, delay_ms, reason))
        return usage_error(entry, reason);

    frame_source source;
    std::string error;
    std::optional<given_palette> palette;
    if (!load_palette_option(command, palette, error))
        return failure(error);
    settings.palette = palette_of(palette);
    if (!load_frame_source(settings, source, error))
        return failure(error);
    gif_animation animation;
    animation.width = c64_width;
    animation.height = c64_height;
    animation.scale = settings.scale;
    animation.frame_count = last_preview_frame;
    animation.frame_delay = gif_delay_for(delay_ms);
    animation.paint = [&source](int index, std::span<std::uint32_t> pixels) {
        draw_source_frame(source, index + 1, pixels.first<c64_pixel_count>());
    };
    std::vector<std::uint8_t> gif;
    if (!encode_gif(animation, gif, error) || !write_output(settings.output_path, gif, error))
        return failure(error);
    return exit_success;
}

}  // namespace

const command_entry render_command{
    "render",
    "dusklet-fade render PICTURE FADE -o OUT.gif [--fade-out] [--scale 1|2] [--delay MS] [--c64 [--fade-table ladder|smooth|FILE | --ladder FILE] [--palette FILE]]",
    "Writes the fade as an animated GIF of the picture area, frame by frame as the editor's\n"
    "preview plays it: frames 1 to 272 of the fade-in (or of the fade-out), looping forever.\n"
    "\n"
    "  PICTURE       a Koala (.koa, .kla) or Advanced Art Studio (.art, .aas, .hpi) file,\n"
    "                or any picture SDL2_image reads (stretched to 320x200 as the editor\n"
    "                shows it)\n"
    "  FADE          the fadedata file (1000 bytes, one start frame per cell)\n"
    "  -o OUT.gif    the GIF to write; - writes it to standard output\n"
    "  --fade-out    the fade-out (the picture sinks into black) instead of the fade-in\n"
    "  --scale 1|2   1: 320x200 (the default), 2: 640x400\n"
    "  --delay MS    how long each frame shows, 1..99 ms as in the editor (default 40);\n"
    "                GIF counts in hundredths of a second, so it is rounded to the\n"
    "                nearest 10 ms (at least 10 ms)\n"
    "  --c64         the fade in C64 colours, as the editor's C64 colour preview (key c)\n"
    "                plays it and a C64 shows it: each cell steps through darker colours of\n"
    "                its fade table instead of blending with black; a Koala picture's shared\n"
    "                background is black until every cell shows its own colours (fade-in),\n"
    "                or from the first frame in which a cell changes (fade-out). PICTURE\n"
    "                must be a C64 picture: a Koala or Art Studio file, or a PNG, GIF or\n"
    "                BMP that obeys the C64's rules (see convert)\n"
    "  --fade-table ladder|smooth|FILE\n"
    "                with --c64: the colours each colour steps through (see below;\n"
    "                default: ladder)\n"
    "  --ladder FILE with --c64: 16 bytes, the colours 0..15 from black to white with 0 first\n"
    "                (default: 0 6 9 11 2 4 8 12 14 10 5 15 3 7 13 1); the fade table of\n"
    "                that ladder\n"
    "  --palette FILE  with --c64: the palette an image PICTURE was drawn in (see below)\n"
    "\n"
    "A frame that changes nothing lengthens the frame before it, and each frame stores only\n"
    "what it changes. Koala and Art Studio pictures keep their exact colours (with --c64 only\n"
    "the 16 of the C64); another picture whose fade shows more than 255 colours is reduced to\n"
    "255 by median cut, without dithering.\n"
    "\n" DUSKLET_FADE_TABLE_HELP "\n" DUSKLET_PALETTE_HELP "\n" DUSKLET_PAINT_FILES_HELP,
    options,
    run};
