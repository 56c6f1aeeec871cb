// The two readers of requester.conf — the workstation's RequesterConfig and the file layer's
// FindNetworkDirectory — find the same network directory in one file; what the workstation
// reads, it saves and reads back the same.
#include <fstream>

#include "files/network_location.h"
#include "support.h"

namespace qx::network::testing {
namespace {

TEST(RequesterReadersTest, TheWorkstationAndTheFileLayerFindOneNetwork) {
    struct Case {
        const char* text;
        const char* network;
    };
    const Case cases[] = {
        {"mode = embedded\nnetwork = /net/first\nnetwork = /net/second\n", "/net/second"},
        {"network=/net/a\r\nserver = ALPHA\r\n", "/net/a"},
        {"# network = /net/commented\n\tnetwork\t=\t/net/b   # the demo\n", "/net/b"},
        {"mode = shared\ndaemon = 127.0.0.1:4100\nnetwork = /net/c\n", "/net/c"},
    };
    TempDir dir;
    const std::string file = (dir.Path() / "requester.conf").string();
    ScopedEnv unsetNetwork("QX_NETWORK", "");
    ScopedEnv requester("QX_REQUESTER", file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(file, std::ios::trunc) << c.text;
        std::string error;
        auto config = RequesterConfig::FromFile(file, &error);
        ASSERT_TRUE(config) << error;
        EXPECT_EQ(config->networkDir, c.network);
        auto found = files::FindNetworkDirectory(&error);
        ASSERT_TRUE(found) << error;
        EXPECT_EQ(*found, c.network);
    }
}

// An empty logon name would be saved as none and read back as the default one.
TEST(RequesterReadersTest, AnEmptyNtLogonIsRefusedWithItsLine) {
    TempDir dir;
    const std::string file = (dir.Path() / "requester.conf").string();
    std::ofstream(file) << "network = /net/a\nnt_logon =\n";
    std::string error;
    EXPECT_FALSE(RequesterConfig::FromFile(file, &error));
    EXPECT_EQ(error, file + ":2: nt_logon needs a logon name");
}

}  // namespace
}  // namespace qx::network::testing
