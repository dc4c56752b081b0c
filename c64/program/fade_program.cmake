# The programs of `dusklet-fade prg`: c64/program/fade.asm assembled with 64tass for
# multicolour and hires pictures and c64/program/show.asm (the program with a tune or
# a sequence, also a page higher for the tool to tell its address bytes), turned into C++ for the core to embed (generated c64_fade_code.cpp with
# the binaries, c64_layout.h with layout.asm's memory map, c64_show.h with
# show.asm's labels).  Included by the top CMakeLists.txt;
# sets c64_fade_generated to the generated sources.
find_program(TASS_EXECUTABLE 64tass REQUIRED)

set(c64_build_dir ${CMAKE_BINARY_DIR}/c64)
set(c64_sources ${CMAKE_SOURCE_DIR}/c64/program/fade.asm ${CMAKE_SOURCE_DIR}/c64/program/layout.asm ${CMAKE_SOURCE_DIR}/c64/program/show.asm
                ${CMAKE_SOURCE_DIR}/c64/program/wait_key.asm)
set(c64_binaries ${c64_build_dir}/fade_multicolour.bin ${c64_build_dir}/fade_hires.bin ${c64_build_dir}/show.bin
                 ${c64_build_dir}/show_moved.bin)
set(c64_labels ${c64_build_dir}/layout.lbl ${c64_build_dir}/show.lbl)
set(c64_fade_generated ${CMAKE_BINARY_DIR}/generated/c64_fade_code.cpp)
set(c64_layout_header ${CMAKE_BINARY_DIR}/generated/c64_layout.h)
set(c64_show_header ${CMAKE_BINARY_DIR}/generated/c64_show.h)

add_custom_command(
  OUTPUT ${c64_binaries} ${c64_labels}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${c64_build_dir}
  COMMAND ${TASS_EXECUTABLE} -q -Wall -b -D HIRES=0 -I ${CMAKE_SOURCE_DIR}/c64
          -o ${c64_build_dir}/fade_multicolour.bin ${CMAKE_SOURCE_DIR}/c64/program/fade.asm
  COMMAND ${TASS_EXECUTABLE} -q -Wall -b -D HIRES=1 -I ${CMAKE_SOURCE_DIR}/c64
          -o ${c64_build_dir}/fade_hires.bin ${CMAKE_SOURCE_DIR}/c64/program/fade.asm
  COMMAND ${TASS_EXECUTABLE} -q -Wall -b -I ${CMAKE_SOURCE_DIR}/c64/program -o ${c64_build_dir}/show.bin -l ${c64_build_dir}/show.lbl
          ${CMAKE_SOURCE_DIR}/c64/program/show.asm
  COMMAND ${TASS_EXECUTABLE} -q -Wall -b -D load_address=$0901 -I ${CMAKE_SOURCE_DIR}/c64/program
          -o ${c64_build_dir}/show_moved.bin ${CMAKE_SOURCE_DIR}/c64/program/show.asm
  COMMAND ${TASS_EXECUTABLE} -q --no-output -l ${c64_build_dir}/layout.lbl ${CMAKE_SOURCE_DIR}/c64/program/layout.asm
  DEPENDS ${c64_sources}
  COMMENT "Assembling the C64 fade program"
  VERBATIM)

add_custom_command(
  OUTPUT ${c64_fade_generated} ${c64_layout_header} ${c64_show_header}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -DMULTICOLOUR_BIN=${c64_build_dir}/fade_multicolour.bin
          -DHIRES_BIN=${c64_build_dir}/fade_hires.bin -DSHOW_BIN=${c64_build_dir}/show.bin
          -DSHOW_MOVED_BIN=${c64_build_dir}/show_moved.bin
          -DLABELS=${c64_build_dir}/layout.lbl -DSHOW_LABELS=${c64_build_dir}/show.lbl
          -DOUT_CPP=${c64_fade_generated} -DOUT_H=${c64_layout_header} -DOUT_SHOW_H=${c64_show_header}
          -P ${CMAKE_SOURCE_DIR}/c64/program/embed_program.cmake
  DEPENDS ${c64_binaries} ${c64_labels} ${CMAKE_SOURCE_DIR}/c64/program/embed_program.cmake
  COMMENT "Embedding the C64 fade program"
  VERBATIM)
