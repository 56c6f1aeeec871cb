// qxnetd under workstations that try to exhaust it: half-sent frames that announce large
// payloads, more connections than the cap, connections idling in a frame, too few descriptors.
// Every case runs the real daemon as a child process on loopback and reads its memory, threads
// and processor time from /proc/PID; every wait is bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "daemon_process.h"

namespace qx::network::testing {
namespace {

// A TCP connection to the daemon; -1 when refused.
int Connect(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    timeval wait{5, 0};  // no read of these tests blocks longer
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return fd;
}

// The header of a frame announcing the largest payload, and nothing after it.
void SendHalfFrame(int fd) {
    const uint8_t head[4] = {0x00, 0x00, 0x10, 0x00};  // 1 MiB, little-endian
    ASSERT_EQ(send(fd, head, 4, MSG_NOSIGNAL), 4);
}

// A field of /proc/PID/status ("VmRSS" in kB, "Threads").
long StatusField(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// User and system processor time of the process, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;  // fields 3..13
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return utime + stime;
}

// Waits (at most 5 s) until the daemon's thread count reaches `threads`; the count then.
long AwaitThreads(pid_t pid, long threads) {
    for (int i = 0; i < 500 && StatusField(pid, "Threads") < threads; ++i) usleep(10000);
    return StatusField(pid, "Threads");
}

// The daemon's thread count once it has held still for 100 ms (at most 5 s): a daemon just
// started may still be starting its own threads.
long SettledThreads(pid_t pid) {
    long last = StatusField(pid, "Threads");
    for (int i = 0, still = 0; i < 500 && still < 10; ++i) {
        usleep(10000);
        const long now = StatusField(pid, "Threads");
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

// True when the daemon closes the connection (within the 5 s read limit): an orderly end, or a
// reset when the daemon closed it with our bytes unread.
bool ClosedByDaemon(int fd) {
    char byte;
    ssize_t n = recv(fd, &byte, 1, 0);
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

class DaemonLimits : public ::testing::Test {
protected:
    void SetUp() override { CreateFourServers(dir_.Path()); }
    TempDir dir_;
};

// Fifty connections each announcing 1 MiB and sending nothing more: the daemon reserves nothing
// for bytes that have not come (before: 1 MiB each, 50 MiB in all).
TEST_F(DaemonLimits, AnnouncedFramesTakeNoMemoryBeforeTheirBytesCome) {
    constexpr int kConnections = 50;
    DaemonProcess daemon(dir_.Path(), {"--max-connections", "100"});
    ASSERT_GT(daemon.Port(), 0);
    const long threadsBefore = SettledThreads(daemon.Pid());
    const long rssBefore = StatusField(daemon.Pid(), "VmRSS");
    std::vector<int> fds;
    for (int i = 0; i < kConnections; ++i) {
        fds.push_back(Connect(daemon.Port()));
        ASSERT_GE(fds.back(), 0);
        SendHalfFrame(fds.back());
    }
    ASSERT_GE(AwaitThreads(daemon.Pid(), threadsBefore + kConnections),
              threadsBefore + kConnections);
    usleep(200 * 1000);  // every thread has read its header
    const long rssGrowthKb = StatusField(daemon.Pid(), "VmRSS") - rssBefore;
    RecordProperty("rss_growth_kb", std::to_string(rssGrowthKb));
    EXPECT_LT(rssGrowthKb, 10 * 1024) << "kB for " << kConnections << " half-sent frames";
    for (int fd : fds) close(fd);
}

// With a cap of 5, fifty connections give five workstation threads; the other 45 are closed at
// once, and once the five have gone a workstation is served again.
TEST_F(DaemonLimits, ConnectionsAboveTheCapAreClosedAtOnce) {
    constexpr int kCap = 5, kConnections = 50;
    DaemonProcess daemon(dir_.Path(), {"--max-connections", std::to_string(kCap)});
    ASSERT_GT(daemon.Port(), 0);
    const long threadsBefore = SettledThreads(daemon.Pid());
    std::vector<int> held;
    for (int i = 0; i < kCap; ++i) {
        held.push_back(Connect(daemon.Port()));
        SendHalfFrame(held.back());
    }
    ASSERT_GE(AwaitThreads(daemon.Pid(), threadsBefore + kCap), threadsBefore + kCap);
    const long threadsHeld = SettledThreads(daemon.Pid());
    int closed = 0;
    for (int i = kCap; i < kConnections; ++i) {
        int fd = Connect(daemon.Port());
        ASSERT_GE(fd, 0);
        SendHalfFrame(fd);
        closed += ClosedByDaemon(fd);
        close(fd);
    }
    EXPECT_EQ(closed, kConnections - kCap);
    // The connections above the cap got no thread (45 of them would show; a helper thread of the
    // daemon's own coming or going would not).
    EXPECT_LE(StatusField(daemon.Pid(), "Threads"), threadsHeld + 1);
    for (int fd : held) close(fd);
    for (int i = 0; i < 500 && StatusField(daemon.Pid(), "Threads") > threadsBefore; ++i)
        usleep(10000);
    auto client = daemon.Connect();
    ConnId conn = 0;
    EXPECT_EQ(client->Attach("ALPHA", &conn), 0);
}

// A connection that stops in the middle of a frame is dropped after the frame timeout; one that
// is merely idle between requests stays.
TEST_F(DaemonLimits, AConnectionIdleInAHalfSentFrameIsDropped) {
    DaemonProcess daemon(dir_.Path(), {"--frame-timeout", "1"});
    ASSERT_GT(daemon.Port(), 0);
    auto idle = daemon.Connect();
    ConnId conn = 0;
    ASSERT_EQ(idle->Attach("ALPHA", &conn), 0);
    int fd = Connect(daemon.Port());
    const uint8_t partOfAHeader[2] = {0x10, 0x00};
    ASSERT_EQ(send(fd, partOfAHeader, 2, MSG_NOSIGNAL), 2);
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ClosedByDaemon(fd));
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::milliseconds(4000));
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    std::vector<ConnId> list = idle->ConnectionList();  // the idle workstation is still served
    EXPECT_EQ(list, std::vector<ConnId>{conn});
}

// Out of descriptors, the accept loop waits instead of spinning: with a limit of 40 descriptors
// and 60 workstations knocking, the daemon uses little processor time over a second.
TEST_F(DaemonLimits, OutOfDescriptorsTheAcceptLoopBacksOff) {
#if defined(__SANITIZE_ADDRESS__)
    // A sanitizer's own run-time misreports inside a daemon that is out of descriptors (its
    // check of a thread's type reported a mismatch there); the ordinary build runs this test.
    GTEST_SKIP() << "not under the sanitizers: the daemon is starved of descriptors on purpose";
#endif
    DaemonProcess daemon(dir_.Path(), {}, /*openFiles=*/40);
    ASSERT_GT(daemon.Port(), 0);
    std::vector<int> fds;
    for (int i = 0; i < 60; ++i) {
        int fd = Connect(daemon.Port());
        if (fd >= 0) fds.push_back(fd);
    }
    SettledThreads(daemon.Pid());  // the connections' threads have started (slow under ASan)
    const long before = CpuTicks(daemon.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long used = CpuTicks(daemon.Pid()) - before;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    RecordProperty("cpu_ticks_per_second", std::to_string(used));
    // A spinning accept loop takes a whole processor; backing off, next to nothing. Half a
    // processor keeps a loaded machine or a sanitizer build from failing a sound daemon.
    EXPECT_LT(used, ticksPerSecond / 2)
        << used << " of " << ticksPerSecond << " ticks in one second";
    for (int fd : fds) close(fd);
    // Descriptors free again: a workstation is served.
    usleep(300 * 1000);
    auto client = daemon.Connect();
    ConnId conn = 0;
    EXPECT_EQ(client->Attach("ALPHA", &conn), 0);
}

}  // namespace
}  // namespace qx::network::testing
