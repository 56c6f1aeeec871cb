#include "session.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>

#include "bindery.h"
#include "metering.h"
#include "password.h"
#include "qxclock.h"
#include "qxnt.h"
#include "qxnw.h"
#include "crypto.h"
#include "volumes.h"

namespace qx::network {
namespace {

namespace fs = std::filesystem;

constexpr Code kNoFreeSlots = 0x8806;       // every licensed station of the server is in use
constexpr Code kBadStation = 0x89FD;        // no such station
constexpr Code kNotLoggedIn = 0x897D;       // the operation needs a logged-in connection
constexpr uint16_t kTypeShares = 0x0808;
constexpr uint16_t kTypeUsersPseudo = 0x2096;
constexpr uint16_t kTypeServiceRequest = 0xABCD;
constexpr uint16_t kTypeNtDirectory = 0xAFF1;
constexpr uint8_t kRequesterMajor = 4, kRequesterMinor = 10, kRequesterRevision = 0;

bool ProcessAlive(int64_t pid) {
    if (pid <= 0) return false;
    return kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

void Versions(ServerKind kind, uint8_t* major, uint8_t* minor) {
    switch (kind) {
        case ServerKind::NetWare2: *major = 2; *minor = 15; break;
        case ServerKind::NetWare3: *major = 3; *minor = 12; break;
        case ServerKind::NetWare4: *major = 4; *minor = 11; break;
        case ServerKind::NT: *major = 4; *minor = 0; break;
    }
}

std::array<uint8_t, 7> LoginTimeFields(int64_t t) {
    std::array<uint8_t, 7> f{};
    if (t == 0) return f;
    time_t tt = time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    f = {uint8_t(tm.tm_year), uint8_t(tm.tm_mon + 1), uint8_t(tm.tm_mday), uint8_t(tm.tm_hour),
         uint8_t(tm.tm_min), uint8_t(tm.tm_sec), uint8_t(tm.tm_wday)};
    return f;
}

bool IsNetWare(const ServerStore* s) { return s->description.kind != ServerKind::NT; }

std::string RelativeKey(const fs::path& root, const fs::path& p) {
    return UpperName(fs::relative(p, root).generic_string());
}

}  // namespace

Code ToWindowsCode(Code code, bool scan) {
    switch (code) {
        case 0: return 0;
        case NWCC_NO_SUCH_OBJECT:
        case NWCC_NO_SUCH_PROPERTY:
            return scan ? REG_NO_MORE_ITEMS : REG_NOT_FOUND;
        case NWCC_NO_SUCH_SEGMENT:
        case NWCC_NO_SUCH_MEMBER:
            return REG_NOT_FOUND;
        case NWCC_OBJECT_EXISTS:
        case NWCC_PROPERTY_EXISTS:
        case NWCC_MEMBER_EXISTS:
            return REG_OBJECT_EXISTS;
        case NWCC_BAD_PASSWORD: return REG_BAD_PASSWORD;
        case NWCC_PASSWORD_NOT_UNIQUE: return 1325;  // ERROR_PASSWORD_RESTRICTION
        case NWCC_NOT_ITEM_OR_SET:
        case NWCC_WILDCARD_NOT_ALLOWED:
        case kIllegalName:
            return REG_INVALID_PARAMETER;
        default:
            if (code >= 0x89F1 && code <= 0x89F9) return REG_ACCESS_DENIED;
            return 31;  // ERROR_GEN_FAILURE
    }
}

Session::Session(std::shared_ptr<Engine> engine, std::string logonName, int64_t pid)
    : engine_(std::move(engine)), logonName_(std::move(logonName)), pid_(pid) {
    std::vector<uint8_t> r = RandomBytes(16);
    owner_ = ToHex(r.data(), r.size());
}

Session::~Session() {
    for (auto& [id, c] : conns_) {
        try {
            ReleaseStation(c);
        } catch (...) {
        }
    }
    if (ipxUp_) engine_->Ipx().CloseAll(node_);
}

Session::Connection* Session::Find(ConnId conn) {
    auto it = conns_.find(conn);
    return it == conns_.end() ? nullptr : &it->second;
}

template <typename F>
Code Session::WithBindery(ConnId conn, F f) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    std::lock_guard lock(c->server->mutex);
    try {
        Bindery b(*c->server->db);
        return f(b, Caller::Object(c->objectId));
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
}

template <typename F>
Code Session::WithRegistry(F f) {
    if (!registry_) return REG_NOT_INITIALISED;
    std::lock_guard lock(registry_->mutex);
    try {
        Bindery b(*registry_->db, Bindery::RegistryStore{});
        return f(b, NtCaller(registry_));
    } catch (const std::exception&) {
        return 31;
    }
}

// ----- tickets -------------------------------------------------------------------------------

Code Session::IssueTicket(ConnId conn, int64_t lifetimeSeconds, std::string* server, std::string* user,
                          std::string* ticket, int64_t* expires) {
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

Code Session::ResumeTicket(const std::string& server, const std::string& ticket, ConnId* conn) {
    ServerStore* s = engine_->Server(server);
    if (!s || !IsNetWare(s)) return NWCC_SERVER_UNKNOWN;
    uint32_t objectId = 0;
    {
        std::lock_guard lock(s->mutex);
        try {
            auto st = s->db->Prepare("SELECT object_id FROM tickets WHERE hash = ?1 AND expires > ?2");
            st.Bind(1, HashTicket(ticket)).Bind(2, QxClock_Now());
            if (!st.Step()) return NWCC_NO_DEFAULT;
            objectId = uint32_t(st.Int(0));
        } catch (const std::exception&) {
            return NWCC_FAILURE;
        }
    }
    return NewStation(s, objectId, conn);
}

Code Session::RevokeTicket(const std::string& server, const std::string& ticket) {
    ServerStore* s = engine_->Server(server);
    if (!s) return NWCC_SERVER_UNKNOWN;
    std::lock_guard lock(s->mutex);
    try {
        WriteTransaction tx(*s->db);
        auto st = s->db->Prepare("DELETE FROM tickets WHERE hash = ?1");
        st.Bind(1, HashTicket(ticket)).Run();
        tx.Commit();
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

// ----- the network and connections -----------------------------------------------------------

std::vector<ServerSummary> Session::Servers() {
    std::vector<ServerSummary> out;
    for (const auto& s : engine_->Description().servers)
        out.push_back({s.name, s.kind, s.networkNumber, s.node, s.meteringLoaded, s.domain});
    return out;
}

void Session::PurgeDeadStations(ServerStore* server) {
    std::vector<std::pair<int64_t, int64_t>> rows;
    auto st = server->db->Prepare("SELECT station, pid FROM stations");
    while (st.Step()) rows.emplace_back(st.Int(0), st.Int(1));
    for (auto [station, pid] : rows) {
        if (ProcessAlive(pid)) continue;
        auto del = server->db->Prepare("DELETE FROM stations WHERE station = ?1 AND pid = ?2");
        del.Bind(1, station).Bind(2, pid).Run();
    }
}

// Whether a connection of this workstation is logged in to the server: who is on a server and
// the messages kept there are told to logged-in users only.
bool Session::LoggedInTo(const ServerStore* server) const {
    for (const auto& [id, c] : conns_)
        if (c.server == server && c.objectId != 0) return true;
    return false;
}

Code Session::ServerConnections(const std::string& server, std::vector<StationEntry>* out) {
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
        auto st = s->db->Prepare("SELECT station, object_id, login_time, pid FROM stations ORDER BY station");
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

void Session::RequesterVersion(uint8_t* major, uint8_t* minor, uint8_t* revision) {
    if (major) *major = kRequesterMajor;
    if (minor) *minor = kRequesterMinor;
    if (revision) *revision = kRequesterRevision;
}

Code Session::NewStation(ServerStore* s, uint32_t objectId, ConnId* conn) {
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
            "INSERT INTO stations(station, owner, pid, object_id, login_time) VALUES(?1, ?2, ?3, ?4, ?5)");
        ins.Bind(1, int64_t(station)).Bind(2, owner_).Bind(3, pid_).Bind(4, int64_t(objectId))
            .Bind(5, objectId ? QxClock_Now() : int64_t(0)).Run();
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

void Session::ReleaseStation(const Connection& c) {
    std::lock_guard lock(c.server->mutex);
    WriteTransaction tx(*c.server->db);
    auto st = c.server->db->Prepare("DELETE FROM stations WHERE station = ?1 AND owner = ?2");
    st.Bind(1, int64_t(c.station)).Bind(2, owner_).Run();
    tx.Commit();
}

Code Session::Attach(const std::string& server, ConnId* conn) {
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

Code Session::SetStationLogin(Connection* c, uint32_t objectId) {
    std::lock_guard lock(c->server->mutex);
    try {
        WriteTransaction tx(*c->server->db);
        auto st = c->server->db->Prepare("UPDATE stations SET object_id = ?1, login_time = ?2 WHERE station = ?3 AND owner = ?4");
        st.Bind(1, int64_t(objectId)).Bind(2, objectId ? QxClock_Now() : int64_t(0)).Bind(3, int64_t(c->station))
            .Bind(4, owner_).Run();
        tx.Commit();
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    c->objectId = objectId;
    return 0;
}

Code Session::Login(ConnId conn, const std::string& name, uint16_t type, const std::string& password) {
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

Code Session::Logout(ConnId conn) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    return SetStationLogin(c, 0);
}

Code Session::Detach(ConnId conn) {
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

Code Session::FreeConnectionSlot(ConnId conn, uint16_t) { return Detach(conn); }

std::vector<ConnId> Session::ConnectionList() {
    std::vector<ConnId> out;
    for (const auto& [id, c] : conns_) out.push_back(id);
    return out;
}

Code Session::ConnectionNumber(ConnId conn, uint16_t* station) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    *station = c->station;
    return 0;
}

Code Session::ConnectionInformation(ConnId conn, uint16_t station, ConnectionInfo* out) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    std::lock_guard lock(c->server->mutex);
    try {
        auto st = c->server->db->Prepare("SELECT object_id, login_time, pid FROM stations WHERE station = ?1");
        st.Bind(1, int64_t(station));
        if (!st.Step() || !ProcessAlive(st.Int(2))) return kBadStation;
        uint32_t objectId = uint32_t(st.Int(0));
        int64_t loginTime = st.Int(1);
        *out = ConnectionInfo{};
        if (objectId == 0 || !Bindery(*c->server->db).Describe(objectId, &out->objectName, &out->objectType)) {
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

Code Session::FileServerName(ConnId conn, std::string* name) {
    Connection* c = Find(conn);
    if (!c) {
        name->clear();
        return NWCC_INVALID_CONNECTION;
    }
    *name = c->server->description.name;
    return 0;
}

Code Session::FileServerInformation(ConnId conn, FileServerInfo* out) {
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

Code Session::OSVersionInfo(ConnId conn, std::array<uint8_t, 128>* out) {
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

Code Session::IsDSServer(ConnId conn, bool* isDS, std::string* treeName) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    const ServerDescription& d = c->server->description;
    *isDS = d.kind == ServerKind::NetWare4;
    if (treeName) *treeName = *isDS ? d.treeName : std::string();
    return 0;
}

bool Session::IsDSAuthenticated() {
    for (const auto& [id, c] : conns_)
        if (c.objectId && c.server->description.kind == ServerKind::NetWare4 && c.server->description.ndsAuthenticated)
            return true;
    return false;
}

Code Session::SendBroadcast(ConnId conn, const std::string& message, const std::vector<uint16_t>& stations,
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
            ins.Bind(1, int64_t(stations[i])).Bind(2, int64_t(c->station)).Bind(3, text).Bind(4, QxClock_Now()).Run();
            (*results)[i] = 0;
        }
        tx.Commit();
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

Code Session::ReceivedBroadcasts(const std::string& server, uint16_t station, std::vector<Broadcast>* out) {
    ServerStore* s = engine_->Server(server);
    if (!s || !IsNetWare(s)) return NWCC_SERVER_UNKNOWN;
    if (!LoggedInTo(s)) return kNotLoggedIn;
    std::lock_guard lock(s->mutex);
    try {
        out->clear();
        auto st = s->db->Prepare("SELECT from_station, text, time FROM broadcasts WHERE station = ?1 ORDER BY id");
        st.Bind(1, int64_t(station));
        while (st.Step()) out->push_back({uint16_t(st.Int(0)), st.Text(1), st.Int(2)});
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

// ----- bindery -------------------------------------------------------------------------------

Code Session::CreateObject(ConnId conn, const std::string& name, uint16_t type, uint8_t flags, uint8_t security) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.CreateObject(c, name, type, flags, security, QxClock_Now());
    });
}
Code Session::CreateUser(ConnId conn, const std::string& name, const std::string& password) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) { return b.CreateUser(c, name, password); });
}
Code Session::DeleteObject(ConnId conn, const std::string& name, uint16_t type) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) { return b.DeleteObject(c, name, type); });
}
Code Session::RenameObject(ConnId conn, const std::string& oldName, const std::string& newName, uint16_t type) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) { return b.RenameObject(c, oldName, newName, type); });
}
Code Session::ScanObject(ConnId conn, const std::string& searchName, uint16_t searchType, uint32_t* objectId,
                         ObjectEntry* out) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ScanObject(c, searchName, searchType, objectId, out);
    });
}
Code Session::GetObjectName(ConnId conn, uint32_t objectId, std::string* name, uint16_t* type) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) { return b.GetObjectName(c, objectId, name, type); });
}
Code Session::GetObjectID(ConnId conn, const std::string& name, uint16_t type, uint32_t* objectId) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) { return b.GetObjectID(c, name, type, objectId); });
}
Code Session::CreateProperty(ConnId conn, const std::string& name, uint16_t type, const std::string& property,
                             uint8_t flags, uint8_t security) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.CreateProperty(c, name, type, property, flags, security);
    });
}
Code Session::DeleteProperty(ConnId conn, const std::string& name, uint16_t type, const std::string& property) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) { return b.DeleteProperty(c, name, type, property); });
}
Code Session::ScanProperty(ConnId conn, const std::string& name, uint16_t type, const std::string& searchProperty,
                           uint32_t* sequence, PropertyEntry* out) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ScanProperty(c, name, type, searchProperty, sequence, out);
    });
}
Code Session::ReadPropertyValue(ConnId conn, const std::string& name, uint16_t type, const std::string& property,
                                uint8_t segment, Segment* out) {
    if (MeteringService::IsPseudoObjectType(type)) {
        Connection* c = Find(conn);
        if (!c) return NWCC_INVALID_CONNECTION;
        Code code = 0;
        SegmentData scratch{};
        MeteringService(*c->server).PseudoObject(Caller::Object(c->objectId), type, false, out ? &out->data : &scratch,
                                                 &code);
        return code;
    }
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ReadPropertyValue(c, name, type, property, segment, out);
    });
}
Code Session::WritePropertyValue(ConnId conn, const std::string& name, uint16_t type, const std::string& property,
                                 uint8_t segment, const SegmentData& data, uint8_t more) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.WritePropertyValue(c, name, type, property, segment, data, more);
    });
}
Code Session::AddObjectToSet(ConnId conn, const std::string& name, uint16_t type, const std::string& property,
                             const std::string& member, uint16_t memberType) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.AddObjectToSet(c, name, type, property, member, memberType);
    });
}
Code Session::DeleteObjectFromSet(ConnId conn, const std::string& name, uint16_t type, const std::string& property,
                                  const std::string& member, uint16_t memberType) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.DeleteObjectFromSet(c, name, type, property, member, memberType);
    });
}
Code Session::IsObjectInSet(ConnId conn, const std::string& name, uint16_t type, const std::string& property,
                            const std::string& member, uint16_t memberType) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.IsObjectInSet(c, name, type, property, member, memberType);
    });
}
Code Session::VerifyObjectPassword(ConnId conn, const std::string& name, uint16_t type, const std::string& password) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        Code code = b.VerifyObjectPassword(c, name, type, password);
        return code == Bindery::kNoPassword ? Code(0) : code;
    });
}
Code Session::ChangeObjectPassword(ConnId conn, const std::string& name, uint16_t type,
                                   const std::string& oldPassword, const std::string& newPassword) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ChangeObjectPassword(c, name, type, oldPassword, newPassword);
    });
}
Code Session::ChangeObjectSecurity(ConnId conn, const std::string& name, uint16_t type, uint8_t security) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) { return b.ChangeObjectSecurity(c, name, type, security); });
}
Code Session::ChangePropertySecurity(ConnId conn, const std::string& name, uint16_t type, const std::string& property,
                                     uint8_t security) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ChangePropertySecurity(c, name, type, property, security);
    });
}
Code Session::GetBinderyAccessLevel(ConnId conn, uint8_t* accessLevel, uint32_t* objectId) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        if (accessLevel) *accessLevel = b.AccessLevel(c);
        if (objectId) *objectId = c.objectId;
        return Code(0);
    });
}

Code Session::Request(ConnId conn, uint16_t function, const std::vector<uint8_t>& request, size_t replySize,
                      std::vector<uint8_t>* reply) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    if (replySize > 4096) return kBadRequest;
    try {
        return MeteringService(*c->server).Request(Caller::Object(c->objectId), function, request, replySize, reply);
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
}

// ----- files ---------------------------------------------------------------------------------

Code Session::GetVolumeName(ConnId conn, uint16_t volNum, std::string* name) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    if (volNum > 64 || volNum >= c->server->description.volumes.size()) return kVolumeDoesNotExist;
    *name = c->server->description.volumes[volNum].name;
    return 0;
}

Code Session::GetVolumeNumber(ConnId conn, const std::string& name, uint16_t* volNum) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    int n = Volumes(engine_->Dir(), c->server->description).VolumeNumber(name);
    if (n < 0) return kVolumeDoesNotExist;
    *volNum = uint16_t(n);
    return 0;
}

Code Session::ParsePath(const std::string& path, ParsedPath* out) {
    std::string server, volume, dir;
    if (!SplitVolumePath(path, &server, &volume, &dir)) return NWCC_INVALID_PATH;
    ConnId conn = 0;
    if (server.empty()) {
        if (DefaultConnection(&conn) != 0 && !conns_.empty()) conn = conns_.begin()->first;
        if (Connection* c = Find(conn)) server = c->server->description.name;
    } else {
        for (const auto& [id, c] : conns_)
            if (c.server->description.name == server) conn = id;
    }
    if (!conn) return NWCC_INVALID_CONNECTION;
    if (Volumes(engine_->Dir(), Find(conn)->server->description).VolumeNumber(volume) < 0) return kVolumeDoesNotExist;
    out->server = server;
    out->conn = conn;
    out->volume = volume;
    out->dirPath = dir;
    return 0;
}

Code Session::ResolveForConnection(ConnId conn, uint8_t dirHandle, const std::string& path, std::string* volume,
                                   fs::path* out) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    if (dirHandle != 0) return kInvalidDirHandle;
    if (c->objectId == 0) return NWCC_INVALID_PATH;  // files need a logged-in connection
    return Volumes(engine_->Dir(), c->server->description).ResolveFull(path, volume, out);
}

namespace {

// "VOL:dir\\name" -> ("VOL:dir", "name"); the last part may hold wildcards.
void SplitLast(const std::string& path, std::string* parent, std::string* last) {
    size_t cut = path.find_last_of("\\/");
    size_t colon = path.find(':');
    if (cut == std::string::npos || (colon != std::string::npos && cut < colon)) cut = colon;
    *parent = path.substr(0, cut + 1);
    *last = path.substr(cut + 1);
}

}  // namespace

Code Session::FileSearchInitialize(ConnId conn, uint8_t dirHandle, const std::string& path, SearchContext* ctx,
                                   uint8_t* accessRights) {
    std::string volume;
    fs::path dir;
    if (Code code = ResolveForConnection(conn, dirHandle, path, &volume, &dir)) return code;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return NWCC_INVALID_PATH;
    Connection* c = Find(conn);
    if (searchDirs_.size() >= 0xFFFE) searchDirs_.clear();
    searchDirs_.push_back({c->server, dir});
    ctx->volume = uint8_t(Volumes(engine_->Dir(), c->server->description).VolumeNumber(volume));
    ctx->dirId = uint16_t(searchDirs_.size());
    ctx->sequence = 0xFFFF;
    if (accessRights) {
        uint8_t level = 0;
        WithBindery(conn, [&](Bindery& b, const Caller& caller) { level = b.AccessLevel(caller); return Code(0); });
        *accessRights = level == 0x33 ? 0xFF : 0x09;
    }
    return 0;
}

Code Session::FileSearchContinue(ConnId conn, SearchContext* ctx, uint8_t searchAttributes, const std::string& pattern,
                                 FileEntry* out) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    // A search goes on only on a logged-in connection to the server it was opened on.
    if (c->objectId == 0 || ctx->dirId == 0 || ctx->dirId > searchDirs_.size() ||
        searchDirs_[ctx->dirId - 1].server != c->server)
        return NWCC_INVALID_PATH;
    if (pattern.find_first_of("\\/:") != std::string::npos || pattern == "..") return NWCC_INVALID_PATH;
    int index = 0;
    int after = ctx->sequence == 0xFFFF ? -1 : int(ctx->sequence);
    Code code = Volumes(engine_->Dir(), c->server->description)
                    .NextEntry(searchDirs_[ctx->dirId - 1].dir, after, searchAttributes, pattern.empty() ? "*" : pattern,
                               false, &index, out);
    if (code == 0) ctx->sequence = uint16_t(index);
    return code;
}

Code Session::EraseFiles(ConnId conn, uint8_t dirHandle, const std::string& path, uint8_t searchAttributes) {
    std::string parent, pattern;
    SplitLast(path, &parent, &pattern);
    if (pattern.empty() || pattern == "." || pattern == "..") return NWCC_INVALID_PATH;
    fs::path dir;
    if (Code code = ResolveForConnection(conn, dirHandle, parent, nullptr, &dir)) return code;
    Volumes volumes(engine_->Dir(), Find(conn)->server->description);
    std::vector<fs::path> victims;
    int index = -1;
    FileEntry e;
    while (volumes.NextEntry(dir, index, uint8_t(searchAttributes & ~0x10), pattern, false, &index, &e) == 0)
        if (!(e.attributes & 0x10) && !(e.attributes & 0x01)) victims.push_back(dir / e.name);
    if (victims.empty()) return NWCC_NO_FILES_FOUND;
    for (const auto& v : victims) {
        std::error_code ec;
        fs::remove(v, ec);
        if (ec) return NWCC_FAILURE;
    }
    return 0;
}

Code Session::ScanFileInformation(ConnId conn, uint8_t dirHandle, const std::string& path, uint8_t searchAttributes,
                                  uint16_t* sequence, FileEntry* out) {
    std::string parent, pattern;
    SplitLast(path, &parent, &pattern);
    if (pattern.empty() || pattern == "." || pattern == "..") return NWCC_INVALID_PATH;
    fs::path dir;
    if (Code code = ResolveForConnection(conn, dirHandle, parent, nullptr, &dir)) return code;
    int index = 0;
    int after = (!sequence || *sequence == 0xFFFF) ? -1 : int(*sequence);
    Code code = Volumes(engine_->Dir(), Find(conn)->server->description)
                    .NextEntry(dir, after, uint8_t(searchAttributes & ~0x10), pattern, false, &index, out);
    if (code == 0 && sequence) *sequence = uint16_t(index);
    return code;
}

Code Session::ScanDirectoryInformation(ConnId conn, uint8_t dirHandle, const std::string& path, uint16_t* sequence,
                                       FileEntry* out) {
    std::string parent, pattern;
    SplitLast(path, &parent, &pattern);
    if (pattern.empty()) {  // the volume root itself
        fs::path root;
        if (Code code = ResolveForConnection(conn, dirHandle, path, nullptr, &root)) return code;
        if (sequence && *sequence != 0xFFFF) return NWCC_NO_FILES_FOUND;
        if (!Volumes::Describe(root, out)) return NWCC_INVALID_PATH;
        out->name.clear();
        if (sequence) *sequence = 0;
        return 0;
    }
    if (pattern == "." || pattern == "..") return NWCC_INVALID_PATH;
    fs::path dir;
    if (Code code = ResolveForConnection(conn, dirHandle, parent, nullptr, &dir)) return code;
    int index = 0;
    int after = (!sequence || *sequence == 0xFFFF) ? -1 : int(*sequence);
    Code code = Volumes(engine_->Dir(), Find(conn)->server->description)
                    .NextEntry(dir, after, 0x16, pattern, true, &index, out);
    if (code == 0 && sequence) *sequence = uint16_t(index);
    return code;
}

Code Session::CreateDirectory(ConnId conn, uint8_t dirHandle, const std::string& path, uint8_t) {
    std::string parent, name;
    SplitLast(path, &parent, &name);
    if (name.empty() || name.find_first_of("*?") != std::string::npos || name == "." || name == ".." || name.size() > 15)
        return NWCC_INVALID_PATH;
    fs::path dir, target;
    if (Code code = ResolveForConnection(conn, dirHandle, parent, nullptr, &dir)) return code;
    if (Code code = ResolveForConnection(conn, dirHandle, path, nullptr, &target)) return code;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return NWCC_INVALID_PATH;
    if (fs::exists(target, ec)) return NWCC_FAILURE;
    if (!fs::create_directory(target, ec) || ec) return NWCC_FAILURE;
    return 0;
}

bool Session::AfpSupported(ConnId conn, uint16_t volNum) {
    Connection* c = Find(conn);
    if (!c) return false;
    const auto& vols = c->server->description.volumes;
    return volNum < vols.size() && vols[volNum].macintosh;
}

Code Session::AfpGetEntryID(ConnId conn, uint8_t dirHandle, const std::string& path, uint32_t* entryId) {
    std::string volume;
    fs::path target;
    if (Code code = ResolveForConnection(conn, dirHandle, path, &volume, &target)) return code;
    Connection* c = Find(conn);
    Volumes volumes(engine_->Dir(), c->server->description);
    if (!AfpSupported(conn, uint16_t(volumes.VolumeNumber(volume)))) return kNoSuchNameSpace;
    std::error_code ec;
    if (!fs::exists(target, ec)) return NWCC_INVALID_PATH;
    std::string key = RelativeKey(VolumeFolder(engine_->Dir(), c->server->description.name, volume), target);
    std::lock_guard lock(c->server->mutex);
    try {
        Database& db = *c->server->db;
        WriteTransaction tx(db);
        auto ins = db.Prepare("INSERT OR IGNORE INTO afp_entries(volume, path) VALUES(?1, ?2)");
        ins.Bind(1, volume).Bind(2, key).Run();
        auto st = db.Prepare("SELECT entry_id FROM afp_entries WHERE volume = ?1 AND path = ?2");
        st.Bind(1, volume).Bind(2, key);
        st.Step();
        *entryId = uint32_t(st.Int(0)) + 1;  // 1 is the volume root
        tx.Commit();
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

Code Session::AfpGetFileInformation(ConnId conn, uint16_t volNum, uint32_t entryId, uint16_t, const std::string& path,
                                    AfpInfo* out) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    if (!AfpSupported(conn, volNum)) return kNoSuchNameSpace;
    if (c->objectId == 0) return NWCC_INVALID_PATH;
    const std::string volume = c->server->description.volumes[volNum].name;
    fs::path root = VolumeFolder(engine_->Dir(), c->server->description.name, volume);
    fs::path target;
    if (!path.empty()) {
        std::string full = path.find(':') == std::string::npos ? volume + ":" + path : path;
        std::string v;
        if (Code code = ResolveForConnection(conn, 0, full, &v, &target)) return code;
        if (v != volume) return NWCC_INVALID_PATH;
        if (Code code = AfpGetEntryID(conn, 0, full, &entryId)) return code;
    }
    std::lock_guard lock(c->server->mutex);
    try {
        auto st = c->server->db->Prepare("SELECT path, long_name, finder_info FROM afp_entries WHERE entry_id = ?1 AND volume = ?2");
        st.Bind(1, int64_t(entryId) - 1).Bind(2, volume);
        if (!st.Step()) return NWCC_INVALID_PATH;
        Code code = Volumes(engine_->Dir(), c->server->description).Resolve(volume, st.Text(0), &target);
        if (code) return code;
        FileEntry e;
        if (!Volumes::Describe(target, &e)) return NWCC_INVALID_PATH;
        *out = AfpInfo{};
        out->entryId = entryId;
        out->parentId = 1;
        std::string parentKey = RelativeKey(root, target.parent_path());
        if (parentKey != "." && !parentKey.empty()) {
            auto p = c->server->db->Prepare("SELECT entry_id FROM afp_entries WHERE volume = ?1 AND path = ?2");
            p.Bind(1, volume).Bind(2, parentKey);
            if (p.Step()) out->parentId = uint32_t(p.Int(0)) + 1;
        }
        out->attributes = e.attributes;
        out->dataForkLength = e.size;
        std::vector<uint8_t> finder = st.Blob(2);
        std::copy_n(finder.begin(), std::min<size_t>(finder.size(), 32), out->finderInfo.begin());
        out->longName = st.IsNull(1) ? e.name : st.Text(1);
        out->longName = out->longName.substr(0, 31);
        out->shortName = e.name.substr(0, 12);
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

// ----- NT registry store -----------------------------------------------------------------------

Code Session::OpenRegistry(const std::string& server) {
    registry_ = nullptr;
    std::string name = server;
    while (!name.empty() && name[0] == '\\') name.erase(0, 1);
    ServerStore* s = engine_->Server(name);
    if (!s || s->description.kind != ServerKind::NT) return REG_NETPATH_NOT_FOUND;
    Code answer = s->description.regInitAnswer;
    // The store opens only to a workstation logged on to that server.
    if ((answer == REG_OK || answer == REG_ALREADY_CONNECTED) && !ntLogons_.count(s)) return REG_ACCESS_DENIED;
    if (answer == REG_OK || answer == REG_ALREADY_CONNECTED) {
        registry_ = s;
        if (std::find(registryServers_.begin(), registryServers_.end(), s->description.name) == registryServers_.end())
            registryServers_.push_back(s->description.name);
    }
    return answer;
}

Code Session::RegLogonName(std::string* name) {
    *name = logonName_.substr(0, 47);
    return 0;
}

Code Session::RemoveLocalRegistryData() {
    // The local machine is the NT server named like this host, when the network has one: the
    // console's objects (administration object, license profiles, report definitions) go, for an
    // administrator of that server only.
    ServerStore* s = engine_->Server(LocalMachineName());
    if (!s || s->description.kind != ServerKind::NT) return REG_NOT_FOUND;
    std::lock_guard lock(s->mutex);
    try {
        if (Bindery(*s->db).AccessLevel(NtCaller(s)) != 0x33) return REG_ACCESS_DENIED;
        WriteTransaction tx(*s->db);
        auto st = s->db->Prepare("DELETE FROM objects WHERE type IN (?1, ?2, ?3)");
        st.Bind(1, int64_t(0x9620)).Bind(2, int64_t(0x0C29)).Bind(3, int64_t(0x0C31)).Run();
        tx.Commit();
    } catch (const std::exception&) {
        return 31;
    }
    return 0;
}

Code Session::RegDeInit() {
    registry_ = nullptr;
    return 0;
}

std::vector<std::string> Session::RegConnectedServers() { return registryServers_; }

Code Session::RegCreateObject(const std::string& name, uint16_t type, uint8_t flags, uint8_t security,
                              uint32_t creationTime) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.CreateObject(c, name, type, flags, security, creationTime));
    });
}
Code Session::RegCreateUser(const std::string& name, const std::string& password) {
    return WithRegistry([&](Bindery& b, const Caller& c) { return ToWindowsCode(b.CreateUser(c, name, password)); });
}
Code Session::RegDeleteObject(const std::string& name, uint16_t type) {
    return WithRegistry([&](Bindery& b, const Caller& c) { return ToWindowsCode(b.DeleteObject(c, name, type)); });
}
Code Session::RegRenameObject(const std::string& oldName, const std::string& newName, uint16_t type, uint16_t copy) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(copy ? b.CopyObject(c, oldName, newName, type) : b.RenameObject(c, oldName, newName, type));
    });
}
Code Session::RegScanObject(const std::string& searchName, uint16_t searchType, uint32_t* objectId, ObjectEntry* out) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.ScanObject(c, searchName, searchType, objectId, out), true);
    });
}
Code Session::RegGetObjectName(uint32_t objectId, std::string* name, uint16_t* type) {
    return WithRegistry([&](Bindery& b, const Caller& c) { return ToWindowsCode(b.GetObjectName(c, objectId, name, type)); });
}
Code Session::RegGetObjectID(const std::string& name, uint16_t type, uint32_t* objectId) {
    return WithRegistry([&](Bindery& b, const Caller& c) { return ToWindowsCode(b.GetObjectID(c, name, type, objectId)); });
}
Code Session::RegCreateProperty(const std::string& name, uint16_t type, const std::string& property, uint8_t flags,
                                uint8_t security) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.CreateProperty(c, name, type, property, flags, security));
    });
}
Code Session::RegDeleteProperty(const std::string& name, uint16_t type, const std::string& property) {
    return WithRegistry([&](Bindery& b, const Caller& c) { return ToWindowsCode(b.DeleteProperty(c, name, type, property)); });
}

namespace {

bool IsShares(const std::string& name, uint16_t type) { return type == kTypeShares && UpperName(name) == "SHARES"; }
bool IsUsers(const std::string& name, uint16_t type) { return type == kTypeUsersPseudo && UpperName(name) == "USERS"; }

// The properties of the "Shares" and "Users" pseudo-objects: name and 128-byte value.
std::vector<std::pair<std::string, SegmentData>> PseudoProperties(Bindery& b, const ServerDescription& d, bool shares) {
    std::vector<std::pair<std::string, SegmentData>> out;
    if (shares) {
        std::vector<std::pair<std::string, std::string>> list = d.shares;
        if (list.empty())
            for (const auto& v : d.volumes) list.emplace_back(v.name, v.name + ":\\");
        for (const auto& [name, path] : list) {
            SegmentData seg{};
            std::memcpy(seg.data(), path.data(), std::min<size_t>(path.size(), kSegmentSize - 1));
            out.emplace_back(UpperName(name), seg);
        }
        return out;
    }
    uint32_t id = 0xFFFFFFFFu;
    ObjectEntry e;
    while (b.ScanObject(Caller::Server(), "*", kTypeUser, &id, &e) == 0) {
        SegmentData seg{};
        seg[0] = uint8_t(e.id);
        seg[1] = uint8_t(e.id >> 8);
        seg[2] = uint8_t(e.id >> 16);
        seg[3] = uint8_t(e.id >> 24);
        out.emplace_back(e.name, seg);
    }
    return out;
}

}  // namespace

Code Session::RegScanProperty(const std::string& name, uint16_t type, const std::string& searchProperty,
                              uint32_t* sequence, PropertyEntry* out) {
    if (registry_ && (IsShares(name, type) || IsUsers(name, type))) {
        return WithRegistry([&](Bindery& b, const Caller&) {
            auto props = PseudoProperties(b, registry_->description, IsShares(name, type));
            uint32_t start = (!sequence || *sequence == 0xFFFFFFFFu) ? 0 : *sequence + 1;
            std::string pattern = UpperName(searchProperty);
            for (uint32_t i = start; i < props.size(); ++i) {
                if (!WildcardMatch(pattern, UpperName(props[i].first))) continue;
                if (sequence) *sequence = i;
                if (out) {
                    *out = PropertyEntry{props[i].first, 0, 0x31, true, false};
                    for (uint32_t j = i + 1; j < props.size(); ++j)
                        if (WildcardMatch(pattern, UpperName(props[j].first))) out->moreProperties = true;
                }
                return Code(0);
            }
            return Code(REG_NO_MORE_ITEMS);
        });
    }
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.ScanProperty(c, name, type, searchProperty, sequence, out), true);
    });
}

Code Session::RegReadPropertyValue(const std::string& name, uint16_t type, const std::string& property,
                                   uint8_t segment, Segment* io) {
    if (type == kTypeNtDirectory && UpperName(property) == "METER_PATH")
        return NtDirectoryEntry(name, segment, io);
    if (type == kTypeServiceRequest) {
        // The record names the NT server whose metering service is asked (bytes 0-47), whatever
        // registry REG_Init opened; an empty name asks the opened one.
        const char* record = reinterpret_cast<const char*>(io->data.data());
        std::string named(record, strnlen(record, 48));
        while (!named.empty() && named[0] == '\\') named.erase(0, 1);
        ServerStore* service = named.empty() ? registry_ : engine_->Server(named);
        if (!service) return named.empty() ? REG_NOT_INITIALISED : REG_NETPATH_NOT_FOUND;
        if (service->description.kind != ServerKind::NT) return REG_NETPATH_NOT_FOUND;
        try {
            return MeteringService(*service).NtRecord(NtCaller(service), &io->data);
        } catch (const std::exception&) {
            return 31;
        }
    }
    if (!registry_) return REG_NOT_INITIALISED;
    if (MeteringService::IsPseudoObjectType(type)) {
        Code code = 0;
        MeteringService(*registry_).PseudoObject(NtCaller(registry_), type, true, &io->data, &code);
        return code;
    }
    if (IsShares(name, type) || IsUsers(name, type)) {
        return WithRegistry([&](Bindery& b, const Caller&) {
            if (segment != 1) return Code(REG_NOT_FOUND);
            for (const auto& [propName, value] : PseudoProperties(b, registry_->description, IsShares(name, type)))
                if (propName == UpperName(property)) {
                    io->data = value;
                    io->more = 0;
                    io->flags = 0;
                    return Code(0);
                }
            return Code(REG_NOT_FOUND);
        });
    }
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.ReadPropertyValue(c, name, type, property, segment, io));
    });
}

Code Session::RegWritePropertyValue(const std::string& name, uint16_t type, const std::string& property,
                                    uint8_t segment, const SegmentData& data, uint8_t more) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.WritePropertyValue(c, name, type, property, segment, data, more));
    });
}
Code Session::RegAddObjectToSet(const std::string& name, uint16_t type, const std::string& property,
                                const std::string& member, uint16_t memberType) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.AddObjectToSet(c, name, type, property, member, memberType));
    });
}
Code Session::RegDeleteObjectFromSet(const std::string& name, uint16_t type, const std::string& property,
                                     const std::string& member, uint16_t memberType) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.DeleteObjectFromSet(c, name, type, property, member, memberType));
    });
}
Code Session::RegIsObjectInSet(const std::string& name, uint16_t type, const std::string& property,
                               const std::string& member, uint16_t memberType) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.IsObjectInSet(c, name, type, property, member, memberType));
    });
}
Code Session::RegVerifyObjectPassword(const std::string& name, uint16_t type, const std::string& password) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        bool has = false;
        if (Code code = b.HasPassword(c, name, type, &has)) return ToWindowsCode(code);
        if (!has) return Code(REG_NOT_FOUND);
        return ToWindowsCode(b.VerifyObjectPassword(c, name, type, password));
    });
}
Code Session::RegChangeObjectPassword(const std::string& name, uint16_t type, const std::string& oldPassword,
                                      const std::string& newPassword) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.ChangeObjectPassword(c, name, type, oldPassword, newPassword));
    });
}
Code Session::RegGetBinderyAccessLevel(uint8_t* accessLevel, uint32_t* objectId) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        if (accessLevel) *accessLevel = b.AccessLevel(c);
        if (objectId) *objectId = c.objectId;
        return Code(0);
    });
}

// ----- Microsoft network -------------------------------------------------------------------------

std::vector<std::string> Session::MsNetDomains() {
    std::vector<std::string> out;
    for (const auto& s : engine_->Description().servers)
        if (s.kind == ServerKind::NT && std::find(out.begin(), out.end(), s.domain) == out.end()) out.push_back(s.domain);
    return out;
}

std::vector<std::string> Session::MsNetServers(const std::string& domain) {
    std::vector<std::string> out;
    for (const auto& s : engine_->Description().servers)
        if (s.kind == ServerKind::NT && UpperName(s.domain) == UpperName(domain)) out.push_back(s.name);
    return out;
}

Code Session::MsUsers(const std::string& serverOrDomain, std::vector<std::string>* out) {
    std::string name = serverOrDomain;
    while (!name.empty() && name[0] == '\\') name.erase(0, 1);
    std::vector<ServerStore*> stores;
    if (ServerStore* s = engine_->Server(name); s && s->description.kind == ServerKind::NT) stores.push_back(s);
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
                if (std::find(out->begin(), out->end(), e.name) == out->end()) out->push_back(e.name);
        } catch (const std::exception&) {
            return 31;
        }
    }
    return 0;
}

// ----- IPX ---------------------------------------------------------------------------------------

Code Session::IpxInitialize() {
    if (!ipxUp_) {
        node_ = engine_->Ipx().NewNode();
        ipxUp_ = true;
    }
    return 0;
}

Code Session::IpxOpenSocket(uint16_t* socket) {
    if (!ipxUp_) IpxInitialize();
    Code code = engine_->Ipx().Open(node_, socket);
    if (code == 0) sockets_.push_back(*socket);
    return code;
}

Code Session::IpxCloseSocket(uint16_t socket) {
    if (!ipxUp_) return 0xFF;
    sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), socket), sockets_.end());
    return engine_->Ipx().Close(node_, socket);
}

IpxAddress Session::IpxLocalAddress() {
    if (!ipxUp_) IpxInitialize();
    return IpxAddress{kWorkstationNetwork, node_, 0};
}

Code Session::IpxSend(uint16_t socket, const std::vector<uint8_t>& packet) {
    if (!ipxUp_ || std::find(sockets_.begin(), sockets_.end(), socket) == sockets_.end()) return 0xFF;
    if (packet.size() < kIpxHeaderSize || packet.size() > 576) return 0xFF;
    std::vector<uint8_t> p = packet;
    p[0] = p[1] = 0xFF;  // checksum
    p[2] = uint8_t(p.size() >> 8);
    p[3] = uint8_t(p.size());
    p[4] = 0;  // transport control
    uint8_t* src = p.data() + 18;
    src[0] = uint8_t(kWorkstationNetwork >> 24);
    src[1] = uint8_t(kWorkstationNetwork >> 16);
    src[2] = uint8_t(kWorkstationNetwork >> 8);
    src[3] = uint8_t(kWorkstationNetwork);
    std::copy(node_.begin(), node_.end(), src + 4);
    src[10] = uint8_t(socket >> 8);
    src[11] = uint8_t(socket);
    return engine_->Ipx().Route(p);
}

Code Session::IpxReceive(uint16_t socket, std::vector<uint8_t>* packet) {
    if (!ipxUp_) return 0xFF;
    return engine_->Ipx().Receive(node_, socket, packet);
}

Code Session::IpxGetLocalTarget(const IpxAddress& destination, std::array<uint8_t, 6>* immediate,
                                uint16_t* transportTime) {
    if (destination.network == kWorkstationNetwork) {
        *immediate = destination.node;
    } else if (ServerStore* s = engine_->Ipx().ServerOn(destination.network)) {
        *immediate = s->description.node;  // each server routes to its own internal network
    } else {
        return 0xFA;  // no path to the network
    }
    if (transportTime) *transportTime = 1;
    return 0;
}

}  // namespace qx::network
