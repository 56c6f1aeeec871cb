// The connection a profile replication uses on a NetWare recipient: the console's own connection
// to that server when it has one, else one attached and logged in for the replication only (on
// an NDS server: authenticated), which is given up again afterwards — an NDS connection's slot
// freed, any other logged out and detached, and the default connection taken again when that
// was it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/console_context.h"
#include "ui/message_box.h"

namespace qx::profiles {

struct RecipientConnection {
    uint16_t connection = 0;
    bool attachedForReplication = false;
};

// The console's connection to `server` (by file server name), if any.
std::optional<uint16_t> FindServerConnection(net::ConsoleContext& context,
                                             const std::string& server);

// Finds or attaches the connection. A failed attach shows text 256 captioned 257; a failed NDS
// authentication text 655, a failed login text 1434, both captioned 259 (the connection given up
// again). Nothing when the recipient cannot be reached that way.
std::optional<RecipientConnection> ConnectRecipient(net::ConsoleContext& context,
                                                    const std::string& server,
                                                    const std::string& user,
                                                    const std::string& password,
                                                    ::qx::ui::WindowId owner);
// Gives up a connection attached for the replication; leaves the console's own alone.
void ReleaseRecipient(net::ConsoleContext& context, const RecipientConnection& recipient);

}  // namespace qx::profiles
