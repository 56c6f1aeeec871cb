// One workstation on the engine: its connections (stations), registry connection, searches and
// IPX sockets. The calls are grouped by concern in session_*.cpp; this file holds the session
// itself and the NetWare-to-Windows code mapping of the NT store.
#include "session.h"

#include "session_internal.h"

namespace qx::network {

Code ToWindowsCode(Code code, bool scan) {
    switch (code) {
        case 0: return 0;
        case NWCC_NO_SUCH_OBJECT:
        case NWCC_NO_SUCH_PROPERTY: return scan ? REG_NO_MORE_ITEMS : REG_NOT_FOUND;
        case NWCC_NO_SUCH_SEGMENT:
        case NWCC_NO_SUCH_MEMBER: return REG_NOT_FOUND;
        case NWCC_OBJECT_EXISTS:
        case NWCC_PROPERTY_EXISTS:
        case NWCC_MEMBER_EXISTS: return REG_OBJECT_EXISTS;
        case NWCC_BAD_PASSWORD: return REG_BAD_PASSWORD;
        case NWCC_PASSWORD_NOT_UNIQUE: return 1325;  // ERROR_PASSWORD_RESTRICTION
        case NWCC_NOT_ITEM_OR_SET:
        case NWCC_WILDCARD_NOT_ALLOWED:
        case kIllegalName: return REG_INVALID_PARAMETER;
        default:
            if (code >= 0x89F1 && code <= 0x89F9) return REG_ACCESS_DENIED;
            return 31;  // ERROR_GEN_FAILURE
    }
}

WorkstationSession::WorkstationSession(std::shared_ptr<Engine> engine, std::string logonName,
                                       int64_t pid)
    : engine_(std::move(engine)), logonName_(std::move(logonName)), pid_(pid) {
    std::vector<uint8_t> r = RandomBytes(16);
    owner_ = ToHex(r.data(), r.size());
    // The workstation's address, which its license uses are logged with, IPX opened or not.
    node_ = engine_->Ipx().NewNode();
}

WorkstationSession::~WorkstationSession() {
    for (auto& [id, c] : conns_) {
        try {
            ReleaseStation(c);
        } catch (...) {}
    }
    // The NT stations first (their license uses end), then the NT connections they stand on.
    while (!ntStations_.empty()) EndNtStation(ntStations_.begin()->first);
    try {
        CloseNtConnections();
    } catch (...) {}
    if (ipxUp_) engine_->Ipx().CloseAll(node_);
}

WorkstationSession::Connection* WorkstationSession::Find(ConnId conn) {
    auto it = conns_.find(conn);
    return it == conns_.end() ? nullptr : &it->second;
}

}  // namespace qx::network
