# tests/fixtures/ holds what tools/build/make-fixtures writes, byte for byte: the script, run into a
# scratch folder, makes the same files.
#   cmake -DSOURCE_DIR=... -DSCRATCH=... -P fixtures_check.cmake
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${SOURCE_DIR}/tools/build/make-fixtures ${SCRATCH} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tools/build/make-fixtures failed: ${status}")
endif()
file(GLOB made RELATIVE ${SCRATCH} ${SCRATCH}/*)
file(GLOB committed RELATIVE ${SOURCE_DIR}/tests/fixtures ${SOURCE_DIR}/tests/fixtures/*)
list(SORT made)
list(SORT committed)
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "tools/build/make-fixtures makes ${made}, tests/fixtures holds ${committed}")
endif()
foreach(name IN LISTS made)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${SOURCE_DIR}/tests/fixtures/${name}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "tests/fixtures/${name} is not what tools/build/make-fixtures makes; run tools/build/make-fixtures")
  endif()
endforeach()
