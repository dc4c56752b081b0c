# cmake -P script: writes OUT_CPP, the two assembled fade programs and the
# show program (at $0801 and a page higher) as byte arrays; OUT_H, the constants of 64tass's label list of
# layout.asm ($hex and decimal values) as C++ constants in namespace
# c64_layout; and OUT_SHOW_H, the labels of the show program as constants in
# namespace c64_show and as a table of names and addresses.
foreach(var MULTICOLOUR_BIN HIRES_BIN SHOW_BIN SHOW_MOVED_BIN LABELS SHOW_LABELS OUT_CPP OUT_H OUT_SHOW_H)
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
byte_array_text(${SHOW_BIN} show)
byte_array_text(${SHOW_MOVED_BIN} show_moved)
file(WRITE ${OUT_CPP} "// Generated from c64/program/fade.asm by c64/program/embed_program.cmake; do not edit.
#include \"c64/program/program_code.h\"

namespace {

constexpr std::uint8_t multicolour_bytes[] = {
    ${multicolour}
};

constexpr std::uint8_t hires_bytes[] = {
    ${hires}
};

constexpr std::uint8_t show_bytes[] = {
    ${show}
};

constexpr std::uint8_t show_moved_bytes[] = {
    ${show_moved}
};

}  // namespace

extern const std::span<const std::uint8_t> fade_code_multicolour{multicolour_bytes};
extern const std::span<const std::uint8_t> fade_code_hires{hires_bytes};
extern const std::span<const std::uint8_t> show_code{show_bytes};
extern const std::span<const std::uint8_t> show_code_moved{show_moved_bytes};
")

# The label lines of a 64tass label list as constants (out_var) and as rows of a table of
# names and addresses (table_var).
function(label_constants file out_var table_var)
  file(STRINGS ${file} lines)
  list(SORT lines)
  set(constants "")
  set(table "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([a-z_0-9]+)[ \t]*=[ \t]*\\$([0-9a-fA-F]+)$")
      string(APPEND constants "inline constexpr int ${CMAKE_MATCH_1} = 0x${CMAKE_MATCH_2};\n")
      string(APPEND table "    {\"${CMAKE_MATCH_1}\", 0x${CMAKE_MATCH_2}},\n")
    elseif(line MATCHES "^([a-z_0-9]+)[ \t]*=[ \t]*([0-9]+)$")
      string(APPEND constants "inline constexpr int ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2};\n")
    else()
      message(FATAL_ERROR "${file}: cannot read the label line '${line}'")
    endif()
  endforeach()
  set(${out_var} "${constants}" PARENT_SCOPE)
  set(${table_var} "${table}" PARENT_SCOPE)
endfunction()

label_constants(${LABELS} constants unused_table)
file(WRITE ${OUT_H} "// Generated from c64/program/layout.asm by c64/program/embed_program.cmake; do not edit.
// The memory map of the C64 fade program.
#pragma once

namespace c64_layout {

${constants}
}  // namespace c64_layout
")

label_constants(${SHOW_LABELS} show_constants show_table)
file(WRITE ${OUT_SHOW_H} "// Generated from c64/program/show.asm by c64/program/embed_program.cmake; do not edit.
// The labels of the show program: constants, and every address label by name.
#pragma once

#include <string_view>
#include <utility>

namespace c64_show {

${show_constants}
inline constexpr std::pair<std::string_view, int> labels[] = {
${show_table}};

}  // namespace c64_show
")
