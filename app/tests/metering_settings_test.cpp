// The administrator's settings reach the metering service, end to end: METER_PATH set in the
// console's path dialog moves where `qxnet run` has the server write its records and where the
// console's log selection (SELECT_LOG) finds them; a path the server refuses sends the records
// to SYS:\SYSTEM; the archive rate saved in LOG_ARCHIVE_OPT turns the log over; the users
// chosen in NOTIFY_U get the notice of their level at their stations (`qxnet messages`), and
// nobody else.
#include <filesystem>

#include "admin/ui/archive_rate_dialog.h"
#include "admin/ui/meter_path_dialog.h"
#include "admin/ui/notify_users_dialog.h"
#include "app/command_dispatch.h"
#include "demo_console.h"
#include "menus/menus.h"
#include "net/testing/fake_clock.h"
#include "profiles/profile_record.h"
#include "profiles/tracked_files.h"
#include "qxclock.h"
#include "reports/ui/select_log_dialog.h"
#include "testing/run_program.h"

namespace qx::app::testing {
namespace {

constexpr const char* kProgram = "SYS:\\APPS\\WP\\WP.EXE";

class MeteringSettingsTest : public DemoConsole {
protected:
    // WP as the License Registry creates it (maximum 1) with WP.EXE in its DOS list, and a user
    // JOE without a password.
    void MakeProfileAndUser() {
        ASSERT_EQ(profiles::CreateProfile(session().context(), "WP"), 0);
        ASSERT_EQ(profiles::StoreFileEntry(session().context(), "WP",
                                           profiles::FileListKind::DosWindows, kProgram),
                  profiles::FileEntryStored::Added);
        Qxnet({"user", "add", "ALPHA", "JOE"});
    }
    // Types the path in DEF_METER_PATH (command 305) and presses OK; a directory that does not
    // exist is made when the dialog asks.
    void SetMeterPath(const std::string& path) {
        host.AnswerMessageBox("does NOT exist, Create?", ui::MessageAnswer::Ok);
        bool ended = false;
        host.AnswerDialog(admin::ui::MeterPathDialog::kTemplate, [&](ui::Dialog& d) {
            d.UserType(admin::ui::kMeterPathEdit, path);
            d.UserClick(1);
            ended = d.Ended();
        });
        DispatchCommand(session(), res::kCmdMeterLogPath);
        ASSERT_TRUE(ended) << path;
    }
    // `qxnet run ALPHA USER WP.EXE --hold 0`: the station's number from its output.
    int RunWp(const std::string& user) {
        qx::testing::ProgramOptions options;
        options.timeoutMs = 60000;
        const auto result =
            qx::testing::RunProgram({(BinDirectory() / "qxnet").string(), "run", "ALPHA", user,
                                     kProgram, "--hold", "0", "--password-stdin"},
                                    "\n", options);
        EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
        const size_t at = result.output.find("(station ");
        return at == std::string::npos ? -1 : std::stoi(result.output.substr(at + 9));
    }
    // The lines SELECT_LOG (command 799) lists.
    std::vector<std::string> ListedLogs() {
        std::vector<std::string> listed;
        host.AnswerDialog(reports::ui::SelectLogDialog::kTemplate, [&](ui::Dialog& d) {
            for (int i = 0; i < d.ItemCount(reports::ui::kSelectLogList); ++i)
                listed.push_back(d.ItemText(reports::ui::kSelectLogList, i));
            d.UserClick(2);
        });
        DispatchCommand(session(), res::kCmdCurrentLogFile);
        return listed;
    }
    std::string Messages(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv = {(BinDirectory() / "qxnet").string(), "messages", "ALPHA"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        qx::testing::ProgramOptions options;
        options.timeoutMs = 60000;
        const auto result = qx::testing::RunProgram(argv, {}, options);
        EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
        return result.output;
    }
    static uintmax_t SizeOf(const fs::path& file) {
        std::error_code ec;
        const uintmax_t size = fs::file_size(file, ec);
        return ec ? 0 : size;
    }
    fs::path OnSys(const std::string& below) {
        return network() / "servers" / "ALPHA" / "volumes" / "SYS" / below;
    }
};

TEST_F(MeteringSettingsTest, MeterPathSetInTheConsoleMovesTheServersRecordsAndTheReportsFiles) {
    OpenConsole();
    MakeProfileAndUser();
    for (const char* dir : {"NEWLOG", "OTHERLOG"}) {
        SCOPED_TRACE(dir);
        SetMeterPath(std::string("sys:system\\") + dir + "\\");
        ASSERT_GT(RunWp("JOE"), 0);
        EXPECT_EQ(SizeOf(OnSys(std::string("SYSTEM/") + dir + "/METER.LOG")), 33u)
            << "one completed use";
        const std::vector<std::string> listed = ListedLogs();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].rfind("METER.LOG\t", 0), 0u) << listed[0];
        EXPECT_NE(listed[0].find("[33 bytes]"), std::string::npos) << listed[0];
    }
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/NEWLOG/METER.LOG")), 33u) << "the old log is left";
    EXPECT_FALSE(fs::exists(OnSys("SYSTEM/QXLOG/METER.LOG")));

    // A volume the server does not have: the console stores it as typed, the server refuses it
    // and keeps its records in SYS:\SYSTEM.
    SetMeterPath("nosuch:\\logs");
    ASSERT_GT(RunWp("JOE"), 0);
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/METER.LOG")), 33u);
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/OTHERLOG/METER.LOG")), 33u);
}

// "Archive METER.LOG every 1 days" saved by the console three days ago (its clock set back): the
// next record the server writes finds the turn passed, archives the log as METER.001 and stores
// its own next archive time (now + 0 days) in the console's layout, which the dialog shows again.
TEST_F(MeteringSettingsTest, TheArchiveRateSavedInTheConsoleTurnsTheServersLogOver) {
    OpenConsole();
    MakeProfileAndUser();
    SetMeterPath("SYS:\\SYSTEM\\QXLOG");
    ASSERT_GT(RunWp("JOE"), 0);
    {
        net::testing::FakeClock threeDaysAgo(QxClock_TickCount(), QxClock_Now() - 3 * 86400);
        bool saved = false;
        host.AnswerDialog(admin::ui::ArchiveRateDialog::kTemplate, [&](ui::Dialog& d) {
            d.UserClick(admin::ui::kEveryNDaysRadio);
            d.UserType(admin::ui::kDaysEdit, "1");
            d.UserClick(1);
            saved = d.Ended();
        });
        DispatchCommand(session(), res::kCmdArchiveRate);
        ASSERT_TRUE(saved);
    }
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/QXLOG/METER.LOG")), 33u) << "not yet archived";
    const int64_t before = QxClock_Now();
    ASSERT_GT(RunWp("JOE"), 0);
    const int64_t after = QxClock_Now();
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/QXLOG/METER.001")), 33u) << "the first use, archived";
    EXPECT_EQ(SizeOf(OnSys("SYSTEM/QXLOG/METER.LOG")), 33u) << "the second, in a new log";

    net::Segment stored{};
    uint8_t more = 0, flags = 0;
    ASSERT_EQ(session().context().store().ReadPropertyValue(
                  state().CurrentConnection, "QUORUMIX_ADMIN", net::kTypeAdminObject,
                  "METER_TURNOVER", 1, stored.data(), &more, &flags),
              0);
    const admin::ArchiveRate rate = admin::DecodeArchiveRate(stored);
    EXPECT_EQ(rate.days, 1);
    EXPECT_GE(rate.nextArchive, before);
    EXPECT_LE(rate.nextArchive, after);
    EXPECT_EQ(admin::ShownArchiveMode(rate), admin::ArchiveMode::EveryNDays);
    EXPECT_EQ(ListedLogs().size(), 2u) << "METER.LOG and METER.001";
}

// SUPERVISOR — whose console is logged in here — chosen in NOTIFY_U at 100 % with a prefix:
// JOE's run takes WP's only license and the notice reaches SUPERVISOR's stations, not JOE's.
TEST_F(MeteringSettingsTest, NotifyUsersChosenInTheConsoleGetTheNoticeAtTheirStations) {
    OpenConsole();
    MakeProfileAndUser();
    bool saved = false;
    host.AnswerDialog(admin::ui::NotifyUsersDialog::kTemplate, [&](ui::Dialog& d) {
        const int supervisor = d.FindPrefix(admin::ui::kNotifyList, -1, "SUPERVISOR\t");
        ASSERT_GE(supervisor, 0);
        d.UserSelectItem(admin::ui::kNotifyList, supervisor);
        d.UserClick(admin::ui::kNotifyAtOverflowCheck);  // off
        d.UserClick(admin::ui::kNotifyAtFullCheck);      // on
        d.UserType(admin::ui::kFullPrefixEdit, "QX ALERT:");
        d.UserClick(1);
        saved = d.Ended();
    });
    DispatchCommand(session(), res::kCmdNotifyUsers);
    ASSERT_TRUE(saved);

    const int joe = RunWp("JOE");
    ASSERT_GT(joe, 0);
    const std::string notice = "QX ALERT: License WP at 100% (1 of 1)";
    EXPECT_NE(Messages().find(notice), std::string::npos) << Messages();
    EXPECT_EQ(Messages({"--station", std::to_string(joe)}).find(notice), std::string::npos);
}

}  // namespace
}  // namespace qx::app::testing
