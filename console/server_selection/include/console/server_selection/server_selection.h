// Server selection: the dialog "CSERVER" ("Change Current Server") with which the administrator
// chooses the server every command acts on — an attached NetWare server, a NetWare server to
// attach and log in to, or a Windows NT server reached through the NT services library.
// Choosing one makes it current and reruns the current-server set-up. ServerSelection lives for
// the whole run: it remembers the password typed and the connection attached last.
//
// List 210 "Connected &Servers:" holds "%s\t%04x" entries of attached NetWare servers (icons
// NLMup / NLMdn after request 209 on their connection) and "zS…" entries of connected NT
// servers; list 211 "&Resources:" the NetWare servers not attached (NWserverR), the workgroups
// and domains "zW…" (WFWwg) and NT servers "zS…" (NTup / NTdn, NTno when pinging is off). The
// server name of an NT entry is the text after its first ":" (after the prefix), up to a tab.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "net/console_context.h"
#include "ui/dialog_procedure.h"
#include "ui/window_system.h"

namespace qx::console::server_selection {

inline constexpr const char* kServerDialogTemplate = "CSERVER";
inline constexpr int kConnectedList = 210;
inline constexpr int kResourcesList = 211;
inline constexpr int kLoginButton = 220;
inline constexpr int kLogoutButton = 221;
inline constexpr int kLoginNameEdit = 223;
inline constexpr int kPasswordEdit = 224;

// A ping of an NT server that takes longer than this turns pinging off for the run.
inline constexpr uint32_t kSlowPingMilliseconds = 8000;

inline constexpr const char* kRegistryFailedText = "Registry Connection Failed! [%d]";
// The caption (main window, message boxes) while no server is current: the last one was logged
// out. Text 760 tells the user to choose one.
inline constexpr const char* kNoServerCaption = "Quorumix";

// What server selection needs from the console's windows.
struct ServerSelectionHooks {
    std::function<void()> setUpCurrentServer;  // SetUpCurrentServer with its menu work
    std::function<void(const std::string&)> setMainWindowTitle;
    std::function<void()> reloadLogChoice;  // load the log choice, menu item 799 (text 399)
    std::function<void()> defineMeterPath;  // the dialog "DEF_METER_PATH"
};

// Entry kinds by their first letters.
enum class EntryKind { NetWare, Workgroup, NtServer };
EntryKind KindOfEntry(const std::string& entry);
// The NT server an entry names: after the two-letter prefix, the text after the first ":"
// (when there is one), up to a tab.
std::string NtServerOfEntry(const std::string& entry);

// What an entry shows: a NetWare server's name, a workgroup's or domain's name, an NT server's
// name (the prefixes and the hidden connection ID stay out of sight).
std::string DisplayTextOfEntry(const std::string& entry);

class ServerSelection {
public:
    ServerSelection(net::ConsoleContext& context, ServerSelectionHooks hooks);

    // A procedure for one run of the dialog.
    std::unique_ptr<ui::DialogProcedure> NewDialog();
    // Runs the dialog modally, owned by owner.
    int Run(ui::WindowSystem& system, ui::WindowId owner);

    net::ConsoleContext& context() { return context_; }
    const ServerSelectionHooks& hooks() const { return hooks_; }
    std::string rememberedPassword;
    uint16_t lastAttachedConnection = 0;
    // The NetWare servers the dialog has listed in this run: the resources once no NetWare
    // connection is left to scan the network on.
    std::set<std::string> knownNetWareServers;
    bool slowPingSeen = false;  // a ping took over 8,000 ms: no more pings for the run

private:
    net::ConsoleContext& context_;
    ServerSelectionHooks hooks_;
};

}  // namespace qx::console::server_selection
