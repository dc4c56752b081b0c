# cmake -P script: writes OUT_CPP, the assembled picture show
# (picture_show.asm) as a byte array, and OUT_H, the labels of 64tass's label
# list LABELS as constants in namespace c64_picture_show.
foreach(var BIN LABELS OUT_CPP OUT_H)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_picture_show.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ ${BIN} hex HEX)
string(LENGTH "${hex}" length)
if(length EQUAL 0)
  message(FATAL_ERROR "${BIN} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUT_CPP} "// Generated from c64/program/picture_show.asm by c64/program/embed_picture_show.cmake; do not edit.
#include \"c64/program/picture_show_code.h\"

namespace {

constexpr std::uint8_t picture_show_bytes[] = {
    ${bytes}
};

}  // namespace

extern const std::span<const std::uint8_t> picture_show_code{picture_show_bytes};
")

file(STRINGS ${LABELS} lines)
list(SORT lines)
set(constants "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([a-z_0-9]+)[ \t]*=[ \t]*\\$([0-9a-fA-F]+)$")
    string(APPEND constants "inline constexpr int ${CMAKE_MATCH_1} = 0x${CMAKE_MATCH_2};\n")
  elseif(line MATCHES "^([a-z_0-9]+)[ \t]*=[ \t]*([0-9]+)$")
    string(APPEND constants "inline constexpr int ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2};\n")
  else()
    message(FATAL_ERROR "${LABELS}: cannot read the label line '${line}'")
  endif()
endforeach()
file(WRITE ${OUT_H} "// Generated from c64/program/picture_show.asm by c64/program/embed_picture_show.cmake; do not edit.
// The labels of the picture show's code.
#pragma once

namespace c64_picture_show {

${constants}
}  // namespace c64_picture_show
")
