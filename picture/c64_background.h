// The C64 picture behind the current background, kept as its colour numbers
// for the C64 colour preview, which derives every frame from them (the
// background texture holds only the decoded pixels).  Loading a background
// replaces the record; a picture that is not a Koala or Art Studio file
// leaves none, and then also switches the preview back to blending, since
// C64 colours need a C64 picture.
#pragma once

#include "core/c64_picture.h"
#include "core/picture_name.h"

struct c64_background_record {
    picture_kind kind = picture_kind::other;  // other: the background is no C64 picture
    c64_picture picture;                       // Koala and Art Studio only
};

extern c64_background_record c64_background;

// Makes record the current background's; for a picture that is not a C64 one, also turns the
// C64 colour preview off (with a console line when it was on).
void set_c64_background(const c64_background_record& record);
