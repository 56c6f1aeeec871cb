/*
 * Reads one line from standard input; at a terminal, unless plain input is asked for, it first
 * prompts on standard error and holds echo off through a scoped guard.
 */
#include "password_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace qx::tools::qxnet {
namespace {

// Restores the terminal's echo when the read ends, however it ends.
class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Set only once echo is really off, so the destructor never restores settings that were
        // not read.
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

}  // namespace

std::optional<std::string> ReadPassword(const std::string& prompt, bool fromStdin) {
    std::string line;
    if (!fromStdin && isatty(STDIN_FILENO)) {
        std::cerr << prompt << std::flush;
        bool ok;
        {
            EchoOff quiet;
            ok = static_cast<bool>(std::getline(std::cin, line));
        }
        // The user's Enter was not echoed either.
        std::cerr << '\n';
        if (!ok) return std::nullopt;
    } else if (!std::getline(std::cin, line)) {
        return std::nullopt;
    }
    // getline drops only the newline, so "abc\r\n" arrives as "abc\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace qx::tools::qxnet
