// The workstation's station on a Windows NT server's metering service. An NT server has no
// attach and login of its own: a workstation that has logged on to it (NtLogon, or the ticket of
// an earlier process) is one of the server's connections (session_nt_connections.cpp), and that
// connection is its station for the metering service — a row of the server's stations table, as
// on NetWare, with the connection's number, user and login time — from its first license
// request, kept while the logon stays. So the DEPTH and QUEUE entries of its uses name the
// connection that the connection query ("!!") describes, and the console's active users match
// them. A logon as another user, the end of the session (the process, or the daemon's TCP
// connection) and a dead process end the station, and with it its license uses (purges).
// Connections above the server's licensed connections get no station.
#include "session.h"

#include "session_internal.h"

namespace qx::network {

// ERROR_REQ_NOT_ACCEP: no more connections can be made to the server now.
constexpr Code kNtNoFreeStation = 71;

Code WorkstationSession::NtLicenseStation(ServerStore* s, RequestingStation* out) {
    auto logon = ntLogons_.find(s);
    if (logon == ntLogons_.end() || logon->second == 0) return kNtLicenseNotLoggedOn;
    auto held = ntStations_.find(s);
    if (held != ntStations_.end() && held->second.objectId != logon->second) EndNtStation(s);
    held = ntStations_.find(s);
    if (held == ntStations_.end()) {
        // The station is the workstation's NT connection: opened with the store, or now; after
        // a logon as another user the connection takes the new user and login time.
        OpenNtConnection(s);
        const auto connection = ntConnections_.find(s);
        if (connection == ntConnections_.end()) return kNtNoFreeStation;
        const uint16_t station = connection->second;
        if (station == 0 || station > s->description.maxConnections) return kNtNoFreeStation;
        std::lock_guard lock(s->mutex);
        try {
            WriteTransaction tx(*s->db);
            PurgeDeadStations(s);
            // The connection's login, so that the uses' entries carry what the connection
            // query answers.
            auto login = s->db->Prepare(
                "SELECT login_time FROM nt_connections WHERE number = ?1 AND owner = ?2");
            login.Bind(1, int64_t(station)).Bind(2, owner_);
            if (!login.Step()) return kNtNoFreeStation;
            const int64_t loginTime = login.Int(0);
            auto ins = s->db->Prepare(
                "INSERT INTO stations(station, owner, pid, object_id, login_time) "
                "VALUES(?1, ?2, ?3, ?4, ?5)");
            ins.Bind(1, int64_t(station))
                .Bind(2, owner_)
                .Bind(3, pid_)
                .Bind(4, int64_t(logon->second))
                .Bind(5, loginTime)
                .Run();
            // (The connection's messages stay: the connection cleared those of the one that had
            // its number before, when it opened.)
            tx.Commit();
        } catch (const std::exception&) {
            return 31;
        }
        held = ntStations_.emplace(s, NtStation{station, logon->second}).first;
    }
    // NT workstations have no IPX address: the network number is 0 and the node the adapter
    // address of the workstation.
    *out = RequestingStation{held->second.number, 0, node_};
    return 0;
}

void WorkstationSession::EndNtStation(const ServerStore* server) {
    auto held = ntStations_.find(server);
    if (held == ntStations_.end()) return;
    ServerStore* s = const_cast<ServerStore*>(server);
    const uint16_t number = held->second.number;
    ntStations_.erase(held);
    std::lock_guard lock(s->mutex);
    try {
        MeteringService(*s).StationEnds(number);
        WriteTransaction tx(*s->db);
        auto st = s->db->Prepare("DELETE FROM stations WHERE station = ?1 AND owner = ?2");
        st.Bind(1, int64_t(number)).Bind(2, owner_).Run();
        tx.Commit();
    } catch (const std::exception&) {
        // The server's store failed: the station is swept with this process at the latest.
    }
}

}  // namespace qx::network
