// Running the programs under test (qxnet, qxnetd, the header-only client) as child processes,
// with their own environment and standard input, as a user or a script would. Run is the tests'
// one RunProgram (testing/run_program.h) in the form these tests read; Daemon keeps a child
// running.
#ifndef QX_LIBS_TEST_SUBPROCESS_H
#define QX_LIBS_TEST_SUBPROCESS_H

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "testing/run_program.h"

namespace qx::netware::testing {

struct ProcessResult {
    int exitCode = -1;  // -1 when killed by a signal
    std::string out;
    std::string err;
};

// Environment changes for a child: a value, or an empty optional-like "unset" by nullptr.
using Environment = std::map<std::string, std::string>;

// Runs argv[0] (a path) with argv, the current environment changed by `env` (a value of "\x01"
// removes the variable), `input` on standard input; waits for it to end.
ProcessResult Run(const std::vector<std::string>& argv, const Environment& env = {},
                  const std::string& input = {});

// A child that keeps running (qxnetd): started with its standard output and error on a pipe.
class Daemon {
public:
    Daemon(const std::vector<std::string>& argv, const Environment& env = {});
    ~Daemon();  // stops the child (SIGTERM; SIGKILL when it has not ended after 3 s)
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    // The next line the child writes on standard output; empty when it ended (up to timeoutMs).
    std::string ReadLine(int timeoutMs = 10000);
    pid_t Pid() const { return pid_; }
    // Stops the child and answers its exit status.
    int Stop();

private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    std::string buffered_;
};

}  // namespace qx::netware::testing

#endif
