// qxnetd: the same engine over TCP — persistence across a restart of the real daemon, several
// workstations writing at once without a lost update, IPX between workstations, and malformed
// messages refused without harm.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "daemon_process.h"
#include "qxnw.h"
#include "rpc.h"
#include "support.h"
#include "wire.h"

namespace qx::network::testing {
namespace {

namespace fs = std::filesystem;

TEST(DaemonTest, HelpAndBadArgumentsExitCleanly) {
    EXPECT_EQ(system((std::string(QXNETD_PATH) + " --help >/dev/null").c_str()), 0);
    EXPECT_NE(system((std::string(QXNETD_PATH) + " --port 99999 --network /nonexistent 2>/dev/null")
                         .c_str()),
              0);
    EXPECT_NE(system((std::string(QXNETD_PATH) + " --network /nonexistent 2>/dev/null").c_str()),
              0);
}

TEST(DaemonTest, UsageMistakesExitWithTwoAndSayWhat) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"", "--network DIR is required"},
        {"--network", "--network needs a value"},
        {"--network /nonexistent --bogus", "unknown option --bogus"},
        {"--network /nonexistent extra", "unknown option extra"},
        {"--network /nonexistent --port x", "--port must be 0-65535"},
        {"--network /nonexistent --port=-1", "--port must be 0-65535"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const fs::path err = dir.Path() / "err";
        const std::string line =
            std::string(QXNETD_PATH) + " " + c.args + " 2>" + err.string() + " >/dev/null";
        const int status = system(line.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.args;
        std::ifstream in(err);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find(c.message), std::string::npos) << c.args << ": " << text;
    }
}

TEST(DaemonTest, DataSurvivesARestartOfTheDaemon) {
    TempDir dir;
    CreateFourServers(dir.Path());
    {
        DaemonProcess daemon(dir.Path());
        ASSERT_NE(daemon.Port(), 0);
        auto c = daemon.Connect();
        ConnId conn = LoginAs(*c, "ALPHA", "SUPERVISOR", "");
        ASSERT_EQ(c->CreateObject(conn, "WORD", kProfile, 0, 0x31), 0);
        ASSERT_EQ(c->CreateProperty(conn, "WORD", kProfile, "IDENTIFICATION", 0, 0x31), 0);
        for (uint8_t n = 1; n <= 3; ++n)
            ASSERT_EQ(c->WritePropertyValue(conn, "WORD", kProfile, "IDENTIFICATION", n,
                                            Bytes("seg" + std::to_string(n)), n < 3 ? 0xFF : 0),
                      0);
        std::vector<StationEntry> stations;
        ASSERT_EQ(c->ServerConnections("ALPHA", &stations), 0);
        EXPECT_EQ(stations.size(), 1u);
        daemon.Stop();
        // The daemon is gone: calls fail with the transport code, never hang or crash.
        EXPECT_EQ(c->CreateObject(conn, "X", kProfile, 0, 0x31), rpc::kTransportFailure);
    }
    DaemonProcess daemon(dir.Path());
    auto c = daemon.Connect();
    ConnId conn = LoginAs(*c, "ALPHA", "SUPERVISOR", "");
    for (uint8_t n = 1; n <= 3; ++n) {
        Segment seg;
        ASSERT_EQ(c->ReadPropertyValue(conn, "WORD", kProfile, "IDENTIFICATION", n, &seg), 0);
        EXPECT_EQ(seg.data, Bytes("seg" + std::to_string(n)));
        EXPECT_EQ(seg.more, n < 3 ? 0xFF : 0);
    }
    std::vector<StationEntry> stations;
    ASSERT_EQ(c->ServerConnections("ALPHA", &stations), 0);
    EXPECT_EQ(stations.size(), 1u);  // the stations of the first run ended with it
}

// A signal ends the daemon promptly while workstations are still connected: one logged in with
// IPX open, one that sent half a frame, one that never said hello. The daemon is started with
// the signals blocked, as a child of a thread that blocks them inherits them.
TEST(DaemonTest, SignalEndsTheDaemonWithWorkstationsConnected) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        CreateFourServers(dir.Path());
        sigset_t blocked, previous;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        sigaddset(&blocked, SIGINT);
        pthread_sigmask(SIG_BLOCK, &blocked, &previous);
        DaemonProcess daemon(dir.Path());
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        ASSERT_NE(daemon.Port(), 0);
        auto c = daemon.Connect();
        LoginAs(*c, "ALPHA", "SUPERVISOR", "");
        ASSERT_EQ(c->IpxInitialize(), 0);
        uint16_t socket = 0x5000;
        ASSERT_EQ(c->IpxOpenSocket(&socket), 0);
        auto raw = [&] {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(daemon.Port());
            inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
            EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            return fd;
        };
        int halfFrame = raw(), silent = raw();
        uint8_t head[4] = {100, 0, 0, 0};
        ASSERT_EQ(send(halfFrame, head, 4, 0), 4);
        std::vector<StationEntry> stations;
        ASSERT_EQ(c->ServerConnections("ALPHA", &stations), 0);  // the daemon has served all three
        EXPECT_TRUE(daemon.EndsOn(signal, std::chrono::seconds(3)));
        ConnId other = 0;
        EXPECT_EQ(c->Attach("BRAVO", &other), rpc::kTransportFailure);
        close(halfFrame);
        close(silent);
    }
}

// Several writers change one property at once: through one daemon, and through the embedded
// engine of separate processes. No update may be lost.
// Processes forked before any thread starts (a child of a threaded process may only call
// async-signal-safe functions: another thread may have held the allocator's lock at the fork),
// each waiting for a byte on a pipe before it runs; a closed pipe ends them unrun.
class WaitingChildren {
public:
    WaitingChildren() {
        if (pipe(go_) != 0) go_[0] = go_[1] = -1;
    }
    ~WaitingChildren() {
        if (go_[1] >= 0) close(go_[1]);  // not released: the children end unrun
        Wait();
        if (go_[0] >= 0) close(go_[0]);
    }
    template <typename Body>
    void Fork(Body body) {
        pid_t pid = fork();
        if (pid == 0) {
            close(go_[1]);
            char byte = 0;
            if (read(go_[0], &byte, 1) != 1) _exit(2);
            _exit(body());
        }
        pids_.push_back(pid);
    }
    void Release() {
        if (go_[1] < 0) return;
        std::string bytes(pids_.size(), 'g');
        (void)!write(go_[1], bytes.data(), bytes.size());
        close(go_[1]);
        go_[1] = -1;
    }
    // Exit statuses of the children, in the order they were forked.
    std::vector<int> Wait() {
        std::vector<int> statuses;
        for (pid_t pid : pids_) {
            int status = 0;
            waitpid(pid, &status, 0);
            statuses.push_back(status);
        }
        pids_.clear();
        return statuses;
    }

private:
    int go_[2];
    std::vector<pid_t> pids_;
};

TEST(DaemonTest, ConcurrentWritersLoseNoUpdate) {
    TempDir dir;
    CreateFourServers(dir.Path());
    constexpr int kWriters = 4, kEach = 12;
    // Two writers in processes of their own, on the embedded engine.
    WaitingChildren children;
    for (int w = 2; w < kWriters; ++w)
        children.Fork([&dir, w] {
            auto c = Embedded(dir.Path());
            ConnId conn = 0;
            c->Attach("ALPHA", &conn);
            c->Login(conn, "SUPERVISOR", kUser, "");
            for (int i = 0; i < kEach; ++i)
                if (c->AddObjectToSet(conn, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS",
                                      "W" + std::to_string(w) + "_" + std::to_string(i),
                                      kUser) != 0)
                    return 1;
            return 0;
        });
    InProcessDaemon daemon(dir.Path());
    auto setup = daemon.Connect();
    ConnId sup = LoginAs(*setup, "ALPHA", "SUPERVISOR", "");
    ASSERT_EQ(setup->CreateObject(sup, "QUORUMIX_ADMIN", kAdmin, 0, 0x31), 0);
    ASSERT_EQ(setup->CreateProperty(sup, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 0x02, 0x33), 0);
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(setup->CreateObject(sup, "W" + std::to_string(w) + "_" + std::to_string(i),
                                          kUser, 0, 0x31),
                      0);

    auto addAll = [](Client& c, ConnId conn, int w) {
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(c.AddObjectToSet(conn, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS",
                                       "W" + std::to_string(w) + "_" + std::to_string(i), kUser),
                      0);
    };
    children.Release();
    // Two writers through the daemon, in threads.
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w)
        threads.emplace_back([&, w] {
            auto c = daemon.Connect();
            addAll(*c, LoginAs(*c, "ALPHA", "SUPERVISOR", ""), w);
        });
    for (auto& t : threads) t.join();
    for (int status : children.Wait()) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(
                setup->IsObjectInSet(sup, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS",
                                     "W" + std::to_string(w) + "_" + std::to_string(i), kUser),
                0);
}

TEST(DaemonTest, IpxDatagramsTravelBetweenWorkstations) {
    TempDir dir;
    CreateFourServers(dir.Path());
    InProcessDaemon daemon(dir.Path());
    auto a = daemon.Connect(), b = daemon.Connect();
    ASSERT_EQ(a->IpxInitialize(), 0);
    ASSERT_EQ(b->IpxInitialize(), 0);
    uint16_t sa = 0x5000, sb = 0x5000;
    ASSERT_EQ(a->IpxOpenSocket(&sa), 0);
    EXPECT_EQ(a->IpxOpenSocket(&sa), 0xFF);  // already open
    ASSERT_EQ(b->IpxOpenSocket(&sb), 0);
    IpxAddress to = b->IpxLocalAddress();
    std::vector<uint8_t> packet(30 + 5, 0);
    packet[5] = 4;
    packet[6] = uint8_t(to.network >> 24);
    packet[7] = uint8_t(to.network >> 16);
    packet[8] = uint8_t(to.network >> 8);
    packet[9] = uint8_t(to.network);
    std::copy(to.node.begin(), to.node.end(), packet.begin() + 10);
    packet[16] = 0x50;
    packet[17] = 0x00;
    std::copy_n("hello", 5, packet.begin() + 30);
    std::vector<uint8_t> got;
    EXPECT_EQ(b->IpxReceive(sb, &got), NWCC_NO_MORE_ENTRIES);
    ASSERT_EQ(a->IpxSend(sa, packet), 0);
    // The datagram travels over UDP through the daemon: wait for it as IPX_RelinquishControl does.
    Code code = NWCC_NO_MORE_ENTRIES;
    for (int i = 0; i < 2000 && code == NWCC_NO_MORE_ENTRIES; ++i) {
        code = b->IpxReceive(sb, &got);
        if (code == NWCC_NO_MORE_ENTRIES) usleep(1000);
    }
    ASSERT_EQ(code, 0);
    ASSERT_EQ(got.size(), 35u);
    EXPECT_EQ(std::string(got.begin() + 30, got.end()), "hello");
    IpxAddress from = a->IpxLocalAddress();
    EXPECT_TRUE(
        std::equal(from.node.begin(), from.node.end(), got.begin() + 22));  // source filled in
    // The metering service's socket of a server is reachable; a server without it is not.
    std::array<uint8_t, 6> immediate{};
    uint16_t ticks = 0;
    ASSERT_EQ(a->IpxGetLocalTarget(IpxAddress{0x0000A001, {0, 0, 0, 0, 0, 1}, 0xF3F3}, &immediate,
                                   &ticks),
              0);
    packet[6] = 0;
    packet[7] = 0;
    packet[8] = 0xA0;
    packet[9] = 0x01;
    std::fill(packet.begin() + 10, packet.begin() + 16, 0);
    packet[15] = 1;
    packet[16] = 0xF3;
    packet[17] = 0xF3;
    EXPECT_EQ(a->IpxSend(sa, packet), 0);
    uint16_t closed = 0x6000;
    EXPECT_EQ(a->IpxSend(closed, packet), 0xFF);  // a socket that is not open
    EXPECT_EQ(a->IpxGetLocalTarget(IpxAddress{0x12345678, {}, 0}, &immediate, &ticks), 0xFA);
}

// Raw frames: whatever arrives, the daemon answers with an error status or closes, and keeps
// serving everyone else.
TEST(DaemonTest, MalformedMessagesAreRefused) {
    TempDir dir;
    CreateFourServers(dir.Path());
    InProcessDaemon daemon(dir.Path());
    auto raw = [&]() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(daemon.Port());
        inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        return fd;
    };
    auto status = [](int fd, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> reply;
        if (!wire::SendFrame(fd, payload) || !wire::ReceiveFrame(fd, &reply) || reply.empty())
            return -1;
        return int(reply[0]);
    };
    int fd = raw();
    EXPECT_EQ(status(fd, {uint8_t(rpc::Op::Attach), 0}), wire::kNoHello);  // no hello yet
    wire::Writer hello;
    hello.Int<uint16_t>(0);
    hello.Int<uint32_t>(wire::kProtocolVersion);
    wire::Put(hello, std::string("X"));
    EXPECT_EQ(status(fd, hello.Bytes()), wire::kDone);
    EXPECT_EQ(status(fd, {}), wire::kMalformed);
    EXPECT_EQ(status(fd, {0xFF, 0xFF}), wire::kUnknownOp);
    // Attach with a text whose length runs past the message.
    EXPECT_EQ(status(fd, {uint8_t(rpc::Op::Attach), 0, 0xFF, 0xFF, 0, 0, 'A'}), wire::kMalformed);
    // Trailing bytes after a complete call.
    wire::Writer attach;
    attach.Int<uint16_t>(uint16_t(rpc::Op::Attach));
    wire::Put(attach, std::string("ALPHA"));
    wire::Put(attach, ConnId(0));
    std::vector<uint8_t> extra = attach.Bytes();
    extra.push_back(7);
    EXPECT_EQ(status(fd, extra), wire::kMalformed);
    EXPECT_EQ(status(fd, attach.Bytes()), wire::kDone);
    // A bool that is neither 0 nor 1 in a record field.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> junk(2 + rng() % 60);
        for (auto& b : junk) b = uint8_t(rng());
        junk[0] = uint8_t(1 + rng() % uint16_t(rpc::Op::End));
        junk[1] = 0;
        int s = status(fd, junk);
        ASSERT_GE(s, 0) << "daemon closed on round " << round;
    }
    close(fd);
    // An oversized frame header ends that connection only.
    int big = raw();
    uint8_t head[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    ASSERT_EQ(send(big, head, 4, 0), 4);
    char byte;
    EXPECT_LE(recv(big, &byte, 1, 0), 0);
    close(big);
    // Junk datagrams on the IPX port: short, wrong magic, unknown token, oversized packets.
    int udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(daemon.DatagramPort());
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> junk(1 + rng() % 700);
        for (auto& b : junk) b = uint8_t(rng());
        if (round % 2 && junk.size() >= 4) std::copy_n("QXIP", 4, junk.begin());
        sendto(udp, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    close(udp);
    auto c = daemon.Connect();
    ConnId conn = 0;
    EXPECT_EQ(c->Attach("ALPHA", &conn), 0);
    EXPECT_EQ(c->IpxInitialize(), 0);
}

}  // namespace
}  // namespace qx::network::testing
