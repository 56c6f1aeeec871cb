#include "msnet_lists.h"

#include "service/boundary.h"

namespace qx::nt {
namespace {

template <class Texts, class Format>
uint16_t AddAll(const QxListWindow* list, const Texts& texts, Format format) {
    // Entries added before a refusal stay in the list, so kListRefused can come with a partly
    // filled box.
    for (const std::string& t : texts)
        if (!service::AddToList(list, format(t))) return kListRefused;
    return 0;
}

}  // namespace

uint16_t ListDomains(network::Client& c, const QxListWindow* list) {
    return AddAll(list, c.MsNetDomains(), [](const std::string& d) { return "zW" + d; });
}

uint16_t ListDomainServers(network::Client& c, const QxListWindow* list,
                           const std::string& domain) {
    return AddAll(list, c.MsNetServers(domain),
                  [&](const std::string& s) { return "zS" + domain + ":" + s; });
}

uint16_t ListConnectedServers(network::Client& c, const QxListWindow* list) {
    return AddAll(list, c.RegConnectedServers(),
                  [](const std::string& s) { return "zS" + s + "\t0000"; });
}

uint16_t ListNames(const QxListWindow* list, const std::vector<std::string>& names) {
    return AddAll(list, names, [](const std::string& n) { return n; });
}

std::string ServerOfEntry(const std::string& text) {
    // The last colon decides: "QXDOM:ECHO" gives "ECHO", while "QXDOM:" gives an empty name.
    size_t colon = text.rfind(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

}  // namespace qx::nt
