// The workstation's station on a Windows NT server's metering service. An NT server has no
// attach and login of its own: a workstation that has logged on to it (NtLogon, or the ticket of
// an earlier process) gets a station of the service — a row of the server's stations table, as
// on NetWare, with the user and the time it began — at its first license request, and keeps it
// while the logon stays: a logon as another user, the end of the session (the process, or the
// daemon's TCP connection) and a dead process end it, and with it its license uses (purges).
// The station numbers run from 1 up to the server's licensed connections.
#include "session.h"

#include "session_internal.h"

namespace qx::network {

// ERROR_REQ_NOT_ACCEP: no more connections can be made to the server now.
constexpr Code kNtNoFreeStation = 71;

Code Session::NtLicenseStation(ServerStore* s, RequestingStation* out) {
    auto logon = ntLogons_.find(s);
    if (logon == ntLogons_.end() || logon->second == 0) return kNtLicenseNotLoggedOn;
    auto held = ntStations_.find(s);
    if (held != ntStations_.end() && held->second.objectId != logon->second) EndNtStation(s);
    held = ntStations_.find(s);
    if (held == ntStations_.end()) {
        std::lock_guard lock(s->mutex);
        uint16_t station = 0;
        try {
            WriteTransaction tx(*s->db);
            PurgeDeadStations(s);
            std::set<int64_t> used;
            auto st = s->db->Prepare("SELECT station FROM stations");
            while (st.Step()) used.insert(st.Int(0));
            for (uint16_t n = 1; n <= s->description.maxConnections && station == 0; ++n)
                if (!used.count(n)) station = n;
            if (station == 0) return kNtNoFreeStation;
            auto ins = s->db->Prepare(
                "INSERT INTO stations(station, owner, pid, object_id, login_time) "
                "VALUES(?1, ?2, ?3, ?4, ?5)");
            ins.Bind(1, int64_t(station))
                .Bind(2, owner_)
                .Bind(3, pid_)
                .Bind(4, int64_t(logon->second))
                .Bind(5, QxClock_Now())
                .Run();
            // A new station does not see the messages of the one that had its number before.
            auto old = s->db->Prepare("DELETE FROM broadcasts WHERE station = ?1");
            old.Bind(1, int64_t(station)).Run();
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

void Session::EndNtStation(const ServerStore* server) {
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
