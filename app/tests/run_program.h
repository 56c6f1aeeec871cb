// Runs the network tool as a child process without a shell (argv as it stands), with `input`
// on its standard input; answers its exit code and what it wrote.
#pragma once

#include <string>
#include <vector>

namespace qx::app::windows::testing {

struct ProgramResult {
    int exitCode = -1;
    std::string output;
};

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = {});

}  // namespace qx::app::windows::testing
