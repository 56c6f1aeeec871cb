// What an administrator does with live use, through the console's own windows on the demo
// network with real stations in child processes: blocking a license in the profile editor
// (opened from the License Registry) refuses the next `qxnet run` with the message customized in
// CUSTOMIZE_USER_MSGS, and unblocking grants it again (WORDPERFECT on ALPHA, MSOFFICE on
// CHARLIE); the active and queued users of a running `qxnet workload` appear, change and go in
// ACTIVE_USERS (opened from the editor's buttons), a message sent to one line reaches its station
// (`qxnet messages`), and the METER.LOG the workload wrote reads the same in the console's reports
// and in `quorumix-report`; a license is checked out to a listed station through "&Insert" and
// checked in through "&Delete"; REPLICATE_LP (command 431) copies the profile to DELTA byte for
// byte (`qxnet bindery dump`). The platform clock is a fake one while the dialogs' refreshes must
// be driven; every wait is bounded.
#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "admin/ui/customize_messages_dialog.h"
#include "app/command_dispatch.h"
#include "demo_console.h"
#include "menus/menus.h"
#include "net/testing/fake_clock.h"
#include "profiles/ui/active_users_dialog.h"
#include "profiles/ui/check_out_dialog.h"
#include "profiles/ui/license_registry.h"
#include "profiles/ui/profile_editor.h"
#include "profiles/ui/replicator_dialog.h"
#include "reports/ui/saved_reports_dialog.h"
#include "reports/ui/usage_report_dialog.h"
#include "testing/run_program.h"

namespace qx::app::testing {
namespace {

namespace pui = ::qx::profiles::ui;
using ui::Dialog;

constexpr const char* kLicense = "WORDPERFECT";  // the demo's: maximum 2, a queue of 2 minutes
constexpr const char* kProgram = "SYS:\\APPS\\WP\\WP.EXE";

std::string Qx() { return (BinDirectory() / "qxnet").string(); }

std::vector<std::string> Lines(const Dialog& d, int list) {
    std::vector<std::string> lines;
    for (int i = 0; i < d.ItemCount(list); ++i) lines.push_back(d.ItemText(list, i));
    return lines;
}

class LiveUseTest : public DemoConsole {
protected:
    // The whole demo: its profiles, WORDPERFECT and LOTUS123 metering the demo's programs.
    void CreateNetwork() override { Qxnet({"demo", network().string()}); }
    void SetUp() override {
        DemoConsole::SetUp();
        if (HasFatalFailure()) return;
        Qxnet({"user", "add", "ALPHA", "JOE"});
        OpenConsole(ConsoleArguments());
    }
    virtual std::vector<std::string> ConsoleArguments() const { return {}; }

    // "&Licenses" → the License Registry: the license chosen as a user would, "&Edit", the
    // editor's script; then the registry is cancelled.
    void EditFromRegistry(const std::string& license, ui::headless::DialogScript editor) {
        bool edited = false;
        host.AnswerDialog(pui::LicenseRegistryDialog::kTemplate, [&](Dialog& r) {
            const int at = r.FindExact(pui::kRegistryList, -1, license);
            ASSERT_GE(at, 0) << license;
            r.UserSelectItem(pui::kRegistryList, at);
            const char* editorTemplate =
                session().pictures.largeDisplay ? pui::kEditorLargeTemplate : pui::kEditorTemplate;
            host.AnswerDialog(editorTemplate, [&](Dialog& e) {
                editor(e);
                edited = true;
                if (!e.Ended()) e.UserClick(pui::kEditorOk);
            });
            r.UserClick(pui::kRegistryEdit);
            r.UserClick(pui::kRegistryCancel);
        });
        DispatchCommand(session(), res::kCmdLicenses);
        ASSERT_TRUE(edited) << ::testing::PrintToString(host.DialogsRun());
    }
    std::string Messages(int station) {
        qx::testing::ProgramOptions options;
        options.timeoutMs = 60000;
        options.errorsInOutput = true;
        return qx::testing::RunProgram(
                   {Qx(), "messages", "ALPHA", "--station", std::to_string(station)}, {}, options)
            .output;
    }
    // Moves the fake clock past the next refresh, lets the dialog's timer fire, and gives the
    // stations a moment of real time.
    void NextRefresh(int realMs = 0) {
        if (realMs) std::this_thread::sleep_for(std::chrono::milliseconds(realMs));
        clock->Advance(pui::kUsersRefreshMs);
        host.RunDueTimers();
    }

    // The report of the past day (`kind` a report button of the definition dialog), saved as
    // `name` in the definition dialog (command 887), run from the saved definitions (command
    // 883) into `file`, comma-delimited.
    void ConsoleReport(int kind, const std::string& name, const fs::path& file) {
        namespace rep = ::qx::reports::ui;
        host.AnswerDialog(rep::UsageReportDialog::kTemplate, [&](Dialog& d) {
            d.UserClick(kind);
            d.UserChoosePage(2);
            d.UserClick(rep::kDefComma);
            d.UserClick(rep::kDefPreview);  // off: into the output file
            d.UserChoosePage(3);
            d.UserClick(rep::kDefPast);
            d.UserType(rep::kDefPastDays, "1");
            host.AnswerDialog("ADD_NEW_SVRPT", [&](Dialog& ask) {
                ask.UserType(210, name);
                ask.UserClick(1);
            });
            d.UserClick(rep::kDefSave);
            d.UserClick(2);
        });
        DispatchCommand(session(), res::kCmdUsageReports);
        host.AnswerDialog(rep::UsageReportDialog::kTemplate, [&](Dialog& d) {
            d.SetText(rep::kDefOutputName, file.string());
            d.UserClick(rep::kDefOk);
            if (!d.Ended()) d.UserClick(2);
        });
        host.AnswerDialog(rep::SavedReportsDialog::kTemplate, [&](Dialog& s) {
            s.UserSelectItem(rep::kSavedList, s.FindPrefix(rep::kSavedList, -1, name));
            s.UserClick(1);
            if (!s.Ended()) s.UserClick(2);
        });
        DispatchCommand(session(), res::kCmdRecallReport);
        ASSERT_TRUE(fs::exists(file)) << ::testing::PrintToString(host.MessageTexts())
                                      << ::testing::PrintToString(host.DialogsRun());
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Reset where the reports must read the same time as quorumix-report.
    std::optional<net::testing::FakeClock> clock{std::in_place, 5000u,
                                                 static_cast<int64_t>(std::time(nullptr)), 1u};
};

// Where a license is blocked: the server, the license and the program it meters.
struct Site {
    const char* server;
    const char* license;
    const char* program;
};

class LiveUseBlocking : public LiveUseTest, public ::testing::WithParamInterface<Site> {
protected:
    std::vector<std::string> ConsoleArguments() const override {
        if (std::string(GetParam().server) == "ALPHA") return {};
        return {"/nt", GetParam().server};
    }
    std::unique_ptr<qx::testing::RunningProgram> Hold(const std::string& user) {
        return std::make_unique<qx::testing::RunningProgram>(
            std::vector<std::string>{Qx(), "run", GetParam().server, user, GetParam().program,
                                     "--hold", "120", "--password-stdin"},
            std::map<std::string, std::string>{}, "\n");
    }
    std::string RunOnce(const std::string& user) {
        qx::testing::ProgramOptions options;
        options.timeoutMs = 60000;
        options.errorsInOutput = true;
        return qx::testing::RunProgram({Qx(), "run", GetParam().server, user, GetParam().program,
                                        "--hold", "0", "--password-stdin"},
                                       "\n", options)
            .output;
    }
};

// ANN holds a license all along. The administrator sets the maximum to 2 and blocks the
// license: JOE is refused with the customized text; unblocking grants him the second license,
// and both uses are listed.
TEST_P(LiveUseBlocking, BlockingInTheEditorRefusesTheNextRunWithTheCustomizedMessage) {
    const Site site = GetParam();
    const std::string license = site.license;
    if (std::string(site.server) != "ALPHA") Qxnet({"user", "add", site.server, "JOE"});
    Qxnet({"user", "add", site.server, "ANN"});
    auto ann = Hold("ANN");
    const std::string annGranted = ann->ReadLine(30000);
    ASSERT_NE(annGranted.find("License " + license + " granted"), std::string::npos) << annGranted;
    const int annStation = std::stoi(annGranted.substr(annGranted.find("(station ") + 9));

    EditFromRegistry(license, [&](Dialog& e) {
        e.UserFocus(pui::kMaximumEdit);
        e.UserType(pui::kMaximumEdit, "2");
        e.UserFocus(pui::kQueueHoldEdit);
        ASSERT_FALSE(e.IsChecked(pui::kBlockLicense));
        e.UserClick(pui::kBlockLicense);
    });
    EXPECT_TRUE(ShowedText(res::IDS_QUORUMIX_LICENSE_SERVER_REFRESHED));
    const std::string text = "%s is blocked: call the help desk";
    bool stored = false;
    host.AnswerDialog(admin::ui::CustomizeMessagesDialog::kTemplate, [&](Dialog& d) {
        d.UserFocus(admin::ui::kMessageField1);
        d.UserType(admin::ui::kMessageField1, text);
        d.UserFocus(admin::ui::kMessageField1 + 1);
        d.UserClick(admin::ui::kMessagesOk);
        stored = d.Ended();
    });
    DispatchCommand(session(), res::kCmdCustomizeMessages);
    ASSERT_TRUE(stored);

    const std::string refused = RunOnce("JOE");
    EXPECT_NE(refused.find(license + " is blocked: call the help desk"), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("License " + license + " refused"), std::string::npos) << refused;

    EditFromRegistry(license, [&](Dialog& e) {
        EXPECT_EQ(e.Text(pui::kMaximumEdit), "2") << "the saved maximum, shown";
        EXPECT_FALSE(e.IsEnabled(pui::kMaximumEdit));
        ASSERT_TRUE(e.IsChecked(pui::kBlockLicense));
        e.UserClick(pui::kBlockLicense);
    });
    auto joe = Hold("JOE");
    const std::string granted = joe->ReadLine(30000);
    EXPECT_NE(granted.find("License " + license + " granted"), std::string::npos) << granted;
    std::vector<std::string> listed;
    EditFromRegistry(license, [&](Dialog& e) {
        EXPECT_EQ(e.Text(pui::kMaximumEdit), "2");
        host.AnswerDialog(pui::ActiveUsersDialog::kTemplate, [&](Dialog& a) {
            listed = Lines(a, pui::kUsersList);
            a.UserClick(1);
        });
        e.UserClick(pui::kActiveUsers);
    });
    ASSERT_EQ(listed.size(), 2u) << ::testing::PrintToString(listed);
    bool annListed = false;
    for (const std::string& l : listed)
        annListed = annListed || (std::stoi(l) == annStation && l.find("\tANN ") != l.npos);
    EXPECT_TRUE(annListed) << ::testing::PrintToString(listed);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, LiveUseBlocking,
                         ::testing::Values(Site{"ALPHA", "WORDPERFECT", "SYS:\\APPS\\WP\\WP.EXE"},
                                           Site{"CHARLIE", "MSOFFICE",
                                                "SYS:\\APPS\\WINWORD\\WINWORD.EXE"}),
                         [](const auto& info) { return std::string(info.param.server); });

// Eight stations running WP.EXE against WORDPERFECT's two licenses and its queue.
TEST_F(LiveUseTest, TheUsersOfARunningWorkloadAppearChangeAreMessagedAndGo) {
    qx::testing::RunningProgram workload(
        {Qx(), "workload", "ALPHA", "--users", "8", "--seconds", "20", "--seed", "5", "--pace",
         "0.5", "--program", kProgram, "--password-stdin"},
        {}, "\n");
    ASSERT_NE(workload.ReadLine(30000).find("Workload on ALPHA: 8 stations"), std::string::npos);

    std::vector<std::string> queuedSeen;
    std::set<std::string> activeSeen;
    int messaged = 0;
    std::string afterEnd = "not reached";
    EditFromRegistry(kLicense, [&](Dialog& e) {
        host.AnswerDialog(pui::ActiveUsersDialog::kTemplate, [&](Dialog& q) {
            EXPECT_EQ(q.Caption(), "WORDPERFECT's Queued Users");
            for (int i = 0; i < 100 && q.ItemCount(pui::kUsersList) == 0; ++i) NextRefresh(100);
            queuedSeen = Lines(q, pui::kUsersList);
            q.UserClick(1);
        });
        e.UserClick(pui::kQueuedUsers);

        host.AnswerDialog(pui::ActiveUsersDialog::kTemplate, [&](Dialog& a) {
            // Lines appear and change within refreshes while the stations come and go.
            std::set<std::string> first;
            for (int i = 0; i < 100 && activeSeen.size() < 2 + first.size(); ++i) {
                const auto lines = Lines(a, pui::kUsersList);
                if (first.empty()) first.insert(lines.begin(), lines.end());
                activeSeen.insert(lines.begin(), lines.end());
                NextRefresh(100);
            }
            // A message to the selected line, found at its station.
            for (int i = 0; i < 100 && a.SelectedIndex(pui::kUsersList) < 0; ++i) NextRefresh(50);
            const int at = a.SelectedIndex(pui::kUsersList);
            ASSERT_GE(at, 0);
            messaged = std::stoi(a.ItemText(pui::kUsersList, at));
            a.UserType(pui::kUsersMessage, "Please save your work");
            a.UserClick(pui::kUsersSend);
            EXPECT_EQ(host.MessageTexts().back(), res::LoadText(res::IDS_MESSAGE_SENT));
            const std::string kept = Messages(messaged);
            EXPECT_NE(kept.find("Please save your work"), std::string::npos) << kept;
            // The workload ends: every line goes at the next refresh.
            std::string line;
            for (int i = 0; i < 60 && line.find("time is up") == std::string::npos; ++i)
                line = workload.ReadLine(1000);
            EXPECT_NE(line.find("time is up: 8 stations logged out"), std::string::npos) << line;
            NextRefresh();
            afterEnd = ::testing::PrintToString(Lines(a, pui::kUsersList));
            a.UserClick(1);
        });
        e.UserClick(pui::kActiveUsers);
    });
    EXPECT_FALSE(queuedSeen.empty()) << "no queued request seen";
    EXPECT_GE(activeSeen.size(), 3u) << ::testing::PrintToString(activeSeen);
    EXPECT_GT(messaged, 0);
    EXPECT_EQ(afterEnd, "{}");

    // The log the workload wrote reads the same in the console and in quorumix-report.
    clock.reset();
    struct Report {
        int kind;
        const char* name;
    };
    for (const Report& r : {Report{::qx::reports::ui::kDefDetail, "DETAIL"},
                            Report{::qx::reports::ui::kDefLicenseSummary, "SUMMARY"},
                            Report{::qx::reports::ui::kDefPerUser, "USERS"}}) {
        SCOPED_TRACE(r.name);
        const fs::path console = root / (std::string(r.name) + ".console");
        ConsoleReport(r.kind, r.name, console);
        const fs::path runner = root / (std::string(r.name) + ".runner");
        const qx::testing::ProgramResult ran =
            qx::testing::RunProgram({(BinDirectory() / "quorumix-report").string(), "--definition",
                                     r.name, "--output", runner.string()});
        ASSERT_EQ(ran.exitCode, 0) << ran.output << ran.errors;
        const std::string text = ReadFile(console);
        EXPECT_NE(text.find("WORDPERFECT"), std::string::npos) << text.substr(0, 2000);
        EXPECT_TRUE(ReadFile(runner) == text)
            << "quorumix-report wrote " << ReadFile(runner).size() << " bytes, the console "
            << text.size() << "; see " << runner << " and " << console;
    }
}

// JOE's station holds nothing; the administrator checks a license out to it and back in.
TEST_F(LiveUseTest, ALicenseIsCheckedOutToAListedStationAndCheckedIn) {
    qx::testing::RunningProgram joe(
        {Qx(), "run", "ALPHA", "JOE", kProgram, "--hold", "120", "--password-stdin"}, {}, "\n");
    const std::string granted = joe.ReadLine(30000);
    ASSERT_NE(granted.find("(station "), std::string::npos) << granted;
    const int station = std::stoi(granted.substr(granted.find("(station ") + 9));

    std::vector<std::string> out, afterCheckIn;
    EditFromRegistry(kLicense, [&](Dialog& e) {
        host.AnswerDialog(pui::ActiveUsersDialog::kTemplate, [&](Dialog& a) {
            EXPECT_FALSE(a.IsEnabled(pui::kUsersCheckIn));
            host.AnswerDialog(pui::CheckOutDialog::kTemplate, [&](Dialog& c) {
                // The first line comes selected; the user clicks it away and JOE's line on.
                std::string prefix = std::to_string(station);
                prefix = std::string(4 - std::min<size_t>(4, prefix.size()), ' ') + prefix;
                const int line = c.FindPrefix(pui::kCheckOutList, -1, prefix + "\tJOE");
                ASSERT_GE(line, 0) << ::testing::PrintToString(Lines(c, pui::kCheckOutList));
                for (int i : c.SelectedIndexes(pui::kCheckOutList))
                    if (i != line) c.UserSelectItem(pui::kCheckOutList, i);
                if (!c.IsItemSelected(pui::kCheckOutList, line))
                    c.UserSelectItem(pui::kCheckOutList, line);
                ASSERT_EQ(c.SelectedIndexes(pui::kCheckOutList), std::vector<int>{line});
                c.UserClick(1);
            });
            a.UserClick(pui::kUsersCheckOut);
            NextRefresh();
            for (const std::string& l : Lines(a, pui::kUsersList))
                if (l.rfind("OUT\t", 0) == 0) out.push_back(l);
            ASSERT_EQ(out.size(), 1u) << ::testing::PrintToString(Lines(a, pui::kUsersList));
            EXPECT_TRUE(a.IsEnabled(pui::kUsersCheckIn));
            a.UserSelectItem(pui::kUsersList, a.FindExact(pui::kUsersList, -1, out[0]));
            a.UserClick(pui::kUsersCheckIn);
            NextRefresh();
            afterCheckIn = Lines(a, pui::kUsersList);
            a.UserClick(1);
        });
        e.UserClick(pui::kActiveUsers);
    });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("OUT\tJOE\t[", 0), 0u) << out[0];
    for (const std::string& l : afterCheckIn) EXPECT_NE(l.rfind("OUT", 0), 0u) << l;
    EXPECT_EQ(afterCheckIn.size(), 1u) << "JOE's own use stays";
    EXPECT_EQ(joe.Stop(), 0);
}

TEST_F(LiveUseTest, ReplicationFromAlphaToDeltaCopiesTheProfilesBytes) {
    auto dump = [&](const char* server) {
        qx::testing::ProgramOptions options;
        options.timeoutMs = 60000;
        options.errorsInOutput = true;
        return qx::testing::RunProgram({Qx(), "bindery", "dump", server, kLicense}, {}, options)
            .output;
    };
    const std::string alpha = dump("ALPHA");
    ASSERT_NE(alpha.find("property IDENTIFICATION"), std::string::npos) << alpha;
    ASSERT_NE(dump("DELTA"), alpha);
    bool copied = false;
    host.AnswerDialog(pui::ReplicatorDialog::kTemplate, [&](Dialog& d) {
        d.UserSelectItem(pui::kReplicateProfiles,
                         d.FindExact(pui::kReplicateProfiles, -1, kLicense));
        d.UserSelectItem(pui::kReplicateServers, d.FindExact(pui::kReplicateServers, -1, "DELTA"));
        ASSERT_TRUE(d.IsEnabled(pui::kReplicateOk));
        d.UserClick(pui::kReplicateOk);
        copied = d.Ended();
    });
    DispatchCommand(session(), res::kCmdReplicate);
    ASSERT_TRUE(copied);
    EXPECT_EQ(Texts(), std::vector<std::string>{}) << "DELTA, without its service, quietly";
    Login("DELTA", "SUPERVISOR");  // the dump reads as the workstation's login
    std::string delta = dump("DELTA");
    // The dumps name their server; the properties, flags and bytes are the same.
    // The dumps name their server and the object's own ID; the properties, flags and bytes are
    // the same.
    auto body = [](std::string s) {
        s = s.substr(std::min(s.size(), s.find('\n')));
        const size_t id = s.find(" id ");
        if (id != std::string::npos) s.erase(id, 12);
        return s;
    };
    EXPECT_EQ(body(delta), body(alpha)) << delta;
}

}  // namespace
}  // namespace qx::app::testing
