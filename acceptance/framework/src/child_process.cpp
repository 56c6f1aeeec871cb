/*
 * Starts a program with fork and exec and ends it again when its owner is done with it. The
 * constructor prepares the arguments and the environment, then forks; Running and Stop both go
 * through Reap, the one place that collects the exit status and resets pid_. A positive pid_
 * therefore means a child not yet collected, and after that the exit code stays readable. A
 * constructor that gets no arguments starts nothing.
 */
#include "acceptance/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace qx::acceptance {
namespace {

// A name in changes replaces the inherited variable, and an empty value removes it:
// {"WAYLAND_DISPLAY", ""} leaves the child without that variable.
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (!changes.count(name)) out.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty()) out.push_back(name + "=" + value);
    return out;
}

// The pointers lead into texts, which must stay alive and unchanged until the exec. The closing
// nullptr is the end mark execvpe looks for.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options) {
    if (argv.empty()) return;
    // Everything the child needs is made before the fork: after it, only system calls.
    const std::string log = options.logFile.empty() ? "/dev/null" : options.logFile;
    // Both files close themselves at the exec; the copies dup2 makes on 0, 1 and 2 do not inherit
    // that flag and stay open.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<std::string> args = argv, env = Environment(options.env);
    std::vector<char*> argp = Pointers(args), envp = Pointers(env);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Its own process group; and it ends with the test, even when the test is killed
        // (a CTest timeout), so no server or console outlives its test.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before the prctl would send no signal any more; a changed parent id
        // shows that case.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        if (options.passAsFd3 >= 0) ::dup2(options.passAsFd3, 3);
        ::execvpe(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    if (pid > 0) pid_ = pid;
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Reap(bool wait) {
    if (pid_ <= 0) return true;
    int status = 0;
    pid_t done;
    // With WNOHANG a child still running gives 0, which is not pid_ and so counts as not finished.
    // A wait cut short by a signal is repeated.
    while ((done = ::waitpid(pid_, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {}
    if (done != pid_) return false;
    pid_ = -1;
    exited_ = true;
    // A child ended by a signal has no exit code of its own and gets -1.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool ChildProcess::Running() { return !Reap(false); }

int ChildProcess::Stop(int graceMs) {
    if (pid_ <= 0) return exitCode_;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (!Reap(false) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Still not collected, so the grace time ran out. SIGKILL cannot be caught, so the blocking
    // Reap that follows comes to an end.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Reap(true);
    }
    return exitCode_;
}

}  // namespace qx::acceptance
