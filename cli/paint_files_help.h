// The paragraph of the commands' --help that lists the C64 paint programs'
// files read besides Koala and Art Studio (c64/picture/c64_paint_layouts.h),
// one text for every command that takes a C64 picture, so that they say it
// alike.  A test holds it to the layout table.
#pragma once

// For the commands' --help.
#define DUSKLET_PAINT_FILES_HELP                                                                    \
    "A C64 picture may also be a paint program's own file, by its extension in any case (bytes,\n"  \
    "load address; packed files by the bytes they unpack to):\n"                                    \
    "  multicolour: Advanced Art Studio .ocp .mpic (10018, $2000), Run Paint .rpm (10006, $6000),\n" \
    "    Image System .ism (10218, $3C00), Saracen Paint .sar (10219, $7800), Blazing Paddles\n"    \
    "    .bpl .pi (10242, $A000), Vidcom 64 .vid (10050, $5800), Artist 64 .a64 .wig (10242,\n"     \
    "    $4000), Interpaint .ipt (10003, $4000), Rainbow Painter .rp (10242, $5C00), Amica Paint\n"  \
    "    .ami (packed, 10259, $4000), packed Koala .gg (10003, $6000);\n"                          \
    "  hires: Doodle .dd .ddl (9026, 9218 or 9346, $5C00), packed Doodle .jj (9026),\n"             \
    "    Image System hires .ish (9194, $4000), Hi-Eddi .hed (9218, $2000),\n"                        \
    "    Interpaint hires .iph (9002, $4000).\n"                                                      \
    "Multi-screen pictures (FLI, interlace and the like) are not read.\n"
