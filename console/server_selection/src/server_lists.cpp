#include "console/server_selection/server_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "console/startup/server_setup.h"
#include "net/byte_order.h"
#include "net/directory_types.h"

namespace qx::console::server_selection {
std::vector<uint16_t> AttachedConnections(net::ConsoleContext& context) {
    std::vector<uint16_t> list(kMaxConnectionList);
    uint16_t count = 0;
    if (context.nw().NW_GetConnectionList(0, list.data(), kMaxConnectionList, &count) != 0)
        return {};
    list.resize(std::min<uint16_t>(count, kMaxConnectionList));
    return list;
}

std::string ConnectedServerEntry(const std::string& name, uint16_t conn) {
    char id[8];
    std::snprintf(id, sizeof id, "%04x", static_cast<unsigned>(conn));
    return name + "\t" + id;
}

// Looks for the tab exactly five characters from the end, so the name may have any length:
// "DELTA\t01a2" gives 0x1a2. An entry without that suffix gives 0.
uint16_t EntryConnection(const std::string& entry) {
    if (entry.size() < 5 || entry[entry.size() - 5] != '\t') return 0;
    return static_cast<uint16_t>(std::strtoul(entry.substr(entry.size() - 4).c_str(), nullptr, 16));
}

void FillConnectedServers(net::ConsoleContext& context, ui::Dialog& dialog, int listId) {
    const uint16_t current = context.state().CurrentConnection;
    std::string currentEntry;
    for (uint16_t conn : AttachedConnections(context)) {
        const std::string name = console::startup::FileServerName(context, conn);
        if (name.empty()) continue;
        const std::string entry = ConnectedServerEntry(name, conn);
        dialog.AddItem(listId, entry);
        if (conn == current && !context.state().IsNT) currentEntry = entry;
    }
    if (!currentEntry.empty())
        dialog.SelectItem(listId, dialog.FindExact(listId, -1, currentEntry));
}

void FillResources(net::ConsoleContext& context, ui::Dialog& dialog, int listId, int mode) {
    const std::vector<uint16_t> connections = AttachedConnections(context);
    if (connections.empty()) return;
    std::vector<std::string> attached;
    for (uint16_t conn : connections)
        attached.push_back(console::startup::FileServerName(context, conn));
    const std::string& current = context.state().ServerName;
    // The current connection is gone once its server was logged out while an NT server was
    // current: then the scan runs on another attached one.
    const uint16_t scan = std::find(connections.begin(), connections.end(),
                                    context.state().CurrentConnection) != connections.end()
                              ? context.state().CurrentConnection
                              : connections.front();

    uint32_t id = net::kScanStart;
    net::ScannedObject server;
    while (context.store().ScanObject(scan, "*", net::kTypeFileServer, &id, &server) == 0) {
        server.name[sizeof server.name - 1] = '\0';
        const std::string name = server.name;
        const bool wanted =
            mode == kResourcesNotAttached
                ? std::find(attached.begin(), attached.end(), name) == attached.end()
                : name != current;
        if (wanted) dialog.AddItem(listId, name);
    }
}

// "ALPHA" at "00000007" becomes "00000007\tALPHA" when the address goes first.
std::string ServerListEntry(const std::string& name, const std::string& address,
                            bool addressFirst) {
    return addressFirst ? address + "\t" + name : name + "\t" + address;
}

int FillServerList(net::ConsoleContext& context, ui::Dialog& dialog, int listId, bool addressFirst,
                   const std::function<void(ui::Dialog&, int)>& addGlobalHosts) {
    net::HourglassScope hourglass(context.hooks());
    const uint16_t conn = context.state().CurrentConnection;
    for (uint16_t type : {net::kTypeFileServer, net::kTypeMeteringServer2}) {
        uint32_t id = net::kScanStart;
        net::ScannedObject server;
        while (context.store().ScanObject(conn, "*", type, &id, &server) == 0) {
            server.name[sizeof server.name - 1] = '\0';
            net::Segment address{};  // an unreadable address counts as network 0
            context.store().ReadPropertyValue(conn, server.name, type, net::kNetAddressProperty, 1,
                                              address.data(), nullptr, nullptr);
            char number[16];
            std::snprintf(number, sizeof number, "%08lX",
                          static_cast<unsigned long>(net::GetLE32(address.data())));
            dialog.AddItem(listId, ServerListEntry(server.name, number, addressFirst));
        }
    }
    // An NT service that answered the probe has no global-license dispatcher to ask.
    if (addGlobalHosts && context.state().NtProbe == 0) addGlobalHosts(dialog, listId);
    return 0;
}

}  // namespace qx::console::server_selection
