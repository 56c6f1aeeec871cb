#include "subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace qx::netware::testing {
namespace {

std::vector<std::string> ChildEnvironment(const Environment& changes) {
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        size_t eq = entry.find('=');
        if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : changes) {
        if (v == qx::testing::kUnset)
            all.erase(k);
        else
            all[k] = v;
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : all) out.push_back(k + "=" + v);
    return out;
}

// The pointers lead into the caller's strings, which must stay alive and unchanged until the spawn
// is done. The closing null is what ends argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (auto& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        // Close-on-exec keeps stray copies out of children; a child holding the write end would
        // keep the reader from ever seeing the end of the output.
        if (pipe2(fd, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    }
    ~Pipe() {
        for (int f : fd)
            if (f >= 0) close(f);
    }
    // Hands the descriptor to the caller, and the destructor then leaves it alone.
    int Take(int i) {
        int f = fd[i];
        fd[i] = -1;
        return f;
    }
};

pid_t Spawn(const std::vector<std::string>& argv, const Environment& env, int in, int out,
            int err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    std::vector<std::string> args = argv;
    std::vector<std::string> envTexts = ChildEnvironment(env);
    auto argp = Pointers(args);
    auto envp = Pointers(envTexts);
    pid_t pid = -1;
    // No search through PATH: argv[0] must be a path. The error comes back as the return value,
    // not in errno.
    int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProcessResult Run(const std::vector<std::string>& argv, const Environment& env,
                  const std::string& input) {
    qx::testing::ProgramOptions options;
    options.env = env;
    const qx::testing::ProgramResult run = qx::testing::RunProgram(argv, input, options);
    ProcessResult result;
    result.exitCode = run.exitCode;
    result.out = run.output;
    result.err = run.errors;
    return result;
}

Daemon::Daemon(const std::vector<std::string>& argv, const Environment& env) {
    Pipe out;
    int devnull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Its diagnostics share the pipe: a daemon must not hold on to the test's own output.
    pid_ = Spawn(argv, env, devnull, out.fd[1], out.fd[1]);
    close(devnull);
    // Only the read end is kept. The write end closes with the Pipe, so reading ends when the
    // child does.
    outFd_ = out.Take(0);
}

Daemon::~Daemon() { Stop(); }

// Gives out buffered lines first and reads more only when no newline is left. timeoutMs bounds
// each wait for more bytes. Text after the last newline is not returned.
std::string Daemon::ReadLine(int timeoutMs) {
    while (true) {
        size_t nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        if (outFd_ < 0) return {};
        pollfd p{outFd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return {};
        char buf[1024];
        ssize_t r = read(outFd_, buf, sizeof buf);
        if (r <= 0) {
            close(outFd_);
            outFd_ = -1;
            continue;
        }
        buffered_.append(buf, static_cast<size_t>(r));
    }
}

int Daemon::Stop() {
    // Makes a second call harmless, such as the destructor's after an explicit Stop.
    if (pid_ < 0) return -1;
    // Asked to end, a daemon finishes its work first; one that has not ended after a few
    // seconds (a workstation still connected) is killed.
    kill(pid_, SIGTERM);
    int code = -1;
    bool ended = false;
    // 300 rounds of 10 ms make 3 seconds.
    for (int i = 0; i < 300 && !ended; ++i) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            ended = true;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else {
            usleep(10000);
        }
    }
    if (!ended) {
        kill(pid_, SIGKILL);
        code = Wait(pid_);
    }
    // The child has been reaped, and its number may soon belong to another process.
    pid_ = -1;
    if (outFd_ >= 0) close(outFd_);
    outFd_ = -1;
    return code;
}

}  // namespace qx::netware::testing
