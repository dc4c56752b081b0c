# The self-extracting program of `prg --crunch`: c64/crunch/unpack.asm (with
# decrunch.asm) assembled with 64tass and turned into C++ (generated
# c64_unpack_code.cpp with its bytes, c64_unpack.h with its labels).
# Included by c64/CMakeLists.txt; sets c64_unpack_generated.
find_program(TASS_EXECUTABLE 64tass REQUIRED)

set(c64_unpack_dir ${CMAKE_BINARY_DIR}/c64)
set(c64_unpack_generated ${CMAKE_BINARY_DIR}/generated/c64_unpack_code.cpp)
set(c64_unpack_header ${CMAKE_BINARY_DIR}/generated/c64_unpack.h)

add_custom_command(
  OUTPUT ${c64_unpack_dir}/unpack.bin ${c64_unpack_dir}/unpack.lbl
  COMMAND ${CMAKE_COMMAND} -E make_directory ${c64_unpack_dir}
  COMMAND ${TASS_EXECUTABLE} -q -Wall -b -I ${CMAKE_SOURCE_DIR}/c64/crunch -o ${c64_unpack_dir}/unpack.bin
          -l ${c64_unpack_dir}/unpack.lbl ${CMAKE_SOURCE_DIR}/c64/crunch/unpack.asm
  DEPENDS ${CMAKE_SOURCE_DIR}/c64/crunch/unpack.asm ${CMAKE_SOURCE_DIR}/c64/crunch/decrunch.asm
  COMMENT "Assembling the C64 decruncher"
  VERBATIM)

add_custom_command(
  OUTPUT ${c64_unpack_generated} ${c64_unpack_header}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -DBIN=${c64_unpack_dir}/unpack.bin -DLABELS=${c64_unpack_dir}/unpack.lbl
          -DOUT_CPP=${c64_unpack_generated} -DOUT_H=${c64_unpack_header} -DNAME=unpack
          -DSOURCE=c64/crunch/unpack.asm -DINCLUDE=c64/crunch/unpack_code.h
          "-DWHAT=the self-extracting program's head"
          -P ${CMAKE_SOURCE_DIR}/c64/embed_code.cmake
  DEPENDS ${c64_unpack_dir}/unpack.bin ${c64_unpack_dir}/unpack.lbl ${CMAKE_SOURCE_DIR}/c64/embed_code.cmake
  COMMENT "Embedding the C64 decruncher"
  VERBATIM)
