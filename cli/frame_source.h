// The frames of `render` and `frame`: a picture, a grid and a fade mode,
// drawn by a frame model: the editor's blending preview, or with --c64 its
// C64 colour preview.  The model is a plain enum switched in one place
// (draw_source_frame), so that another model is one more enum value and one
// more case there; the commands, the options they share and the encoders
// stay as they are.
#pragma once

#include "cli/cli_files.h"
#include "cli/command_line.h"
#include "cli/fade_table_option.h"
#include "c64/fade/c64_fade.h"
#include "core/fade_grid.h"
#include "core/preview_rules.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

enum class frame_model {
    preview,  // the editor's preview over the picture's pixels (preview/fade_frame.h)
    c64,      // the editor's C64 colour preview: the fade as the machine shows it (c64/fade/c64_fade.h)
};

struct frame_source {
    frame_model model = frame_model::preview;
    preview_mode mode = fade_in;
    loaded_picture picture;  // for c64: kind and c64 only
    fade_grid grid{};
    c64_fade_settings c64_settings;  // c64 only: its mode is mode, its paths those of --fade-table or --ladder
};

// What render and frame share on their command lines.
struct frame_options {
    std::string picture_path;
    std::string fade_path;
    std::string output_path;  // "-" is standard output
    preview_mode mode = fade_in;
    int scale = 1;
    frame_model model = frame_model::preview;
    fade_table_choice fade_table;  // --fade-table or --ladder, with --c64 only
    const published_palette* palette = nullptr;  // --palette, as the command read it
};

// The options render and frame both take: --fade-out, --scale, -o, --c64, and --fade-table
// and --ladder of cli/fade_table_option.h.
inline constexpr option_entry fade_out_option{"--fade-out", false};
inline constexpr option_entry scale_option{"--scale", true};
inline constexpr option_entry output_option{"-o", true};
inline constexpr option_entry c64_option{"--c64", false};
inline constexpr std::string_view palette_option_name = "--palette";  // cli/palette_option.h

// Reads the first two positional arguments, --fade-out, --scale, -o, --c64, --fade-table and
// --ladder. On a
// usage error returns false with the reason.
[[nodiscard]] bool read_frame_options(const parsed_command& command, frame_options& options, std::string& reason);

// Loads the picture and the grid the options name, and for C64 colours the fade table and the
// picture as a C64 picture. On failure (C64 colours for a picture that is no C64 one included)
// returns false with a message naming the file and the reason.
[[nodiscard]] bool load_frame_source(const frame_options& options, frame_source& source, std::string& error);

// Draws the picture area after frame (0..272; 0 is the starting state) as 320x200 opaque
// 0xFFRRGGBB pixels.
void draw_source_frame(const frame_source& source, int frame, std::span<std::uint32_t, c64_pixel_count> pixels);
