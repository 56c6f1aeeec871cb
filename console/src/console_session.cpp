#include "console/console_session.h"

#include "admin/admin_object.h"
#include "console/menu_plan.h"
#include "menus/menus.h"
#include "reports/session/report_session.h"
#include "strings/string_table.h"

namespace qx::console {

ConsoleSession::ConsoleSession(net::ConsoleContext& context, ui::WindowSystem& system)
    : context_(context),
      system_(system),
      busyBar_(system),
      serverSelection_(context,
                       console::server_selection::ServerSelectionHooks{
                           .setUpCurrentServer = [this] { SetUpCurrentServer(); },
                           .setMainWindowTitle =
                               [this](const std::string& caption) {
                                   if (mainWindow_) mainWindow_->SetCaption(caption);
                               },
                           .reloadLogChoice = [this] { LoadLogChoice(); },
                           .defineMeterPath = [this] { RunRegisteredDialog("DEF_METER_PATH"); },
                       }) {}

void ConsoleSession::SetMainWindow(ui::Window* window) {
    mainWindow_ = window;
    state().MainWindow = window ? window->Id() : 0;
}

void ConsoleSession::SetUpCurrentServer() {
    const ui::WindowId owner = state().MainWindow;
    const startup::MenuPlan plan = console::startup::SetUpCurrentServer(
        context_, console::startup::ServerSetUpHooks{
                      .openServerDialog = [this, owner] { serverSelection_.Run(system_, owner); }});
    if (!mainWindow_) return;
    ApplyMenuPlan(mainWindow_->MenuBar(), plan);
    mainWindow_->MenuChanged();
    if (plan.endConsole) mainWindow_->Close();
}

// Asked whenever a server becomes current; as every reader of MISC_ITEMS it creates the
// administration object and MISC_ITEMS on a server that has none yet.
void ConsoleSession::LoadLogChoice() {
    admin::SelectAllLogFiles(context_, 0, &currentLogChoice);
    ShowLogChoiceInMenu();
}

void ConsoleSession::ShowLogChoiceInMenu() {
    if (!mainWindow_) return;
    mainWindow_->MenuBar().SetItemText(
        res::kCmdCurrentLogFile,
        res::FormatText(res::IDS_CURRENT_LOG_FILE, currentLogChoice.c_str()));
    mainWindow_->MenuChanged();
}

std::string ConsoleSession::LogDirectory() const {
    return reports::session::SetUpLogDirectory(context_.state(), currentLogChoice);
}

bool ConsoleSession::RunRegisteredDialog(const std::string& templateName) {
    const CommandRegistry::DialogFactory* factory = commands_.FindDialog(templateName);
    // Null both for an unregistered name and for a factory that declines, and either way the user
    // gets the same message.
    std::unique_ptr<ui::DialogProcedure> procedure = factory ? (*factory)(*this) : nullptr;
    if (!procedure) {
        context_.Show(kCommandNotAvailableText, state().Caption, ui::MessageIcon::Information);
        return false;
    }
    system_.RunDialog(templateName, *procedure, state().MainWindow);
    return true;
}

}  // namespace qx::console
