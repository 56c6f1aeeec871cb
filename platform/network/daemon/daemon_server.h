// qxnetd's server: the engine of one network directory served on TCP to any number of
// workstations, one WorkstationSession (and one thread) per connected workstation. A workstation's
// stations end when its TCP connection does.
#pragma once

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine.h"

namespace qx::network {

class WorkstationSession;

// What the daemon grants its workstations, so that none can exhaust it.
struct DaemonLimits {
    // Workstations connected at once; a connection above the cap is closed as soon as accepted.
    size_t maxConnections = 256;
    // A frame must be complete this long after its first byte, else the connection is dropped.
    int frameTimeoutMs = 30000;
};

class DaemonServer {
public:
    explicit DaemonServer(std::shared_ptr<Engine> engine, DaemonLimits limits = {})
        : engine_(std::move(engine)), limits_(limits) {}
    ~DaemonServer();

    // Binds and listens on TCP and, for IPX datagrams, on UDP (the same port number when free);
    // port 0 picks a free one. False with a reason in *error.
    bool Listen(const std::string& address, uint16_t port, std::string* error);
    uint16_t Port() const { return port_; }
    uint16_t DatagramPort() const { return udpPort_; }
    // Serves until Stop() or RequestStop(); ends the workstations' connections on the way out.
    void Run();
    void Stop();
    // Only sets the flag Run() watches: safe in a signal handler.
    void RequestStop() { stopping_ = true; }

private:
    // A connected workstation: its session, the lock its calls take, its UDP endpoint.
    struct Workstation {
        WorkstationSession* session = nullptr;
        std::mutex* lock = nullptr;
    };
    void Serve(int fd);
    void ServeDatagrams();
    void OnDatagram(const uint8_t* data, size_t size, const void* from, unsigned fromLength);

    // Accepts one pending connection; false when there was none to take (or no descriptor for it).
    bool AcceptOne();
    void JoinFinishedWorkers();

    std::shared_ptr<Engine> engine_;
    DaemonLimits limits_;
    int listenFd_ = -1;
    int udpFd_ = -1;
    uint16_t port_ = 0;
    uint16_t udpPort_ = 0;
    std::map<std::string, Workstation> workstations_;  // by session token
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Worker> workers_;
    std::list<int> clients_;
};

}  // namespace qx::network
