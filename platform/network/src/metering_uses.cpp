// The license uses of the metering service: requests 60 (a program starts), 61 (it ended) and
// 62 (a queued request asks again), and the end of a station's uses at logout.
#include "metering_uses.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

#include "metering_uses_internal.h"
#include "qxclock.h"
#include "qxnw.h"
#include "session.h"
#include "session_internal.h"  // ProcessAlive, LoginTimeFields: as the stations report them

namespace qx::network {
namespace {

using namespace metering_detail;

// Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
// negative values, which a plain char may hold for codes from 128 up.
std::string Upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// A path as the service compares it: upper case, backslashes, no server part, "VOL:\\dir".
std::string NormalPath(std::string path) {
    // For example "srv/sys:apps/x.exe" becomes "SRV\SYS:APPS\X.EXE", loses "SRV\" and ends as
    // "SYS:\APPS\X.EXE". Only leading blanks are dropped, and a path without a colon keeps
    // whatever stands before its first directory.
    path = Upper(path);
    size_t first = path.find_first_not_of(' ');
    path = first == std::string::npos ? std::string() : path.substr(first);
    std::replace(path.begin(), path.end(), '/', '\\');
    size_t colon = path.find(':');
    if (colon != std::string::npos) {
        size_t sep = path.rfind('\\', colon);
        if (sep != std::string::npos) path.erase(0, sep + 1);  // "SERVER\\VOL:..."
        // The erase has moved the colon, so its position is looked up again before the backslash
        // is placed behind it. A bare "VOL:" stays as it is.
        colon = path.find(':');
        if (colon + 1 < path.size() && path[colon + 1] != '\\') path.insert(colon + 1, "\\");
    }
    return path;
}

std::string BaseName(const std::string& normal) {
    size_t cut = normal.find_last_of("\\:");
    return cut == std::string::npos ? normal : normal.substr(cut + 1);
}

// An entry of a file list names the program: a full path names that file, a bare name (8.3)
// that file in any directory.
bool EntryNames(const std::string& entry, const std::string& program) {
    std::string e = NormalPath(entry);
    // An empty entry has to be turned away here, because the bare-name comparison below would
    // match it with a program path that ends in a backslash.
    if (e.empty()) return false;
    if (e.find_first_of("\\:") != std::string::npos) return e == program;
    return e == BaseName(program);
}

}  // namespace

void CreateLicenseUseSchema(Database& db) {
    // IF NOT EXISTS lets this run on a database that already has the table. AUTOINCREMENT keeps
    // SQLite from giving a deleted row's token to a later use, so a workstation's old token cannot
    // point at someone else's license.
    db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS license_uses (
  token INTEGER PRIMARY KEY AUTOINCREMENT,
  license TEXT NOT NULL,            -- the license profile's name
  station INTEGER NOT NULL,
  object_id INTEGER NOT NULL,       -- the user
  login_time INTEGER NOT NULL,      -- the station's login (seconds), to tell a new login apart
  state INTEGER NOT NULL,           -- 0 in use, 1 queued
  slot INTEGER NOT NULL,            -- its DEPTH or QUEUE entry (from 0), -1 none
  since INTEGER NOT NULL,           -- start of the use or of the wait (seconds)
  network INTEGER NOT NULL,
  node BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS license_uses_by_license ON license_uses(license, state);
CREATE INDEX IF NOT EXISTS license_uses_by_station ON license_uses(station);
)sql");
}

// ----- who asks --------------------------------------------------------------------------------

bool LicenseUses::StationIsCaller(const Caller& caller, uint16_t station, int64_t* loginTime) {
    if (caller.objectId == 0 || station == 0) return false;
    auto st =
        store_.db->Prepare("SELECT object_id, login_time, pid FROM stations WHERE station = ?1");
    st.Bind(1, int64_t(station));
    // The station must have a row, belong to the calling user and still have a live process. The
    // login time is handed out only then, and the callers store it with a use or compare it with
    // the stored one.
    if (!st.Step() || uint32_t(st.Int(0)) != caller.objectId ||
        !session_detail::ProcessAlive(st.Int(2)))
        return false;
    *loginTime = st.Int(1);
    return true;
}

bool LicenseUses::StationLive(uint16_t station, uint32_t objectId, int64_t loginTime) {
    auto st =
        store_.db->Prepare("SELECT object_id, login_time, pid FROM stations WHERE station = ?1");
    st.Bind(1, int64_t(station));
    // Compares the login time as well as the user: the same user logging in again on the same
    // station number gets a new time, so uses of the earlier login count as stale.
    return st.Step() && uint32_t(st.Int(0)) == objectId && st.Int(1) == loginTime &&
           session_detail::ProcessAlive(st.Int(2));
}

// ----- the profiles ----------------------------------------------------------------------------

bool LicenseUses::ReadProfile(const std::string& name, Profile* p) {
    const bool nds = store_.description.kind == ServerKind::NetWare4;
    p->name = name;
    p->identification = nds ? "IDENTIFICATION4" : "IDENTIFICATION";
    p->queue = nds ? "QUEUE4" : "QUEUE";
    const Caller service = Caller::Server();
    // A missing object is the only failure. Missing properties get defaults, so callers may rely
    // on maximum and options after a true result.
    if (bindery_.GetObjectID(service, name, kProfileType, &p->id) != 0) return false;
    Segment seg;
    if (bindery_.ReadPropertyValue(service, name, kProfileType, p->identification, 1, &seg) == 0) {
        // The maximum is stored low byte first: bytes 44 and 1 give 44 + 256 = 300. The hold time
        // is cut to 30 minutes at most.
        p->maximum = uint16_t(seg.data[0] | seg.data[1] << 8);
        p->holdMinutes = std::min<uint8_t>(seg.data[2], 30);
    } else {
        p->maximum = 1;  // as the console repairs a profile without it
    }
    // Without OPTIONS all bytes stay zero, which means no restricted hours and no suite.
    p->options.fill(0);
    if (bindery_.ReadPropertyValue(service, name, kProfileType, "OPTIONS", 1, &seg) == 0)
        p->options = seg.data;
    return true;
}

// The set property's member IDs (high byte first, 32 per segment, 0 free).
static std::set<uint32_t> SetMembers(Bindery& b, const std::string& name, uint16_t type,
                                     const char* property) {
    std::set<uint32_t> ids;
    Segment seg;
    for (int n = 1; n <= kMaxSegments; ++n) {
        // A segment that cannot be read ends the set just as a zero "more" byte does, so a missing
        // property gives an empty set.
        if (b.ReadPropertyValue(Caller::Server(), name, type, property, uint8_t(n), &seg) != 0)
            break;
        for (size_t i = 0; i < kIdsPerSegment; ++i)
            if (uint32_t id = SetMemberAt(seg.data.data(), i)) ids.insert(id);
        if (seg.more == 0) break;
    }
    return ids;
}

// The first profile (in object order) one of whose file lists names the program and whose
// tracked groups, when it has any, hold one of the user's groups. A profile naming the program
// in a metered list wins over one that only tracks it.
bool LicenseUses::FindProfile(uint32_t userId, const std::string& program, Profile* out) {
    std::string userName;
    uint16_t userType = 0;
    if (!bindery_.Describe(userId, &userName, &userType)) return false;
    const std::string normal = NormalPath(program);
    // The profiles naming the program, in object order: metered ones, then tracked ones.
    std::vector<std::string> metered, tracked;
    for (const auto& v : bindery_.ValuesOfType(kProfileType, "FN")) {
        if (!EntryNames(TextOf(v.data.data(), kSegmentSize), normal)) continue;
        // The property a value was found in decides the kind of metering. Values from properties
        // that are neither metered lists nor the tracked list are passed over.
        const bool isMetered = std::any_of(std::begin(kMeteredLists), std::end(kMeteredLists),
                                           [&](const char* list) { return v.property == list; });
        if (!isMetered && v.property != kTrackedList) continue;
        std::vector<std::string>& into = isMetered ? metered : tracked;
        // A profile may name the program more than once, for instance by full path and by bare
        // name; it is kept once, at its first position.
        if (std::find(into.begin(), into.end(), v.object) == into.end()) into.push_back(v.object);
    }
    std::optional<std::set<uint32_t>> userGroups;
    auto allowed = [&](const std::string& profile) {
        std::set<uint32_t> groups = SetMembers(bindery_, profile, kProfileType, "GROUPS");
        // A profile without groups applies to every user. The user's own groups are read at the
        // first profile that needs them and then reused for the rest.
        if (groups.empty()) return true;
        if (!userGroups) userGroups = SetMembers(bindery_, userName, userType, "GROUPS_I'M_IN");
        return std::any_of(groups.begin(), groups.end(),
                           [&](uint32_t g) { return userGroups->count(g) != 0; });
    };
    for (auto* list : {&metered, &tracked})
        for (const std::string& name : *list) {
            // A profile that does not apply to the user, or cannot be read, does not end the
            // search. A tracked profile is therefore still found when all the metered ones drop
            // out.
            if (!allowed(name) || !ReadProfile(name, out)) continue;
            out->tracked = list == &tracked;
            return true;
        }
    return false;
}

bool LicenseUses::UserExcluded(uint32_t userId) {
    std::string name;
    uint16_t type = 0;
    if (!bindery_.Describe(userId, &name, &type)) return false;
    // The bindery call returns 0 when the user is a member of the set, hence the comparison.
    return bindery_.IsObjectInSet(Caller::Server(), kAdminName, kAdminType, "EXCLUDE_METER", name,
                                  type) == 0;
}

// ----- the tables --------------------------------------------------------------------------------

std::vector<LicenseUses::Use> LicenseUses::UsesOf(const std::string& license) {
    // Returns a copy of the rows, so callers can update or delete them while they loop. The order
    // is oldest first, which PromoteQueued relies on; the token decides between requests made in
    // the same second.
    std::vector<Use> out;
    auto st = store_.db->Prepare(
        "SELECT token, license, station, object_id, login_time, state, slot, since, network, node "
        "FROM license_uses WHERE license = ?1 ORDER BY since, token");
    st.Bind(1, license);
    while (st.Step()) {
        Use u;
        u.token = uint32_t(st.Int(0));
        u.license = st.Text(1);
        u.station = uint16_t(st.Int(2));
        u.objectId = uint32_t(st.Int(3));
        u.loginTime = st.Int(4);
        u.state = int(st.Int(5));
        u.slot = int(st.Int(6));
        u.since = st.Int(7);
        u.from.number = u.station;
        u.from.network = uint32_t(st.Int(8));
        std::vector<uint8_t> node = st.Blob(9);
        // A stored node shorter than six bytes leaves the rest zero, and a longer one is cut.
        std::copy_n(node.begin(), std::min<size_t>(6, node.size()), u.from.node.begin());
        out.push_back(u);
    }
    return out;
}

bool LicenseUses::LoadUse(uint32_t token, Use* out) {
    // Finds the license first and then picks the row out of UsesOf, so that rows are decoded in
    // one place. On failure the output is left untouched; EndOne depends on this to keep the copy
    // it was given.
    auto st = store_.db->Prepare("SELECT license FROM license_uses WHERE token = ?1");
    st.Bind(1, int64_t(token));
    if (!st.Step()) return false;
    for (const Use& u : UsesOf(st.Text(0)))
        if (u.token == token) {
            *out = u;
            return true;
        }
    return false;
}

int LicenseUses::LiveCount(const std::string& license) {
    // Counts occupied DEPTH entries, not programs. Rows with slot -1, which are tracked uses and
    // further programs riding on a suite's seat, take no license and are left out.
    auto st = store_.db->Prepare(
        "SELECT COUNT(*) FROM license_uses WHERE license = ?1 AND state = 0 AND slot >= 0");
    st.Bind(1, license);
    st.Step();
    return int(st.Int(0));
}

int LicenseUses::FreeDepthSlot(const Profile& p) {
    const int entries = std::min<int>(p.maximum, kMaxDepthEntries);
    std::set<int> taken;
    for (const Use& u : UsesOf(p.name))
        if (u.state == kInUse) taken.insert(u.slot);
    // The number of taken entries is checked before looking for a gap, because the maximum may
    // have been lowered. With slots 3 and 4 in use and a new maximum of 2, slot 0 looks free, but
    // two licenses are already out, so the answer is -1.
    if (int(std::count_if(taken.begin(), taken.end(), [](int s) { return s >= 0; })) >= entries)
        return -1;
    for (int slot = 0; slot < entries; ++slot)
        if (!taken.count(slot)) return slot;
    return -1;
}

int LicenseUses::FreeQueueSlot(const Profile& p) {
    std::set<int> taken;
    for (const Use& u : UsesOf(p.name))
        if (u.state == kWaiting) taken.insert(u.slot);
    // The slot is only a place in the property, not a rank. If the request in slot 0 is granted
    // while slot 1 waits, a newcomer gets slot 0 but still comes second, since the order follows
    // the time of queueing.
    for (int slot = 0; slot < kQueueEntries; ++slot)
        if (!taken.count(slot)) return slot;
    return -1;
}

// DEPTH entry: connection, user, the connection's login time (month … day of week, as the
// connection information gives it), the start of the use (month, day, hour, minute). A null use
// frees the entry.
void LicenseUses::WriteDepthEntry(const Profile& p, int slot, const Use* use) {
    const Caller service = Caller::Server();
    // Slots count from 0 and segments from 1. If a segment held 8 entries, slot 9 would be the
    // second entry of segment 2.
    const int segment = slot / kDepthEntriesPerSegment + 1;
    Segment seg;
    // Segments in front of the wanted one that cannot be read are written as zeros with a "more"
    // byte of 0xFF, since further data follows. The property itself is created only when its first
    // segment is missing.
    for (int n = 1; n < segment; ++n)
        if (bindery_.ReadPropertyValue(service, p.name, kProfileType, "DEPTH", uint8_t(n), &seg) !=
            0) {
            if (n == 1) bindery_.CreateProperty(service, p.name, kProfileType, "DEPTH", 0, 0x31);
            bindery_.WritePropertyValue(service, p.name, kProfileType, "DEPTH", uint8_t(n),
                                        SegmentData{}, 0xFF);
        }
    uint8_t more = 0;
    if (bindery_.ReadPropertyValue(service, p.name, kProfileType, "DEPTH", uint8_t(segment),
                                   &seg) == 0) {
        // The segment is written back with the "more" byte it had, so that a change to one entry
        // does not cut off the segments behind it.
        more = seg.more;
    } else {
        if (segment == 1) bindery_.CreateProperty(service, p.name, kProfileType, "DEPTH", 0, 0x31);
        // The buffer may still hold an earlier segment read by the loop above; without clearing
        // it, those entries would be copied into the new segment.
        seg.data.fill(0);
    }
    uint8_t* e = seg.data.data() + (slot % kDepthEntriesPerSegment) * kDepthEntrySize;
    std::memset(e, 0, kDepthEntrySize);
    if (use) {
        e[0] = uint8_t(use->station);
        e[1] = uint8_t(use->station >> 8);
        for (int i = 0; i < 4; ++i) e[2 + i] = uint8_t(use->objectId >> (8 * i));
        std::array<uint8_t, 7> login = session_detail::LoginTimeFields(use->loginTime);
        // The first of the seven login fields is skipped; the other six fill bytes 6 to 11, right
        // before the start of the use.
        std::copy(login.begin() + 1, login.end(), e + 6);
        std::tm start = ServerTime(use->since);
        // std::tm counts months from 0, the entry from 1.
        e[12] = uint8_t(start.tm_mon + 1);
        e[13] = uint8_t(start.tm_mday);
        e[14] = uint8_t(start.tm_hour);
        e[15] = uint8_t(start.tm_min);
    }
    bindery_.WritePropertyValue(service, p.name, kProfileType, "DEPTH", uint8_t(segment), seg.data,
                                more);
}

// QUEUE / QUEUE4 entry: connection, login time (month … second), the time of queueing.
void LicenseUses::WriteQueueEntry(const Profile& p, int slot, const Use* use) {
    const Caller service = Caller::Server();
    Segment seg;
    uint8_t more = 0;
    if (bindery_.ReadPropertyValue(service, p.name, kProfileType, p.queue, 1, &seg) == 0) {
        more = seg.more;
    } else {
        // The queue fits in one segment, so unlike DEPTH there are no earlier segments to fill in.
        bindery_.CreateProperty(service, p.name, kProfileType, p.queue, 0, 0x31);
        seg.data.fill(0);
    }
    uint8_t* e = seg.data.data() + slot * kQueueEntrySize;
    std::memset(e, 0, kQueueEntrySize);
    if (use) {
        e[0] = uint8_t(use->station);
        e[1] = uint8_t(use->station >> 8);
        std::array<uint8_t, 7> login = session_detail::LoginTimeFields(use->loginTime);
        // Takes five fields and leaves out the last one, the day of the week, so they fill bytes 2
        // to 6 and the time of queueing starts at byte 7.
        std::copy(login.begin() + 1, login.begin() + 6, e + 2);
        std::tm queued = ServerTime(use->since);
        e[7] = uint8_t(queued.tm_mon + 1);
        e[8] = uint8_t(queued.tm_mday);
        e[9] = uint8_t(queued.tm_hour);
        e[10] = uint8_t(queued.tm_min);
    }
    bindery_.WritePropertyValue(service, p.name, kProfileType, p.queue, 1, seg.data, more);
}

uint32_t LicenseUses::Insert(const Profile& p, uint16_t station, uint32_t objectId,
                             int64_t loginTime, int state, int slot,
                             const RequestingStation& from) {
    auto st = store_.db->Prepare(
        "INSERT INTO license_uses(license, station, object_id, login_time, state, slot, since, "
        "network, node) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    st.Bind(1, p.name)
        .Bind(2, int64_t(station))
        .Bind(3, int64_t(objectId))
        .Bind(4, loginTime)
        .Bind(5, int64_t(state))
        .Bind(6, int64_t(slot))
        .Bind(7, QxClock_Now())
        .Bind(8, int64_t(from.network))
        .BindBlob(9, from.node.data(), from.node.size());
    st.Run();
    // Must be read before another insert on this connection, because it reports the latest one.
    // The result is the token the workstation later uses to poll or to end the use.
    return uint32_t(store_.db->LastInsertId());
}

// Ends one use or request: a use writes its record (1 at its program's end, 5 when purged) and
// frees its DEPTH entry; a request frees its QUEUE entry.
void LicenseUses::EndOne(const Profile& p, const Use& given, uint16_t code) {
    Use use = given;
    LoadUse(given.token, &use);  // a suite's seat may have passed to it since it was read
    if (use.state == kInUse) {
        // The record is written while the row still exists, so the live count passed along
        // includes the use that is ending if it holds a DEPTH entry.
        AppendRecord(p, code, use, QxClock_Now(), LiveCount(p.name));
        // When another program of the same station takes over the seat, the DEPTH entry stays as
        // it is. With A on slot 3 and B riding on it with -1, ending A moves 3 to B, and the entry
        // is cleared only when B ends too.
        if (use.slot >= 0 && !PassSuiteSeat(p, use)) WriteDepthEntry(p, use.slot, nullptr);
    } else {
        WriteQueueEntry(p, use.slot, nullptr);
    }
    auto del = store_.db->Prepare("DELETE FROM license_uses WHERE token = ?1");
    del.Bind(1, int64_t(use.token)).Run();
}

void LicenseUses::SweepStale(const Profile& p) {
    for (const Use& u : UsesOf(p.name))
        if (!StationLive(u.station, u.objectId, u.loginTime)) EndOne(p, u, kRecordPurged);
}

// Free entries go to the queued requests, oldest first; each station told that the license is
// held for it until its program takes it (at the latest by the end of the hold time).
void LicenseUses::PromoteQueued(const Profile& p) {
    if (p.tracked) return;
    // Works on a list read once, while each grant goes into the table at once. FreeDepthSlot reads
    // the table again on each round and so never gives the same slot twice.
    for (const Use& u : UsesOf(p.name)) {
        if (u.state != kWaiting) continue;
        int slot = FreeDepthSlot(p);
        // Stops instead of trying the next request, since a full license is full for all who wait.
        if (slot < 0) return;
        // The variable u still carries the QUEUE slot, while the copy below gets the DEPTH slot.
        // Both count from 0, so mixing them up would clear the wrong entry.
        WriteQueueEntry(p, u.slot, nullptr);
        Use granted = u;
        granted.state = kInUse;
        granted.slot = slot;
        // The start moves from the time of queueing to the time of the grant, so the waiting time
        // does not count as use.
        granted.since = QxClock_Now();
        auto st = store_.db->Prepare(
            "UPDATE license_uses SET state = 0, slot = ?1, since = ?2 WHERE token = ?3");
        st.Bind(1, int64_t(slot)).Bind(2, granted.since).Bind(3, int64_t(u.token)).Run();
        WriteDepthEntry(p, slot, &granted);
        NotifySignificantUse(p, LiveCount(p.name));
        // The time announced is the grant plus the hold time: granted at second 1000 with 5
        // minutes, it is 1300.
        SendStatus(u.station, kHeld, p.name, granted.since + int64_t(p.holdMinutes) * 60);
    }
}

// ----- the requests ------------------------------------------------------------------------------

void LicenseUses::Reply(std::vector<uint8_t>* reply, LicenseOutcome outcome, int message,
                        const Profile* p, uint32_t token) {
    uint8_t* r = reply->data();  // at least kLicenseReplySize bytes (checked by the dispatcher)
    // Clearing the whole reply first leaves unused fields zero. It also ends the name with a zero
    // byte, since at most one byte less than the field is copied.
    std::memset(r, 0, kLicenseReplySize);
    r[kLicenseReplyOutcome] = uint8_t(outcome);
    r[kLicenseReplyMessage] = uint8_t(message);
    if (p) {
        for (int i = 0; i < 4; ++i) r[kLicenseReplyProfileId + i] = uint8_t(p->id >> (8 * i));
        std::memcpy(r + kLicenseReplyName, p->name.data(),
                    std::min(p->name.size(), kLicenseReplyNameSize - 1));
    }
    // Low byte first: token 258 is sent as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) r[kLicenseReplyToken + i] = uint8_t(token >> (8 * i));
}

uint16_t LicenseUses::OpenProgram(const Caller& caller, const RequestingStation& station,
                                  const std::string& program, std::vector<uint8_t>* reply) {
    // A non-zero return means the request itself failed and no reply was filled in. Granted,
    // queued, rejected and not metered all return 0 and differ in the reply. The cast keeps
    // characters from 128 up from being taken for control characters where char is signed.
    if (program.empty() || program.size() > kLicenseMaxProgramPath ||
        std::any_of(program.begin(), program.end(),
                    [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        return 0x8816;
    // The transaction is opened before anything is read, so the choice of a free slot and the row
    // that takes it belong together.
    WriteTransaction tx(*store_.db);
    int64_t loginTime = 0;
    if (!StationIsCaller(caller, station.number, &loginTime)) return session_detail::kNotLoggedIn;
    Profile p;
    if (!FindProfile(caller.objectId, program, &p) || UserExcluded(caller.objectId)) {
        Reply(reply, LicenseOutcome::NotMetered, 0, nullptr, 0);
        return 0;
    }
    // This has to come before the sweep: from here on the profile may be the suite's, and the
    // clean-up, limits, slots and records below must all apply to that one.
    TakeSuiteLicense(&p);
    // Stale rows go first, so that entries left by dead stations become free and no license is
    // granted to a dead station's queued request.
    SweepStale(p);
    PromoteQueued(p);
    // Counts all rows of the station over all licenses, queued requests and tracked uses included.
    auto count = store_.db->Prepare("SELECT COUNT(*) FROM license_uses WHERE station = ?1");
    count.Bind(1, int64_t(station.number));
    count.Step();
    if (size_t(count.Int(0)) >= kLicenseMaxPerStation) return kLicenseTooMany;

    Use use;
    use.station = station.number;
    use.objectId = caller.objectId;
    use.loginTime = loginTime;
    use.since = QxClock_Now();
    use.from = station;
    // Tracking limits nothing: the use gets a row without a slot, before the hours, the maximum
    // and the queue are looked at. The row is there so that a record can be written when the
    // program ends.
    if (p.tracked) {
        use.token = Insert(p, station.number, caller.objectId, loginTime, kInUse, -1, station);
        tx.Commit();
        Reply(reply, LicenseOutcome::Granted, 0, &p, use.token);
        return 0;
    }
    auto reject = [&](int message) {
        SendStatus(station.number, message, p.name, 0);
        AppendRecord(p, kRecordRejected, use, use.since, LiveCount(p.name));
        // A rejection is committed too, since the sweep and the grants made above must last along
        // with the rejection's record.
        tx.Commit();
        Reply(reply, LicenseOutcome::Rejected, message, &p, 0);
        return Code(0);
    };
    // A restricted hour of the week refuses every request.
    std::tm now = ServerTime(use.since);
    int hourOfWeek = now.tm_wday * 24 + now.tm_hour;
    // One bit per hour, counted from Sunday midnight, low bit first. Tuesday 10:00 is 2 * 24 + 10
    // = 58, which is bit 2 of byte 7 of the bitmap.
    if (p.options[kTimeBitmap + hourOfWeek / 8] >> (hourOfWeek % 8) & 1)
        return reject(kUnavailable);
    if (p.maximum == 0) return reject(kUnavailable);  // blocked
    // The same station asking again while its request waits.
    for (const Use& u : UsesOf(p.name))
        if (u.state == kWaiting && u.station == station.number && u.loginTime == loginTime) {
            SendStatus(station.number, kStillQueued, p.name, 0);
            tx.Commit();
            Reply(reply, LicenseOutcome::Queued, kStillQueued, &p, u.token);
            return 0;
        }
    // Comes after the restricted hours and the block, which hold for further programs of a suite
    // as well, but before the queue check, because riding on the station's own seat takes nothing
    // from those who wait.
    if (uint32_t shared = ShareSuiteSeat(p, use)) {
        tx.Commit();
        Reply(reply, LicenseOutcome::Granted, 0, &p, shared);
        return 0;
    }
    bool someoneWaits = false;
    for (const Use& u : UsesOf(p.name)) someoneWaits = someoneWaits || u.state == kWaiting;
    // While anyone is waiting, a newcomer is not given an entry directly and so cannot overtake
    // the queue.
    int slot = someoneWaits ? -1 : FreeDepthSlot(p);
    if (slot >= 0) {
        use.state = kInUse;
        use.slot = slot;
        use.token = Insert(p, station.number, caller.objectId, loginTime, kInUse, slot, station);
        WriteDepthEntry(p, slot, &use);
        NotifySignificantUse(p, LiveCount(p.name));
        tx.Commit();
        Reply(reply, LicenseOutcome::Granted, 0, &p, use.token);
        return 0;
    }
    // A hold time of 0 turns queueing off for the license; the request is then refused in the same
    // way as when the queue is full.
    int queueSlot = p.holdMinutes == 0 ? -1 : FreeQueueSlot(p);
    if (queueSlot < 0) return reject(kCannotQueue);
    use.state = kWaiting;
    use.slot = queueSlot;
    use.token = Insert(p, station.number, caller.objectId, loginTime, kWaiting, queueSlot, station);
    WriteQueueEntry(p, queueSlot, &use);
    SendStatus(station.number, kQueuedMessage, p.name, 0);
    AppendRecord(p, kRecordQueued, use, use.since, LiveCount(p.name));
    tx.Commit();
    Reply(reply, LicenseOutcome::Queued, kQueuedMessage, &p, use.token);
    return 0;
}

uint16_t LicenseUses::PollRequest(const Caller& caller, const RequestingStation& station,
                                  uint32_t token, std::vector<uint8_t>* reply) {
    WriteTransaction tx(*store_.db);
    int64_t loginTime = 0;
    if (!StationIsCaller(caller, station.number, &loginTime)) return session_detail::kNotLoggedIn;
    Use use;
    // A token counts only for the station, user and login that obtained it. Someone else's token
    // gets the same answer as an unknown one.
    if (!LoadUse(token, &use) || use.station != station.number || use.objectId != caller.objectId ||
        use.loginTime != loginTime)
        return kLicenseNoSuchUse;
    Profile p;
    if (!ReadProfile(use.license, &p)) return kLicenseNoSuchUse;
    SweepStale(p);
    PromoteQueued(p);
    // PromoteQueued may just have granted this very request in the table, while the copy read
    // above would still show it as waiting.
    LoadUse(token, &use);
    if (use.state == kInUse) {
        tx.Commit();
        Reply(reply, LicenseOutcome::Granted, 0, &p, token);
        return 0;
    }
    // Checked only after the promotion, so an entry that is free at the last moment still goes to
    // the request. With a hold time of 10 minutes, a poll 600 seconds after queueing is refused.
    if (QxClock_Now() - use.since >= int64_t(p.holdMinutes) * 60) {
        // The hold time is over: the request is refused.
        WriteQueueEntry(p, use.slot, nullptr);
        auto del = store_.db->Prepare("DELETE FROM license_uses WHERE token = ?1");
        del.Bind(1, int64_t(token)).Run();
        SendStatus(station.number, kUnavailable, p.name, 0);
        AppendRecord(p, kRecordRejected, use, QxClock_Now(), LiveCount(p.name));
        tx.Commit();
        Reply(reply, LicenseOutcome::Rejected, kUnavailable, &p, 0);
        return 0;
    }
    // Nothing changed for this request, but the sweep and the grants to others must be kept.
    tx.Commit();
    Reply(reply, LicenseOutcome::Queued, 0, &p, token);
    return 0;
}

uint16_t LicenseUses::EndUse(const Caller& caller, const RequestingStation& station, uint32_t token,
                             std::vector<uint8_t>* reply) {
    WriteTransaction tx(*store_.db);
    int64_t loginTime = 0;
    if (!StationIsCaller(caller, station.number, &loginTime)) return session_detail::kNotLoggedIn;
    Use use;
    if (!LoadUse(token, &use) || use.station != station.number || use.objectId != caller.objectId ||
        use.loginTime != loginTime)
        return kLicenseNoSuchUse;
    Profile p;
    // The profile may have been deleted while the program ran. Its name, taken from the row, is
    // then enough to end the use; nobody is promoted, because the maximum is not known.
    bool known = ReadProfile(use.license, &p);
    if (!known) p.name = use.license;
    // Also accepts a token that is still waiting: EndOne goes by the state and then just drops the
    // request from the queue, without a record.
    EndOne(p, use, kRecordUse);
    if (known) PromoteQueued(p);
    tx.Commit();
    Reply(reply, LicenseOutcome::Ended, 0, known ? &p : nullptr, token);
    return 0;
}

void LicenseUses::EndStation(uint16_t station) {
    // Takes the store's lock itself, which the three request methods do not do.
    std::lock_guard lock(store_.mutex);
    WriteTransaction tx(*store_.db);
    // The names are gathered before any row is deleted, so the query is finished by the time its
    // table changes. The set also gives a fixed order.
    std::set<std::string> licenses;
    auto st = store_.db->Prepare("SELECT DISTINCT license FROM license_uses WHERE station = ?1");
    st.Bind(1, int64_t(station));
    while (st.Step()) licenses.insert(st.Text(0));
    for (const std::string& license : licenses) {
        Profile p;
        bool known = ReadProfile(license, &p);
        if (!known) p.name = license;
        // Several programs on one suite seat end one after another here; the seat passes along
        // among them and its DEPTH entry is cleared with the last.
        for (const Use& u : UsesOf(license))
            if (u.station == station) EndOne(p, u, kRecordPurged);
        // Promotion waits until all of the station's rows for the license are gone. Done earlier,
        // it could grant a freed entry to a queued request of the station that is just leaving.
        if (known) PromoteQueued(p);
    }
    tx.Commit();
}

}  // namespace qx::network
