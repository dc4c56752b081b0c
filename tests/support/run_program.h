// Runs a command-line program as a process: its arguments without a shell,
// standard input from a string, standard output and error captured, in the
// running test's private home (see user_folders.h).
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct program_result {
    int exit_status = -1;  // -1 when it had to be killed, 128 + the signal when a signal ended it
    std::string output;    // standard output
    std::string errors;    // standard error
};

// Runs program with args, feeding input to its standard input, and waits up to timeout.
program_result run_program(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input = "",
                           std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The same for a tool of the system (an assembler, the C compiler, sim65): it runs without the
// sanitizer runtime that the sanitizer runs preload for the project's own programs.
program_result run_system_tool(const std::string& program, const std::vector<std::string>& args,
                               const std::string& input = "",
                               std::chrono::milliseconds timeout = std::chrono::seconds(60));
