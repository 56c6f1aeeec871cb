// The lists of NetWare servers the server dialog and the replication show: the attached ones
// ("%s\t%04x", the server name and the connection ID as hidden data) and the file servers of
// the network (by name).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/console_context.h"
#include "ui/dialog.h"

namespace qx::net::selection {

inline constexpr uint16_t kMaxConnectionList = 200;

// FillResources modes.
inline constexpr int kResourcesNotAttached = 0;    // file servers not attached
inline constexpr int kResourcesAllButCurrent = 1;  // every file server but the current one

// The entry of an attached server: name, tab, connection ID as "%04x".
std::string ConnectedServerEntry(const std::string& name, uint16_t conn);
// The connection ID of such an entry (its last four hexadecimal digits), 0 when it has none.
uint16_t EntryConnection(const std::string& entry);

// The attached servers (connections whose server name is not empty); the current server's
// entry is selected.
void FillConnectedServers(app::ConsoleContext& context, ui::Dialog& dialog, int listId);
// The file servers of the network (objects of type 0x0400), by mode.
void FillResources(app::ConsoleContext& context, ui::Dialog& dialog, int listId, int mode);

}  // namespace qx::net::selection
