// The background picture: loading a file into background_texture (C64 files
// by their extension, everything else through SDL2_image) and building
// grid_texture, the picture doubled with a dotted line along every cell.
#pragma once

#include "picture/c64_background.h"

#include <string>

// Loads the picture file into background_texture, rebuilds grid_texture, makes file_name the
// background_filename and keeps the C64 picture, if it is one (picture/c64_background.h): a
// Koala or Art Studio file, another paint program's file (c64/picture/c64_paint_layouts.h, by
// its extension in any case), or an image that obeys the C64's rules, which the background
// still shows as SDL2_image reads it.
// The whole file is read and decoded first: on failure nothing of the textures or the editor
// state has changed, and error_message tells why.
// Returns with screen_texture as the render target.
[[nodiscard]] bool load_background(const std::string& file_name, std::string& error_message);

// Loads a picture of any format SDL2_image reads and copies it, stretched, over the cleared
// background_texture; when it obeys the C64's rules (c64/picture/c64_image.h), c64 becomes that
// picture, else its kind is other. On failure nothing has been drawn.
[[nodiscard]] bool load_image_file(const std::string& file_name, c64_background_record& c64,
                                   std::string& error_message);

// Rebuilds grid_texture from background_texture; returns with screen_texture as the render target.
void build_grid_texture();

// Fills background_texture with opaque black, as for an editor started without a picture.
void fill_background_black();
