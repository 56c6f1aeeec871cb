// The workstation's connections to NT servers. Opening an NT server's store (RegInit, with the
// workstation's NT logon there) makes the workstation one of the server's in-use connections,
// numbered by the server from 1 to 1000, with the user, the time of the logon, the workstation's
// name ("QXWS" and its node's last five bytes: as unique as the node) and its address (IPv4, the
// loopback network: 127.0.0.1). The metering service answers the connection query, the
// connection count and the NT message from them; the connection ends with the session (or with
// its process).
#include <cstdio>

#include "metering_checkout.h"
#include "session.h"
#include "session_internal.h"

namespace qx::network {

void WorkstationSession::OpenNtConnection(ServerStore* s) {
    auto logon = ntLogons_.find(s);
    if (logon == ntLogons_.end()) return;
    std::lock_guard lock(s->mutex);
    try {
        WriteTransaction tx(*s->db);
        auto held = ntConnections_.find(s);
        if (held != ntConnections_.end()) {
            // Logged on again (perhaps as someone else): the same connection, a new login.
            auto st = s->db->Prepare(
                "UPDATE nt_connections SET object_id = ?1, login_time = ?2 WHERE number = ?3 AND "
                "owner = ?4 AND object_id != ?1");
            st.Bind(1, int64_t(logon->second))
                .Bind(2, QxClock_Now())
                .Bind(3, int64_t(held->second))
                .Bind(4, owner_)
                .Run();
            tx.Commit();
            return;
        }
        CountNtConnections(*s->db);  // removes the connections of ended workstations
        std::set<int64_t> used;
        auto st = s->db->Prepare("SELECT number FROM nt_connections");
        while (st.Step()) used.insert(st.Int(0));
        uint16_t number = 0;
        for (uint16_t n = 1; n <= kMaxNtConnections && number == 0; ++n)
            if (!used.count(n)) number = n;
        if (number == 0) return;  // every connection in use: the store works without one
        char workstation[16];
        std::snprintf(workstation, sizeof workstation, "QXWS%02X%02X%02X%02X%02X", node_[1],
                      node_[2], node_[3], node_[4], node_[5]);
        const uint8_t address[6] = {0, 0, 127, 0, 0, 1};
        auto ins = s->db->Prepare(
            "INSERT INTO nt_connections(number, owner, pid, object_id, login_time, workstation, "
            "address) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        ins.Bind(1, int64_t(number))
            .Bind(2, owner_)
            .Bind(3, pid_)
            .Bind(4, int64_t(logon->second))
            .Bind(5, QxClock_Now())
            .Bind(6, std::string(workstation))
            .BindBlob(7, address, sizeof address)
            .Run();
        // A new connection does not see the messages of the one that had its number before.
        auto old = s->db->Prepare("DELETE FROM broadcasts WHERE station = ?1");
        old.Bind(1, int64_t(number)).Run();
        tx.Commit();
        ntConnections_[s] = number;
    } catch (const std::exception&) {
        // The store opens all the same; the workstation is then not among the connections.
    }
}

void WorkstationSession::CloseNtConnections() {
    for (auto& [server, number] : ntConnections_) {
        ServerStore* s = const_cast<ServerStore*>(server);
        std::lock_guard lock(s->mutex);
        WriteTransaction tx(*s->db);
        auto st = s->db->Prepare("DELETE FROM nt_connections WHERE number = ?1 AND owner = ?2");
        st.Bind(1, int64_t(number)).Bind(2, owner_).Run();
        tx.Commit();
    }
    ntConnections_.clear();
}

}  // namespace qx::network
