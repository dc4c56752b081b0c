// What a file dropped on the editor's window is used as.  A file named as a
// tune (.sid) is the tune of the C64 program (its reader decides whether it
// is one the program can play); a file named as a
// picture is a picture (its loader then decides whether it really is one); a
// file named as a palette (.vpl, .gpl) is the palette C64-rule images are read
// in from then on (its reader decides likewise); a
// file with any other name whose text reads as a fade table
// (c64/colour/fade_tables.h) is a fade table; else a file of exactly 1000 bytes is a
// fadedata file; anything else is a picture only when the image library
// recognises its content.
//
// The table test comes before the size test, so a table file that happens to
// be 1000 bytes long is a table.  No fadedata file is mistaken for one: a
// table is strict text, 16 lines of 16 small decimal numbers, each line
// starting with 0 and ending with its own colour number, and a grid's cells
// would have to hold exactly those characters' codes, line ends included.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

enum class dropped_use { picture, grid, fade_table, palette, tune, none };

// True when the file name's extension is one of the picture types the editor reads
// (.koa, .kla, .art, .aas, .hpi and the image library's own), in any case.
bool has_picture_name(std::string_view file_name);

// True when the file name ends in .vpl (VICE) or .gpl (GIMP), in any case.
bool has_palette_name(std::string_view file_name);

// True when the file name ends in .sid, in any case.
bool has_tune_name(std::string_view file_name);

struct dropped_file_facts {
    bool regular_file = false;      // exists and is a file, not a folder
    std::uintmax_t size = 0;        // bytes, when regular_file
    bool image_content = false;     // the image library recognises the content
    bool fade_table_text = false;   // the content reads as a fade table (parse_fade_table)
};

// The use of one dropped file.
dropped_use dropped_use_for(std::string_view file_name, const dropped_file_facts& facts);

struct drop_choice {
    std::optional<std::size_t> picture;  // index of the first picture, if any
    std::optional<std::size_t> grid;     // index of the first fadedata file, if any
    std::optional<std::size_t> fade_table;  // index of the first fade table file, if any
    std::optional<std::size_t> palette;     // index of the first palette file, if any
    std::optional<std::size_t> tune;        // index of the first tune file, if any
};

// From the uses of the files of one drop, in order: the first picture, the first grid, the
// first fade table, the first palette and the first tune.
drop_choice choose_dropped(std::span<const dropped_use> uses);
