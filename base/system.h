// The few things the operating system does differently for the programs as a
// whole: the command line as UTF-8, the console they write to, the local time,
// and the folder that keeps the editor's state between runs.  system_posix.cpp
// and system_windows.cpp implement them; everything above uses UTF-8 strings.
#pragma once

#include <ctime>
#include <string>
#include <vector>

enum class program_kind { console_tool, window_program };

// Makes standard output and error ready before the first line: on Windows a window program
// writes to the console it was started from (when there is one) and both write bytes unchanged
// (no line-end translation); elsewhere nothing needs doing.
void start_program_console(program_kind kind);

// The program's arguments as UTF-8, the program's own name first.
std::vector<std::string> program_arguments(int argc, char** argv);

// The local time of now.
std::tm local_time_now();

// The folder for the editor's state between runs, not made here: $XDG_STATE_HOME/dusklet
// (else ~/.local/state/dusklet) on Linux, %LOCALAPPDATA%\Dusklet on Windows. Empty with a
// reason when the environment names none.
std::string user_state_folder(std::string& reason);

// The separator this system writes between a folder and a name.
extern const char path_separator;
