// Two engines of one process on the same network — as in the console, where the NetWare and the
// NT services library each run one — and other processes beside them: what one engine writes is
// what the others read, however many times the stores are opened. SQLite's locks are POSIX
// record locks, held per process and dropped by any close() of the file in that process; a
// store opened a second time must not drop the first one's, or another process takes the
// database for unused, removes its write-ahead log, and the first engine's later writes reach
// nobody.
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

#include "support.h"

namespace qx::network::testing {
namespace {

constexpr const char* kHelperDir = "QX_STORE_SHARING_DIR";

// The other process (this test program again, with kHelperDir set): before any test runs, a
// workstation of its own opens the network, reads SUPERVISOR's IDENTIFICATION on ALPHA, closes
// the network again and exits with the first byte read (255 on failure).
[[maybe_unused]] const bool kReadInThisProcess = [] {
    const char* dir = std::getenv(kHelperDir);
    if (!dir) return false;
    int answer = 255;
    {
        RequesterConfig config;
        config.networkDir = dir;
        std::string error;
        auto other = OpenClient(config, &error);
        ConnId conn = 0;
        Segment seg;
        if (other && other->Attach("ALPHA", &conn) == 0 &&
            other->Login(conn, "SUPERVISOR", kUser, "") == 0 &&
            other->ReadPropertyValue(conn, "SUPERVISOR", kUser, "IDENTIFICATION", 1, &seg) == 0)
            answer = seg.data[0];
    }
    _exit(answer);
}();

// Runs the read above in another process and answers its byte (-1 when it did not end).
int ReadInAnotherProcess(const std::filesystem::path& dir) {
    const pid_t pid = fork();
    if (pid == 0) {
        ::setenv(kHelperDir, dir.c_str(), 1);
        execl("/proc/self/exe", "network_tests", static_cast<char*>(nullptr));
        _exit(254);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StoreSharing, WritesOfTheFirstEngineReachOtherProcessesAfterASecondOpensTheStores) {
    TempDir dir;
    CreateFourServers(dir.Path());
    auto first = Embedded(dir.Path());
    const ConnId conn = LoginAs(*first, "ALPHA", "SUPERVISOR", "");
    ASSERT_EQ(first->CreateProperty(conn, "SUPERVISOR", kUser, "IDENTIFICATION", 0, 0x31), 0);
    ASSERT_EQ(
        first->WritePropertyValue(conn, "SUPERVISOR", kUser, "IDENTIFICATION", 1, Bytes("\x01"), 0),
        0);
    ASSERT_EQ(ReadInAnotherProcess(dir.Path()), 1);

    auto second = Embedded(dir.Path());  // opens every store once more in this process
    ASSERT_NE(second, nullptr);
    for (uint8_t value : {2, 3}) {
        SCOPED_TRACE(int(value));
        ASSERT_EQ(first->WritePropertyValue(conn, "SUPERVISOR", kUser, "IDENTIFICATION", 1,
                                            Bytes(std::string(1, char(value))), 0),
                  0);
        EXPECT_EQ(ReadInAnotherProcess(dir.Path()), value);
    }
}

}  // namespace
}  // namespace qx::network::testing
