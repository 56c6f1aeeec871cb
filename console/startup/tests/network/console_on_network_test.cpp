// The console's core on the embedded demo network: started like the console from the
// workstation's default connection that `qxnet login` left, with the real service libraries.
// The servers of the demo network: ALPHA (NetWare 3), BRAVO (NetWare 4), CHARLIE (Windows NT),
// DELTA (NetWare 3 without the metering service).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "console/startup/server_setup.h"
#include "console/startup/start_up.h"
#include "net/byte_order.h"
#include "net/directory_types.h"
#include "net/testing/fake_clock.h"
#include "net/testing/recorders.h"
#include "qxclock.h"
#include "testing/demo_network.h"

namespace qx::console::startup {
namespace {

namespace fs = std::filesystem;
using net::Segment;

constexpr const char* kProfile = "WORDPERFECT";
constexpr const char* kIdentification = "IDENTIFICATION";

using qx::testing::BinDirectory;

class ConsoleOnNetwork : public qx::testing::DemoNetwork {
protected:
    // Each test logs in where it starts.
    void LogInAtStart() override {}

    void TearDown() override {
        if (context) ReleaseConsole(*context);
        context.reset();
        DemoNetwork::TearDown();
    }

    // A user without rights on `server`, created by the supervisor.
    void AddUser(const std::string& server, const std::string& user, const std::string& password) {
        Login(server, "SUPERVISOR");
        Qxnet({"user", "add", server, user, "--password-stdin"}, password + "\n");
    }

    // The supervisor makes `user` of `server` a license profile manager (LP_MGRS of the
    // administration object), through the console's own object store.
    void MakeLicenseManager(const std::string& server, const std::string& user) {
        Login(server, "SUPERVISOR");
        Start();
        SetUpServer();
        ASSERT_TRUE(context->state().HasSupervisorRights);
        uint16_t list = store().CreateProperty(conn(), net::kAdminObjectName, net::kTypeAdminObject,
                                               "LP_MGRS", 0x02, 0x33);
        ASSERT_TRUE(list == 0 || list == 0x89ED) << list;
        ASSERT_EQ(store().AddObjectToSet(conn(), net::kAdminObjectName, net::kTypeAdminObject,
                                         "LP_MGRS", user.c_str(), net::kTypeUser),
                  0);
    }

    // Starts the console's core as the console starts: libraries beside the program, the
    // default connection, the initial set-up.
    void Start(std::vector<std::string> args = {}) {
        if (context) ReleaseConsole(*context);
        context.reset();
        lock.Release();  // the console before this one has ended
        StartUpOptions options;
        options.args = {"quorumix"};
        options.args.insert(options.args.end(), args.begin(), args.end());
        options.libraryDirectory = BinDirectory().string();
        options.instanceLockPath = (root / "run" / "quorumix.lock").string();
        StartUpResult started = StartConsole(std::move(options), boxes, hooks);
        ASSERT_NE(started.context, nullptr) << "exit code " << started.exitCode;
        context = std::move(started.context);
        lock = std::move(started.instanceLock);
    }

    // The current-server set-up; the server dialog, when the command line names an NT server,
    // connects to it as the dialog does.
    MenuPlan SetUpServer() {
        ServerSetUpHooks setUpHooks;
        setUpHooks.openServerDialog = [this] { ConnectNamedNtServer(); };
        return SetUpCurrentServer(*context, setUpHooks);
    }

    void ConnectNamedNtServer() {
        state::AppState& s = context->state();
        char server[48] = {};
        std::strncpy(server, s.NtServerOption.c_str(), 47);
        const uint16_t code = context->nt().REG_Init(server);
        ASSERT_TRUE(code == 0 || code == 0x6969) << "REG_Init " << code;
        s.NtRequested = false;
        s.IsNT = true;
        s.IsNDS = false;
        s.HasSupervisorRights = true;
        s.ServerName = s.NtServerOption;
        s.Caption = state::NtCaption(s.ServerName);
        char logon[48] = "\0LOGON";
        if (context->nt().REG_Init(logon) == 0) s.NtLoginName = logon;
    }

    net::ObjectStore& store() { return context->store(); }
    uint16_t conn() { return context->state().CurrentConnection; }

    // Creates a license profile with its IDENTIFICATION (maximum `maximum`, minimum 1).
    uint16_t CreateProfile(uint16_t maximum) {
        uint16_t code = store().CreateObject(conn(), kProfile, net::kTypeLicenseProfile,
                                             net::kStaticFlags, net::kConsoleSecurity);
        if (code != 0) return code;
        code = store().CreateProperty(conn(), kProfile, net::kTypeLicenseProfile, kIdentification,
                                      net::kStaticFlags, net::kConsoleSecurity);
        if (code != 0) return code;
        Segment segment{};
        net::PutLE16(&segment[0], maximum);
        std::strcpy(reinterpret_cast<char*>(&segment[3]), "Word processing");
        net::PutLE16(&segment[126], 1);
        return store().WritePropertyValue(conn(), kProfile, net::kTypeLicenseProfile,
                                          kIdentification, 1, segment.data(), net::kLastSegment);
    }

    // Reads the profile back and checks what CreateProfile wrote.
    void ExpectProfile(const char* name, uint16_t maximum) {
        Segment segment{};
        uint8_t more = 0xAA;
        ASSERT_EQ(store().ReadPropertyValue(conn(), name, net::kTypeLicenseProfile, kIdentification,
                                            1, segment.data(), &more, nullptr),
                  0);
        EXPECT_EQ(net::GetLE16(&segment[0]), maximum);
        EXPECT_STREQ(reinterpret_cast<const char*>(&segment[3]), "Word processing");
        EXPECT_EQ(net::GetLE16(&segment[126]), 1);
        EXPECT_EQ(more, 0);
        // A one-segment property has no segment 2.
        EXPECT_NE(store().ReadPropertyValue(conn(), name, net::kTypeLicenseProfile, kIdentification,
                                            2, segment.data(), &more, nullptr),
                  0);
    }

    bool ProfileListed(const char* name) {
        uint32_t id = net::kScanStart;
        net::ScannedObject found;
        while (store().ScanObject(conn(), "*", net::kTypeLicenseProfile, &id, &found) == 0)
            if (std::strcmp(found.name, name) == 0) return true;
        return false;
    }

    // The whole round trip of a profile on the current server: create, write, read, list,
    // password test, delete.
    void RoundTripProfile() {
        ASSERT_EQ(CreateProfile(25), 0);
        const uint16_t again =
            store().CreateObject(conn(), kProfile, net::kTypeLicenseProfile, 0, 0x31);
        EXPECT_EQ(again, context->state().IsNT ? uint16_t{REG_OBJECT_EXISTS} : net::kObjectExists);
        ExpectProfile(kProfile, 25);
        EXPECT_TRUE(ProfileListed(kProfile));
        uint32_t sequence = net::kScanStart;
        net::ScannedProperty property;
        ASSERT_EQ(store().ScanProperty(conn(), kProfile, net::kTypeLicenseProfile, "*", &sequence,
                                       &property),
                  0);
        EXPECT_STREQ(property.name, kIdentification);
        EXPECT_EQ(store().DeleteObject(conn(), kProfile, net::kTypeLicenseProfile), 0);
        EXPECT_FALSE(ProfileListed(kProfile));
    }

    net::testing::RecordingMessageBoxes boxes;
    net::testing::RecordingWindowHooks hooks;
    std::unique_ptr<net::ConsoleContext> context;
    InstanceLock lock;
};

TEST_F(ConsoleOnNetwork, ClassifiesTheDemoServers) {
    struct {
        const char* server;
        int kind;
    } netware[] = {{"ALPHA", 1}, {"BRAVO", -1}, {"DELTA", 1}};
    for (auto c : netware) {
        SCOPED_TRACE(c.server);
        Login(c.server, "SUPERVISOR");
        Start();
        const state::AppState& s = context->state();
        EXPECT_EQ(s.ServerName, c.server);
        EXPECT_EQ(s.Caption, std::string("Quorumix on Server ") + c.server);
        EXPECT_EQ(DetermineServerKind(*context), c.kind);
        EXPECT_EQ(s.NetworkNumberText.size(), 8u);
        EXPECT_EQ(s.LoginName, "SUPERVISOR");
        EXPECT_GT(s.MaxConnections, 0);
        EXPECT_FALSE(s.IsNDS);
    }

    // CHARLIE through "/nt": the server dialog connects to it at once.
    Login("ALPHA", "SUPERVISOR");
    Start({"/nt", "CHARLIE"});
    SetUpServer();
    EXPECT_TRUE(context->state().IsNT);
    EXPECT_EQ(DetermineServerKind(*context), 3);
    EXPECT_EQ(context->state().MaxConnections, 1000);
}

TEST_F(ConsoleOnNetwork, SupervisorOnNetWare3UsesTheBindery) {
    Login("ALPHA", "SUPERVISOR");
    Start();
    MenuPlan plan = SetUpServer();
    EXPECT_TRUE(context->state().HasSupervisorRights);
    EXPECT_EQ(plan.StateOf(kCmdLicenses), MenuItemState::Enabled);
    RoundTripProfile();
}

TEST_F(ConsoleOnNetwork, NetWare4WithoutNdsContextUsesTheBindery) {
    Login("BRAVO", "SUPERVISOR");
    Start();
    SetUpServer();
    EXPECT_TRUE(context->state().NdsNotAuthenticated);
    RoundTripProfile();
}

TEST_F(ConsoleOnNetwork, NtServerUsesTheRegistry) {
    Login("ALPHA", "SUPERVISOR");
    Start({"/nt", "CHARLIE"});
    SetUpServer();
    ASSERT_TRUE(context->state().IsNT);
    RoundTripProfile();
    // NT servers copy a profile in one call.
    ASSERT_EQ(CreateProfile(7), 0);
    EXPECT_EQ(store().CopyObject(conn(), kProfile, "WORDPERFECT2", net::kTypeLicenseProfile), 0);
    ExpectProfile("WORDPERFECT2", 7);
    // A profile without a password answers "no such property".
    EXPECT_EQ(store().VerifyObjectPassword(conn(), kProfile, net::kTypeLicenseProfile, ""),
              net::kNoSuchProperty);
}

// The metering service lends its rights to license profile managers only: JDOE is one.
TEST_F(ConsoleOnNetwork, LicenseManagerWithoutRightsCreatesAProfileThroughTheMeteringNlm) {
    AddUser("ALPHA", "JDOE", "SECRET");
    MakeLicenseManager("ALPHA", "JDOE");
    Login("ALPHA", "JDOE", "SECRET");
    Start();
    SetUpServer();
    EXPECT_FALSE(context->state().HasSupervisorRights);
    EXPECT_TRUE(context->state().IsLicenseManager);

    // Every change travels as a proxy request. The metering service of the demo network works
    // 300 ms on each, so on the platform clock (shared with the libraries and their engine) each
    // change answers 0x8950 to the polls at 112 and 224 ms and its result at 336 ms.
    net::testing::FakeClock clock(/*startTicks=*/100000, /*now=*/QxClock_Now(), /*stepOnYield=*/1);
    const uint32_t before = clock.ticks;
    ASSERT_EQ(store().CreateObject(conn(), kProfile, net::kTypeLicenseProfile, 0, 0x31), 0);
    EXPECT_EQ(clock.ticks - before, 3 * 112u);
    ASSERT_EQ(store().CreateProperty(conn(), kProfile, net::kTypeLicenseProfile, kIdentification, 0,
                                     0x31),
              0);
    EXPECT_EQ(clock.ticks - before, 6 * 112u);
    ASSERT_EQ(store().DeleteObject(conn(), kProfile, net::kTypeLicenseProfile), 0);

    ASSERT_EQ(CreateProfile(12), 0);
    ExpectProfile(kProfile, 12);  // reads need no rights
    EXPECT_TRUE(ProfileListed(kProfile));
    EXPECT_EQ(store().DeleteObject(conn(), kProfile, net::kTypeLicenseProfile), 0);
    EXPECT_FALSE(ProfileListed(kProfile));
}

// A user who is neither supervisor nor license profile manager gets from the proxy what the
// bindery itself would answer him.
TEST_F(ConsoleOnNetwork, UserWithoutRightsIsRefusedByTheMeteringNlm) {
    AddUser("ALPHA", "JDOE", "SECRET");
    Login("ALPHA", "JDOE", "SECRET");
    Start();
    MenuPlan plan = SetUpServer();
    EXPECT_FALSE(context->state().HasSupervisorRights);
    EXPECT_FALSE(context->state().IsLicenseManager);
    EXPECT_EQ(plan.StateOf(kCmdLicenses), MenuItemState::Grayed);
    EXPECT_EQ(store().CreateObject(conn(), kProfile, net::kTypeLicenseProfile, 0, 0x31), 0x89F5);
    EXPECT_EQ(store().AddObjectToSet(conn(), net::kAdminObjectName, net::kTypeAdminObject,
                                     "LP_MGRS", "JDOE", net::kTypeUser),
              0x89FB);  // the demo network has no LP_MGRS yet: the bindery's own answer
    EXPECT_FALSE(ProfileListed(kProfile));
}

TEST_F(ConsoleOnNetwork, ServerWithoutTheMeteringServiceRefusesProxyRequests) {
    AddUser("DELTA", "JDOE", "SECRET");
    Login("DELTA", "JDOE", "SECRET");
    Start();
    SetUpServer();
    ASSERT_FALSE(context->state().HasSupervisorRights);
    EXPECT_NE(store().CreateObject(conn(), kProfile, net::kTypeLicenseProfile, 0, 0x31), 0);
    EXPECT_FALSE(ProfileListed(kProfile));
    EXPECT_NE(context->nlm().NlmRequest(conn(), net::kNlmPresence), 0);
}

TEST_F(ConsoleOnNetwork, MeteringNlmAnswersRequests) {
    Login("ALPHA", "SUPERVISOR");
    Start();
    EXPECT_EQ(context->nlm().NlmRequest(conn(), net::kNlmPresence), 0);
    EXPECT_EQ(context->nlm().NlmRequest(conn(), net::kNlmRefreshProfiles), 0);
    context->nlm().NlmRequest(conn(), net::kNlmVersion);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_FALSE(boxes.shown[0].text.empty());
}

TEST_F(ConsoleOnNetwork, WithoutLoginTheConsoleEndsWithText333) {
    StartUpOptions options;
    options.args = {"quorumix"};
    options.libraryDirectory = BinDirectory().string();
    options.instanceLockPath = (root / "run" / "quorumix.lock").string();
    StartUpResult started = StartConsole(std::move(options), boxes, hooks);
    EXPECT_EQ(started.context, nullptr);
    EXPECT_EQ(started.exitCode, -1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Quorumix unable to get DEFAULT NETWARE connection, exiting.");
}

}  // namespace
}  // namespace qx::console::startup
