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

// A program kept running beside the test (a workstation's `qxnet run ... --hold S`): its
// standard input is `input` (at most a pipe's buffer, then its end), its output and errors come
// through one pipe, read line by line.
// Stopped (SIGTERM, then SIGKILL after 3 s) when it goes out of scope.
class RunningProgram {
public:
    explicit RunningProgram(const std::vector<std::string>& argv,
                            const std::map<std::string, std::string>& env = {},
                            const std::string& input = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    // The next line it writes; empty when it ended or wrote none within timeoutMs.
    std::string ReadLine(int timeoutMs = 10000);
    // Stops it and answers its exit status (-1 when it did not end normally).
    int Stop();
    // Waits (at most timeoutMs) for it to end by itself; its exit status, -1 when it did not.
    int Wait(int timeoutMs);

private:
    int pid_ = -1;
    int out_ = -1;
    std::string buffered_;
};

}  // namespace qx::testing
