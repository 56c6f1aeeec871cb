// qxnetd's server: the engine of one network directory served on TCP to any number of
// workstations, one Session (and one thread) per connected workstation. A workstation's
// stations end when its TCP connection does.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine.h"

namespace qx::network {

class DaemonServer {
public:
    explicit DaemonServer(std::shared_ptr<Engine> engine) : engine_(std::move(engine)) {}
    ~DaemonServer();

    // Binds and listens; port 0 picks a free one. False with a reason in *error.
    bool Listen(const std::string& address, uint16_t port, std::string* error);
    uint16_t Port() const { return port_; }
    // Serves until Stop() (from another thread or a signal handler's flag watcher).
    void Run();
    void Stop();

private:
    void Serve(int fd);

    std::shared_ptr<Engine> engine_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::list<std::thread> workers_;
    std::list<int> clients_;
};

}  // namespace qx::network
