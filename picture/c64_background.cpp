#include "picture/c64_background.h"

#include "base/console.h"
#include "editor/editor_state.h"

c64_background_record c64_background;
image_palette_choice image_palette;

void set_c64_background(const c64_background_record& record)
{
    c64_background = record;
    if (record.kind != picture_kind::other || !editor_state.c64_colours)
        return;
    editor_state.c64_colours = false;
    console_line("C64 colours need a C64 picture: the preview blends again.");
}
