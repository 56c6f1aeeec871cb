// A workstation's session tickets: issued at login, resumed by a later process, revoked.
#include "session.h"

#include "session_internal.h"

namespace qx::network {

// Issues, resumes and revokes login tickets kept as rows in a server's tickets table. IssueTicket
// hands the caller a random hex token and stores only its hash, with the object id and expiry;
// ResumeTicket looks the hash up and passes the object id to NewStation; RevokeTicket deletes the
// row. Each does its database work under the server's mutex and turns an exception there into
// NWCC_FAILURE.
Code WorkstationSession::IssueTicket(ConnId conn, int64_t lifetimeSeconds, std::string* server,
                                     std::string* user, std::string* ticket, int64_t* expires) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    if (c->objectId == 0) return kNotLoggedIn;
    if (lifetimeSeconds <= 0) return NWCC_FAILURE;
    lifetimeSeconds = std::min(lifetimeSeconds, kMaxTicketLifetimeSeconds);
    std::vector<uint8_t> random = RandomBytes(32);
    std::string token = ToHex(random.data(), random.size());
    int64_t until = QxClock_Now() + lifetimeSeconds;
    std::lock_guard lock(c->server->mutex);
    try {
        Database& db = *c->server->db;
        Bindery b(db);
        uint16_t type = 0;
        if (!b.Describe(c->objectId, user, &type)) return NWCC_NO_SUCH_OBJECT;
        WriteTransaction tx(db);
        // Clears expired rows of every object in the same transaction as the insert. ResumeTicket
        // accepts only expires > now, so a ticket is already dead in the second it expires.
        auto purge = db.Prepare("DELETE FROM tickets WHERE expires <= ?1");
        purge.Bind(1, QxClock_Now()).Run();
        auto st = db.Prepare("INSERT INTO tickets(hash, object_id, expires) VALUES(?1, ?2, ?3)");
        st.Bind(1, HashTicket(token)).Bind(2, int64_t(c->objectId)).Bind(3, until).Run();
        tx.Commit();
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    *server = c->server->description.name;
    *ticket = token;
    *expires = until;
    return 0;
}

Code WorkstationSession::ResumeTicket(const std::string& server, const std::string& ticket,
                                      ConnId* conn) {
    ServerStore* s = engine_->Server(server);
    if (!s || !IsNetWare(s)) return NWCC_SERVER_UNKNOWN;
    uint32_t objectId = 0;
    {
        std::lock_guard lock(s->mutex);
        try {
            auto st =
                s->db->Prepare("SELECT object_id FROM tickets WHERE hash = ?1 AND expires > ?2");
            st.Bind(1, HashTicket(ticket)).Bind(2, QxClock_Now());
            // An unknown ticket and an expired one get the same answer.
            if (!st.Step()) return NWCC_NO_DEFAULT;
            objectId = uint32_t(st.Int(0));
        } catch (const std::exception&) {
            return NWCC_FAILURE;
        }
    }
    // The block above has released the mutex, so only the object id is carried over.
    return NewStation(s, objectId, conn);
}

Code WorkstationSession::RevokeTicket(const std::string& server, const std::string& ticket) {
    ServerStore* s = engine_->Server(server);
    if (!s) return NWCC_SERVER_UNKNOWN;
    std::lock_guard lock(s->mutex);
    try {
        WriteTransaction tx(*s->db);
        auto st = s->db->Prepare("DELETE FROM tickets WHERE hash = ?1");
        // A hash that matches no row still returns 0, so revoking twice succeeds.
        st.Bind(1, HashTicket(ticket)).Run();
        tx.Commit();
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

}  // namespace qx::network
