# Builds dusklet-fade's manual page from the built program, so that the page
# says what the program does: help2man reads `dusklet-fade --help` and
# `--version`, and the --help of every command the program lists becomes the
# section COMMANDS.  The page is gzipped as Debian keeps manual pages.
#   cmake -DPROGRAM=... -DHELP2MAN=... -DINCLUDE=... -DSOURCE=... -DOUTPUT=.../dusklet-fade.1 -P help2man_page.cmake

# *roff text that shows text as it is: backslashes and hyphens escaped, and no
# line taken for a request (.) or, by help2man, for a section ([) or pattern (/).
function(as_roff text result)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'[/])" "\\1\\\\&\\2" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

function(help_of arguments result)
  execute_process(COMMAND ${PROGRAM} ${arguments} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${arguments} --help ended with status ${status}")
  endif()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

help_of("" program_help)
string(REGEX MATCHALL "\n  dusklet-fade [a-z0-9-]+" command_lines "${program_help}")
set(commands_section "[COMMANDS]\n")
foreach(line IN LISTS command_lines)
  string(REGEX REPLACE ".* " "" command "${line}")
  help_of(${command} command_help)
  as_roff("${command_help}" command_help)
  string(APPEND commands_section ".SS ${command}\n.nf\n${command_help}\n.fi\n")
endforeach()
get_filename_component(work_dir ${OUTPUT} DIRECTORY)
file(WRITE ${work_dir}/dusklet-fade-commands.h2m "${commands_section}")

execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1 --source=${SOURCE} --include=${INCLUDE}
          --include=${work_dir}/dusklet-fade-commands.h2m --output=${OUTPUT} ${PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PROGRAM}")
endif()
# help2man fills an indented block into one paragraph; the program's list of its
# commands keeps one command to a line.
file(READ ${OUTPUT} page)
string(REGEX REPLACE "\n\\.IP\n(dusklet\\\\-fade [^\n]*\n(dusklet\\\\-fade [^\n]*\n)+)" "\n.IP\n.nf\n\\1.fi\n"
       page "${page}")
file(WRITE ${OUTPUT} "${page}")

execute_process(COMMAND gzip -9nkf ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
