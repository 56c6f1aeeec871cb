// The network as a workstation sees it: servers, its stations (attach, login, logout, detach),
// connection and server information, broadcast messages.
#include "session.h"

#include "metering_checkout.h"
#include "session_internal.h"

namespace qx::network {

std::vector<ServerSummary> WorkstationSession::Servers() {
    std::vector<ServerSummary> out;
    for (const auto& s : engine_->Description().servers)
        out.push_back({s.name, s.kind, s.networkNumber, s.node, s.meteringLoaded, s.domain});
    return out;
}

void WorkstationSession::PurgeDeadStations(ServerStore* server) {
    std::vector<std::pair<int64_t, int64_t>> rows;
    auto st = server->db->Prepare("SELECT station, pid FROM stations");
    while (st.Step()) rows.emplace_back(st.Int(0), st.Int(1));
    for (auto [station, pid] : rows) {
        if (ProcessAlive(pid)) continue;
        MeteringService(*server).StationEnds(uint16_t(station));
        auto del = server->db->Prepare("DELETE FROM stations WHERE station = ?1 AND pid = ?2");
        del.Bind(1, station).Bind(2, pid).Run();
    }
}

// Whether a connection of this workstation is logged in to the server: who is on a server and
// the messages kept there are told to logged-in users only.
bool WorkstationSession::LoggedInTo(const ServerStore* server) const {
    for (const auto& [id, c] : conns_)
        if (c.server == server && c.objectId != 0) return true;
    return false;
}

Code WorkstationSession::ServerConnections(const std::string& server,
                                           std::vector<StationEntry>* out) {
    ServerStore* s = engine_->Server(server);
    if (!s || !IsNetWare(s)) return NWCC_SERVER_UNKNOWN;
    if (!LoggedInTo(s)) return kNotLoggedIn;
    std::lock_guard lock(s->mutex);
    try {
        {
            WriteTransaction tx(*s->db);
            PurgeDeadStations(s);
            tx.Commit();
        }
        out->clear();
        Bindery b(*s->db);
        auto st = s->db->Prepare(
            "SELECT station, object_id, login_time, pid FROM stations ORDER BY station");
        while (st.Step()) {
            StationEntry e;
            e.station = uint16_t(st.Int(0));
            e.objectId = uint32_t(st.Int(1));
            e.loginTime = st.Int(2);
            e.processId = st.Int(3);
            if (e.objectId == 0 || !b.Describe(e.objectId, &e.objectName, &e.objectType)) {
                e.objectName = "NOT_LOGGED_IN";
                e.objectType = 0;
            }
            out->push_back(e);
        }
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

void WorkstationSession::RequesterVersion(uint8_t* major, uint8_t* minor, uint8_t* revision) {
    if (major) *major = kRequesterMajor;
    if (minor) *minor = kRequesterMinor;
    if (revision) *revision = kRequesterRevision;
}

Code WorkstationSession::NewStation(ServerStore* s, uint32_t objectId, ConnId* conn) {
    if (conns_.size() >= 0xFFF0) return kNoFreeSlots;
    std::lock_guard lock(s->mutex);
    uint16_t station = 0;
    try {
        WriteTransaction tx(*s->db);
        PurgeDeadStations(s);
        std::set<int64_t> used;
        auto st = s->db->Prepare("SELECT station FROM stations");
        while (st.Step()) used.insert(st.Int(0));
        for (uint16_t n = 1; n <= s->description.maxConnections; ++n)
            if (!used.count(n)) {
                station = n;
                break;
            }
        if (station == 0) return kNoFreeSlots;
        auto ins = s->db->Prepare(
            "INSERT INTO stations(station, owner, pid, object_id, login_time) VALUES(?1, ?2, ?3, "
            "?4, ?5)");
        ins.Bind(1, int64_t(station))
            .Bind(2, owner_)
            .Bind(3, pid_)
            .Bind(4, int64_t(objectId))
            .Bind(5, objectId ? QxClock_Now() : int64_t(0))
            .Run();
        // A new station does not see the messages of the one that had its number before.
        auto old = s->db->Prepare("DELETE FROM broadcasts WHERE station = ?1");
        old.Bind(1, int64_t(station)).Run();
        // The server knows the station's workstation address (a check-out entry carries it).
        RecordStationAddress(*s->db, station, kWorkstationNetwork, node_);
        tx.Commit();
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    while (conns_.count(nextConn_) || nextConn_ == 0) ++nextConn_;
    ConnId id = nextConn_++;
    conns_[id] = Connection{s, station, objectId};
    *conn = id;
    return 0;
}

void WorkstationSession::ReleaseStation(const Connection& c) {
    std::lock_guard lock(c.server->mutex);
    if (c.objectId) MeteringService(*c.server).StationEnds(c.station);
    WriteTransaction tx(*c.server->db);
    auto st = c.server->db->Prepare("DELETE FROM stations WHERE station = ?1 AND owner = ?2");
    st.Bind(1, int64_t(c.station)).Bind(2, owner_).Run();
    tx.Commit();
}

Code WorkstationSession::Attach(const std::string& server, ConnId* conn) {
    ServerStore* s = engine_->Server(server);
    if (!s || !IsNetWare(s)) return NWCC_SERVER_UNKNOWN;
    for (const auto& [id, c] : conns_)
        if (c.server == s) {
            if (conn) *conn = id;
            return NWCC_ALREADY_ATTACHED;
        }
    ConnId id = 0;
    Code code = NewStation(s, 0, &id);
    if (code == 0 && conn) *conn = id;
    return code;
}

Code WorkstationSession::SetStationLogin(Connection* c, uint32_t objectId) {
    std::lock_guard lock(c->server->mutex);
    try {
        // Logging out (or in as someone else) ends the station's license uses.
        if (c->objectId) MeteringService(*c->server).StationEnds(c->station);
        WriteTransaction tx(*c->server->db);
        auto st = c->server->db->Prepare(
            "UPDATE stations SET object_id = ?1, login_time = ?2 WHERE station = ?3 AND owner = "
            "?4");
        st.Bind(1, int64_t(objectId))
            .Bind(2, objectId ? QxClock_Now() : int64_t(0))
            .Bind(3, int64_t(c->station))
            .Bind(4, owner_)
            .Run();
        tx.Commit();
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    c->objectId = objectId;
    return 0;
}

Code WorkstationSession::Login(ConnId conn, const std::string& name, uint16_t type,
                               const std::string& password) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    uint32_t objectId = 0;
    Code code;
    {
        std::lock_guard lock(c->server->mutex);
        try {
            code = Bindery(*c->server->db).Authenticate(name, type, password, &objectId);
        } catch (const std::exception&) {
            return NWCC_FAILURE;
        }
    }
    // A wrong user name answers like a wrong password, so that logins do not reveal names.
    if (code == NWCC_NO_SUCH_OBJECT) return NWCC_BAD_PASSWORD;
    if (code) return code;
    return SetStationLogin(c, objectId);
}

Code WorkstationSession::Logout(ConnId conn) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    return SetStationLogin(c, 0);
}

Code WorkstationSession::Detach(ConnId conn) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    try {
        ReleaseStation(*c);
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    conns_.erase(conn);
    return 0;
}

Code WorkstationSession::FreeConnectionSlot(ConnId conn, uint16_t) { return Detach(conn); }

std::vector<ConnId> WorkstationSession::ConnectionList() {
    std::vector<ConnId> out;
    for (const auto& [id, c] : conns_) out.push_back(id);
    return out;
}

Code WorkstationSession::ConnectionNumber(ConnId conn, uint16_t* station) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    *station = c->station;
    return 0;
}

Code WorkstationSession::ConnectionInformation(ConnId conn, uint16_t station, ConnectionInfo* out) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    std::lock_guard lock(c->server->mutex);
    try {
        auto st = c->server->db->Prepare(
            "SELECT object_id, login_time, pid FROM stations WHERE station = ?1");
        st.Bind(1, int64_t(station));
        if (!st.Step() || !ProcessAlive(st.Int(2))) return kBadStation;
        uint32_t objectId = uint32_t(st.Int(0));
        int64_t loginTime = st.Int(1);
        *out = ConnectionInfo{};
        if (objectId == 0 ||
            !Bindery(*c->server->db).Describe(objectId, &out->objectName, &out->objectType)) {
            out->objectName = "NOT_LOGGED_IN";
            return 0;
        }
        out->objectId = objectId;
        out->loginTime = LoginTimeFields(loginTime);
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

Code WorkstationSession::FileServerName(ConnId conn, std::string* name) {
    Connection* c = Find(conn);
    if (!c) {
        name->clear();
        return NWCC_INVALID_CONNECTION;
    }
    *name = c->server->description.name;
    return 0;
}

Code WorkstationSession::FileServerInformation(ConnId conn, FileServerInfo* out) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    const ServerDescription& d = c->server->description;
    *out = FileServerInfo{};
    out->name = d.name;
    Versions(d.kind, &out->majorVersion, &out->minorVersion);
    out->maxConnections = d.maxConnections;
    out->numberOfVolumes = uint16_t(d.volumes.size());
    std::lock_guard lock(c->server->mutex);
    try {
        auto st = c->server->db->Prepare("SELECT COUNT(*) FROM stations");
        st.Step();
        out->connectionsInUse = uint16_t(st.Int(0));
        out->maxConnectionsUsed = out->connectionsInUse;
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

Code WorkstationSession::OSVersionInfo(ConnId conn, std::array<uint8_t, 128>* out) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    const ServerDescription& d = c->server->description;
    out->fill(0);
    // 0 major, 1 minor, 2 revision; 24-25 licensed connections (little-endian).
    Versions(d.kind, &(*out)[0], &(*out)[1]);
    (*out)[24] = uint8_t(d.maxConnections);
    (*out)[25] = uint8_t(d.maxConnections >> 8);
    return 0;
}

Code WorkstationSession::IsDSServer(ConnId conn, bool* isDS, std::string* treeName) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    const ServerDescription& d = c->server->description;
    *isDS = d.kind == ServerKind::NetWare4;
    if (treeName) *treeName = *isDS ? d.treeName : std::string();
    return 0;
}

bool WorkstationSession::IsDSAuthenticated() {
    for (const auto& [id, c] : conns_)
        if (c.objectId && c.server->description.kind == ServerKind::NetWare4 &&
            c.server->description.ndsAuthenticated)
            return true;
    return false;
}

Code WorkstationSession::SendBroadcast(ConnId conn, const std::string& message,
                                       const std::vector<uint16_t>& stations,
                                       std::vector<uint8_t>* results) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    if (c->objectId == 0) return kNotLoggedIn;
    std::string text = message.substr(0, 55);
    results->assign(stations.size(), 0xFF);
    std::lock_guard lock(c->server->mutex);
    try {
        WriteTransaction tx(*c->server->db);
        for (size_t i = 0; i < stations.size(); ++i) {
            auto st = c->server->db->Prepare("SELECT pid FROM stations WHERE station = ?1");
            st.Bind(1, int64_t(stations[i]));
            if (!st.Step() || !ProcessAlive(st.Int(0))) continue;
            auto ins = c->server->db->Prepare(
                "INSERT INTO broadcasts(station, from_station, text, time) VALUES(?1, ?2, ?3, ?4)");
            ins.Bind(1, int64_t(stations[i]))
                .Bind(2, int64_t(c->station))
                .Bind(3, text)
                .Bind(4, QxClock_Now())
                .Run();
            (*results)[i] = 0;
        }
        tx.Commit();
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

Code WorkstationSession::ReceivedBroadcasts(const std::string& server, uint16_t station,
                                            std::vector<Broadcast>* out) {
    ServerStore* s = engine_->Server(server);
    if (!s) return NWCC_SERVER_UNKNOWN;
    // NetWare: a connection logged in there; NT: the workstation's logon there (its stations
    // are its NT connections, whose status messages the service keeps alike).
    if (IsNetWare(s) ? !LoggedInTo(s) : NtCaller(s).objectId == 0) return kNotLoggedIn;
    std::lock_guard lock(s->mutex);
    try {
        out->clear();
        auto st = s->db->Prepare(
            "SELECT from_station, text, time FROM broadcasts WHERE station = ?1 ORDER BY id");
        st.Bind(1, int64_t(station));
        while (st.Step()) out->push_back({uint16_t(st.Int(0)), st.Text(1), st.Int(2)});
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

}  // namespace qx::network
