// Runs a program of the platform (the network tool) as a child process, as the workstation's
// user would from a shell — but without a shell: argv is passed as it stands.
#pragma once

#include <string>
#include <vector>

namespace qx::app::testing {

struct ProgramResult {
    int exitCode = -1;   // -1 when the child did not end normally
    std::string output;  // standard output and standard error together
};

// Runs argv (argv[0] a path) with this process's environment and `input` on standard input.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = {});

}  // namespace qx::app::testing
