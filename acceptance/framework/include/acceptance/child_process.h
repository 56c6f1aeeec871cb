// A program started beside an acceptance test (the virtual X server, the console; found on
// PATH when its name has no slash): its standard
// output and error go to a file, so a talkative program never blocks on a full pipe and its log
// can be shown when the test fails. Stopped (SIGTERM, then SIGKILL) when it goes out of scope,
// and sent SIGTERM when the test's process dies first.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qx::acceptance {

struct ChildOptions {
    // Changes to this process's environment for the child; an empty value removes a variable.
    std::map<std::string, std::string> env;
    // Where standard output and error go (appended); /dev/null when empty.
    std::string logFile;
    // A descriptor of this process the child gets as its descriptor 3 (-1: none).
    int passAsFd3 = -1;
};

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0 || exited_; }
    // True while it has not ended (reaps it when it has).
    bool Running();
    // Its exit status once it ended by itself (-1 while it runs or when a signal ended it).
    int ExitCode() const { return exitCode_; }
    // SIGTERM, then SIGKILL when it has not ended within graceMs; answers the exit code.
    int Stop(int graceMs = 3000);

private:
    bool Reap(bool wait);

    int pid_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
};

}  // namespace qx::acceptance
