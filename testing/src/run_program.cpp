/*
 * Starts child processes for the tests, with their standard streams on pipes and no shell between.
 * RunProgram feeds the input, collects the output and returns when the child has been reaped.
 * RunningProgram leaves the child running and hands out its merged output line by line until Wait
 * or Stop. Both build the child's environment from a copy, so the test process keeps its own.
 */
#include "testing/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

extern char** environ;

namespace qx::testing {
namespace {

std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const size_t eq = entry.find('=');
        // Split at the first "=", so a value may contain more of them: "A=b=c" gives A the value
        // "b=c".
        if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value == kUnset)
            all.erase(name);
        else
            all[name] = value;
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : all) out.push_back(name + "=" + value);
    return out;
}

// The result points into `texts`, which must outlive it and stay unchanged; the closing null ends
// the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

void CloseBoth(int fd[2]) {
    for (int i = 0; i < 2; ++i)
        if (fd[i] >= 0) ::close(fd[i]);
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input,
                         const ProgramOptions& options) {
    ProgramResult result;
    if (argv.empty()) return result;
    // Starting from -1 lets CloseBoth skip the pipes that were not made when a later pipe2 fails.
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
        CloseBoth(in);
        CloseBoth(out);
        CloseBoth(err);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe ends are close-on-exec, but the copies made by dup2 are not: the child keeps just
    // descriptors 0, 1 and 2 of them.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, options.errorsInOutput ? out[1] : err[1], 2);

    std::vector<std::string> args = argv;
    std::vector<std::string> envTexts = ChildEnvironment(options.env);
    std::vector<char*> argp = Pointers(args), envp = Pointers(envTexts);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] has to be a path to the program.
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    // The child's pipe ends are closed here next. A write end left open in this process would keep
    // the reads below from ever seeing the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(in[1]);
        ::close(out[0]);
        ::close(err[0]);
        return result;
    }

    // A child may end without reading its input; writing to it then must fail, not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    size_t written = 0;
    // Without input the pipe is closed at once, so a child that reads sees the end. The -1 makes
    // poll skip the entry.
    if (input.empty()) {
        ::close(in[1]);
        in[1] = -1;
    }

    // The input is written as the child reads it while its output is read, so neither side
    // waits on a full pipe.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    std::string* sinks[2] = {&result.output, &result.errors};
    // Counts the output streams only: unread input does not keep the loop going once both have
    // ended.
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The remaining time is cut to whole milliseconds, so 0.4 ms counts as expired. Output
        // gathered so far stays in the result.
        if (left <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        const int ready = ::poll(fds, 3, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) break;
        if (fds[2].fd >= 0 && fds[2].revents) {
            // The pipe does not block, so a large input goes in pieces and `written` marks where
            // the next one starts.
            const ssize_t n = ::write(fds[2].fd, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            // Closing after the last byte gives the child its end of input. A child that has
            // closed its side makes the write fail with EPIPE, which ends the feeding as well.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
                ::close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP can come without POLLIN; the read is still needed, as its 0 is what marks
            // the stream as ended.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    // Reaps the child, which would otherwise stay a zombie; a signal arriving meanwhile only
    // restarts the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A timeout gives -1 even when the child managed to exit before the kill, and so does an end
    // by a signal.
    result.exitCode = !result.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// ----- RunningProgram ---------------------------------------------------------------------------

RunningProgram::RunningProgram(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& env,
                               const std::string& input) {
    int out[2] = {-1, -1}, in[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    if (::pipe2(in, O_CLOEXEC) != 0) {
        CloseBoth(out);
        return;
    }
    // A short input fits the pipe's buffer: written before the program starts.
    if (!input.empty()) {
        const ssize_t written = ::write(in[1], input.data(), input.size());
        (void)written;  // a program that reads less than it was given sees the rest at its end
    }
    ::close(in[1]);
    const int inputEnd = in[0];
    std::vector<std::string> args = argv, envs = ChildEnvironment(env);
    std::vector<char*> argp = Pointers(args), envp = Pointers(envs);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputEnd, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    pid_t pid = -1;
    // pid_ is set only on success. After a failed start the output pipe has no writer, so ReadLine
    // finds its end and returns an empty string.
    if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    if (inputEnd >= 0) ::close(inputEnd);
    ::close(out[1]);
    out_ = out[0];
}

RunningProgram::~RunningProgram() { Stop(); }

// Lines already buffered come first, even after Stop. One read may bring several: "a\nb" returns
// "a" and keeps "b" until its newline arrives. An empty result can mean a blank line, the time
// bound or the end of the output.
std::string RunningProgram::ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        const size_t nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (out_ < 0 || left.count() <= 0) return {};
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        char buf[1024];
        const ssize_t r = ::read(out_, buf, sizeof buf);
        if (r <= 0) {
            ::close(out_);
            out_ = -1;
            // The next pass finds no newline and a closed out_, and returns empty; an unfinished
            // last line is not handed out.
            continue;
        }
        buffered_.append(buf, static_cast<size_t>(r));
    }
}

int RunningProgram::Wait(int timeoutMs) {
    if (pid_ <= 0) return -1;
    // Checks every 10 ms and at least once, even with a bound of 0. A timeout and an end by a
    // signal both return -1, but only the timeout leaves pid_ set, which Stop relies on.
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::usleep(10000);
    }
    return -1;
}

int RunningProgram::Stop() {
    // Guards the kill below: a pid of 0 or -1 would signal a whole group of processes instead of
    // one child.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int code = Wait(3000);
    // Still set means that SIGTERM did not end the child within about three seconds. SIGKILL
    // cannot be caught, so the wait here needs no bound.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        code = -1;
    }
    if (out_ >= 0) ::close(out_);
    out_ = -1;
    return code;
}

}  // namespace qx::testing
