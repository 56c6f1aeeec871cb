// The texts the NT services library puts into the console's list boxes for the Microsoft
// network: "zW" + workgroup or domain, "zS" + domain + ":" + server, and the connected NT servers
// as "zS" + server + "\t0000".
#ifndef QXNT_MSNET_LISTS_H
#define QXNT_MSNET_LISTS_H

#include <string>
#include <vector>

#include "network/client.h"
#include "qxlist.h"

namespace qx::nt {

// ERROR_NOT_ENOUGH_MEMORY: a list box refused an entry (it is full); the filling ends there.
inline constexpr uint16_t kListRefused = 8;

// Fill `list`; each answers 0, or kListRefused.
uint16_t ListDomains(network::Client& c, const QxListWindow* list);
uint16_t ListDomainServers(network::Client& c, const QxListWindow* list, const std::string& domain);
uint16_t ListConnectedServers(network::Client& c, const QxListWindow* list);
// Adds the names as they are (GetMSUsers).
uint16_t ListNames(const QxListWindow* list, const std::vector<std::string>& names);

// The server a list entry's text names: "DOMAIN:SERVER" gives SERVER, a plain name itself.
std::string ServerOfEntry(const std::string& text);

}  // namespace qx::nt

#endif
