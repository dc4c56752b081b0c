#include "cli/frame_source.h"

#include "preview/fade_frame.h"

#include <algorithm>

bool read_frame_options(const parsed_command& command, frame_options& options, std::string& reason)
{
    if (command.positional.size() < 2) {
        reason = "a picture and a fadedata file are needed";
        return false;
    }
    options.picture_path = command.positional[0];
    options.fade_path = command.positional[1];
    options.mode = command.flags.contains(fade_out_option.name) ? fade_out : fade_in;
    if (const auto scale = option_value(command, scale_option.name)) {
        const auto value = parse_whole_number(*scale, 1, 2);
        if (!value) {
            reason = "--scale must be 1 or 2, not " + std::string(*scale);
            return false;
        }
        options.scale = *value;
    }
    const auto output = option_value(command, output_option.name);
    if (!output || output->empty()) {
        reason = "missing -o OUT (- for standard output)";
        return false;
    }
    options.output_path = *output;
    options.model = command.flags.contains(c64_option.name) ? frame_model::c64 : frame_model::preview;
    if (!read_fade_table_choice(command, options.fade_table, reason))
        return false;
    if (command.values.contains(palette_option_name) && options.model != frame_model::c64) {
        reason = "--palette is for the C64 colours of --c64";
        return false;
    }
    if (options.fade_table.given() && options.model != frame_model::c64) {
        reason = std::string(options.fade_table.table ? "--fade-table" : "--ladder") +
                 " is for the C64 colours of --c64";
        return false;
    }
    return true;
}

bool load_frame_source(const frame_options& options, frame_source& source, std::string& error)
{
    source.model = options.model;
    source.mode = options.mode;
    if (source.model == frame_model::c64) {
        source.c64_settings.mode = options.mode;
        if (!load_fade_table_choice(options.fade_table, source.c64_settings, error))
            return false;
        c64_picture_file c64;
        if (!load_c64_picture_file(options.picture_path, c64, "C64 colours need a C64 picture,", error,
                                   options.palette))
            return false;
        source.picture.kind = c64.kind;
        source.picture.c64 = c64.picture;
        return load_grid_file(options.fade_path, source.grid, error);
    }
    return load_picture_file(options.picture_path, source.picture, error) &&
           load_grid_file(options.fade_path, source.grid, error);
}

void draw_source_frame(const frame_source& source, int frame, std::span<std::uint32_t, c64_pixel_count> pixels)
{
    switch (source.model) {
    case frame_model::preview:
        draw_fade_frame(std::span<const std::uint32_t, c64_pixel_count>(source.picture.pixels.data(), c64_pixel_count),
                        source.grid, source.mode, frame, pixels);
        break;
    case frame_model::c64:
        // load_frame_source takes only C64 pictures for this model, so the black of a refusal
        // never shows.
        if (!c64_frame_pixels(source.picture.kind, source.picture.c64, source.grid, source.c64_settings,
                              frame, pixels))
            std::ranges::fill(pixels, 0xFF000000u);
        break;
    }
}
