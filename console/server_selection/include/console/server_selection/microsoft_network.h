// The Microsoft network in a list of the console: the workgroups and domains ("zW" entries) and
// the NT servers connected to ("zS…\t0000"), as the NT services library lists them — through the
// registry pseudo-objects 0xABBB / 0xABBC with the NT edition of the library, else GetMSNet —
// and a workgroup or domain entry replaced by its servers ("zS" entries). Used by the server
// dialog and the profile replicator.
#pragma once

#include <string>

#include "net/console_context.h"
#include "ui/dialog.h"

namespace qx::console::server_selection {

// The workgroups and domains.
void AddMicrosoftNetworkDomains(net::ConsoleContext& context, ui::Dialog& dialog, int listId);
// The NT servers the workstation is connected to.
void AddConnectedNtServers(net::ConsoleContext& context, ui::Dialog& dialog, int listId);
// Removes the workgroup or domain entry `entry` from the list and adds the servers it holds.
void ExpandWorkgroup(net::ConsoleContext& context, ui::Dialog& dialog, int listId,
                     const std::string& entry);

}  // namespace qx::console::server_selection
