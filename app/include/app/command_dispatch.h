// The command table of the main window: every menu command and toolbar button ends here.
// DispatchCommand checks the command's guard and runs its modal dialog (the procedure a part
// registered for the template) or its action. Guard words:
//   blocked   — nothing happens while NdsNotAuthenticated;
//   rights    — nothing happens without supervisor rights or license-manager standing;
//   log path  — the METER.LOG directory must be defined, else text 339 (information icon).
// Some commands have a guard of their own (445, 472, 883, 4335). Unknown commands do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx::console {
class ConsoleSession;
}  // namespace qx::console

namespace qx::app {

enum Guard : unsigned {
    kNoGuard = 0,
    kBlocked = 1u << 0,
    kRights = 1u << 1,
    kLogPath = 1u << 2,
};

// One row of the table: its guard words and the dialog it opens ("" when its action is the
// console's own or a registered one).
struct CommandEntry {
    int command;
    unsigned guards;
    const char* dialog;
};

const std::vector<CommandEntry>& CommandTable();
const CommandEntry* FindCommand(int command);

// Template names of the dialogs this part opens itself.
inline constexpr const char* kAboutDialog = "About";
inline constexpr const char* kServerDialog = "CSERVER";
inline constexpr const char* kHelpFile = "QUORUMIX.HLP";

void DispatchCommand(console::ConsoleSession& session, int command);

}  // namespace qx::app
