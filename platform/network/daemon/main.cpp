// qxnetd — serves a network directory to the workstations of the shared mode.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "daemon_server.h"

namespace {

const char* kUsage =
    "usage: qxnetd --network DIR [--bind ADDRESS] [--port PORT] [--port-file FILE]\n"
    "              [--max-connections N] [--frame-timeout SECONDS]\n"
    "\n"
    "Serves the simulated network in DIR to the workstations of the shared mode on TCP.\n"
    "\n"
    "  --network DIR     the network directory (network.json and the servers' folders)\n"
    "  --bind ADDRESS    IPv4 address to listen on (default 127.0.0.1)\n"
    "  --port PORT       TCP port (default 4100; 0 picks a free port)\n"
    "  --port-file FILE  write the port listened on to FILE once listening\n"
    "  --max-connections N\n"
    "                    workstations connected at once (default 256); more are closed at once\n"
    "  --frame-timeout SECONDS\n"
    "                    a message begun must be complete within this time, else its\n"
    "                    connection is dropped (default 30)\n"
    "  --help            this text\n"
    "\n"
    "Workstations reach it through a requester configuration with\n"
    "  mode = shared\n"
    "  daemon = 127.0.0.1:PORT\n";

qx::network::DaemonServer* g_server = nullptr;

void OnSignal(int) {
    if (g_server) g_server->RequestStop();
}

}  // namespace

int main(int argc, char** argv) {
    std::string network, bind = "127.0.0.1", portFile;
    long port = 4100;
    qx::network::DaemonLimits limits;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "qxnetd: %s needs a value\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--network") {
            network = value();
        } else if (a == "--bind") {
            bind = value();
        } else if (a == "--port") {
            char* end = nullptr;
            port = std::strtol(value(), &end, 10);
            if (!end || *end || port < 0 || port > 65535) {
                std::fprintf(stderr, "qxnetd: --port must be 0-65535\n");
                return 2;
            }
        } else if (a == "--port-file") {
            portFile = value();
        } else if (a == "--max-connections" || a == "--frame-timeout") {
            char* end = nullptr;
            long n = std::strtol(value(), &end, 10);
            if (!end || *end || n < 1 || n > 100000) {
                std::fprintf(stderr, "qxnetd: %s must be 1-100000\n", a.c_str());
                return 2;
            }
            if (a == "--max-connections") limits.maxConnections = size_t(n);
            else limits.frameTimeoutMs = int(n * 1000);
        } else {
            std::fprintf(stderr, "qxnetd: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (network.empty()) {
        std::fprintf(stderr, "qxnetd: --network DIR is required\n%s", kUsage);
        return 2;
    }
    std::string error;
    auto engine = qx::network::Engine::Open(network, &error);
    if (!engine) {
        std::fprintf(stderr, "qxnetd: %s\n", error.c_str());
        return 1;
    }
    qx::network::DaemonServer server(engine, limits);
    if (!server.Listen(bind, uint16_t(port), &error)) {
        std::fprintf(stderr, "qxnetd: %s\n", error.c_str());
        return 1;
    }
    if (!portFile.empty()) {
        std::string tmp = portFile + ".tmp";
        {
            std::ofstream out(tmp, std::ios::trunc);
            out << server.Port() << "\n";
        }
        std::rename(tmp.c_str(), portFile.c_str());
    }
    std::printf("qxnetd: serving %s on %s:%u\n", network.c_str(), bind.c_str(), unsigned(server.Port()));
    std::fflush(stdout);
    g_server = &server;
    struct sigaction sa{};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // A blocked signal mask survives fork and exec: a daemon started by a thread that blocks
    // SIGTERM/SIGINT would otherwise never see them. Unblocked here, before the workstation
    // threads start, so every thread of the daemon can take them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
    server.Run();
    g_server = nullptr;
    return 0;
}
