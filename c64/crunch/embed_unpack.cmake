# cmake -P script: writes OUT_CPP, the assembled self-extracting program's
# head (unpack.asm) as a byte array, and OUT_H, the labels of 64tass's label
# list LABELS as constants in namespace c64_unpack.
foreach(var BIN LABELS OUT_CPP OUT_H)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_unpack.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ ${BIN} hex HEX)
string(LENGTH "${hex}" length)
if(length EQUAL 0)
  message(FATAL_ERROR "${BIN} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUT_CPP} "// Generated from c64/crunch/unpack.asm by c64/crunch/embed_unpack.cmake; do not edit.
#include \"c64/crunch/unpack_code.h\"

namespace {

constexpr std::uint8_t unpack_bytes[] = {
    ${bytes}
};

}  // namespace

extern const std::span<const std::uint8_t> unpack_code{unpack_bytes};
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
file(WRITE ${OUT_H} "// Generated from c64/crunch/unpack.asm by c64/crunch/embed_unpack.cmake; do not edit.
// The labels of the self-extracting program's head.
#pragma once

namespace c64_unpack {

${constants}
}  // namespace c64_unpack
")
