// qxnetd — serves a network directory to the workstations of the shared mode. CLI11 splits the
// command line; the help text and the messages are the daemon's own.
#include <signal.h>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

struct Options {
    std::string network, bind = "127.0.0.1", portFile;
    long port = 4100;
    qx::network::DaemonLimits limits;
};

// Answers -1 to go on, else the exit code (0 after --help, 2 for a usage mistake).
int ParseOptions(int argc, char** argv, Options* o) {
    CLI::App app;
    app.set_help_flag();  // the help text is the daemon's own
    app.allow_extras();   // unknown options are told below, in the daemon's words
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    bool help = false;
    std::string port, maxConnections, frameTimeout;
    app.add_flag("--help,-h", help);
    app.add_option("--network", o->network);
    app.add_option("--bind", o->bind);
    app.add_option("--port", port);
    app.add_option("--port-file", o->portFile);
    app.add_option("--max-connections", maxConnections);
    app.add_option("--frame-timeout", frameTimeout);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch&) {
        // Only a valued option at the end of the line lacks its value.
        std::fprintf(stderr, "qxnetd: %s needs a value\n%s", argv[argc - 1], kUsage);
        return 2;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "qxnetd: %s\n%s", e.what(), kUsage);  // a flag given a value
        return 2;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (const std::vector<std::string> extras = app.remaining(); !extras.empty()) {
        std::fprintf(stderr, "qxnetd: unknown option %s\n%s", extras.front().c_str(), kUsage);
        return 2;
    }
    if (app.count("--port")) {
        char* end = nullptr;
        o->port = std::strtol(port.c_str(), &end, 10);
        if (port.empty() || !end || *end || o->port < 0 || o->port > 65535) {
            std::fprintf(stderr, "qxnetd: --port must be 0-65535\n");
            return 2;
        }
    }
    for (const char* name : {"--max-connections", "--frame-timeout"}) {
        if (!app.count(name)) continue;
        const std::string& text =
            std::strcmp(name, "--max-connections") == 0 ? maxConnections : frameTimeout;
        char* end = nullptr;
        const long n = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || !end || *end || n < 1 || n > 100000) {
            std::fprintf(stderr, "qxnetd: %s must be 1-100000\n", name);
            return 2;
        }
        if (std::strcmp(name, "--max-connections") == 0)
            o->limits.maxConnections = size_t(n);
        else
            o->limits.frameTimeoutMs = int(n * 1000);
    }
    if (o->network.empty()) {
        std::fprintf(stderr, "qxnetd: --network DIR is required\n%s", kUsage);
        return 2;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int code = ParseOptions(argc, argv, &o); code >= 0) return code;
    const std::string& network = o.network;
    const std::string& bind = o.bind;
    const std::string& portFile = o.portFile;
    const long port = o.port;
    std::string error;
    auto engine = qx::network::Engine::Open(network, &error);
    if (!engine) {
        std::fprintf(stderr, "qxnetd: %s\n", error.c_str());
        return 1;
    }
    qx::network::DaemonServer server(engine, o.limits);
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
    std::printf("qxnetd: serving %s on %s:%u\n", network.c_str(), bind.c_str(),
                unsigned(server.Port()));
    std::fflush(stdout);
    g_server = &server;
    struct sigaction sa {};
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
