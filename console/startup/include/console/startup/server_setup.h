// Reading the current server: the initial set-up at start, the classification of the server,
// and the current-server set-up without its menu work (which menu items to enable or gray is
// answered as a MenuPlan that the main window applies). The administration object is read
// through admin/admin_object.h.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::console::startup {

// DetermineServerKind's answers.
inline constexpr int kServerNotNdsAuthenticated = -1;  // NetWare 4 without NDS authentication
inline constexpr int kServerNetWare2 = 0;
inline constexpr int kServerSupported = 1;  // NetWare 3, or NetWare 4 with NDS
inline constexpr int kServerNt = 3;

// NW_GetFileServerName of `conn`; empty when the call fails.
std::string FileServerName(net::ConsoleContext& context, uint16_t conn);

// The user's login name on `conn` (NW_GetConnectionNumber, NW_GetConnectionInformation);
// nothing when either call fails.
std::optional<std::string> ConnectionLoginName(net::ConsoleContext& context, uint16_t conn);

// Reads the default server once at start (steps 1-9).
void InitialServerSetUp(net::ConsoleContext& context);

// Steps 4-9 of the initial set-up for the current server: METER_PATH, the requester version,
// NLM_GRID and, on NDS servers, the NDS settings. Server selection runs them again after a
// NetWare server became current.
void ReadServerSettings(net::ConsoleContext& context);

// Classifies the current server and fills the server fields of the state: 3 for NT; for
// NetWare -1 (NetWare 4 without NDS authentication), 1 (NetWare 4 with it), else major - 2.
int DetermineServerKind(net::ConsoleContext& context);

// Menu commands whose state the current-server set-up decides.
enum MenuCommand : int {
    kCmdLicenses = 160,
    kCmdArchiveRate = 303,
    kCmdReplicate = 431,
    kCmdLicenseManagers = 445,
    kCmdNotifyUsers = 463,
    kCmdExcludeUsers = 621,
    kCmdDeleteBinderyContext = 4210,
    kCmdSetNdsAdminPassword = 4335,
    kCmdMigrateToNds = 4340,
    kCmdLocalMustLoad = 6211,
    kCmdBaseNdsContext = 7211,
};

enum class MenuItemState { Enabled, Grayed };

// What SetUpCurrentServer decided for the menus. The main window applies it: it moves item
// 6211 before item 621 (so it stands there once), sets each item and the two pop-up menus
// "&Administration" and "&Reports", and redraws the menu bar.
struct MenuPlan {
    std::vector<std::pair<int, MenuItemState>> items;  // in the order decided
    // The two pop-up menus; unset means "leave as it is".
    std::optional<MenuItemState> administration;
    std::optional<MenuItemState> reports;
    bool endConsole = false;  // "/installreg" or "/removereg": destroy the main window
    // The state decided last for `command`, or Grayed when the plan does not name it.
    MenuItemState StateOf(int command) const;
    bool Names(int command) const;
};

// The window system's part of the current-server set-up.
struct ServerSetUpHooks {
    // Opens the server dialog "CSERVER" (modal) and returns when it closes.
    std::function<void()> openServerDialog;
};

// The current-server set-up: server kind, the server dialog when needed, the messages of an
// unusable server, rights and license-manager standing, and the menu decisions.
MenuPlan SetUpCurrentServer(net::ConsoleContext& context, const ServerSetUpHooks& hooks);

// Text of the failure to remove the console's registry data ("/removereg").
inline constexpr const char* kRemoveRegistryFailedText = "QUORUMIX: ERROR REMOVING REGISTRY!";

}  // namespace qx::console::startup
