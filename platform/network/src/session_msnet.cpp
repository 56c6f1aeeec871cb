// The Microsoft network lists: domains, a domain's servers, a server's or domain's users.
#include "session.h"

#include "session_internal.h"

namespace qx::network {

std::vector<std::string> WorkstationSession::MsNetDomains() {
    std::vector<std::string> out;
    for (const auto& s : engine_->Description().servers)
        if (s.kind == ServerKind::NT && std::find(out.begin(), out.end(), s.domain) == out.end())
            out.push_back(s.domain);
    return out;
}

std::vector<std::string> WorkstationSession::MsNetServers(const std::string& domain) {
    std::vector<std::string> out;
    for (const auto& s : engine_->Description().servers)
        if (s.kind == ServerKind::NT && UpperName(s.domain) == UpperName(domain))
            out.push_back(s.name);
    return out;
}

Code WorkstationSession::MsUsers(const std::string& serverOrDomain, std::vector<std::string>* out) {
    std::string name = serverOrDomain;
    while (!name.empty() && name[0] == '\\') name.erase(0, 1);
    std::vector<ServerStore*> stores;
    if (ServerStore* s = engine_->Server(name); s && s->description.kind == ServerKind::NT)
        stores.push_back(s);
    else
        for (const auto& n : MsNetServers(name)) stores.push_back(engine_->Server(n));
    if (stores.empty()) return REG_NETPATH_NOT_FOUND;
    out->clear();
    for (ServerStore* s : stores) {
        std::lock_guard lock(s->mutex);
        try {
            Bindery b(*s->db);
            uint32_t id = 0xFFFFFFFFu;
            ObjectEntry e;
            while (b.ScanObject(Caller::Server(), "*", kTypeUser, &id, &e) == 0)
                if (std::find(out->begin(), out->end(), e.name) == out->end())
                    out->push_back(e.name);
        } catch (const std::exception&) {
            return 31;
        }
    }
    return 0;
}

}  // namespace qx::network
