# cmake -P script: writes OUT_CPP, an assembled piece of C64 code as the byte
# array NAME_code (declared in INCLUDE), and OUT_H, the labels of 64tass's
# label list LABELS as constants in namespace c64_NAME.  SOURCE names the
# assembly file and WHAT says what the labels are, for the files' comments.
foreach(var BIN LABELS OUT_CPP OUT_H NAME SOURCE INCLUDE WHAT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_code.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ ${BIN} hex HEX)
string(LENGTH "${hex}" length)
if(length EQUAL 0)
  message(FATAL_ERROR "${BIN} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUT_CPP} "// Generated from ${SOURCE} by c64/embed_code.cmake; do not edit.
#include \"${INCLUDE}\"

namespace {

constexpr std::uint8_t ${NAME}_bytes[] = {
    ${bytes}
};

}  // namespace

extern const std::span<const std::uint8_t> ${NAME}_code{${NAME}_bytes};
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
file(WRITE ${OUT_H} "// Generated from ${SOURCE} by c64/embed_code.cmake; do not edit.
// The labels of ${WHAT}.
#pragma once

namespace c64_${NAME} {

${constants}
}  // namespace c64_${NAME}
")
