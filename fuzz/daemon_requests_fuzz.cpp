// Fuzz harness: qxnetd's frame and request decoding, as a workstation reaches it.
//
// A daemon serves a small network (ALPHA NetWare 3, BRAVO NetWare 4, CHARLIE NT) in a temporary
// directory on loopback, in this process. Each input is one workstation's connection: after a
// well-formed Hello, the input's bytes go to the daemon as they are (frames: a 4-byte length and
// the request), the connection is half-closed and every reply is read until the daemon closes.
// Besides the sanitizers' findings it checks that every reply is a well-formed frame that starts
// with a known status.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "daemon_server.h"
#include "engine.h"
#include "network/network_admin.h"
#include "rpc.h"
#include "wire.h"

namespace {

using namespace qx::network;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "daemon: %s\n", what);
        std::abort();
    }
}

NetworkDescription SmallNetwork() {
    ServerDescription alpha;
    alpha.name = "ALPHA";
    alpha.networkNumber = 0x0000A001;
    alpha.proxyDelayMs = 0;  // no waiting in the bindery proxy: executions stay fast
    ServerDescription bravo;
    bravo.name = "BRAVO";
    bravo.kind = ServerKind::NetWare4;
    bravo.networkNumber = 0x0000B002;
    bravo.treeName = "QX_TREE";
    bravo.proxyDelayMs = 0;
    ServerDescription charlie;
    charlie.name = "CHARLIE";
    charlie.kind = ServerKind::NT;
    charlie.networkNumber = 0x0000C003;
    charlie.domain = "QXDOMAIN";
    charlie.shares = {{"QUORUMIX", "SYS:\\QUORUMIX"}};
    NetworkDescription network;
    network.servers = {alpha, bravo, charlie};
    return network;
}

// The daemon lives as long as the process (libFuzzer ends it with exit()).
uint16_t DaemonPort() {
    static const uint16_t port = [] {
        std::string dir =
            (std::filesystem::temp_directory_path() / "qx-fuzz-daemon-XXXXXX").string();
        Check(mkdtemp(dir.data()) != nullptr, "no temporary directory");
        std::string error;
        Check(CreateNetwork(dir, SmallNetwork(), "", &error), "cannot create the network");
        std::shared_ptr<Engine> engine = Engine::Open(dir, &error);
        Check(engine != nullptr, "cannot open the network");
        auto* server = new DaemonServer(engine);
        Check(server->Listen("127.0.0.1", 0, &error), "cannot listen");
        std::thread([server] { server->Run(); }).detach();
        return server->Port();
    }();
    return port;
}

// A connection to the daemon. A connect that fails for a moment (the machine's ephemeral ports
// in use by the tens of thousands of connections a run makes, or a full accept queue) is tried
// again for up to a second; one that keeps failing — the daemon no longer listens — is a finding.
int Connect(uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            return fd;
        error = errno;
        if (fd >= 0) ::close(fd);
        ::usleep(10 * 1000);
    }
    std::fprintf(stderr, "daemon: cannot connect to the daemon: %s\n", std::strerror(error));
    std::abort();
}

std::vector<uint8_t> Hello() {
    wire::Writer w;
    w.Int<uint16_t>(uint16_t(rpc::Op::Hello));
    w.Int<uint32_t>(wire::kProtocolVersion);
    wire::Put(w, std::string("FUZZ"));
    return w.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = Connect(DaemonPort());
    std::vector<uint8_t> reply;
    Check(wire::SendFrame(fd, Hello()) && wire::ReceiveFrame(fd, &reply) && !reply.empty() &&
              reply[0] == wire::kDone,
          "Hello refused");
    // The input in one go, from a thread of its own: the daemon answers while it reads, and a
    // large input would fill both socket buffers if nobody read the replies meanwhile.
    std::thread writer([fd, data, size] {
        size_t sent = 0;
        while (sent < size) {
            ssize_t k = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
            if (k <= 0) break;  // the daemon closed on a bad frame
            sent += size_t(k);
        }
        ::shutdown(fd, SHUT_WR);
    });
    while (wire::ReceiveFrame(fd, &reply))
        Check(!reply.empty() && reply[0] <= wire::kNoHello, "a reply without a known status");
    writer.join();
    ::close(fd);
    return 0;
}
