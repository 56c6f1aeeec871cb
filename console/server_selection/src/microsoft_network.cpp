#include "console/server_selection/microsoft_network.h"

#include <cstring>

#include "net/directory_types.h"
#include "ui/list_window.h"

namespace qx::console::server_selection {
namespace {

constexpr std::size_t kWorkBuffer = 256;
constexpr uint16_t kMsNetWorkgroups = 0;  // GetMSNet: workgroups and domains
constexpr uint16_t kMsNetServersOf = 1;   // GetMSNet: the servers of one workgroup or domain
constexpr uint16_t kMsNetConnected = 66;  // GetMSNet: the NT servers connected to
constexpr uint8_t kMsNetListSegment = 254;

}  // namespace

void AddMicrosoftNetworkDomains(net::ConsoleContext& context, ui::Dialog& dialog, int listId) {
    char work[kWorkBuffer] = {};
    ui::ListWindowAdapter list(dialog, listId);
    if (context.state().NtLibraryIsNtVariant) {
        // The library fills the list itself; the list window travels as the object name.
        context.store().ReadPropertyValue(context.state().CurrentConnection,
                                          reinterpret_cast<const char*>(list.Handle()),
                                          net::kTypeRegistryNetworkList, "", kMsNetListSegment,
                                          reinterpret_cast<uint8_t*>(work), nullptr, nullptr);
    } else {
        context.nt().GetMSNet(kMsNetWorkgroups, list.Handle(), "", 1, work);
    }
}

void AddConnectedNtServers(net::ConsoleContext& context, ui::Dialog& dialog, int listId) {
    char work[kWorkBuffer] = {};
    ui::ListWindowAdapter list(dialog, listId);
    context.nt().GetMSNet(kMsNetConnected, list.Handle(), "", 1, work);
}

void ExpandWorkgroup(net::ConsoleContext& context, ui::Dialog& dialog, int listId,
                     const std::string& entry) {
    const int index = dialog.FindExact(listId, -1, entry);
    if (index >= 0) dialog.DeleteItem(listId, index);
    const std::string name = entry.substr(2);
    char work[kWorkBuffer] = {};
    ui::ListWindowAdapter list(dialog, listId);
    if (context.state().NtLibraryIsNtVariant) {
        std::strncpy(work, name.c_str(), sizeof work - 1);
        context.store().ReadPropertyValue(context.state().CurrentConnection,
                                          reinterpret_cast<const char*>(list.Handle()),
                                          net::kTypeRegistryDomainServers, "", kMsNetListSegment,
                                          reinterpret_cast<uint8_t*>(work), nullptr, nullptr);
    } else {
        context.nt().GetMSNet(kMsNetServersOf, list.Handle(), name.c_str(), 1, work);
    }
}

}  // namespace qx::console::server_selection
