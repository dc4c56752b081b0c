# Installs the build into a scratch prefix and checks what lands there.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(expected bin/dusklet lib/dusklet/libdusklet_gtk_dialogs.so share/applications/dusklet.desktop
                 share/icons/hicolor/128x128/apps/dusklet.png)
  if(NOT EXISTS ${PREFIX}/${expected})
    message(FATAL_ERROR "missing after install: ${expected}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/dusklet.desktop entry)
if(NOT entry MATCHES "\nExec=dusklet %f\n" OR NOT entry MATCHES "\nIcon=dusklet\n")
  message(FATAL_ERROR "the desktop entry does not start dusklet with its icon")
endif()
# The installed program runs: more than two arguments give the usage text.
execute_process(COMMAND ${PREFIX}/bin/dusklet a b c OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT usage MATCHES "Usage: ${PREFIX}/bin/dusklet <background image> <fadedata>")
  message(FATAL_ERROR "the installed program does not run: ${status} ${usage}")
endif()
file(REMOVE_RECURSE ${PREFIX})
