// The lists of NetWare servers the server dialog and the replication show: the attached ones
// ("%s\t%04x", the server name and the connection ID as hidden data) and the file servers of
// the network (by name).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/console_context.h"
#include "ui/dialog.h"

namespace qx::console::server_selection {

inline constexpr uint16_t kMaxConnectionList = 200;

// FillResources modes.
inline constexpr int kResourcesNotAttached = 0;    // file servers not attached
inline constexpr int kResourcesAllButCurrent = 1;  // every file server but the current one

// The entry of an attached server: name, tab, connection ID as "%04x".
std::string ConnectedServerEntry(const std::string& name, uint16_t conn);
// The connection ID of such an entry (its last four hexadecimal digits), 0 when it has none.
uint16_t EntryConnection(const std::string& entry);

// The workstation's connections (NW_GetConnectionList, at most 200).
std::vector<uint16_t> AttachedConnections(net::ConsoleContext& context);
// The attached servers (connections whose server name is not empty); the current server's
// entry is selected.
void FillConnectedServers(net::ConsoleContext& context, ui::Dialog& dialog, int listId);
// The file servers of the network (objects of type 0x0400), by mode, scanned on the current
// connection while it is attached, else on the first attached one; none when no connection is
// left.
void FillResources(net::ConsoleContext& context, ui::Dialog& dialog, int listId, int mode);

// FillServerList's entries: the server's network number ("%08lX") and its name, in the order
// asked for, separated by a tab.
std::string ServerListEntry(const std::string& name, const std::string& address, bool addressFirst);

// The known servers for global-license work: every file server (type 0x0400) and then every
// metering-server advertisement (type 0x330C), each with the network number of its NET_ADDRESS.
// `addGlobalHosts`, when given, adds the hosts of the global licenses afterwards (the global
// license work supplies it) unless the NT probe of the current server answered non-zero
// (`NtProbe`). Answers 0.
int FillServerList(net::ConsoleContext& context, ui::Dialog& dialog, int listId, bool addressFirst,
                   const std::function<void(ui::Dialog&, int)>& addGlobalHosts = {});

}  // namespace qx::console::server_selection
