// The C64 picture behind the current background, kept as its colour numbers
// for the C64 colour preview, which derives every frame from them (the
// background texture holds only the decoded pixels, or an image as SDL2_image
// reads it).  Loading a background replaces the record; a picture that is no
// Koala or Art Studio file and no image that obeys the C64's rules leaves
// none, and then also switches the preview back to blending, since C64
// colours need a C64 picture.
#pragma once

#include "c64/picture/c64_palettes.h"
#include "c64/picture/c64_picture.h"
#include "core/picture_name.h"

#include <string>

struct c64_background_record {
    picture_kind kind = picture_kind::other;  // koala: multicolour; art_studio: hires; other: no C64 picture
    c64_picture picture;                       // a C64 picture only
    std::string reason;                        // for an image that is no C64 picture: why not
};

extern c64_background_record c64_background;

// The palette images are read in as C64 pictures once the user has given one (a dropped
// palette file); until then, the published palette that fits each image best.
struct image_palette_choice {
    bool given = false;
    std::string file_name;
    std::array<c64_colour, 16> colours{};
};

extern image_palette_choice image_palette;

// Makes record the current background's; for a picture that is not a C64 one, also turns the
// C64 colour preview off (with a console line when it was on).
void set_c64_background(const c64_background_record& record);
