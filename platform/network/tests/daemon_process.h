// Test support: the real qxnetd binary as a child process of the test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support.h"

namespace qx::network::testing {

namespace fs = std::filesystem;

// The qxnetd binary on an ephemeral port, its port read from --port-file; `options` are added to
// its command line, and openFiles > 0 lowers its descriptor limit to that.
class DaemonProcess {
public:
    explicit DaemonProcess(const fs::path& network, std::vector<std::string> options = {},
                           long openFiles = 0) {
        portFile_ = network / "port.txt";
        fs::remove(portFile_);
        std::vector<std::string> args = {"qxnetd", "--network",   network.string(),  "--port",
                                         "0",      "--port-file", portFile_.string()};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            if (openFiles > 0) {
                rlimit limit{rlim_t(openFiles), rlim_t(openFiles)};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            execv(QXNETD_PATH, argv.data());
            _exit(127);
        }
        for (int i = 0; i < 500 && !fs::exists(portFile_); ++i) usleep(10000);  // process start-up
        std::ifstream(portFile_) >> port_;
    }
    pid_t Pid() const { return pid_; }
    ~DaemonProcess() { Stop(); }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    // Sends the signal and waits up to the deadline for the daemon to end; true when it ended
    // with exit code 0.
    bool EndsOn(int signal, std::chrono::milliseconds deadline) {
        kill(pid_, signal);
        auto until = std::chrono::steady_clock::now() + deadline;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            usleep(10000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return false;
    }
    uint16_t Port() const { return port_; }
    std::unique_ptr<Client> Connect() {
        RequesterConfig config;
        config.mode = RequesterConfig::Mode::Shared;
        config.daemonPort = port_;
        std::string error;
        auto c = OpenClient(config, &error);
        EXPECT_TRUE(c) << error;
        return c;
    }

private:
    fs::path portFile_;
    pid_t pid_ = 0;
    uint16_t port_ = 0;
};

}  // namespace qx::network::testing
