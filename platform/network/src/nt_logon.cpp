// The Windows NT logon of a workstation, modelled on the NetWare login: a workstation has an
// identity on an NT server only after it logged on there with a user's password (or took up the
// ticket of such a logon left by an earlier process); the registry store opens only to it and
// every registry call acts with that user's rights. The server's ADMINISTRATOR (object ID 1 of
// its store) and the users security-equivalent to it may do everything; anyone else what the
// store's security bytes give a logged-on user. Tickets are kept hashed in the NT server's own
// store, exactly as the NetWare servers keep theirs.
#include "bindery.h"
#include "crypto.h"
#include "password.h"
#include "qxclock.h"
#include "qxnt.h"
#include "qxnw.h"
#include "session.h"

namespace qx::network {
namespace {

ServerStore* NtServer(Engine& engine, const std::string& server) {
    std::string name = server;
    while (!name.empty() && name[0] == '\\') name.erase(0, 1);
    ServerStore* s = engine.Server(name);
    return s && s->description.kind == ServerKind::NT ? s : nullptr;
}

}  // namespace

Caller WorkstationSession::NtCaller(const ServerStore* server) const {
    auto it = ntLogons_.find(server);
    return it == ntLogons_.end() ? Caller::Anonymous() : Caller::Object(it->second);
}

Code WorkstationSession::IssueNtTicket(const std::string& server, const std::string& user,
                                       const std::string& password, int64_t lifetimeSeconds,
                                       std::string* serverName, std::string* ticket,
                                       int64_t* expires) {
    ServerStore* s = NtServer(*engine_, server);
    if (!s) return REG_NETPATH_NOT_FOUND;
    if (lifetimeSeconds < 0) return REG_INVALID_PARAMETER;
    lifetimeSeconds = std::min(lifetimeSeconds, kMaxTicketLifetimeSeconds);
    std::vector<uint8_t> random = RandomBytes(32);
    std::string token = ToHex(random.data(), random.size());
    int64_t until = QxClock_Now() + lifetimeSeconds;
    uint32_t objectId = 0;
    std::lock_guard lock(s->mutex);
    try {
        Database& db = *s->db;
        // A wrong user name answers like a wrong password, so that logons do not reveal names.
        if (Bindery(db).Authenticate(user, kTypeUser, password, &objectId) != 0)
            return REG_BAD_PASSWORD;
        if (lifetimeSeconds == kNtLogonThisClientOnly) {
            // A logon of this session alone: no ticket; its NT station, if it holds one for
            // another user, ends.
            if (ntLogons_[s] != objectId) EndNtStation(s);
            ntLogons_[s] = objectId;
            *serverName = s->description.name;
            ticket->clear();
            *expires = 0;
            return 0;
        }
        WriteTransaction tx(db);
        auto purge = db.Prepare("DELETE FROM tickets WHERE expires <= ?1");
        purge.Bind(1, QxClock_Now()).Run();
        auto st = db.Prepare("INSERT INTO tickets(hash, object_id, expires) VALUES(?1, ?2, ?3)");
        st.Bind(1, HashTicket(token)).Bind(2, int64_t(objectId)).Bind(3, until).Run();
        tx.Commit();
    } catch (const std::exception&) {
        return 31;  // ERROR_GEN_FAILURE
    }
    if (ntLogons_[s] != objectId) EndNtStation(s);
    ntLogons_[s] = objectId;
    *serverName = s->description.name;
    *ticket = token;
    *expires = until;
    return 0;
}

Code WorkstationSession::ResumeNtTicket(const std::string& server, const std::string& ticket) {
    ServerStore* s = NtServer(*engine_, server);
    if (!s) return REG_NETPATH_NOT_FOUND;
    std::lock_guard lock(s->mutex);
    try {
        auto st = s->db->Prepare("SELECT object_id FROM tickets WHERE hash = ?1 AND expires > ?2");
        st.Bind(1, HashTicket(ticket)).Bind(2, QxClock_Now());
        if (!st.Step()) return REG_ACCESS_DENIED;
        ntLogons_[s] = uint32_t(st.Int(0));
    } catch (const std::exception&) {
        return 31;
    }
    return 0;
}

}  // namespace qx::network
