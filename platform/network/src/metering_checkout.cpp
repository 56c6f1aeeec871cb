// Requests 50 (check a license out) and 51 (check it in) of the metering service, and the
// stations' workstation addresses that a check-out entry carries.
#include "metering_checkout.h"

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "qxclock.h"
#include "qxnw.h"
#include "session.h"
#include "session_internal.h"  // ProcessAlive, LoginTimeFields: as the stations report them

namespace qx::network {
namespace {

using namespace checkout_layout;

// ProfileById compares an object's type with this value, so the ID of a user or of another kind of
// object is not accepted as a license profile.
constexpr uint16_t kProfileType = 0x290C;
constexpr const char* kCheckOutTable = "DEPTH_OUT";

// The payload fields are put together byte by byte, so they may lie at odd offsets and read the
// same on every host: bytes 34 12 give 0x1234.
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// The network number is the one payload field read high byte first, as the table entry stores it.
uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

void CreateConnectionSchemas(Database& db) {
    db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS station_addresses (
  station INTEGER PRIMARY KEY,
  network INTEGER NOT NULL,
  node BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS nt_connections (
  number INTEGER PRIMARY KEY,         -- 1 to 1000
  owner TEXT NOT NULL,                -- the workstation session holding it
  pid INTEGER NOT NULL,               -- the process of that session
  object_id INTEGER NOT NULL,         -- the user logged on
  login_time INTEGER NOT NULL,
  workstation TEXT NOT NULL,
  address BLOB NOT NULL);
)sql");
}

namespace {

// Gives the first row whose process still lives and passes over the others. Both callers must
// select the columns in the order number, object_id, login_time, workstation, address, pid,
// because they are read here by position. On false, out is left as it was.
bool ReadNtConnection(Statement& st, NtConnection* out) {
    while (st.Step()) {
        if (!session_detail::ProcessAlive(st.Int(5))) continue;
        out->number = uint16_t(st.Int(0));
        out->objectId = uint32_t(st.Int(1));
        out->loginTime = st.Int(2);
        out->workstation = st.Text(3);
        // Zeroed first, so that a stored address shorter than six bytes ends in zeros; a longer
        // one is cut to six.
        out->address.fill(0);
        std::vector<uint8_t> a = st.Blob(4);
        std::copy_n(a.begin(), std::min<size_t>(a.size(), out->address.size()),
                    out->address.begin());
        return true;
    }
    return false;
}

}  // namespace

bool FindNtConnection(Database& db, uint16_t number, NtConnection* out) {
    auto st = db.Prepare(
        "SELECT number, object_id, login_time, workstation, address, pid FROM nt_connections "
        "WHERE number = ?1");
    st.Bind(1, int64_t(number));
    return ReadNtConnection(st, out);
}

// Several rows may carry the same workstation name, since only the number is unique; the
// lowest-numbered one with a live process is returned.
bool FindNtWorkstation(Database& db, const std::string& workstation, NtConnection* out) {
    auto st = db.Prepare(
        "SELECT number, object_id, login_time, workstation, address, pid FROM nt_connections "
        "WHERE upper(workstation) = upper(?1) ORDER BY number");
    st.Bind(1, workstation);
    return ReadNtConnection(st, out);
}

int CountNtConnections(Database& db) {
    // The numbers of ended connections are gathered first and deleted once the SELECT statement
    // has gone out of scope, so that no row is removed from the table while it is being stepped
    // through.
    std::vector<int64_t> dead;
    int count = 0;
    {
        auto st = db.Prepare("SELECT number, pid FROM nt_connections");
        while (st.Step())
            if (session_detail::ProcessAlive(st.Int(1)))
                ++count;
            else
                dead.push_back(st.Int(0));
    }
    for (int64_t number : dead) {
        auto del = db.Prepare("DELETE FROM nt_connections WHERE number = ?1");
        del.Bind(1, number).Run();
    }
    return count;
}

void RecordStationAddress(Database& db, uint16_t station, uint32_t network,
                          const std::array<uint8_t, 6>& node) {
    auto st = db.Prepare(
        "INSERT OR REPLACE INTO station_addresses(station, network, node) VALUES(?1, ?2, ?3)");
    st.Bind(1, int64_t(station)).Bind(2, int64_t(network)).BindBlob(3, node.data(), node.size());
    st.Run();
}

bool CheckOuts::ProfileById(uint32_t id, std::string* name) {
    uint16_t type = 0;
    return id != 0 && bindery_.Describe(id, name, &type) && type == kProfileType;
}

// The station is logged in now, by a live process, with exactly the login time the request
// carries (the 7 bytes of the connection information): a request about a login that has ended
// (or a station number guessed) is refused.
bool CheckOuts::StationOf(uint16_t station, const uint8_t* loginTime, uint32_t* objectId,
                          uint32_t* network, std::array<uint8_t, 6>* node) {
    // The left join keeps a station for which no address was recorded; an inner join would drop
    // its row and the login would be refused.
    auto st = store_.db->Prepare(
        "SELECT s.object_id, s.login_time, s.pid, a.network, a.node FROM stations s "
        "LEFT JOIN station_addresses a ON a.station = s.station WHERE s.station = ?1");
    st.Bind(1, int64_t(station));
    // The row must exist before its columns are read. Object ID 0 means that nobody is logged in
    // at the station.
    if (!st.Step() || st.Int(0) == 0 || !session_detail::ProcessAlive(st.Int(2))) return false;
    std::array<uint8_t, 7> fields = session_detail::LoginTimeFields(st.Int(1));
    // All seven bytes must match, so a later login at the same station number does not pass for
    // the one the request means.
    if (std::memcmp(fields.data(), loginTime, fields.size()) != 0) return false;
    *objectId = uint32_t(st.Int(0));
    *network = uint32_t(st.Int(3));
    node->fill(0);
    std::vector<uint8_t> n = st.Blob(4);
    std::copy_n(n.begin(), std::min<size_t>(n.size(), node->size()), node->begin());
    return true;
}

// The cheap refusals come first: login, rights, marker and profile are checked before the
// transaction is opened. The station check and the table search then run in the same transaction
// as the write, so the entry is chosen and filled as one step.
Code CheckOuts::CheckOut(const Caller& caller, bool mayManage, const uint8_t* payload) {
    if (caller.objectId == 0) return session_detail::kNotLoggedIn;
    if (!mayManage) return kCheckOutNoRights;
    if (Le16(payload + kOutMarker) != kOutMarkerValue) return 0x8816;
    std::string profile;
    if (!ProfileById(Le32(payload + kOutProfileId), &profile)) return kCheckOutNoProfile;
    WriteTransaction tx(*store_.db);
    uint32_t user = 0, network = 0;
    std::array<uint8_t, 6> node{};
    if (!StationOf(Le16(payload + kOutStation), payload + kOutLoginTime, &user, &network, &node))
        return kCheckOutBadStation;
    Code code = AddEntry(profile, user, network, node);
    // AddEntry may already have created the property or changed the flag of an earlier segment
    // when its last write fails, so any other code leaves without a commit.
    if (code == 0) tx.Commit();
    return code;
}

// On NT the connection is one of the server's NT connections, checked the same way: in use now
// with the login time the request carries (year, month, day, hour, minute, second, day of
// week), and at the workstation the request names. Its entry carries network 0 and the
// workstation's IPv4 address.
Code CheckOuts::CheckOutNt(const Caller& caller, bool mayManage, const uint8_t* payload) {
    if (caller.objectId == 0) return session_detail::kNotLoggedIn;
    if (!mayManage) return kCheckOutNoRights;
    if (Le16(payload + kOutMarker) != kOutMarkerValue) return 0x8816;
    std::string profile;
    if (!ProfileById(Le32(payload + kOutProfileId), &profile)) return kCheckOutNoProfile;
    WriteTransaction tx(*store_.db);
    NtConnection c;
    // The name field is 50 - 20 = 30 bytes; the bound ends a name that fills it without a closing
    // zero before the next field begins.
    const std::string workstation(
        reinterpret_cast<const char*>(payload + kOutNtWorkstation),
        strnlen(reinterpret_cast<const char*>(payload + kOutNtWorkstation),
                kOutNtProfile - kOutNtWorkstation));
    if (!FindNtConnection(*store_.db, Le16(payload + kOutStation), &c) ||
        UpperName(c.workstation) != UpperName(workstation))
        return kCheckOutBadStation;
    std::array<uint8_t, 7> fields = session_detail::LoginTimeFields(c.loginTime);
    if (std::memcmp(fields.data(), payload + kOutLoginTime, fields.size()) != 0)
        return kCheckOutBadStation;
    Code code = AddEntry(profile, c.objectId, 0, c.address);
    if (code == 0) tx.Commit();
    return code;
}

// The first free entry of the segments there are (read until a read fails, as the console
// reads them), else a new segment after the last (at most kMaxSegments); a user holds a
// license offline once.
Code CheckOuts::AddEntry(const std::string& profile, uint32_t user, uint32_t network,
                         const std::array<uint8_t, 6>& node) {
    // The table is read and written as the server itself; whether the requester may do this was
    // settled by mayManage before this call.
    const Caller service = Caller::Server();
    Segment seg;
    int segment = 1, slot = -1;
    uint8_t more = 0;
    // A copy of the segment with the first free entry, needed because the search goes on and
    // overwrites seg.
    Segment free;
    int freeSegment = 0;
    for (; segment <= kMaxSegments; ++segment) {
        if (bindery_.ReadPropertyValue(service, profile, kProfileType, kCheckOutTable,
                                       uint8_t(segment), &seg) != 0)
            break;
        for (int i = 0; i < kEntriesPerSegment; ++i) {
            const uint8_t* e = seg.data.data() + i * kEntrySize;
            // The search does not stop at a free entry, since the user's own entry may stand in a
            // later segment. An entry is free when its user is 0, so user must not be 0 here, or a
            // free entry would count as already out.
            if (Le32(e + kEntryUser) == user) return kCheckOutAlreadyOut;
            if (slot < 0 && Le32(e + kEntryUser) == 0) {
                slot = i;
                free = seg;
                freeSegment = segment;
            }
        }
    }
    if (slot >= 0) {
        seg = free;
        segment = freeSegment;
        // An entry reused in the middle of the table keeps its segment's flag, so the segments
        // after it stay reachable.
        more = seg.more;
    } else {
        // The loop leaves segment at the first number that could not be read: with two segments,
        // reading 3 fails and last is 2. With all 200 full it ends at 201, last is 200, and the
        // table is full.
        const int last = segment - 1;  // the segments there are
        if (last + 1 > kMaxSegments) return kCheckOutTableFull;
        if (last == 0) {
            bindery_.CreateProperty(service, profile, kProfileType, kCheckOutTable, 0, 0x31);
        } else {
            // The segment before becomes "more follow".
            Segment before;
            if (bindery_.ReadPropertyValue(service, profile, kProfileType, kCheckOutTable,
                                           uint8_t(last), &before) == 0)
                bindery_.WritePropertyValue(service, profile, kProfileType, kCheckOutTable,
                                            uint8_t(last), before.data, 0xFF);
        }
        segment = last + 1;
        // seg may still hold the last segment read; clearing it makes the other four entries of
        // the new segment free.
        seg.data.fill(0);
        slot = 0;
        more = 0;
    }
    uint8_t* e = seg.data.data() + slot * kEntrySize;
    // Bytes 0, 1, 11, 12 and 23 of the entry are not written below and stay zero.
    std::memset(e, 0, kEntrySize);
    // The user goes in low byte first, as Le32 reads it back: 0x00010203 is stored as 03 02 01 00.
    for (int i = 0; i < 4; ++i) e[kEntryUser + i] = uint8_t(user >> (8 * i));
    const time_t now = time_t(QxClock_Now());
    std::tm t{};
    localtime_r(&now, &t);
    // tm_year counts from 1900, so 2024 is 124 and is stored as 24; the century is lost. tm_mon
    // counts from 0, hence the 1 added to the month.
    e[kEntryYear] = uint8_t(t.tm_year % 100);
    e[kEntryYear + 1] = uint8_t(t.tm_mon + 1);
    e[kEntryYear + 2] = uint8_t(t.tm_mday);
    e[kEntryYear + 3] = uint8_t(t.tm_hour);
    e[kEntryYear + 4] = uint8_t(t.tm_min);
    for (int i = 0; i < 4; ++i) e[kEntryNetwork + i] = uint8_t(network >> (8 * (3 - i)));
    std::memcpy(e + kEntryNode, node.data(), node.size());
    return bindery_.WritePropertyValue(service, profile, kProfileType, kCheckOutTable,
                                       uint8_t(segment), seg.data, more);
}

// Finds the entry by user, network and node together and clears it. No station or login time is
// checked, so a license can be returned after the user has logged out. Both transports use this
// method; for an entry made by CheckOutNt the request must carry network 0 and the same six
// address bytes.
Code CheckOuts::CheckIn(const Caller& caller, bool mayManage, const uint8_t* payload) {
    if (caller.objectId == 0) return session_detail::kNotLoggedIn;
    if (!mayManage) return kCheckOutNoRights;
    if (Le16(payload + kInMarker) != kInMarkerValue) return 0x8816;
    std::string profile;
    if (!ProfileById(Le32(payload + kInProfileId), &profile)) return kCheckOutNoProfile;
    const uint32_t user = Le32(payload + kInUserId);
    const uint32_t network = Be32(payload + kInNetwork);
    // User 0 marks a free entry; with network and node also zero it would match one, and the
    // check-in would succeed without returning anything.
    if (user == 0) return kCheckOutNoProfile;
    WriteTransaction tx(*store_.db);
    const Caller service = Caller::Server();
    Segment seg;
    for (int segment = 1; segment <= kMaxSegments; ++segment) {
        if (bindery_.ReadPropertyValue(service, profile, kProfileType, kCheckOutTable,
                                       uint8_t(segment), &seg) != 0)
            break;
        for (int i = 0; i < kEntriesPerSegment; ++i) {
            uint8_t* e = seg.data.data() + i * kEntrySize;
            if (Le32(e + kEntryUser) != user || Be32(e + kEntryNetwork) != network ||
                std::memcmp(e + kEntryNode, payload + kInNode, 6) != 0)
                continue;
            // The entry is emptied in place and the segment is written back with its own flag.
            // Later entries do not move up, and AddEntry can fill the gap again.
            std::memset(e, 0, kEntrySize);
            Code code = bindery_.WritePropertyValue(service, profile, kProfileType, kCheckOutTable,
                                                    uint8_t(segment), seg.data, seg.more);
            if (code != 0) return code;
            tx.Commit();
            return 0;
        }
    }
    // No entry matched, which gets the same answer as an unknown profile; nothing was written.
    return kCheckOutNoProfile;
}

}  // namespace qx::network
