# cmake -P script: writes OUT_CPP, the two assembled fade programs as byte
# arrays, and OUT_H, the constants of 64tass's label list of layout.asm
# ($hex and decimal values) as C++ constants in namespace c64_layout.
foreach(var MULTICOLOUR_BIN HIRES_BIN LABELS OUT_CPP OUT_H)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_program.cmake needs -D${var}=...")
  endif()
endforeach()

function(byte_array_text file out_var)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" length)
  if(length EQUAL 0)
    message(FATAL_ERROR "${file} is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
  set(${out_var} "${bytes}" PARENT_SCOPE)
endfunction()

byte_array_text(${MULTICOLOUR_BIN} multicolour)
byte_array_text(${HIRES_BIN} hires)
file(WRITE ${OUT_CPP} "// Generated from c64/fade.asm by c64/embed_program.cmake; do not edit.
#include \"core/c64_fade_code.h\"

namespace {

constexpr std::uint8_t multicolour_bytes[] = {
    ${multicolour}
};

constexpr std::uint8_t hires_bytes[] = {
    ${hires}
};

}  // namespace

extern const std::span<const std::uint8_t> fade_code_multicolour{multicolour_bytes};
extern const std::span<const std::uint8_t> fade_code_hires{hires_bytes};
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
file(WRITE ${OUT_H} "// Generated from c64/layout.asm by c64/embed_program.cmake; do not edit.
// The memory map of the C64 fade program.
#pragma once

namespace c64_layout {

${constants}
}  // namespace c64_layout
")
