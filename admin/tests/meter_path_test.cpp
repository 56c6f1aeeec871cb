// DEF_METER_PATH on the demo network: the typed path as it is stored, the volume browser's
// lists, the create-directory question, the erase question, the share form on the NT server
// CHARLIE, and the console's log directory following the stored path. The bytes are checked
// through the store and `qxnet bindery dump`, the directories on the volumes' folders.
#include <filesystem>

#include "admin/ui/meter_path_dialog.h"
#include "admin_console.h"
#include "console/startup/server_setup.h"

namespace qx::admin::ui::testing {
namespace {

namespace fs = std::filesystem;

class MeterPathTest : public AdminConsole {
protected:
    std::string StoredPath() {
        const Read r = Segment(kMeterPathProperty);
        EXPECT_EQ(r.code, 0);
        return std::string(reinterpret_cast<const char*>(r.data.data()),
                           net::TextFieldEnd(r.data.data(), r.data.size()));
    }
    fs::path OnVolume(const std::string& server, const std::string& below) {
        return network() / "servers" / server / "volumes" / "SYS" / below;
    }
    // Types the path and presses OK; whether the dialog closed.
    bool TypeAndOk(const std::string& typed) {
        bool ended = false;
        Run(MeterPathDialog::kTemplate, [&](qx::ui::Dialog& d) {
            d.UserType(kMeterPathEdit, typed);
            d.UserClick(1);
            ended = d.Ended();
            if (!ended) d.UserClick(2);
        });
        return ended;
    }
    std::string CreateQuestion(const std::string& path) {
        return "The path:\n\n\r" + path + "\n\n\rdoes NOT exist, Create?";
    }
};

// What the edit forces (upper case) and OK rebuilds (a backslash after the colon, no trailing
// backslash, the server part dropped), for directories that exist: no question is asked.
TEST_F(MeterPathTest, TypedPathsAreStoredInTheirNormalForm) {
    Open();
    struct Case {
        const char* typed;
        const char* stored;
    };
    for (const Case& c : {Case{"sys:system\\", "SYS:\\SYSTEM"},
                          Case{"SYS:SYSTEM\\QXLOG\\\\", "SYS:\\SYSTEM\\QXLOG"},
                          Case{"alpha/sys:\\system", "SYS:\\SYSTEM"}, Case{"sys:\\", "SYS:"},
                          Case{"vol1:", "VOL1:"}}) {
        SCOPED_TRACE(c.typed);
        host.ClearRecords();
        EXPECT_TRUE(TypeAndOk(c.typed));
        EXPECT_EQ(StoredPath(), c.stored);
        EXPECT_TRUE(host.MessageTexts().empty()) << host.MessageTexts().front();
    }
    EXPECT_NE(Dump().find("00: 56 4F 4C 31 3A 00"), std::string::npos) << "VOL1: in the dump";
}

TEST_F(MeterPathTest, TheListsBrowseTheVolumesAndComposeThePath) {
    Open();
    Run(MeterPathDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Set METER.LOG Path");
        EXPECT_EQ(d.Text(kMeterPathEdit), "SYS:\\SYSTEM\\QXLOG") << "the stored path";
        EXPECT_EQ(d.Limit(kMeterPathEdit), kMeterPathChars);
        ASSERT_EQ(d.ItemCount(kMeterPathVolumes), 2);
        EXPECT_EQ(d.ItemText(kMeterPathVolumes, 0), "SYS:");
        EXPECT_EQ(d.ItemText(kMeterPathVolumes, 1), "VOL1:");
        const int system = d.FindExact(kMeterPathDirectories, -1, "SYSTEM");
        ASSERT_GE(system, 0);
        d.UserDoubleClickItem(kMeterPathDirectories, system);
        EXPECT_EQ(d.Text(kMeterPathEdit), "SYS:\\SYSTEM");
        const int qxlog = d.FindExact(kMeterPathDirectories, -1, "QXLOG");
        ASSERT_GE(qxlog, 0);
        EXPECT_EQ(d.ItemText(kMeterPathDirectories, d.ItemCount(kMeterPathDirectories) - 1),
                  " [..]");
        d.UserDoubleClickItem(kMeterPathDirectories, qxlog);
        EXPECT_EQ(d.Text(kMeterPathEdit), "SYS:\\SYSTEM\\QXLOG");
        d.UserDoubleClickItem(kMeterPathDirectories, d.ItemCount(kMeterPathDirectories) - 1);
        EXPECT_EQ(d.Text(kMeterPathEdit), "SYS:\\SYSTEM") << "[..] goes up a level";
        d.UserDoubleClickItem(kMeterPathVolumes, 1);
        EXPECT_EQ(d.Text(kMeterPathEdit), "VOL1:") << "another volume starts at its root";
        d.UserClick(1);
    });
    EXPECT_EQ(StoredPath(), "VOL1:");
}

TEST_F(MeterPathTest, AMissingDirectoryIsCreatedOnlyOnTheUsersWord) {
    Open();
    const fs::path made = OnVolume("ALPHA", "SYSTEM/NEWLOG");
    host.AnswerMessageBox("does NOT exist", qx::ui::MessageAnswer::Cancel);
    Run(MeterPathDialog::kTemplate, [&](qx::ui::Dialog& d) {
        d.UserType(kMeterPathEdit, "sys:system\\newlog\\");
        d.UserClick(1);
        EXPECT_FALSE(d.Ended()) << "Cancel keeps the dialog open";
        EXPECT_EQ(d.Focus(), kMeterPathEdit);
        d.UserClick(2);
    });
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text, CreateQuestion("SYS:\\SYSTEM\\NEWLOG\\"));
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, qx::ui::MessageIcon::Question);
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, state().Caption);
    EXPECT_FALSE(fs::exists(made)) << "nothing created";
    EXPECT_EQ(StoredPath(), "SYS:\\SYSTEM\\QXLOG") << "nothing stored";

    host.ClearRecords();
    EXPECT_TRUE(TypeAndOk("sys:system\\newlog\\"));
    ASSERT_EQ(host.MessageTexts().size(), 1u);
    EXPECT_TRUE(fs::is_directory(made)) << "made on the volume";
    EXPECT_EQ(StoredPath(), "SYS:\\SYSTEM\\NEWLOG");
    const std::string dump = Dump();
    EXPECT_NE(dump.find("00: 53 59 53 3A 5C 53 59 53 54 45 4D 5C 4E 45 57 4C  SYS:\\SYSTEM\\NEWL\n"
                        "        10: 4F 47 00 00"),
              std::string::npos)
        << dump;
}

// A path that leads out of the volume cannot be made: the system's message, and the dialog
// stays open with nothing stored or made.
TEST_F(MeterPathTest, APathOutsideTheVolumeIsRefused) {
    Open();
    EXPECT_FALSE(TypeAndOk("SYS:\\..\\..\\ETC"));
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text, CreateQuestion("SYS:\\..\\..\\ETC"));
    const auto& refusal = host.MessageBoxes()[1].request;
    EXPECT_EQ(refusal.text.rfind("Unable to create the path, error [", 0), 0u) << refusal.text;
    EXPECT_NE(refusal.text.find("] occured."), std::string::npos) << refusal.text;
    EXPECT_EQ(refusal.icon, qx::ui::MessageIcon::Error);
    EXPECT_EQ(StoredPath(), "SYS:\\SYSTEM\\QXLOG");
    EXPECT_FALSE(fs::exists(network() / "servers" / "ALPHA" / "ETC"));
    EXPECT_FALSE(fs::exists(network() / "ETC"));

    // A volume the server does not have is no path the parser knows: stored as typed, unchecked.
    host.ClearRecords();
    EXPECT_TRUE(TypeAndOk("nosuch:\\logs"));
    EXPECT_TRUE(host.MessageTexts().empty());
    EXPECT_EQ(StoredPath(), "NOSUCH:\\LOGS");
}

TEST_F(MeterPathTest, ErasingThePathIsConfirmed) {
    Open();
    host.AnswerMessageBox("By erasing", qx::ui::MessageAnswer::Cancel);
    EXPECT_FALSE(TypeAndOk(""));
    EXPECT_EQ(StoredPath(), "SYS:\\SYSTEM\\QXLOG");
    EXPECT_TRUE(TypeAndOk(""));
    EXPECT_EQ(StoredPath(), "");
    EXPECT_TRUE(session->LogDirectory().empty()) << "no reports without a path";
}

TEST_F(MeterPathTest, FirstUseStoresTheDefaultPath) {
    Open();
    ASSERT_EQ(context().store().DeleteProperty(state().CurrentConnection, "QUORUMIX_ADMIN",
                                               net::kTypeAdminObject, kMeterPathProperty),
              0);
    Run(MeterPathDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.Text(kMeterPathEdit), "SYS:\\SYSTEM");
        d.UserClick(2);
    });
    EXPECT_EQ(StoredPath(), "SYS:\\SYSTEM");
}

// On the NT server the volumes are the shares and the path a share path; a missing directory
// below a share is made through the workstation's redirector.
TEST_F(MeterPathTest, TheNtServerTakesSharePaths) {
    Open({"/nt", "CHARLIE"});
    ASSERT_EQ(state().ServerName, "CHARLIE");
    ASSERT_TRUE(state().IsNT);
    const fs::path made = OnVolume("CHARLIE", "SYSTEM/NTLOGS");
    Run(MeterPathDialog::kTemplate, [&](qx::ui::Dialog& d) {
        EXPECT_EQ(d.Text(kMeterPathEdit), "SYS\\SYSTEM\\QXLOG");
        ASSERT_EQ(d.ItemCount(kMeterPathVolumes), 1);
        EXPECT_EQ(d.ItemText(kMeterPathVolumes, 0), "SYS");
        const int system = d.FindExact(kMeterPathDirectories, -1, "SYSTEM");
        ASSERT_GE(system, 0);
        d.UserDoubleClickItem(kMeterPathDirectories, system);
        EXPECT_EQ(d.Text(kMeterPathEdit), "SYS\\SYSTEM");
        d.UserType(kMeterPathEdit, "sys\\system\\ntlogs\\");
        d.UserClick(1);
        EXPECT_TRUE(d.Ended());
    });
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text, CreateQuestion("SYS\\SYSTEM\\NTLOGS\\"));
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(StoredPath(), "SYS\\SYSTEM\\NTLOGS");
    const std::string dump = Dump("CHARLIE");
    EXPECT_NE(dump.find("00: 53 59 53 5C 53 59 53 54 45 4D 5C 4E 54 4C 4F 47  SYS\\SYSTEM\\NTLOG\n"
                        "        10: 53 00 00 00"),
              std::string::npos)
        << dump;

    host.ClearRecords();
    EXPECT_TRUE(TypeAndOk("SYS")) << "a share alone is not looked up";
    EXPECT_TRUE(host.MessageTexts().empty());
    EXPECT_EQ(StoredPath(), "SYS");
}

// The console's log directory, where the reports read METER.LOG, follows the stored path at
// at once and when the start-up reads the server's settings again.
TEST_F(MeterPathTest, TheReportsReadWhereThePathWasSet) {
    Open();
    EXPECT_EQ(session->LogDirectory(), "SYS:\\SYSTEM\\QXLOG\\");
    EXPECT_TRUE(TypeAndOk("SYS:\\SYSTEM\\NEWLOG"));
    EXPECT_EQ(session->LogDirectory(), "SYS:\\SYSTEM\\NEWLOG\\");
    state().MeterPathValue.fill(0);
    console::startup::ReadServerSettings(context());
    EXPECT_EQ(session->LogDirectory(), "SYS:\\SYSTEM\\NEWLOG\\");
}

}  // namespace
}  // namespace qx::admin::ui::testing
