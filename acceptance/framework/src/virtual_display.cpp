#include "acceptance/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "acceptance/wait.h"

namespace qx::acceptance {

VirtualDisplay::VirtualDisplay(const std::filesystem::path& logFile, int width, int height) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    // The writing end moves above 3, so that the child's dup2 onto 3 always clears close-on-exec.
    const int writer = ::fcntl(ready[1], F_DUPFD_CLOEXEC, 10);
    ::close(ready[1]);
    ready[1] = writer;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    ChildOptions options;
    options.logFile = logFile.string();
    options.passAsFd3 = ready[1];
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", screen,
                                 "-nolisten", "tcp", "-noreset"},
        options);
    ::close(ready[1]);
    // The server writes its display number and a newline once it accepts connections.
    std::string number;
    const Deadline deadline = After(kWindowWait);
    while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd p{ready[0], POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int got = ::poll(&p, 1, static_cast<int>(std::max<long>(left, 1)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        char buffer[32];
        const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    ::close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        server_.reset();
        return;
    }
    name_ = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay() = default;

}  // namespace qx::acceptance
