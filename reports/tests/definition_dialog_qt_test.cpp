// The report definition dialog on the Qt host, offscreen, on the demo network: each of its five
// pages is grabbed to <build>/ui-snapshots/definition_<n>_<tab>.png for a person to look at,
// and the user list draws its items from the large-item list box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "definition_console.h"
#include "reports/session/saved_definitions.h"
#include "reports/ui/saved_reports_dialog.h"
#include "reports/ui/usage_report_dialog.h"
#include "ui/qt/qt_host.h"

namespace qx::reports {
namespace {

std::string SnapshotPath(const std::string& name) {
    std::filesystem::create_directories(QX_SNAPSHOT_DIR);
    return std::string(QX_SNAPSHOT_DIR) + "/" + name + ".png";
}

class DefinitionDialogOnQt : public testing::DefinitionConsole<::qx::ui::qt::QtHost> {
protected:
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "reports_definition_qt_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

// Opens like the console's dialog, then grabs each page once it is on screen.
struct PagesSnapshot : ui::UsageReportDialog {
    PagesSnapshot(console::ConsoleSession& console, ::qx::ui::qt::QtHost& host)
        : ui::UsageReportDialog(console), host(host) {}
    void OnOpen(::qx::ui::Dialog& d) override {
        ui::UsageReportDialog::OnOpen(d);
        d.SetCheck(reports::ui::kDefLicenseSummary, false);
        d.SetCheck(reports::ui::kDefPerUser, true);  // the icon of the per-user report
        d.SetItemSelected(reports::ui::kDefUsers, 1, true);
        d.SetCheck(reports::ui::kDefAllUsers, false);
        QTimer::singleShot(0, [this, &d] {
            QWidget* w = host.WidgetOf(d.Id());
            ASSERT_NE(w, nullptr);
            for (int page = 1; page <= d.PageCount(); ++page) {
                d.ShowPage(page);
                QApplication::processEvents();
                const QImage image = w->grab().toImage();
                EXPECT_GT(image.width(), 0);
                EXPECT_TRUE(image.save(QString::fromStdString(
                    SnapshotPath("definition_" + std::to_string(page) + "_" + d.PageTitle(page)))));
                pages.push_back(d.PageTitle(page));
            }
            d.End(2);
        });
    }
    ::qx::ui::qt::QtHost& host;
    std::vector<std::string> pages;
};

TEST_F(DefinitionDialogOnQt, EveryPageOnScreen) {
    PagesSnapshot procedure(*session, host);
    EXPECT_EQ(host.RunDialog(ui::UsageReportDialog::kTemplate, procedure, 0), 2);
    EXPECT_EQ(procedure.pages,
              (std::vector<std::string>{"Type", "Output", "Dates", "Users", "Licenses"}));
}

// SAVED_RPTS with a definition of each report type, each drawn with its type's icon.
struct SavedSnapshot : ui::SavedReportsDialog {
    SavedSnapshot(console::ConsoleSession& console, ::qx::ui::qt::QtHost& host)
        : ui::SavedReportsDialog(console), host(host) {}
    void OnOpen(::qx::ui::Dialog& d) override {
        ui::SavedReportsDialog::OnOpen(d);
        QTimer::singleShot(0, [this, &d] {
            QWidget* w = host.WidgetOf(d.Id());
            ASSERT_NE(w, nullptr);
            QApplication::processEvents();
            EXPECT_TRUE(w->grab().save(QString::fromStdString(SnapshotPath("saved_rpts"))));
            items = d.ItemCount(ui::kSavedList);
            d.End(2);
        });
    }
    ::qx::ui::qt::QtHost& host;
    int items = 0;
};

TEST_F(DefinitionDialogOnQt, SavedDefinitionsWithTheirIcons) {
    const char* names[] = {"License summary", "Details", "By user", "Per user", "Savings"};
    for (int type = 1; type <= 5; ++type) {
        DefinitionValues values;
        values.type = static_cast<ReportType>(type);
        session::SaveDefinition(context(), names[type - 1], values, {}, {}, 0x60000000 + type);
    }
    SavedSnapshot procedure(*session, host);
    host.RunDialog(ui::SavedReportsDialog::kTemplate, procedure, 0);
    EXPECT_EQ(procedure.items, 5);
}

}  // namespace
}  // namespace qx::reports
