# The picture show (c64/program/picture_show.asm, with picture_show_irq.asm,
# wait_key.asm and the decruncher) assembled with 64tass and turned into C++ (generated
# c64_picture_show_code.cpp with its bytes, c64_picture_show.h with its
# labels).  Included by c64/CMakeLists.txt; sets c64_picture_show_generated.
find_program(TASS_EXECUTABLE 64tass REQUIRED)

set(c64_picture_show_dir ${CMAKE_BINARY_DIR}/c64)
set(c64_picture_show_generated ${CMAKE_BINARY_DIR}/generated/c64_picture_show_code.cpp)
set(c64_picture_show_header ${CMAKE_BINARY_DIR}/generated/c64_picture_show.h)

add_custom_command(
  OUTPUT ${c64_picture_show_dir}/picture_show.bin ${c64_picture_show_dir}/picture_show.lbl
  COMMAND ${CMAKE_COMMAND} -E make_directory ${c64_picture_show_dir}
  COMMAND ${TASS_EXECUTABLE} -q -Wall -b -I ${CMAKE_SOURCE_DIR}/c64/program -I ${CMAKE_SOURCE_DIR}/c64/crunch
          -o ${c64_picture_show_dir}/picture_show.bin -l ${c64_picture_show_dir}/picture_show.lbl
          ${CMAKE_SOURCE_DIR}/c64/program/picture_show.asm
  DEPENDS ${CMAKE_SOURCE_DIR}/c64/program/picture_show.asm ${CMAKE_SOURCE_DIR}/c64/program/picture_show_irq.asm
          ${CMAKE_SOURCE_DIR}/c64/program/wait_key.asm
          ${CMAKE_SOURCE_DIR}/c64/crunch/decrunch.asm
  COMMENT "Assembling the C64 picture show"
  VERBATIM)

add_custom_command(
  OUTPUT ${c64_picture_show_generated} ${c64_picture_show_header}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -DBIN=${c64_picture_show_dir}/picture_show.bin
          -DLABELS=${c64_picture_show_dir}/picture_show.lbl
          -DOUT_CPP=${c64_picture_show_generated} -DOUT_H=${c64_picture_show_header} -DNAME=picture_show
          -DSOURCE=c64/program/picture_show.asm -DINCLUDE=c64/program/picture_show_code.h
          "-DWHAT=the picture show's code"
          -P ${CMAKE_SOURCE_DIR}/c64/embed_code.cmake
  DEPENDS ${c64_picture_show_dir}/picture_show.bin ${c64_picture_show_dir}/picture_show.lbl
          ${CMAKE_SOURCE_DIR}/c64/embed_code.cmake
  COMMENT "Embedding the C64 picture show"
  VERBATIM)
