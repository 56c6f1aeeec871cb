// The License Profile Replicator on an NT server (REPLICATE_LPNT), on a network of ALPHA and the
// NT servers CHARLIE and ECHO (workgroup WORKGROUP), the workstation logged on to both as
// ADMINISTRATOR and the console on CHARLIE: the recipients the NT services library lists, the
// workgroup opened into its servers, the copy made by CHARLIE's NT service, and a copy the
// service refuses because the workstation's logon on ECHO has no rights there.
#include <gtest/gtest.h>

#include "profiles/profile_limits.h"
#include "profiles/profile_record.h"
#include "profiles/ui/replicator_dialog.h"
#include "registry_on_network.h"
#include "testing/run_program.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;

class NtReplicatorOnNetwork : public testing::RegistryOnNetwork {
protected:
    void CreateNetwork() override {
        Qxnet({"init", network().string(), "--server", "ALPHA:NW3", "--server", "CHARLIE:NT",
               "--server", "ECHO:NT"});
    }
    void LogInAtStart() override {
        Login("ALPHA", "SUPERVISOR");
        Login("ECHO", "ADMINISTRATOR");
        Login("CHARLIE", "ADMINISTRATOR");
    }
    void SetUp() override {
        RegistryOnNetwork::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start(/*nt=*/true));
        ASSERT_EQ(CreateProfile(c(), "WP"), 0);
        SetProfileMaximum(c(), "WP", 3);
        host.ClearRecords();
    }
    void TearDown() override {
        if (replicatorDialog) host.Finish(*replicatorDialog);
        replicatorDialog.reset();
        RegistryOnNetwork::TearDown();
    }

    Dialog& OpenReplicator() {
        replicator = std::make_unique<ReplicatorDialog>(*session, /*nt=*/true);
        replicatorDialog = host.Open(ReplicatorDialog::kNtTemplate, *replicator);
        return *replicatorDialog;
    }
    std::vector<std::string> Servers() {
        std::vector<std::string> entries;
        for (int i = 0; i < replicatorDialog->ItemCount(kReplicateServers); ++i)
            entries.push_back(replicatorDialog->ItemText(kReplicateServers, i));
        return entries;
    }
    // WP to ECHO, the workgroup opened first.
    void ReplicateToEcho() {
        Dialog& d = OpenReplicator();
        d.UserSelectItem(kReplicateProfiles, d.FindExact(kReplicateProfiles, -1, "WP"));
        d.UserSelectItem(kReplicateServers, d.FindExact(kReplicateServers, -1, "zWWORKGROUP"));
        const int echo = d.FindExact(kReplicateServers, -1, "zSWORKGROUP:ECHO");
        ASSERT_GE(echo, 0);
        d.UserSelectItem(kReplicateServers, echo);
        ASSERT_TRUE(d.IsEnabled(kReplicateOk));
        d.UserClick(kReplicateOk);
        EXPECT_TRUE(d.Ended());
    }
    std::string Dump(const char* server) {
        const qx::testing::ProgramResult result = qx::testing::RunProgram(
            {(qx::testing::BinDirectory() / "qxnet").string(), "bindery", "dump", server, "WP"});
        return result.output;
    }

    std::unique_ptr<ReplicatorDialog> replicator;
    std::unique_ptr<Dialog> replicatorDialog;
};

TEST_F(NtReplicatorOnNetwork, TheWorkgroupOpensIntoItsServersAndTheServiceCopiesTheProfile) {
    Dialog& d = OpenReplicator();
    EXPECT_EQ(d.Caption(), "License Profile Replicator on Server CHARLIE");
    EXPECT_FALSE(d.Has(kReplicateLoginName));
    // The workgroup; CHARLIE itself, connected, is no recipient.
    EXPECT_EQ(Servers(), std::vector<std::string>{"zWWORKGROUP"});
    EXPECT_EQ(d.ItemIcon(kReplicateServers, 0), "WFWwg");
    d.UserSelectItem(kReplicateServers, 0);
    EXPECT_EQ(Servers(), std::vector<std::string>{"zSWORKGROUP:ECHO"});
    EXPECT_EQ(d.ItemIcon(kReplicateServers, 0), "SRVresNTico");
    host.Finish(d);
    replicatorDialog.reset();

    ReplicateToEcho();
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{});
    const std::string dump = Dump("ECHO");
    EXPECT_NE(dump.find("property IDENTIFICATION "), std::string::npos) << dump;
    EXPECT_NE(dump.find("00: 03 00 00"), std::string::npos) << dump;  // maximum 3
    EXPECT_NE(dump.find("property DEPTH_OUT"), std::string::npos) << dump;
}

TEST_F(NtReplicatorOnNetwork, ACopyTheServiceRefusesIsToldWithItsCode) {
    // The workstation's logon on ECHO becomes a plain user's.
    Qxnet({"user", "add", "ECHO", "MARY", "--password-stdin"}, "MARYPW\n");
    Login("ECHO", "MARY", "MARYPW");
    ReplicateToEcho();
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text,
              "Replication of License WP to Server ECHO was refused, code: [5]");
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Warning);
    Login("ECHO", "ADMINISTRATOR");
    EXPECT_NE(Dump("ECHO").find("no object matches WP"), std::string::npos) << Dump("ECHO");
}

}  // namespace
}  // namespace qx::profiles::ui
