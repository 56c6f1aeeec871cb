#include "service_client.h"

#include <algorithm>

#include "qxclock.h"
#include "qxnw.h"
#include "tickets.h"

namespace qx::network {

Code ServiceClient::DefaultConnection(ConnId* conn) {
    std::vector<ConnId> open = ConnectionList();
    if (default_ && std::find(open.begin(), open.end(), default_) != open.end()) {
        *conn = default_;
        return 0;
    }
    if (default_) {
        // The workstation logged out of its default server: that stays a logout. The ticket
        // that would log it in again is ended, and another attached connection, when there is
        // one, becomes the default.
        EndSessionTicket();
        if (open.empty()) return NWCC_NO_DEFAULT;
        default_ = open.front();
        *conn = default_;
        return 0;
    }
    TicketFile t;
    if (!ReadTicketFile(&t) || t.network != NetworkIdentity() || t.expires <= QxClock_Now()) return NWCC_NO_DEFAULT;
    ConnId resumed = 0;
    if (ResumeTicket(t.server, t.ticket, &resumed) != 0) return NWCC_NO_DEFAULT;
    default_ = resumed;
    *conn = resumed;
    return 0;
}

Code ServiceClient::LeaveSessionTicket(ConnId conn, int64_t lifetimeSeconds) {
    if (lifetimeSeconds <= 0) return NWCC_FAILURE;
    TicketFile t;
    t.network = NetworkIdentity();
    if (Code code = IssueTicket(conn, lifetimeSeconds, &t.server, &t.user, &t.ticket, &t.expires)) return code;
    TicketFile old;
    if (ReadTicketFile(&old) && old.network == t.network) RevokeTicket(old.server, old.ticket);
    std::string error;
    if (!WriteTicketFile(t, &error)) {
        RevokeTicket(t.server, t.ticket);
        return NWCC_FAILURE;
    }
    default_ = conn;
    return 0;
}

Code ServiceClient::EndSessionTicket() {
    TicketFile t;
    if (ReadTicketFile(&t) && t.network == NetworkIdentity()) RevokeTicket(t.server, t.ticket);
    RemoveTicketFile();
    default_ = 0;
    return 0;
}

}  // namespace qx::network
