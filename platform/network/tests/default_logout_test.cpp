// Logging out of the workstation's default connection stays a logout, embedded and through
// qxnetd: the ticket is not resumed to attach the server again, it is ended, and another
// attached connection becomes the default.
#include "qxnw.h"
#include "support.h"
#include "tickets.h"

namespace qx::network::testing {
namespace {

namespace fs = std::filesystem;

class DefaultLogout : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        CreateFourServers(dir_.Path(), "SECRET");
        if (GetParam()) daemon_ = std::make_unique<InProcessDaemon>(dir_.Path());
        // The network tool's login leaves the ticket; the console's process takes it up.
        login_ = Open();
        ConnId conn = LoginAs(*login_, "ALPHA", "SUPERVISOR", "SECRET");
        ASSERT_EQ(login_->LeaveSessionTicket(conn, 3600), 0);
        client_ = Open();
    }
    std::unique_ptr<Client> Open() { return daemon_ ? daemon_->Connect() : Embedded(dir_.Path()); }
    FakeClock clock_;
    TempDir dir_;
    TempDir runtime_;
    ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.Path().string()};
    std::unique_ptr<InProcessDaemon> daemon_;
    std::unique_ptr<Client> login_;
    std::unique_ptr<Client> client_;
};

TEST_P(DefaultLogout, IsNotUndoneByTheTicket) {
    ConnId alpha = 0;
    ASSERT_EQ(client_->DefaultConnection(&alpha), 0);
    ASSERT_EQ(client_->Logout(alpha), 0);
    ASSERT_EQ(client_->Detach(alpha), 0);
    ConnId again = 0;
    EXPECT_EQ(client_->DefaultConnection(&again), NWCC_NO_DEFAULT);
    EXPECT_TRUE(client_->ConnectionList().empty()) << "ALPHA was not attached again";
    EXPECT_FALSE(fs::exists(TicketFilePath())) << "the workstation's ticket is ended";
    ConnId later = 0;
    EXPECT_EQ(Open()->DefaultConnection(&later), NWCC_NO_DEFAULT);
}

TEST_P(DefaultLogout, LeavesAnotherAttachedConnectionTheDefault) {
    ConnId alpha = 0;
    ASSERT_EQ(client_->DefaultConnection(&alpha), 0);
    ConnId delta = LoginAs(*client_, "DELTA", "SUPERVISOR", "SECRET");
    ASSERT_EQ(client_->Logout(alpha), 0);
    ASSERT_EQ(client_->Detach(alpha), 0);
    ConnId now = 0;
    ASSERT_EQ(client_->DefaultConnection(&now), 0);
    EXPECT_EQ(now, delta);
    EXPECT_EQ(client_->ConnectionList(), std::vector<ConnId>{delta});
}

INSTANTIATE_TEST_SUITE_P(Modes, DefaultLogout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Shared" : "Embedded"; });

}  // namespace
}  // namespace qx::network::testing
