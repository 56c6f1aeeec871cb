// The report windows plugged into the running console: on the demo network (with its METER.LOG
// files) the menu command 799 opens SELECT_LOG through the dispatcher, and the choice made there
// reaches the console session, menu item 799 and the server; 887 and 883 open the report
// definition dialog and SAVED_RPTS.
#include "admin/admin_object.h"
#include "app/command_dispatch.h"
#include "demo_console.h"
#include "menus/menus.h"
#include "reports/ui/saved_reports_dialog.h"
#include "reports/ui/select_log_dialog.h"
#include "reports/ui/usage_report_dialog.h"

namespace qx::app::testing {
namespace {

class ReportWindowsTest : public DemoConsole {
protected:
    // The demo network with its log files (ALPHA: METER.LOG and METER.001 - METER.003).
    void CreateNetwork() override { Qxnet({"demo", network().string()}); }

    std::string MenuText() { return mainWindow().MenuBar().ItemText(res::kCmdCurrentLogFile); }
};

TEST_F(ReportWindowsTest, CurrentLogFileCommandRunsSelectLogAndKeepsTheChoice) {
    OpenConsole();
    ASSERT_EQ(MenuText(), "&Current log file: METER.LOG");

    std::vector<std::string> listed;
    host.AnswerDialog(reports::ui::SelectLogDialog::kTemplate, [&](ui::Dialog& d) {
        for (int i = 0; i < d.ItemCount(reports::ui::kSelectLogList); ++i)
            listed.push_back(d.ItemText(reports::ui::kSelectLogList, i));
        d.UserClick(reports::ui::kSelectLogAllFiles);
        d.UserClick(1);
    });
    DispatchCommand(session(), res::kCmdCurrentLogFile);
    EXPECT_EQ(listed.size(), 4u) << "METER.LOG and its three archives";
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(session().currentLogChoice, "*All METER.??? Files Selected*");
    EXPECT_EQ(MenuText(), "&Current log file: *All METER.??? Files Selected*");

    // The server keeps the all-files choice: a new run shows it from the start.
    OpenConsole();
    EXPECT_EQ(MenuText(), "&Current log file: *All METER.??? Files Selected*");

    // One file chosen: the flag is cleared and the file becomes the current choice.
    std::string chosen;
    host.AnswerDialog(reports::ui::SelectLogDialog::kTemplate, [&](ui::Dialog& d) {
        EXPECT_TRUE(d.IsChecked(reports::ui::kSelectLogAllFiles));
        d.UserClick(reports::ui::kSelectLogAllFiles);
        chosen = d.ItemText(reports::ui::kSelectLogList, 0).substr(0, 9);
        d.UserDoubleClickItem(reports::ui::kSelectLogList, 0);
    });
    DispatchCommand(session(), res::kCmdCurrentLogFile);
    ASSERT_EQ(chosen.rfind("METER.", 0), 0u) << chosen;
    EXPECT_EQ(session().currentLogChoice, chosen);
    EXPECT_EQ(MenuText(), "&Current log file: " + chosen);
    OpenConsole();
    EXPECT_EQ(MenuText(), "&Current log file: METER.LOG");
}

// The console's start and SELECT_LOG read the all-files flag of MISC_ITEMS the same way: any
// value in bytes 20-21 other than 0 means all files.
TEST_F(ReportWindowsTest, TheConsoleAndTheLogChoiceReadTheAllFilesFlagAlike) {
    OpenConsole();
    for (const auto& [byte20, byte21] : {std::pair<uint8_t, uint8_t>{2, 0}, {0, 1}, {1, 0}}) {
        net::Segment misc = admin::ReadMiscItems(session().context());
        misc[admin::kAllLogFilesOffset] = byte20;
        misc[admin::kAllLogFilesOffset + 1] = byte21;
        ASSERT_EQ(admin::WriteMiscItems(session().context(), misc), 0);
        session().LoadLogChoice();
        std::string choice;
        EXPECT_EQ(admin::SelectAllLogFiles(session().context(), 0, &choice), 1);
        EXPECT_EQ(session().currentLogChoice, choice) << int(byte20) << "," << int(byte21);
        EXPECT_EQ(MenuText(), "&Current log file: *All METER.??? Files Selected*");
    }
}

// Commands 887 and 883 through the dispatcher: a new definition, saved, then recalled.
TEST_F(ReportWindowsTest, UsageReportCommandsOpenTheDefinitionDialogs) {
    OpenConsole();
    DispatchCommand(session(), res::kCmdRecallReport);
    EXPECT_EQ(Texts(), std::vector<std::string>{"No Report Definitions found to recall."});
    EXPECT_TRUE(host.DialogsRun().empty());

    std::string caption;
    host.AnswerDialog(reports::ui::UsageReportDialog::kTemplate, [&](ui::Dialog& d) {
        caption = d.Caption();
        host.AnswerDialog("ADD_NEW_SVRPT", [](ui::Dialog& ask) {
            ask.UserType(210, "Monthly");
            ask.UserClick(1);
        });
        d.UserClick(reports::ui::kDefSave);
        d.UserClick(2);
    });
    DispatchCommand(session(), res::kCmdUsageReports);
    EXPECT_EQ(caption, "Define Usage Report [ALPHA]");

    std::string recalled;
    host.AnswerDialog(reports::ui::SavedReportsDialog::kTemplate, [&](ui::Dialog& d) {
        host.AnswerDialog(reports::ui::UsageReportDialog::kTemplate, [&](ui::Dialog& r) {
            recalled = r.Caption();
            r.UserClick(2);
        });
        d.UserClick(1);
        d.UserClick(2);
    });
    DispatchCommand(session(), res::kCmdRecallReport);
    EXPECT_EQ(recalled, "Monthly [ALPHA]");
}

}  // namespace
}  // namespace qx::app::testing
