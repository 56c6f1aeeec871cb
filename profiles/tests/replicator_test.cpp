// The License Profile Replicator on the headless host over the demo network, from ALPHA (NetWare
// 3): a copy to BRAVO (NetWare 4, attached beforehand) with the NetWare 4 names and the cleared
// profile-ID cache and to DELTA (NetWare 3, attached for the copy only and detached after) with
// every name and byte kept; the policy buttons; existing-only leaving nothing behind; a cancelled
// confirmation skipping its pair only; recipients whose login fails, the others still done.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cstring>

#include "net/byte_order.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_names.h"
#include "profiles/profile_record.h"
#include "profiles/tracked_groups.h"
#include "profiles/ui/replicator_dialog.h"
#include "registry_on_network.h"
#include "testing/run_program.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageAnswer;

constexpr const char* kLoginFailedCaption = "Quorumix Failed To Login";

class ReplicatorOnNetwork : public testing::RegistryOnNetwork {
protected:
    void SetUp() override {
        RegistryOnNetwork::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    void TearDown() override {
        if (replicatorDialog) host.Finish(*replicatorDialog);
        replicatorDialog.reset();
        RegistryOnNetwork::TearDown();
    }

    Dialog& OpenReplicator() {
        replicator = std::make_unique<ReplicatorDialog>(*session, /*nt=*/false);
        replicatorDialog = host.Open(ReplicatorDialog::kTemplate, *replicator);
        return *replicatorDialog;
    }
    // Selects the entries in a list of the replicator (a click on each).
    void Select(int list, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const int index = replicatorDialog->FindExact(list, -1, name);
            ASSERT_GE(index, 0) << name;
            replicatorDialog->UserSelectItem(list, index);
        }
    }

    // The console's own attachment to a server, logged in as SUPERVISOR (no password).
    uint16_t Attach(const char* server) {
        uint16_t conn = 0;
        const uint16_t attached = c().nw().NW_AttachToFileServer(server, 0, &conn);
        EXPECT_TRUE(attached == 0 || attached == 0x8800) << server << " " << attached;
        EXPECT_EQ(c().nw().NW_LoginToFileServer(conn, "SUPERVISOR", 0x0100, ""), 0) << server;
        return conn;
    }
    std::vector<std::string> AttachedServers() {
        std::vector<std::string> names;
        uint16_t list[200] = {};
        uint16_t count = 0;
        c().nw().NW_GetConnectionList(0, list, 200, &count);
        for (uint16_t i = 0; i < count; ++i) {
            char name[48] = {};
            if (c().nw().NW_GetFileServerName(list[i], name) == 0 && name[0]) names.push_back(name);
        }
        return names;
    }
    bool IsAttached(const std::string& server) {
        const auto names = AttachedServers();
        return std::find(names.begin(), names.end(), server) != names.end();
    }

    // Segment 1 of a property on the server of `conn`, or nothing when it cannot be read.
    std::optional<net::Segment> Read(uint16_t conn, const std::string& profile,
                                     const char* property, uint8_t segment = 1) {
        net::Segment data{};
        if (c().store().ReadPropertyValue(conn, profile.c_str(), net::kTypeLicenseProfile, property,
                                          segment, data.data(), nullptr, nullptr) != 0)
            return std::nullopt;
        return data;
    }
    bool Has(uint16_t conn, const std::string& profile) {
        uint32_t id = net::kScanStart;
        net::ScannedObject found;
        while (c().store().ScanObject(conn, profile.c_str(), net::kTypeLicenseProfile, &id,
                                      &found) == 0)
            if (profile == found.name) return true;
        return false;
    }
    uint16_t MaximumOn(uint16_t conn, const std::string& profile) {
        auto id = Read(conn, profile, kIdentificationBindery);
        if (!id) id = Read(conn, profile, kIdentificationNds);
        return id ? net::GetLE16(id->data()) : 0xFFFF;
    }
    // A profile on another server with its maximum (IDENTIFICATION only).
    void PutProfileOn(uint16_t conn, const char* profile, uint16_t maximum) {
        ASSERT_EQ(c().store().CreateObject(conn, profile, net::kTypeLicenseProfile, 0, 0x31), 0);
        ASSERT_EQ(c().store().CreateProperty(conn, profile, net::kTypeLicenseProfile,
                                             kIdentificationBindery, 0, 0x31),
                  0);
        net::Segment id{};
        net::PutLE16(id.data(), maximum);
        ASSERT_EQ(c().store().WritePropertyValue(conn, profile, net::kTypeLicenseProfile,
                                                 kIdentificationBindery, 1, id.data(), 0),
                  0);
    }

    // WP on ALPHA: maximum 3, OPTIONS with the profile-ID cache 01 02 03 04 and a cost of 250,
    // tracking the group ACCOUNTING (every demo server has it).
    void MakeWordPerfect() {
        ASSERT_EQ(CreateProfile(c(), "WP"), 0);
        SetProfileMaximum(c(), "WP", 3);
        CreateAndWriteSegment(c(), "WP", kOptionsProperty, Options());
        CreateGroupsProperty(c(), "WP");
        ASSERT_EQ(AddTrackedGroup(c(), "WP", "ACCOUNTING"), 0);
    }
    static net::Segment Options() {
        net::Segment options{};
        net::PutLE16(options.data() + 62, 250);
        for (int i = 0; i < 4; ++i) options[80 + i] = static_cast<uint8_t>(i + 1);
        options[100] = 0x0F;
        return options;
    }

    std::string QxnetOutput(std::vector<std::string> args) {
        args.insert(args.begin(), (qx::testing::BinDirectory() / "qxnet").string());
        const qx::testing::ProgramResult result = qx::testing::RunProgram(args);
        EXPECT_EQ(result.exitCode, 0) << args[1] << ": " << result.output;
        return result.output;
    }

    std::unique_ptr<ReplicatorDialog> replicator;
    std::unique_ptr<Dialog> replicatorDialog;
};

TEST_F(ReplicatorOnNetwork, NetWare3To4TakesTheNds4NamesAndClearsTheIdCacheAndTo3KeepsAll) {
    MakeWordPerfect();
    const uint16_t bravo = Attach("BRAVO");
    ASSERT_FALSE(IsAttached("DELTA"));
    const uint16_t alpha = state().CurrentConnection;
    const auto identification = Read(alpha, "WP", kIdentificationBindery);
    ASSERT_TRUE(identification);

    Dialog& d = OpenReplicator();
    EXPECT_EQ(d.Caption(), "License Profile Replicator on Server ALPHA");
    EXPECT_EQ(d.Text(kReplicateLoginName), "SUPERVISOR");
    EXPECT_EQ(d.FindExact(kReplicateServers, -1, "ALPHA"), -1);  // not the current server
    EXPECT_EQ(d.ItemIcon(kReplicateServers, d.FindExact(kReplicateServers, -1, "BRAVO")),
              "SRVconico");
    EXPECT_EQ(d.ItemIcon(kReplicateServers, d.FindExact(kReplicateServers, -1, "DELTA")),
              "SRVresico");
    EXPECT_FALSE(d.IsEnabled(kReplicateOk));
    Select(kReplicateProfiles, {"WP"});
    EXPECT_FALSE(d.IsEnabled(kReplicateOk));
    Select(kReplicateServers, {"BRAVO", "DELTA"});
    ASSERT_TRUE(d.IsEnabled(kReplicateOk));
    d.UserClick(kReplicateOk);
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{});

    // BRAVO: the NetWare 4 names with the source's bytes, OPTIONS without the ID cache.
    EXPECT_EQ(Read(bravo, "WP", kIdentificationNds), identification);
    EXPECT_FALSE(Read(bravo, "WP", kIdentificationBindery));
    EXPECT_TRUE(Read(bravo, "WP", kQueueNds));
    EXPECT_FALSE(Read(bravo, "WP", kQueueBindery));
    net::Segment cleared = Options();
    std::memset(cleared.data() + 80, 0, 4);
    EXPECT_EQ(Read(bravo, "WP", kOptionsProperty), cleared);
    EXPECT_TRUE(IsAttached("BRAVO"));  // the console's own attachment stays

    // DELTA was reached for the copy only: every name and byte kept, detached again.
    EXPECT_FALSE(IsAttached("DELTA"));
    const uint16_t delta = Attach("DELTA");
    EXPECT_EQ(Read(delta, "WP", kIdentificationBindery), identification);
    EXPECT_TRUE(Read(delta, "WP", kQueueBindery));
    EXPECT_FALSE(Read(delta, "WP", kIdentificationNds));
    EXPECT_EQ(Read(delta, "WP", kOptionsProperty), Options());
    EXPECT_EQ(c().nw().NW_IsObjectInSet(delta, "WP", net::kTypeLicenseProfile, kGroupsProperty,
                                        "ACCOUNTING", 0x0200),
              0);

    // The bytes as the network tool shows them (logged in to BRAVO for it): BRAVO's OPTIONS row
    // 0x50 begins with zeros.
    Login("BRAVO", "SUPERVISOR");
    const std::string dump = QxnetOutput({"bindery", "dump", "BRAVO", "WP"});
    EXPECT_NE(dump.find("property IDENTIFICATION4"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("property IDENTIFICATION "), std::string::npos) << dump;
    EXPECT_NE(dump.find("property QUEUE4"), std::string::npos) << dump;
    const size_t options = dump.find("property OPTIONS");
    ASSERT_NE(options, std::string::npos) << dump;
    EXPECT_NE(dump.find("50: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", options),
              std::string::npos)
        << dump;
}

// An NDS recipient directs the NDS work to NDS_PUSH_SERVER of the current administration object:
// one that does not authenticate is told (text 783) and the copy goes on; a NetWare 3 recipient
// does not look at it.
TEST_F(ReplicatorOnNetwork, AnNdsRecipientWarnsOfAPushServerThatDoesNotAuthenticate) {
    ASSERT_EQ(CreateProfile(c(), "WP"), 0);
    const uint16_t alpha = state().CurrentConnection;
    c().store().CreateProperty(alpha, "QUORUMIX_ADMIN", net::kTypeAdminObject, "NDS_PUSH_SERVER", 0,
                               0x31);
    net::Segment push{};
    std::memcpy(push.data(), "NOWHERE.QUORUMIX", 16);
    ASSERT_EQ(c().store().WritePropertyValue(alpha, "QUORUMIX_ADMIN", net::kTypeAdminObject,
                                             "NDS_PUSH_SERVER", 1, push.data(), 0),
              0);
    const uint16_t bravo = Attach("BRAVO");
    Dialog& d = OpenReplicator();
    Select(kReplicateProfiles, {"WP"});
    Select(kReplicateServers, {"BRAVO", "DELTA"});
    d.UserClick(kReplicateOk);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text,
              "*** WARNING ***\n\nUnable to Authenticate to server [NOWHERE].  All NDS activity "
              "will be directed towards chosen server.  You may want to find out why your "
              "connection did not Authenticate.");
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Error);
    EXPECT_EQ(MaximumOn(bravo, "WP"), 1);
    EXPECT_EQ(state().ReplicationTargetConnection, 0);
    EXPECT_EQ(MaximumOn(Attach("DELTA"), "WP"), 1);

    // A push server the console is attached to keeps its connection (authenticating it again
    // would free its slot): no message, the copy made.
    host.Finish(*replicatorDialog);
    replicatorDialog.reset();
    host.ClearRecords();
    push.fill(0);
    std::memcpy(push.data(), "BRAVO.QUORUMIX", 14);
    ASSERT_EQ(c().store().WritePropertyValue(alpha, "QUORUMIX_ADMIN", net::kTypeAdminObject,
                                             "NDS_PUSH_SERVER", 1, push.data(), 0),
              0);
    SetProfileMaximum(c(), "WP", 6);
    Dialog& again = OpenReplicator();
    Select(kReplicateProfiles, {"WP"});
    Select(kReplicateServers, {"BRAVO"});
    again.UserClick(kReplicateOk);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{});
    EXPECT_TRUE(IsAttached("BRAVO"));
    EXPECT_EQ(MaximumOn(bravo, "WP"), 6);
}

TEST_F(ReplicatorOnNetwork, ThePolicyButtonsClearEachOtherAndThemselves) {
    ASSERT_EQ(CreateProfile(c(), "WP"), 0);
    Dialog& d = OpenReplicator();
    const auto checks = [&] {
        return std::pair{d.IsChecked(kReplicateExistingOnly), d.IsChecked(kReplicateNewOnly)};
    };
    d.UserClick(kReplicateExistingOnly);
    EXPECT_EQ(checks(), std::pair(true, false));
    d.UserClick(kReplicateNewOnly);
    EXPECT_EQ(checks(), std::pair(false, true));
    d.UserClick(kReplicateNewOnly);
    EXPECT_EQ(checks(), std::pair(false, false));
    d.UserClick(kReplicateExistingOnly);
    d.UserClick(kReplicateExistingOnly);
    EXPECT_EQ(checks(), std::pair(false, false));
}

// The two policies on DELTA, which holds WP (maximum 7) and not EXCEL: WP (maximum 3) and
// EXCEL (maximum 1) replicated from ALPHA with the policy button and the other clicks given.
// Neither asks anything.
struct PolicyCase {
    const char* name;
    std::vector<int> clicks;   // before OK
    int wpOnDelta;             // WP's maximum on DELTA afterwards
    std::optional<int> excel;  // EXCEL's maximum on DELTA afterwards; nullopt: not there
};

void PrintTo(const PolicyCase& k, std::ostream* os) { *os << k.name; }

class ReplicatorPolicy : public ReplicatorOnNetwork,
                         public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(ReplicatorPolicy, ChoosesWhatIsCopiedOverAndWhatIsCreated) {
    const PolicyCase& k = GetParam();
    MakeWordPerfect();
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    const uint16_t delta = Attach("DELTA");
    PutProfileOn(delta, "WP", 7);
    Dialog& d = OpenReplicator();
    Select(kReplicateProfiles, {"EXCEL", "WP"});
    Select(kReplicateServers, {"DELTA"});
    for (int control : k.clicks) d.UserClick(control);
    d.UserClick(kReplicateOk);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(MaximumOn(delta, "WP"), k.wpOnDelta);
    EXPECT_EQ(Has(delta, "EXCEL"), k.excel.has_value());
    if (k.excel) EXPECT_EQ(MaximumOn(delta, "EXCEL"), *k.excel);
    EXPECT_TRUE(IsAttached("DELTA"));
}

INSTANTIATE_TEST_SUITE_P(ExistingOnlyAndNewOnly, ReplicatorPolicy,
                         ::testing::Values(
                             // The object made to find out whether EXCEL is there is deleted again.
                             PolicyCase{"ExistingOnlyCopiesOverWhatIsThereAndLeavesNothingBehind",
                                        {kReplicateExistingOnly},
                                        3,
                                        std::nullopt},
                             PolicyCase{"NewOnlyLeavesAnExistingProfileUntouchedWithoutAsking",
                                        {kReplicateNewOnly, kReplicateConfirm},
                                        7,
                                        1}),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ReplicatorOnNetwork, ACancelledConfirmationSkipsOnlyItsPair) {
    MakeWordPerfect();
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    SetProfileMaximum(c(), "EXCEL", 4);
    const uint16_t delta = Attach("DELTA");
    PutProfileOn(delta, "WP", 7);
    PutProfileOn(delta, "EXCEL", 7);
    Dialog& d = OpenReplicator();
    Select(kReplicateProfiles, {"EXCEL", "WP"});
    Select(kReplicateServers, {"DELTA"});
    d.UserClick(kReplicateConfirm);
    host.AnswerMessageBox("License EXCEL on Server DELTA", MessageAnswer::Cancel);
    d.UserClick(kReplicateOk);
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{"Confirm OVERWRITE of License EXCEL on Server DELTA",
                                        "Confirm OVERWRITE of License WP on Server DELTA"}));
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Question);
    EXPECT_EQ(host.MessageBoxes()[0].request.buttons, ::qx::ui::MessageButtons::OkCancel);
    EXPECT_EQ(MaximumOn(delta, "EXCEL"), 7);
    EXPECT_EQ(MaximumOn(delta, "WP"), 3);
}

// A recipient whose login fails gets its message and nothing else; the other recipient is done.
TEST_F(ReplicatorOnNetwork, ARecipientWhoseLoginFailsIsSkippedAndTheOthersAreDone) {
    struct Case {
        const char* failing;   // not attached; its login fails
        const char* attached;  // attached beforehand, or reached with the dialog's password
        const char* password;
        const char* text;
    };
    const Case cases[] = {
        // BRAVO authenticates through NDS, which this workstation cannot.
        {"BRAVO", nullptr, "",
         "Login Failed, Server is NDS-based and you do not have sufficient credentials for login "
         "authentication."},
        {"DELTA", "BRAVO", "WRONG",
         "Attempt to Login to server DELTA Failed, Check Login Name and re-enter Password."},
    };
    MakeWordPerfect();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.failing);
        if (k.attached) Attach(k.attached);
        const char* other = k.attached ? k.attached : "DELTA";
        Dialog& d = OpenReplicator();
        Select(kReplicateProfiles, {"WP"});
        Select(kReplicateServers, {"BRAVO", "DELTA"});
        d.UserType(kReplicatePassword, k.password);
        d.UserClick(kReplicateOk);
        ASSERT_EQ(host.MessageBoxes().size(), 1u);
        EXPECT_EQ(host.MessageBoxes()[0].request.text, k.text);
        EXPECT_EQ(host.MessageBoxes()[0].request.caption, kLoginFailedCaption);
        EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Error);
        EXPECT_FALSE(IsAttached(k.failing));
        host.Finish(*replicatorDialog);
        replicatorDialog.reset();
        host.ClearRecords();

        // The failing server got nothing, the other one the profile; both start clean again.
        const uint16_t failing = Attach(k.failing);
        EXPECT_FALSE(Has(failing, "WP"));
        const uint16_t done = Attach(other);
        EXPECT_EQ(MaximumOn(done, "WP"), 3) << other;
        c().store().DeleteObject(done, "WP", net::kTypeLicenseProfile);
        for (uint16_t conn : {failing, done}) {
            c().nw().NW_LogoutFromFileServer(conn);
            c().nw().NW_DetachFromFileServer(conn);
        }
    }
}

// A recipient logged in to as a user without rights there (DELTA has no metering service to lend
// its own): the object cannot be made, so it is taken as there, and every write of the copy
// fails with its message, one a segment, naming the profile, the code, the property, the segment.
TEST_F(ReplicatorOnNetwork, WritesTheRecipientRefusesAreToldOneBySegment) {
    ASSERT_EQ(CreateProfile(c(), "WP"), 0);
    const uint16_t delta = Attach("DELTA");
    ASSERT_EQ(c().nw().NW_CreateObject(delta, "MARY", 0x0100, 0, 0x31), 0);
    c().nw().NW_LogoutFromFileServer(delta);
    c().nw().NW_DetachFromFileServer(delta);
    Dialog& d = OpenReplicator();
    Select(kReplicateProfiles, {"WP"});
    Select(kReplicateServers, {"DELTA"});
    d.UserType(kReplicateLoginName, "MARY");
    d.UserClick(kReplicateOk);
    const std::vector<std::string> texts = host.MessageTexts();
    ASSERT_FALSE(texts.empty());
    for (const char* property : {"IDENTIFICATION", "FN", "QUEUE", "DEPTH", "DEPTH_OUT"}) {
        const std::string text =
            std::string("WRITE on replication failed: [WP] [89ff] Prop[") + property + "] Seg[1]";
        EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 1) << text;
    }
    EXPECT_EQ(texts.size(), 5u);
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Warning);
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, state().Caption);
    EXPECT_FALSE(IsAttached("DELTA"));
    EXPECT_FALSE(Has(Attach("DELTA"), "WP"));
}

TEST_F(ReplicatorOnNetwork, AServerWithoutProfilesSaysSoAndCloses) {
    Dialog& d = OpenReplicator();
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"No License Profiles Found to Replicate."});
}

}  // namespace
}  // namespace qx::profiles::ui
