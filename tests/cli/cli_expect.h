// Running one command of dusklet-fade, and the checks every command test makes on a run that
// ended badly.
#pragma once

#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs dusklet-fade COMMAND ARGS...
inline program_result run_command(const std::string& command, std::vector<std::string> args)
{
    args.insert(args.begin(), command);
    return run_program(DUSKLET_FADE_BINARY, args);
}

// A failure: status 1, nothing on standard output, and one line "ERROR: ..." naming the file.
inline void expect_failure(const program_result& result, const std::string& file)
{
    EXPECT_EQ(result.exit_status, 1) << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors.rfind("ERROR: ", 0), 0u) << result.errors;
    EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << "not one line: " << result.errors;
    EXPECT_NE(result.errors.find("\"" + file + "\""), std::string::npos) << result.errors;
}

// A usage error: status 2, nothing on standard output, the reason and the command's usage on
// standard error.
inline void expect_usage_error(const program_result& result, const std::string& command)
{
    EXPECT_EQ(result.exit_status, 2) << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors.rfind("dusklet-fade: ", 0), 0u) << result.errors;
    EXPECT_NE(result.errors.find("Usage: dusklet-fade " + command + " "), std::string::npos) << result.errors;
}
