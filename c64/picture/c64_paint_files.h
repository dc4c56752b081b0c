// Reading the paint programs' files of the layout table (c64_paint_layouts.h):
// the row is found by the file name's extension, in any case; a packed file
// is unpacked first by the procedure of its packing kind; then one reader
// takes the bitmap, screen, colour memory, background and border from where
// the row says, once the (unpacked) size is one the row lists.  Like the
// Koala and Art Studio readers, it never looks at the load address.
#pragma once

#include "c64/picture/c64_formats.h"
#include "c64/picture/c64_paint_layouts.h"
#include "c64/picture/c64_picture.h"
#include "core/picture_name.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How much of a file its reader takes: one byte more than a C64 file of 64 KiB and its load
// address, so that a file too long for its row is seen to be.
inline constexpr std::size_t paint_read_size = 0x10003;

// The row for file_name's extension, compared in any case; null when no row lists it.
const paint_layout* paint_layout_for(std::string_view file_name);

// The row's program with its article: "a Doodle", "an Amica Paint".
std::string program_with_article(const paint_layout& layout);

// Unpacks a .gg or .jj file: the load address as it is, then $FE value count makes count bytes
// of value and every other byte stands for itself. Stops once limit bytes are made or the input
// ends (a run cut off by the end is dropped).
std::vector<std::uint8_t> unpack_koala_rle(std::span<const std::uint8_t> file, std::size_t limit);

// Unpacks an Amica Paint file: the load address as it is, then $C2 count value makes count bytes
// of value, $C2 $00 ends the data and every other byte stands for itself. Stops once limit bytes
// are made, at the end mark or where the input ends.
std::vector<std::uint8_t> unpack_amica_rle(std::span<const std::uint8_t> file, std::size_t limit);

// Fills picture and border (0 when the row has none) from the bytes of a file of this row,
// unpacked first when the row is packed; the background is 0 when the row has none.
// A packed file's bytes past those that make the row's largest size are ignored. On failure
// (a size, or unpacked size, that the row does not list) returns false with a plain reason,
// having reported nothing.
[[nodiscard]] bool parse_paint_file(const paint_layout& layout, std::span<const std::uint8_t> bytes,
                                    c64_picture& picture, std::uint8_t& border, std::string& reason,
                                    progress_sink progress = nullptr);
