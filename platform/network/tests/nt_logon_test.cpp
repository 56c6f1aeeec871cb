// The Windows NT logon: the registry store of an NT server opens only to a workstation logged on
// there, and every registry call acts with the logged-on user's rights, in both modes.
#include <functional>

#include "qxnt.h"
#include "service_client.h"
#include "support.h"

namespace qx::network::testing {
namespace {

// Builds a network in a temporary folder, sets up CHARLIE's store as ADMINISTRATOR, then checks
// what a client may do before, during and after a logon. The fixture's tests run once per Mode,
// and Open() hides whether a client is embedded or talks to the daemon. A test opens a client,
// logs on, calls RegInit and only then makes registry calls. Logons outlast the client that made
// them, so setup ends its session ticket before the tests begin. The RegKill test stands apart,
// with its own network of one server named after the host.
enum class Mode { Embedded, Shared };

class NtLogonTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        CreateFourServers(dir_.Path(), "ADMINPW");
        // The daemon serves the folder, so the network has to be created first. In Embedded mode
        // daemon_ stays null, and Open() chooses by that.
        if (GetParam() == Mode::Shared) daemon_ = std::make_unique<InProcessDaemon>(dir_.Path());
        // The administrator sets up the store: the console's objects and two users.
        auto admin = Open();
        NtLogonAs(*admin, "CHARLIE", "ADMINISTRATOR", "ADMINPW");
        ASSERT_EQ(admin->RegInit("CHARLIE"), 0);
        ASSERT_EQ(admin->RegCreateObject("WORD", kProfile, 0, 0x31, 0), 0);
        ASSERT_EQ(admin->RegCreateProperty("WORD", kProfile, "IDENTIFICATION", 0, 0x31), 0);
        ASSERT_EQ(
            admin->RegWritePropertyValue("WORD", kProfile, "IDENTIFICATION", 1, Bytes("id"), 0), 0);
        // Each user is created without a password, so the empty old password is accepted for the
        // first change: MARY ends with MARYPW, PAUL with PAULPW.
        for (const char* user : {"MARY", "PAUL"}) {
            ASSERT_EQ(admin->RegCreateObject(user, kUser, 0, 0x31, 0), 0);
            ASSERT_EQ(admin->RegChangeObjectPassword(user, kUser, "", std::string(user) + "PW"), 0);
        }
        // A ticket left open would let the next client's RegInit succeed without a logon, and the
        // first test expects REG_ACCESS_DENIED there.
        ASSERT_EQ(admin->EndSessionTicket(), 0);
    }
    // Every call gives a separate client on the same folder, which stands for another process of
    // the workstation.
    std::unique_ptr<Client> Open() { return daemon_ ? daemon_->Connect() : Embedded(dir_.Path()); }

    // Members are destroyed in reverse order, so the daemon goes before the folder it works in.
    // Keep dir_ declared first.
    TempDir dir_;
    std::unique_ptr<InProcessDaemon> daemon_;
};

TEST_P(NtLogonTest, TheStoreOpensOnlyAfterALogonWithAPassword) {
    auto c = Open();
    // After Hello (or opening the engine) alone: no identity, the store stays shut.
    EXPECT_EQ(c->RegInit("CHARLIE"), REG_ACCESS_DENIED);
    // The refused RegInit connected nothing, so store calls fail as not initialised before any
    // question of rights comes up.
    EXPECT_EQ(c->RegChangeObjectPassword("ADMINISTRATOR", kUser, "", "MINE"), REG_NOT_INITIALISED);
    EXPECT_EQ(c->RegCreateObject("SNEAK", kProfile, 0, 0x31, 0), REG_NOT_INITIALISED);
    // Wrong passwords and unknown users answer alike and leave no identity.
    EXPECT_EQ(c->NtLogon("CHARLIE", "ADMINISTRATOR", "guess"), REG_BAD_PASSWORD);
    EXPECT_EQ(c->NtLogon("CHARLIE", "NOBODY", "guess"), REG_BAD_PASSWORD);
    // ALPHA is not an NT server, so the answer concerns the server and not the password.
    EXPECT_EQ(c->NtLogon("ALPHA", "SUPERVISOR", ""), REG_NETPATH_NOT_FOUND);
    EXPECT_EQ(c->RegInit("CHARLIE"), REG_ACCESS_DENIED);
    // A logon with the password opens it, here and in a later process of the workstation.
    NtLogonAs(*c, "CHARLIE", "MARY", "MARYPW");
    EXPECT_EQ(c->RegInit("CHARLIE"), 0);
    // This client never calls NtLogon; its RegInit rests on the logon c made.
    auto later = Open();
    EXPECT_EQ(later->RegInit("CHARLIE"), 0);
    uint32_t id = 0;
    EXPECT_EQ(later->RegGetObjectID("WORD", kProfile, &id), 0);
    // Logging out ends it for new processes.
    ASSERT_EQ(c->EndSessionTicket(), 0);
    EXPECT_EQ(Open()->RegInit("CHARLIE"), REG_ACCESS_DENIED);
}

// What each user may do once logged on: the administrator everything, an ordinary user what the
// store's security bytes give him.
TEST_P(NtLogonTest, CallsActWithTheLoggedOnUsersRights) {
    struct Case {
        const char* what;
        bool admin;
        std::function<Code(Client&)> call;
        Code expected;
    };
    // The lambdas below capture these three by reference, so they must be declared before the
    // table and outlive the loop.
    Segment seg;
    uint8_t level = 0;
    uint32_t self = 0;
    // The rows share one store and run in order. EXCEL must be created by the administrator before
    // the row that deletes it, and MARY's own change works once, since MARYPW is no longer her
    // password afterwards.
    const Case cases[] = {
        {"user reads a profile", false,
         [&](Client& c) {
             return c.RegReadPropertyValue("WORD", kProfile, "IDENTIFICATION", 1, &seg);
         },
         0},
        {"user's access level", false,
         [&](Client& c) { return c.RegGetBinderyAccessLevel(&level, &self); }, 0},
        {"user changes another user's password without the old one", false,
         [](Client& c) { return c.RegChangeObjectPassword("PAUL", kUser, "", "MINE"); },
         REG_ACCESS_DENIED},
        {"user changes the administrator's password", false,
         [](Client& c) { return c.RegChangeObjectPassword("ADMINISTRATOR", kUser, "", "MINE"); },
         REG_ACCESS_DENIED},
        {"user changes his own password without the old one", false,
         [](Client& c) { return c.RegChangeObjectPassword("MARY", kUser, "", "NEWPW"); },
         REG_BAD_PASSWORD},
        {"user changes his own password with the old one", false,
         [](Client& c) { return c.RegChangeObjectPassword("MARY", kUser, "MARYPW", "NEWPW"); }, 0},
        {"user creates an object", false,
         [](Client& c) { return c.RegCreateObject("EXCEL", kProfile, 0, 0x31, 0); },
         REG_ACCESS_DENIED},
        {"user deletes an object", false,
         [](Client& c) { return c.RegDeleteObject("WORD", kProfile); }, REG_ACCESS_DENIED},
        {"user deletes another user", false,
         [](Client& c) { return c.RegDeleteObject("PAUL", kUser); }, REG_ACCESS_DENIED},
        {"user renames an object", false,
         [](Client& c) { return c.RegRenameObject("WORD", "W2", kProfile, 0); }, REG_ACCESS_DENIED},
        {"user writes a profile", false,
         [](Client& c) {
             return c.RegWritePropertyValue("WORD", kProfile, "IDENTIFICATION", 1, Bytes("x"), 0);
         },
         REG_ACCESS_DENIED},
        {"administrator changes a password without the old one", true,
         [](Client& c) { return c.RegChangeObjectPassword("PAUL", kUser, "", "RESET"); }, 0},
        {"administrator creates an object", true,
         [](Client& c) { return c.RegCreateObject("EXCEL", kProfile, 0, 0x31, 0); }, 0},
        {"administrator deletes an object", true,
         [](Client& c) { return c.RegDeleteObject("EXCEL", kProfile); }, 0},
        {"administrator's access level", true,
         [&](Client& c) { return c.RegGetBinderyAccessLevel(&level, &self); }, 0},
    };
    // Both clients stay open together. MARY's calls must still be refused after the administrator
    // logs on from the second client, so an identity belongs to its client.
    auto mary = Open();
    NtLogonAs(*mary, "CHARLIE", "MARY", "MARYPW");
    ASSERT_EQ(mary->RegInit("CHARLIE"), 0);
    auto admin = Open();
    NtLogonAs(*admin, "CHARLIE", "ADMINISTRATOR", "ADMINPW");
    ASSERT_EQ(admin->RegInit("CHARLIE"), 0);
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        // Cleared so that a level left by an earlier row cannot pass for this row's answer.
        level = 0;
        EXPECT_EQ(t.call(t.admin ? *admin : *mary), t.expected);
        // The label picks the rows whose level is checked; rewording "access level" in the table
        // would silently drop the check.
        if (std::string(t.what).find("access level") != std::string::npos) {
            EXPECT_EQ(level, t.admin ? 0x33 : 0x22);
        }
    }
    EXPECT_EQ(admin->RegVerifyObjectPassword("ADMINISTRATOR", kUser, "ADMINPW"), 0);  // unchanged
    // PAUL's password went from PAULPW to RESET; the refused change to MINE left no trace.
    EXPECT_EQ(admin->RegVerifyObjectPassword("PAUL", kUser, "RESET"), 0);
    EXPECT_EQ(admin->RegVerifyObjectPassword("MARY", kUser, "NEWPW"), 0);
    uint32_t id = 0;
    // Looking WORD up by name covers both the refused delete and the refused rename to W2.
    EXPECT_EQ(admin->RegGetObjectID("WORD", kProfile, &id), 0);  // still there
}

// RegKill removes the console's objects from the NT server that is the local machine, for an
// administrator logged on there only.
TEST(NtLogonKill, RemovingTheConsolesRegistryDataNeedsAnAdministrator) {
    // RegKill takes no server name and acts on the local machine, so the test server has to carry
    // the host's name.
    const std::string local = LocalMachineName();
    // Only 1 to 47 characters from this set will do. A host called BUILD.LAN is skipped for its
    // dot, and lower-case letters would skip it too.
    if (local.empty() || local.size() > 47 ||
        local.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") != std::string::npos)
        GTEST_SKIP() << "the host name " << local << " cannot name a server";
    TempDir dir;
    NetworkDescription d;
    ServerDescription nt;
    nt.name = local;
    nt.kind = ServerKind::NT;
    nt.networkNumber = 0x0000C003;
    nt.domain = "QXDOMAIN";
    d.servers = {nt};
    std::string error;
    ASSERT_TRUE(CreateNetwork(dir.Path().string(), d, "ADMINPW", &error)) << error;
    auto admin = Embedded(dir.Path());
    NtLogonAs(*admin, local, "ADMINISTRATOR", "ADMINPW");
    ASSERT_EQ(admin->RegInit(local), 0);
    ASSERT_EQ(admin->RegCreateObject("WORD", kProfile, 0, 0x31, 0), 0);
    ASSERT_EQ(admin->RegCreateUser("MARY", "MARYPW"), 0);
    ASSERT_EQ(admin->EndSessionTicket(), 0);

    EXPECT_EQ(Embedded(dir.Path())->RegKill(), REG_ACCESS_DENIED);  // nobody logged on
    auto mary = Embedded(dir.Path());
    NtLogonAs(*mary, local, "MARY", "MARYPW");
    // MARY has a valid logon, so this refusal comes from her rights, unlike the one above.
    EXPECT_EQ(mary->RegKill(), REG_ACCESS_DENIED);
    ASSERT_EQ(mary->EndSessionTicket(), 0);
    auto check = Embedded(dir.Path());
    NtLogonAs(*check, local, "ADMINISTRATOR", "ADMINPW");
    ASSERT_EQ(check->RegInit(local), 0);
    uint32_t id = 0;
    // Without this lookup, the REG_NOT_FOUND at the end could be the work of one of the refused
    // calls.
    EXPECT_EQ(check->RegGetObjectID("WORD", kProfile, &id), 0);  // still there
    EXPECT_EQ(check->RegKill(), 0);
    // The code is REG_NOT_FOUND and not REG_NOT_INITIALISED: the client stays connected after
    // RegKill.
    EXPECT_EQ(check->RegGetObjectID("WORD", kProfile, &id), REG_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(BothModes, NtLogonTest, ::testing::Values(Mode::Embedded, Mode::Shared),
                         [](const auto& info) {
                             // The text becomes the last part of the test's name and must be
                             // unique. A third Mode would also come out as "Shared", so extend
                             // this along with the enum.
                             return info.param == Mode::Embedded ? "Embedded" : "Shared";
                         });

}  // namespace
}  // namespace qx::network::testing
