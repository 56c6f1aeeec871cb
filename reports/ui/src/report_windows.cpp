#include "reports/ui/report_windows.h"

#include <memory>

#include "menus/menus.h"
#include "reports/session/report_session.h"
#include "reports/ui/print_license_definitions.h"
#include "reports/ui/saved_reports_dialog.h"
#include "reports/ui/select_log_dialog.h"
#include "reports/ui/usage_report_dialog.h"

namespace qx::reports::ui {
namespace {

// The report session of one dialog, built before the dialog that keeps a reference to it.
struct ReportSessionOfDialog {
    session::ReportSession reportSession;
};

// SELECT_LOG on the console: the choice made becomes the console's current log choice and the
// text of menu item 799; without log files the main window becomes active again.
class ConsoleSelectLogDialog : private ReportSessionOfDialog, public SelectLogDialog {
public:
    explicit ConsoleSelectLogDialog(console::ConsoleSession& console)
        : ReportSessionOfDialog{session::ReportSession(console.context(),
                                                       console.currentLogChoice)},
          SelectLogDialog(
              reportSession,
              [this, &console](const std::string&) {
                  console.currentLogChoice = reportSession.CurrentChoice();
                  console.ShowLogChoiceInMenu();
              },
              [&console] {
                  if (console.mainWindow()) console.mainWindow()->Activate();
              }) {}
};

}  // namespace

void RegisterReportWindows(console::ConsoleSession& session) {
    session.commands().RegisterDialog(SelectLogDialog::kTemplate,
                                      [](console::ConsoleSession& console) {
                                          return std::make_unique<ConsoleSelectLogDialog>(console);
                                      });
    // The report definitions: a new one (command 887) and the saved ones (SAVED_RPTS, 883).
    session.commands().RegisterDialog(UsageReportDialog::kTemplate,
                                      [](console::ConsoleSession& console) {
                                          return std::make_unique<UsageReportDialog>(console);
                                      });
    session.commands().RegisterAction(res::kCmdUsageReports, [](console::ConsoleSession& console) {
        console.RunRegisteredDialog(UsageReportDialog::kTemplate);
    });
    session.commands().RegisterDialog(SavedReportsDialog::kTemplate,
                                      [](console::ConsoleSession& console) {
                                          return std::make_unique<SavedReportsDialog>(console);
                                      });
    // Menu command 339: the license profile listing.
    session.commands().RegisterDialog(
        PrintLicenseDefinitionsDialog::kTemplate, [](console::ConsoleSession& console) {
            return std::make_unique<PrintLicenseDefinitionsDialog>(console);
        });
}

}  // namespace qx::reports::ui
