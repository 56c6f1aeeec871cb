/*
 * Turns a main menu command ID into what the console does for it. DispatchCommand looks the ID up
 * in a fixed table, checks the entry's guard bits and then the conditions particular to that
 * command, and stops at the first that fails. What passes goes to the action registered in the
 * session, else to a handler here, else to the dialog named in the table. The handlers work on the
 * session's shared state, above all the current connection and the server kind.
 */
#include "app/command_dispatch.h"

#include "console/console_session.h"
#include "menus/menus.h"
#include "net/directory_types.h"
#include "net/nlm_channel.h"
#include "strings/string_table.h"

namespace qx::app {
namespace {

using namespace res;  // the command ids of the main menu (kCmd…) and the texts (IDS_…)

// Tests the bits set in guards, in a fixed order, and stops at the first failure. A missing log
// path is explained to the user; the other two refusals are silent. With kBlocked | kLogPath, a
// session not authenticated to NDS is therefore turned away without the log path message.
bool GuardsPass(console::ConsoleSession& session, unsigned guards) {
    const state::AppState& state = session.state();
    if ((guards & kBlocked) && state.NdsNotAuthenticated) return false;
    // Either right is enough: the guard fails when the user is neither supervisor nor license
    // manager.
    if ((guards & kRights) && !state.HasSupervisorRights && !state.IsLicenseManager) return false;
    if ((guards & kLogPath) && session.LogDirectory().empty()) {
        session.context().Show(LoadText(IDS_METER_LOG_PATH_HAS), state.Caption,
                               ui::MessageIcon::Information);
        return false;
    }
    return true;
}

void ShowError(console::ConsoleSession& session, int text) {
    session.context().Show(LoadText(text), session.state().Caption, ui::MessageIcon::Error);
}

// The guards of their own, after the guard words.
bool SpecialGuardPasses(console::ConsoleSession& session, int command) {
    state::AppState& state = session.state();
    // Commands not listed pass. A refusal here always tells the user why, so the caller has
    // nothing to show.
    switch (command) {
        case kCmdLicenseManagers:
            if (!state.IsLicenseManager) return true;
            ShowError(session, IDS_AS_LICENSE_PROFILE_MANAGER);
            return false;
        case kCmdNdsAdminPassword:
            if (!state.IsLicenseManager) return true;
            ShowError(session, IDS_AS_LICENSE_PROFILE_MANAGER_769);
            return false;
        case kCmdGlobalSummaries:
            // An answer of 0 to the presence request means that the metering module is there.
            if (session.context().nlm().NlmRequest(state.CurrentConnection, net::kNlmPresence) == 0)
                return true;
            ShowError(session, IDS_STOP_QUORUMIX_NOT_LOADED);
            return false;
        case kCmdRecallReport: {
            // One scan step from the start answers whether any definition exists; the object
            // itself is not needed, hence the null result pointer.
            uint32_t id = net::kScanStart;
            if (session.context().store().ScanObject(state.CurrentConnection, "*",
                                                     net::kTypeReportDefinition, &id, nullptr) == 0)
                return true;
            ShowError(session, IDS_NO_REPORT_DEFINITIONS_FOUND);
            return false;
        }
        default: return true;
    }
}

// 304: re-read the settings, then refresh the profiles.
void IssueServerUpdate(console::ConsoleSession& session) {
    state::AppState& state = session.state();
    net::NlmChannel& nlm = session.context().nlm();
    // The result of this request is not looked at; the message below reflects the profile refresh
    // alone.
    nlm.NlmRequest(state.CurrentConnection, net::kNlmReadSettings);
    const bool refreshed = nlm.NlmRequest(state.CurrentConnection, net::kNlmRefreshProfiles) == 0;
    session.context().Show(LoadText(refreshed ? IDS_QUORUMIX_LICENSE_SERVER_REFRESHED
                                              : IDS_QUORUMIX_LICENSE_SERVER_NOT),
                           state.Caption, ui::MessageIcon::Information);
}

// 404: the metering server's version; on an NT server the offer to list its connections.
void ShowServerVersion(console::ConsoleSession& session) {
    state::AppState& state = session.state();
    const int code = session.context().nlm().NlmRequest(state.CurrentConnection, net::kNlmVersion);
    // The request goes to every kind of server, but the offer below is made on an NT server that
    // answered with 0.
    if (!state.IsNT || code != 0) return;
    if (session.context().Show(LoadText(IDS_LIST_CURRENT_USE_CONNECTIONS), state.Caption,
                               ui::MessageIcon::Question,
                               ui::MessageButtons::OkCancel) == ui::MessageAnswer::Ok)
        session.RunRegisteredDialog("LNTC_DLG");
}

// 199: the help contents.
void ShowHelpContents(console::ConsoleSession& session) {
    // Declared outside the block because the hourglass must be gone before the error box opens,
    // while the result is still needed then.
    bool shown = false;
    {
        ui::HourglassCursor hourglass(session.system());
        shown = session.system().ShowHelp(kHelpFile, 0);
    }
    if (!shown) ShowError(session, IDS_ERROR_HELP_UNAVAILABLE_MAKE);
}

// 431: NT servers have a replication of their own; elsewhere blocked and rights apply.
void Replicate(console::ConsoleSession& session) {
    if (session.state().IsNT) {
        session.RunRegisteredDialog("REPLICATE_LPNT");
        return;
    }
    // The table gives this command no guard, so the check is made here, once the server kind is
    // known.
    if (GuardsPass(session, kBlocked | kRights)) session.RunRegisteredDialog("REPLICATE_LP");
}

}  // namespace

const std::vector<CommandEntry>& CommandTable() {
    // Built on the first call and never changed, so the entry pointers that FindCommand hands out
    // stay valid. An empty dialog name marks a command carried out by a registered action or by
    // the switch in DispatchCommand.
    static const std::vector<CommandEntry> table = {
        {kCmdAbout, kNoGuard, kAboutDialog},
        {kCmdServer, kNoGuard, kServerDialog},
        {kCmdLicenses, kBlocked | kRights, "QLS_1"},
        {kCmdHelpContents, kNoGuard, ""},
        {kCmdCustomizeMessages, kNoGuard, "CUSTOMIZE_USER_MSGS"},
        {kCmdArchiveRate, kNoGuard, "LOG_ARCHIVE_OPT"},
        {kCmdServerUpdate, kBlocked | kRights, ""},
        {kCmdMeterLogPath, kNoGuard, "DEF_METER_PATH"},
        {kCmdPrintProfiles, kNoGuard, "PRT_LIC_DEF"},
        {kCmdServerVersion, kNoGuard, ""},
        {kCmdReplicate, kNoGuard, ""},  // its guards depend on the server kind
        {kCmdOnlineGlobal, kBlocked, "SELECT_GLS"},
        {kCmdServerOptions, kNoGuard, "NLM_OPT_GRID"},
        {kCmdLicenseManagers, kNoGuard, "LP_MGRS"},
        {kCmdNotifyUsers, kNoGuard, "NOTIFY_U"},
        {kCmdHistoryGraph, kBlocked, "SELECT_HLS"},
        {kCmdGlobalSummaries, kBlocked | kLogPath, "GLS_RPT_1"},
        {kCmdExcludeUsers, kNoGuard, "DONT_METER_U"},
        {kCmdCurrentLogFile, kBlocked | kLogPath, "SELECT_LOG"},
        {kCmdRecallReport, kBlocked | kLogPath, "SAVED_RPTS"},
        {kCmdUsageReports, kBlocked | kLogPath, ""},  // the report definition dialog's action
        {kCmdExit, kNoGuard, ""},
        {kCmdTimezone, kNoGuard, "TZ_DLG"},
        {kCmdDeleteBinderyContext, kNoGuard, ""},  // the bindery clean-up's action
        {kCmdNdsAdminPassword, kNoGuard, "PROMPT_ADM_PWD"},
        {kCmdMigrateToNds, kNoGuard, ""},  // the migration's action
        {kCmdLocalMustLoad, kNoGuard, "LOCALMUSTLOAD"},
        {kCmdBaseContext, kNoGuard, "BASE_CONTEXT"},
    };
    return table;
}

// Returns null for an ID that is not in the table; callers must check before using the entry.
const CommandEntry* FindCommand(int command) {
    for (const CommandEntry& entry : CommandTable())
        if (entry.command == command) return &entry;
    return nullptr;
}

void DispatchCommand(console::ConsoleSession& session, int command) {
    const CommandEntry* entry = FindCommand(command);
    if (!entry) return;  // every other command ID does nothing
    // The general guards come first, and a failure there skips the special ones, so the user gets
    // at most one message and no server is queried for a command already refused.
    if (!GuardsPass(session, entry->guards) || !SpecialGuardPasses(session, command)) return;

    // A registered action wins over both the switch and the table's dialog, so a part can take
    // over any command in the table, but the guards above still apply to it.
    if (const console::CommandRegistry::Action* action = session.commands().FindAction(command)) {
        (*action)(session);
        return;
    }
    switch (command) {
        case kCmdHelpContents: ShowHelpContents(session); return;
        case kCmdServerUpdate: IssueServerUpdate(session); return;
        case kCmdServerVersion: ShowServerVersion(session); return;
        case kCmdReplicate: Replicate(session); return;
        case kCmdExit:
            // Without a main window, Exit does nothing.
            if (session.mainWindow()) session.mainWindow()->Close();
            return;
        default: break;
    }
    // Tests the first character of the name: "" falls through to the message below. That is where
    // kCmdUsageReports ends up when no action is registered for it.
    if (*entry->dialog) {
        session.RunRegisteredDialog(entry->dialog);
        return;
    }
    // An action that its part has not registered.
    session.context().Show(console::kCommandNotAvailableText, session.state().Caption,
                           ui::MessageIcon::Information);
}

}  // namespace qx::app
