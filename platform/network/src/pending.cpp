// Entries whose implementation is being written; each answers a clear failure meanwhile.
#include "network/network_admin.h"
#include "network/volume_path.h"
#include "qxnw.h"

namespace qx::network {

bool LoadDescription(const std::string&, NetworkDescription*, std::string* error) {
    if (error) *error = "not implemented yet";
    return false;
}
bool CreateNetwork(const std::string&, const NetworkDescription&, const std::string&,
                   std::string* error) {
    if (error) *error = "not implemented yet";
    return false;
}
// ParseServerKind compares against these same names, so a new spelling here also changes what it
// accepts. "?" answers a value outside the four kinds.
const char* ServerKindName(ServerKind kind) {
    switch (kind) {
        case ServerKind::NetWare2: return "NW2";
        case ServerKind::NetWare3: return "NW3";
        case ServerKind::NetWare4: return "NW4";
        case ServerKind::NT: return "NT";
    }
    return "?";
}
// Looks the text up through ServerKindName: "NW3" fails against "NW2" and matches on the second
// pass. The match is case-sensitive, so "nt" returns false and leaves *out untouched. A further
// kind needs an entry in this list as well as in the switch.
bool ParseServerKind(const std::string& text, ServerKind* out) {
    for (ServerKind k : {ServerKind::NetWare2, ServerKind::NetWare3, ServerKind::NetWare4, ServerKind::NT})
        if (text == ServerKindName(k)) { *out = k; return true; }
    return false;
}
Code ResolveVolumePath(const std::string&, const std::string&, const std::string&,
                       std::filesystem::path*) {
    return NWCC_INVALID_PATH;
}
Code ResolveSharePath(const std::string&, const std::string&, const std::string&,
                      const std::string&, std::filesystem::path*) {
    return NWCC_INVALID_PATH;
}

}  // namespace qx::network
