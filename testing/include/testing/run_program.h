// Runs a program of the tree (the network tool, the report runner) as a child process, as the
// workstation's user would from a shell — but without a shell: argv is passed as it stands. Its
// standard input is given, its output and errors are captured, its time is bounded.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qx::testing {

struct ProgramResult {
    int exitCode = -1;   // -1 when the child did not end normally (or could not start)
    std::string output;  // standard output (and standard error with errorsInOutput)
    std::string errors;  // standard error
    bool timedOut = false;
};

struct ProgramOptions {
    // Changes to this process's environment for the child; kUnset removes a variable.
    std::map<std::string, std::string> env;
    // Standard error joins standard output in `output`, in the order written.
    bool errorsInOutput = false;
    // The child is killed (SIGKILL) when it has not ended by then.
    int timeoutMs = 120000;
};

inline constexpr const char* kUnset = "\x01";

// Runs argv (argv[0] a path) with `input` on standard input and waits for it to end.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = {},
                         const ProgramOptions& options = {});

}  // namespace qx::testing
