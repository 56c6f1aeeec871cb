// The console on the Qt host, offscreen, on the demo network — the fixture of the Qt window tests:
// the offscreen application, the Qt host, the console's run (opened with the program's options and
// any extra registrations), closed and released after each test. `DomainOpened` stands in for the
// server dialog with the demo domain opened, as after the user's double click.
#pragma once

#include <QApplication>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "app/console_run.h"
#include "catalog/console_resources.h"
#include "demo_console.h"
#include "testing/qt_snapshots.h"
#include "ui/qt/qt_host.h"

namespace qx::app::testing {

class DomainOpened final : public ui::DialogProcedure {
public:
    // selectFirst: the first connected server selected too, as a user looking at it would.
    DomainOpened(std::unique_ptr<ui::DialogProcedure> inner, bool selectFirst)
        : inner_(std::move(inner)), selectFirst_(selectFirst) {}
    void OnOpen(ui::Dialog& d) override {
        inner_->OnOpen(d);
        d.UserDoubleClickItem(211, d.FindExact(211, -1, "zWQUORUMIX"));
        if (selectFirst_) d.UserSelectItem(210, 0);
    }
    void OnCommand(ui::Dialog& d, int id, ui::Notify code) override {
        inner_->OnCommand(d, id, code);
    }
    std::string ItemIcon(ui::Dialog& d, int list, int index, const std::string& text) override {
        return inner_->ItemIcon(d, list, index, text);
    }
    bool OnDrawItem(ui::Dialog& d, ui::Canvas& c, const ui::ListItemDraw& item) override {
        return inner_->OnDrawItem(d, c, item);
    }

private:
    std::unique_ptr<ui::DialogProcedure> inner_;
    bool selectFirst_;
};

// Registers DomainOpened in place of CSERVER.
inline PartRegistration ServerDialogWithDomainOpened(bool selectFirst) {
    return [selectFirst](console::ConsoleSession& session) {
        session.commands().RegisterDialog("CSERVER", [selectFirst](console::ConsoleSession& s) {
            return std::make_unique<DomainOpened>(s.serverSelection().NewDialog(), selectFirst);
        });
    };
}

// The console's exit asks the application to quit (QtHost::Quit) outside the application's event
// loop in a test, and Qt then ends every later modal loop of the program at once: the next test's
// dialogs would close as they open. One turn of the application's loop takes the request.
inline void TakeTheQuitRequest() {
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QApplication::exec();
}

class QtConsoleTest : public DemoConsole {
protected:
    static void SetUpTestSuite() { qx::testing::StartOffscreenQt("windows_qt_tests"); }
    void TearDown() override {
        if (qtRun && qtRun->mainWindow && !qtRun->mainWindow->Closed()) qtRun->mainWindow->Close();
        QApplication::processEvents();
        qtRun.reset();
        TakeTheQuitRequest();
        DemoConsole::TearDown();
    }
    // The console opened as `quorumix ARGS…` would open it, with `extra` registrations.
    void OpenOnQt(std::vector<std::string> args = {}, const PartRegistration& extra = {}) {
        console::startup::StartUpOptions options;
        options.args = {"quorumix"};
        options.args.insert(options.args.end(), args.begin(), args.end());
        options.libraryDirectory = BinDirectory().string();
        options.instanceLockPath = (root / "run" / "quorumix.lock").string();
        qtRun = app::OpenConsole(qt, std::move(options), extra);
        ASSERT_FALSE(qtRun->exitCode);
        QApplication::processEvents();
    }
    console::ConsoleSession& qtSession() { return *qtRun->session; }

    ui::qt::QtHost qt{res::ConsoleResources()};
    std::unique_ptr<ConsoleRun> qtRun;
};

}  // namespace qx::app::testing
