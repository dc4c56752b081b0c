// The native files of the C64 paint programs other than Koala and Art Studio,
// as one fixed table of layouts: where in the file (after unpacking, for the
// packed kinds) each program keeps its bitmap, screen, colour memory,
// background and border.  One reader (c64_paint_files.h) serves every row;
// only the unpacking differs by packing kind.  A program with several known
// file sizes lists them all in its row.  Multi-screen formats (FLI,
// interlace, Drazlace, Gunpaint, Funpaint...) are not in the table: one
// bitmap and one screen is all that a fade shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// How a file is packed before its layout applies.
enum class paint_packing {
    none,
    koala_rle,  // $FE value count: count times value; any other byte stands for itself (.gg, .jj)
    amica_rle,  // $C2 count value: count times value, $C2 $00 ends the data; others stand for themselves
};

// A layout offset that a format does not have.
inline constexpr std::uint16_t no_part = 0xFFFF;

struct paint_layout {
    std::string_view program;                     // as messages name it
    std::array<std::string_view, 2> extensions;   // lower case with the dot; empty when unused
    std::uint16_t load_address;                   // as the program saves it (never checked on reading)
    std::array<std::uint16_t, 3> sizes;           // whole file sizes (unpacked), smallest first; 0 unused
    std::uint16_t bitmap, screen, colour, background, border;  // offsets from the file's first byte
    bool multicolour;
    paint_packing packing;
};

// Offsets count from the file's first byte, the two load-address bytes included.  Sources:
// - the layouts and sizes: RECOIL, the Retro Computer Image Library by Piotr Fusik and Adrian
//   Matoga (recoil.sourceforge.net; recoil.ci: DecodeOcp, DecodeDd, DecodeJj, DecodeKoa, DecodeGg,
//   DecodeDol, DecodeAmi, DecodeIsh, DecodeIph, the C64KoalaStream and DrpStream unpackers and the
//   C64 rows of its Decode switch), checked against Peter Schepers' "Standard C64 BITMAP Files"
//   (BITMAP.TXT, revision 1.3, 2004), which also gives the load addresses of Doodle, Image
//   System, Artist 64, Advanced Art Studio, Blazing Paddles and Vidcom 64;
// - Amica Paint: the C64 graphics formats of Padua's "ml-tutorial" and GoDot's loader notes
//   (godot64.de): $C2 count value runs, $C2 $00 the end, 10257 bytes at $4000 (Koala's layout
//   and a 256-byte colour rotation table);
// - the load addresses of Saracen Paint ($7800) and Run Paint ($6000): the C64 decoders of the
//   MANGO image library (Toni Lonnberg); Interpaint's ($4000): BMSplit's format table; Hi-Eddi's
//   ($2000): SlopLoad's picturelm.py; packed Koala and Doodle: those of the files they unpack to;
// - Rainbow Painter's ($5C00) is no source's: it is where the screen must lie for the bitmap,
//   $400 bytes on, to start a VIC bitmap ($6000), as Doodle's does;
// - Advanced Art Studio's border byte lies at $4328, right after its screen, where Art Studio's
//   hires file keeps it too.
// A packed row's sizes are those it unpacks to.
inline constexpr std::array<paint_layout, 16> paint_layouts{{
    // program                   extensions            load    sizes                  bitmap  screen  colour  backgr. border  mc     packing
    {"Advanced Art Studio",     {".ocp", ".mpic"},     0x2000, {10018, 0, 0},         0x0002, 0x1F42, 0x233A, 0x232B, 0x232A, true,  paint_packing::none},
    {"Doodle",                  {".dd", ".ddl"},       0x5C00, {9026, 9218, 9346},    0x0402, 0x0002, no_part, no_part, no_part, false, paint_packing::none},
    {"packed Doodle",           {".jj", ""},           0x5C00, {9026, 0, 0},          0x0402, 0x0002, no_part, no_part, no_part, false, paint_packing::koala_rle},
    {"packed Koala",            {".gg", ""},           0x6000, {10003, 0, 0},         0x0002, 0x1F42, 0x232A, 0x2712, no_part, true,  paint_packing::koala_rle},
    {"Run Paint",               {".rpm", ""},          0x6000, {10006, 0, 0},         0x0002, 0x1F42, 0x232A, 0x2712, no_part, true,  paint_packing::none},
    {"Image System",            {".ism", ""},          0x3C00, {10218, 0, 0},         0x0402, 0x2402, 0x0002, 0x2401, no_part, true,  paint_packing::none},
    {"Image System hires",      {".ish", ""},          0x4000, {9194, 0, 0},          0x0002, 0x2002, no_part, no_part, no_part, false, paint_packing::none},
    {"Saracen Paint",           {".sar", ""},          0x7800, {10219, 0, 0},         0x0402, 0x0002, 0x2402, 0x03F2, no_part, true,  paint_packing::none},
    {"Blazing Paddles",         {".bpl", ".pi"},       0xA000, {10242, 0, 0},         0x0002, 0x2002, 0x2402, 0x1F82, no_part, true,  paint_packing::none},
    {"Vidcom 64",               {".vid", ""},          0x5800, {10050, 0, 0},         0x0802, 0x0402, 0x0002, 0x07EA, no_part, true,  paint_packing::none},
    {"Artist 64",               {".a64", ".wig"},      0x4000, {10242, 0, 0},         0x0002, 0x2002, 0x2402, 0x2801, no_part, true,  paint_packing::none},
    {"Hi-Eddi",                 {".hed", ""},          0x2000, {9218, 0, 0},          0x0002, 0x2002, no_part, no_part, no_part, false, paint_packing::none},
    {"Interpaint hires",        {".iph", ""},          0x4000, {9002, 0, 0},          0x0002, 0x1F42, no_part, no_part, no_part, false, paint_packing::none},
    {"Interpaint",              {".ipt", ""},          0x4000, {10003, 0, 0},         0x0002, 0x1F42, 0x232A, 0x2712, no_part, true,  paint_packing::none},
    {"Rainbow Painter",         {".rp", ""},           0x5C00, {10242, 0, 0},         0x0402, 0x0002, 0x2402, no_part, no_part, true,  paint_packing::none},
    {"Amica Paint",             {".ami", ""},          0x4000, {10259, 0, 0},         0x0002, 0x1F42, 0x232A, 0x2712, no_part, true,  paint_packing::amica_rle},
}};
