/*
 * Keeps a server's bindery in an SQL database: objects own properties, and a property's value is a
 * run of numbered 128-byte segments. Most calls open a transaction, take the caller's level from
 * LevelOf, pass through the chain OpenObject, OpenProperty, OpenValue, OpenSet as far as they
 * need, then run their SQL. A change counts only once Commit is reached, so a refused call returns
 * before it. Object types arrive and leave with their bytes swapped but are stored unswapped, and
 * names are stored in upper case. CreateAdministrator, Authenticate, Describe and ValuesOfType
 * take no caller and check no rights.
 */
#include "bindery.h"

#include <cstring>

#include "password.h"
#include "qxnw.h"

namespace qx::network {
namespace {

// The property flag bit that marks a set, whose segments hold object IDs. The SQL in LevelOf and
// RemoveFromAllSets tests the same bit as a literal 2, so the three must change together.
constexpr uint8_t kSetFlag = 0x02;
// The ID NextObjectId tries first in a database whose meta table holds no counter yet.
constexpr uint32_t kFirstObjectId = 0x00010001;

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Names: 1…max characters, printable, no wildcards unless allowed.
Code CheckName(const std::string& name, size_t max, bool wildcardsAllowed) {
    // The size is counted in bytes. The loop below needs unsigned char: as signed values, bytes
    // from 0x80 up would be negative, fall under 0x20 and be refused.
    if (name.empty() || name.size() > max) return kIllegalName;
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7F) return kIllegalName;
    // Tested last, so a name that has both a control character and a wildcard answers
    // kIllegalName.
    if (!wildcardsAllowed && HasWildcard(name)) return NWCC_WILDCARD_NOT_ALLOWED;
    return 0;
}

// A security byte holds two levels: the low nibble for reading, the high nibble for writing, each
// 0 to 4. 0x31 passes (read 1, write 3); 0x51 fails because its high nibble is 5.
bool ValidSecurity(uint8_t security) { return (security & 0x0F) <= 4 && (security >> 4) <= 4; }

// Segments are kept as blobs of kSegmentSize bytes (padded when read).
uint32_t IdAt(const std::vector<uint8_t>& seg, size_t slot) {
    // Reads four bytes at 4 * slot without a bounds check, so the caller must hand in a segment of
    // full kSegmentSize and a slot below kIdsPerSegment.
    return SetMemberAt(seg.data(), slot);
}
void PutIdAt(std::vector<uint8_t>& seg, size_t slot, uint32_t id) {
    PutSetMemberAt(seg.data(), slot, id);
}

}  // namespace

// Its own inverse, so one function serves both directions: a user type of 0x0100 is stored as
// 0x0001 and comes back as 0x0100.
uint16_t SwapType(uint16_t type) { return static_cast<uint16_t>((type >> 8) | (type << 8)); }

// Folds ASCII letters only, independent of the locale; other bytes stay as they are. Lookups
// compare exactly, so a name must go through here both when it is stored and when it is searched
// for.
std::string UpperName(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // Iterative match with backtracking to the last '*'.
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    // With pattern "A*C" and name "ABCC", the star is noted at position 1 with mark 1. B is not C,
    // so mark moves to 2 and the first C matches. The pattern is then used up with one character
    // left, so mark moves to 3, the last C matches and both end together.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // Lets the last star swallow one more character and tries the rest of the pattern
            // again from there. Going back to the last star is enough, since an earlier star could
            // gain nothing that this one cannot take.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over match nothing; any other character left in the pattern means the name was
    // too short.
    return p == pattern.size();
}

// Every statement is IF NOT EXISTS, so running it on a filled database changes nothing. Segments
// hang on properties and properties on objects, so deleting an object takes both along. SQLite
// follows these cascades only on a connection with foreign key enforcement switched on, and
// DeleteObject and DeleteProperty rely on them.
void Bindery::CreateSchema(Database& db) {
    db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS objects (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  type INTEGER NOT NULL,             -- bindery type number (not swapped)
  flags INTEGER NOT NULL,
  security INTEGER NOT NULL,
  password TEXT,                     -- salted hash, NULL when the object has no password
  created INTEGER NOT NULL DEFAULT 0,
  UNIQUE (name, type));
CREATE TABLE IF NOT EXISTS properties (
  object_id INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE,
  seq INTEGER NOT NULL,
  name TEXT NOT NULL,
  flags INTEGER NOT NULL,
  security INTEGER NOT NULL,
  PRIMARY KEY (object_id, name));
CREATE TABLE IF NOT EXISTS segments (
  object_id INTEGER NOT NULL,
  property TEXT NOT NULL,
  number INTEGER NOT NULL,
  data BLOB NOT NULL,
  more INTEGER NOT NULL,
  PRIMARY KEY (object_id, property, number),
  FOREIGN KEY (object_id, property) REFERENCES properties(object_id, name)
    ON DELETE CASCADE ON UPDATE CASCADE);
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL);
)sql");
}

// Expects the columns in the order id, name, type, flags, security, password; a query that feeds
// it must select them so. False means no row was left. A NULL password is reported through
// hasPassword, so test that before using passwordHash.
bool Bindery::ReadObjectRow(Statement& st, ObjectRow* out) {
    if (!st.Step()) return false;
    out->id = uint32_t(st.Int(0));
    out->name = st.Text(1);
    out->type = SwapType(uint16_t(st.Int(2)));
    out->flags = uint8_t(st.Int(3));
    out->security = uint8_t(st.Int(4));
    out->hasPassword = !st.IsNull(5);
    out->passwordHash = st.Text(5);
    return true;
}

// Pure lookup without a rights check; methods that answer a caller must apply Allowed to the row
// themselves or go through OpenObject.
bool Bindery::FindObject(const std::string& name, uint16_t type, ObjectRow* out) {
    auto st = db_.Prepare(
        "SELECT id, name, type, flags, security, password FROM objects WHERE name = ?1 AND type = "
        "?2");
    st.Bind(1, UpperName(name)).Bind(2, int64_t(SwapType(type)));
    return ReadObjectRow(st, out);
}

bool Bindery::FindObjectById(uint32_t id, ObjectRow* out) {
    auto st =
        db_.Prepare("SELECT id, name, type, flags, security, password FROM objects WHERE id = ?1");
    st.Bind(1, int64_t(id));
    return ReadObjectRow(st, out);
}

// Takes the property name in any case and returns the stored spelling in out->name. Later SQL
// binds that spelling, because the segments table is compared exactly.
bool Bindery::FindProperty(uint32_t objectId, const std::string& property, PropertyRow* out) {
    auto st = db_.Prepare(
        "SELECT seq, name, flags, security FROM properties WHERE object_id = ?1 AND name = ?2");
    st.Bind(1, int64_t(objectId)).Bind(2, UpperName(property));
    if (!st.Step()) return false;
    out->seq = st.Int(0);
    out->name = st.Text(1);
    out->flags = uint8_t(st.Int(2));
    out->security = uint8_t(st.Int(3));
    return true;
}

// Supervisor level comes from being the server, from the supervisor's ID, or from that ID standing
// in the caller's own SECURITY_EQUALS set. The lookup goes one step only: being equivalent to an
// object that is itself equivalent to the supervisor gives nothing. Callers run it inside their
// transaction, so the level and the data it guards come from the same state.
Bindery::Level Bindery::LevelOf(const Caller& c) {
    if (c.server || c.objectId == kSupervisorId) return Level::Supervisor;
    if (c.objectId == 0) return Level::Anyone;
    ObjectRow self;
    if (!FindObjectById(c.objectId, &self)) return Level::Anyone;  // deleted meanwhile
    // Only a set property counts; adding to it takes supervisor rights (AddObjectToSet).
    auto st = db_.Prepare(
        "SELECT s.data FROM segments s JOIN properties p ON p.object_id = s.object_id AND p.name = "
        "s.property "
        "WHERE s.object_id = ?1 AND s.property = 'SECURITY_EQUALS' AND (p.flags & 2) != 0");
    st.Bind(1, int64_t(c.objectId));
    while (st.Step()) {
        std::vector<uint8_t> seg = st.Blob(0);
        // IdAt reads all 32 slots, so a blob of another size is passed over instead of being read
        // beyond its end.
        if (seg.size() != kSegmentSize) continue;
        for (size_t i = 0; i < kIdsPerSegment; ++i)
            if (IdAt(seg, i) == kSupervisorId) return Level::Supervisor;
    }
    return Level::LoggedIn;
}

// Packs the level as the security bytes do, with writing in the high nibble and reading in the low
// one.
uint8_t Bindery::AccessLevel(const Caller& c) {
    switch (LevelOf(c)) {
        case Level::Supervisor: return 0x33;
        case Level::LoggedIn: return 0x22;  // read and write as the object itself
        case Level::Anyone: return 0x00;
    }
    return 0;
}

// Judges one nibble of a security byte; the caller picks reading (security & 0x0F) or writing
// (security >> 4). With 0x31, any logged-in caller may read (1) and only supervisor level may
// write (3). For a property, ownerId is the ID of the object that holds it.
bool Bindery::Allowed(const Caller& c, Level level, uint8_t nibble, uint32_t ownerId) {
    // Supervisor level passes before the nibble is looked at.
    if (level == Level::Supervisor) return true;
    switch (nibble) {
        case 0: return true;
        case 1: return level == Level::LoggedIn;
        case 2: return level == Level::LoggedIn && c.objectId == ownerId;
        default: return false;  // 3 supervisor, 4 the server only
    }
}

Code Bindery::OpenObject(const Caller& c, Level level, const std::string& name, uint16_t type,
                         ObjectRow* out) {
    // The name is checked first, so a malformed name gets its own code while a hidden object and a
    // missing one share NWCC_NO_SUCH_OBJECT.
    if (Code code = CheckName(name, kMaxObjectName, false)) return code;
    if (type == kWildType) return NWCC_WILDCARD_NOT_ALLOWED;
    // An object the caller may not read answers like a missing one, as in scans: no call tells
    // an attached-only connection which objects exist.
    if (!FindObject(name, type, out) || !Allowed(c, level, out->security & 0x0F, out->id))
        return NWCC_NO_SUCH_OBJECT;
    return 0;
}

Code Bindery::OpenProperty(const Caller& c, Level level, const std::string& name, uint16_t type,
                           const std::string& property, ObjectRow* object, PropertyRow* prop) {
    // The object is settled before the property name is looked at, so a caller who may not read
    // the object learns nothing about its properties.
    if (Code code = OpenObject(c, level, name, type, object)) return code;
    if (Code code = CheckName(property, kMaxPropertyName, false)) return code;
    if (!FindProperty(object->id, property, prop)) return NWCC_NO_SUCH_PROPERTY;
    return 0;
}

Code Bindery::OpenValue(const Caller& c, Level level, const std::string& name, uint16_t type,
                        const std::string& property, Access access, ObjectRow* object,
                        PropertyRow* prop) {
    // Adds the property's own security to the object's. A property with 0x32 may be read by its
    // owner (2) but written only at supervisor level (3). Reading and writing are judged apart, so
    // write access does not require read access to the property.
    if (Code code = OpenProperty(c, level, name, type, property, object, prop)) return code;
    if (access == Access::Read && !Allowed(c, level, prop->security & 0x0F, object->id))
        return NWCC_NO_PROPERTY_READ;
    if (access == Access::Write && !Allowed(c, level, prop->security >> 4, object->id))
        return NWCC_NO_PROPERTY_WRITE;
    return 0;
}

Code Bindery::OpenSet(const Caller& c, Level level, const std::string& name, uint16_t type,
                      const std::string& property, Access access, ObjectRow* object,
                      PropertyRow* prop) {
    if (Code code = OpenValue(c, level, name, type, property, access, object, prop)) return code;
    // The kind of property is tested after the rights, so a caller without access gets the rights
    // code whether or not the property is a set.
    return (prop->flags & kSetFlag) ? Code(0) : NWCC_NOT_ITEM_OR_SET;
}

// Takes the next ID from a counter in meta and moves the counter past it. Reading and writing the
// counter are separate statements, so the caller must already hold a WriteTransaction. The ID of a
// deleted object is not reused until the counter has wrapped around.
uint32_t Bindery::NextObjectId() {
    auto get = db_.Prepare("SELECT value FROM meta WHERE key = 'next_object_id'");
    uint32_t next = kFirstObjectId;
    if (get.Step()) next = uint32_t(get.Int(0));
    // Never hand out an ID that exists (objects created with explicit IDs) nor the scan start.
    for (;;) {
        auto exists = db_.Prepare("SELECT 1 FROM objects WHERE id = ?1");
        exists.Bind(1, int64_t(next));
        // If the counter says 0x00010005 and that ID is taken, 0x00010006 is handed out and
        // 0x00010007 stored. Zero is skipped because it marks a free slot in a set, which would
        // make such an object impossible to list as a member.
        if (!exists.Step() && next != 0 && next != 0xFFFFFFFFu) break;
        ++next;
    }
    auto put = db_.Prepare(
        "INSERT INTO meta(key, value) VALUES('next_object_id', ?1) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    // The sum is made in 64 bits, so it cannot overflow; the 32-bit variable in the loop is what
    // wraps, from 0xFFFFFFFF to 0, and both of those values are skipped.
    put.Bind(1, int64_t(next) + 1).Run();
    return next;
}

Code Bindery::CreateObject(const Caller& c, const std::string& name, uint16_t type, uint8_t flags,
                           uint8_t security, int64_t creationTime) {
    if (Code code = CheckName(name, kMaxObjectName, false)) return code;
    // Type 0 is refused with the same code as the wildcard type.
    if (type == kWildType || type == 0) return NWCC_WILDCARD_NOT_ALLOWED;
    if (!ValidSecurity(security)) return kInvalidSecurity;
    WriteTransaction tx(db_);
    // Asked inside the write transaction, so the caller's rights cannot change between this test
    // and the insert.
    if (LevelOf(c) != Level::Supervisor) return NWCC_NO_OBJECT_CREATE;
    ObjectRow existing;
    if (FindObject(name, type, &existing)) return NWCC_OBJECT_EXISTS;
    // The user SUPERVISOR must get the fixed ID, because LevelOf and the guards in DeleteObject
    // and RenameObject recognise the supervisor by ID and not by name.
    uint32_t id =
        (UpperName(name) == "SUPERVISOR" && type == kTypeUser) ? kSupervisorId : NextObjectId();
    auto st = db_.Prepare(
        "INSERT INTO objects(id, name, type, flags, security, created) VALUES(?1, ?2, ?3, ?4, ?5, "
        "?6)");
    // Only bit 0 of the flags is stored. The password column is left out and stays NULL, so a new
    // object has no password until ChangeObjectPassword sets one.
    st.Bind(1, int64_t(id))
        .Bind(2, UpperName(name))
        .Bind(3, int64_t(SwapType(type)))
        .Bind(4, int64_t(flags & 0x01))
        .Bind(5, int64_t(security))
        .Bind(6, creationTime);
    st.Run();
    tx.Commit();
    return 0;
}

Code Bindery::CreateUser(const Caller& c, const std::string& name, const std::string& password) {
    // The outer transaction spans all the steps, each of which opens its own inside it. A failure
    // part way returns before the outer Commit, so the steps are meant to stand or fall together.
    // The first step demands supervisor level, so no other caller gets further.
    WriteTransaction tx(db_);
    if (Code code = CreateObject(c, name, kTypeUser, 0, 0x31)) return code;
    // Flag 0x02 makes both properties sets. Any logged-in caller may read the group list (0x31),
    // while the equivalences are readable only by the user and at supervisor level (0x32).
    if (Code code = CreateProperty(c, name, kTypeUser, "GROUPS_I'M_IN", 0x02, 0x31)) return code;
    if (Code code = CreateProperty(c, name, kTypeUser, "SECURITY_EQUALS", 0x02, 0x32)) return code;
    // An empty password must skip the call: the new user has none yet, so ChangeObjectPassword
    // would see no change and answer NWCC_PASSWORD_NOT_UNIQUE, failing the whole creation.
    if (!password.empty())
        if (Code code = ChangeObjectPassword(c, name, kTypeUser, "", password)) return code;
    ObjectRow everyone;
    // Without a group EVERYONE the user is still created, just without the membership.
    if (FindObject("EVERYONE", kTypeGroup, &everyone)) {
        // Membership is written on both sides: the group lists the user, and the user's two sets
        // list the group. The user's sets have to exist by now, hence the order of the steps.
        if (Code code = AddObjectToSet(c, "EVERYONE", kTypeGroup, "GROUP_MEMBERS", name, kTypeUser))
            return code;
        for (const char* set : {"GROUPS_I'M_IN", "SECURITY_EQUALS"})
            if (Code code = AddObjectToSet(c, name, kTypeUser, set, "EVERYONE", kTypeGroup))
                return code;
    }
    tx.Commit();
    return 0;
}

// Creates the supervisor object under a name of choice. There is no caller to check, so whoever
// calls it must have the right to. It succeeds only while the supervisor ID is free, hence at most
// once as long as that object exists.
Code Bindery::CreateAdministrator(const std::string& name) {
    if (Code code = CheckName(name, kMaxObjectName, false)) return code;
    WriteTransaction tx(db_);
    ObjectRow existing;
    if (FindObject(name, kTypeUser, &existing) || FindObjectById(kSupervisorId, &existing))
        return NWCC_OBJECT_EXISTS;
    auto st = db_.Prepare(
        "INSERT INTO objects(id, name, type, flags, security, created) VALUES(?1, ?2, ?3, 0, ?4, "
        "0)");
    st.Bind(1, int64_t(kSupervisorId))
        .Bind(2, UpperName(name))
        .Bind(3, int64_t(SwapType(kTypeUser)))
        .Bind(4, int64_t(0x31))
        .Run();
    tx.Commit();
    return 0;
}

// Replaces the data of a segment that exists and leaves its more byte alone; if there is no such
// row, nothing happens. The property must be given in its stored upper-case spelling.
void Bindery::ReplaceSegmentData(int64_t objectId, const std::string& property, int64_t number,
                                 const std::vector<uint8_t>& data) {
    auto up = db_.Prepare(
        "UPDATE segments SET data = ?1 WHERE object_id = ?2 AND property = ?3 AND number = ?4");
    up.BindBlob(1, data.data(), data.size())
        .Bind(2, objectId)
        .Bind(3, property)
        .Bind(4, number)
        .Run();
}

// Returns copies in ascending order, so back() is the highest number. A change to a copy reaches
// the database only through ReplaceSegmentData.
std::vector<Bindery::SetSegment> Bindery::SetSegments(uint32_t objectId,
                                                      const std::string& property) {
    std::vector<SetSegment> segments;
    auto st = db_.Prepare(
        "SELECT number, data FROM segments WHERE object_id = ?1 AND property = ?2 ORDER BY number");
    st.Bind(1, int64_t(objectId)).Bind(2, property);
    while (st.Step()) {
        std::vector<uint8_t> data = st.Blob(1);
        // Brings every copy to full length so that IdAt and PutIdAt can use all 32 slots; the
        // added bytes read as free slots.
        data.resize(kSegmentSize, 0);
        segments.push_back({st.Int(0), std::move(data)});
    }
    return segments;
}

// Clears an ID from the sets of all objects. Freed slots become 0 and the other members keep their
// places, so a set can have gaps, which AddObjectToSet fills again.
void Bindery::RemoveFromAllSets(uint32_t id) {
    struct Hit {
        int64_t object;
        std::string property;
        int64_t number;
        std::vector<uint8_t> data;
    };
    // Changes are collected first and written after the loop, because SQLite leaves it undefined
    // what a running SELECT sees of rows changed in its own table.
    std::vector<Hit> hits;
    auto st = db_.Prepare(
        "SELECT s.object_id, s.property, s.number, s.data FROM segments s JOIN properties p "
        "ON p.object_id = s.object_id AND p.name = s.property WHERE (p.flags & 2) != 0");
    while (st.Step()) {
        std::vector<uint8_t> seg = st.Blob(3);
        if (seg.size() != kSegmentSize) continue;
        bool changed = false;
        for (size_t i = 0; i < kIdsPerSegment; ++i)
            if (IdAt(seg, i) == id) {
                PutIdAt(seg, i, 0);
                changed = true;
            }
        if (changed) hits.push_back({st.Int(0), st.Text(1), st.Int(2), std::move(seg)});
    }
    for (const Hit& h : hits) ReplaceSegmentData(h.object, h.property, h.number, h.data);
}

Code Bindery::DeleteObject(const Caller& c, const std::string& name, uint16_t type) {
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    // Comes before the level test, so a caller who may not read the object is told it does not
    // exist instead of being refused.
    if (Code code = OpenObject(c, level, name, type, &object)) return code;
    if (level != Level::Supervisor || object.id == kSupervisorId) return NWCC_NO_OBJECT_DELETE;
    auto st = db_.Prepare("DELETE FROM objects WHERE id = ?1");
    st.Bind(1, int64_t(object.id)).Run();
    // Sets refer to members by bare ID, which no foreign key covers, so the cascade leaves them
    // untouched. Running after the delete, the scan no longer meets the object's own sets.
    RemoveFromAllSets(object.id);
    tx.Commit();
    return 0;
}

Code Bindery::RenameObject(const Caller& c, const std::string& oldName, const std::string& newName,
                           uint16_t type) {
    if (Code code = CheckName(newName, kMaxObjectName, false)) return code;
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    if (Code code = OpenObject(c, level, oldName, type, &object)) return code;
    if (level != Level::Supervisor || object.id == kSupervisorId) return NWCC_NO_OBJECT_RENAME;
    ObjectRow clash;
    // Finds the object itself if the new name differs only in case, so renaming "bob" to "BOB"
    // answers NWCC_OBJECT_EXISTS. Memberships survive a rename because sets hold IDs.
    if (FindObject(newName, type, &clash)) return NWCC_OBJECT_EXISTS;
    auto st = db_.Prepare("UPDATE objects SET name = ?1 WHERE id = ?2");
    st.Bind(1, UpperName(newName)).Bind(2, int64_t(object.id)).Run();
    tx.Commit();
    return 0;
}

Code Bindery::CopyObject(const Caller& c, const std::string& oldName, const std::string& newName,
                         uint16_t type) {
    if (Code code = CheckName(newName, kMaxObjectName, false)) return code;
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    if (Code code = OpenObject(c, level, oldName, type, &object)) return code;
    if (level != Level::Supervisor) return NWCC_NO_OBJECT_CREATE;
    // A target that exists already (the License Registry creates the new profile before it
    // copies onto it) keeps its ID, flags and password and takes the source's properties in
    // place of its own; a new target is a copy of the whole object.
    ObjectRow target;
    uint32_t id = 0;
    if (FindObject(newName, type, &target)) {
        // Must come before the deletes: copying an object onto itself would otherwise wipe the
        // very properties that are to be copied.
        if (target.id == object.id) return NWCC_OBJECT_EXISTS;
        id = target.id;
        db_.Prepare("DELETE FROM segments WHERE object_id = ?1").Bind(1, int64_t(id)).Run();
        db_.Prepare("DELETE FROM properties WHERE object_id = ?1").Bind(1, int64_t(id)).Run();
    } else {
        id = NextObjectId();
        // Takes the password hash along as it is, so the copy accepts the same password as the
        // source.
        auto ins = db_.Prepare(
            "INSERT INTO objects(id, name, type, flags, security, password, created) "
            "SELECT ?1, ?2, type, flags, security, password, created FROM objects WHERE id = ?3");
        ins.Bind(1, int64_t(id)).Bind(2, UpperName(newName)).Bind(3, int64_t(object.id)).Run();
    }
    // Properties go in before their segments, since each segment row refers to a property row.
    // Keeping seq keeps the order in which ScanProperty lists them.
    auto props = db_.Prepare(
        "INSERT INTO properties(object_id, seq, name, flags, security) "
        "SELECT ?1, seq, name, flags, security FROM properties WHERE object_id = ?2");
    props.Bind(1, int64_t(id)).Bind(2, int64_t(object.id)).Run();
    // Set segments are copied byte for byte, so the copy lists the same members. Sets of other
    // objects that contain the source are not extended by the new ID.
    auto segs = db_.Prepare(
        "INSERT INTO segments(object_id, property, number, data, more) "
        "SELECT ?1, property, number, data, more FROM segments WHERE object_id = ?2");
    segs.Bind(1, int64_t(id)).Bind(2, int64_t(object.id)).Run();
    tx.Commit();
    return 0;
}

// Returns one match per call. *objectId is the last ID seen on entry and the one found on return,
// so the caller passes it back unchanged to go on; it keeps its value when nothing more matches.
// With a null objectId each call starts over at the lowest ID.
Code Bindery::ScanObject(const Caller& c, const std::string& searchName, uint16_t searchType,
                         uint32_t* objectId, ObjectEntry* out) {
    if (Code code = CheckName(searchName, kMaxObjectName, true)) return code;
    std::string pattern = UpperName(searchName);
    uint32_t last = objectId ? *objectId : 0xFFFFFFFFu;
    // 0xFFFFFFFF starts the scan: it becomes -1, below every stored ID. Given 0x00010001, the
    // search goes on with the first matching object above that ID, even if 0x00010001 itself has
    // been deleted meanwhile.
    int64_t after = last == 0xFFFFFFFFu ? -1 : int64_t(last);
    ReadTransaction tx(db_);
    Level level = LevelOf(c);
    auto st = db_.Prepare(
        "SELECT id, name, type, flags, security, EXISTS(SELECT 1 FROM properties p WHERE "
        "p.object_id = o.id) "
        "FROM objects o WHERE id > ?1 ORDER BY id");
    st.Bind(1, after);
    while (st.Step()) {
        uint16_t type = SwapType(uint16_t(st.Int(2)));
        if (searchType != kWildType && type != searchType) continue;
        std::string name = st.Text(1);
        if (!WildcardMatch(pattern, name)) continue;
        uint32_t id = uint32_t(st.Int(0));
        uint8_t security = uint8_t(st.Int(4));
        // Objects the caller may not read are passed over silently, and the scan goes on to the
        // next.
        if (!Allowed(c, level, security & 0x0F, id)) continue;
        if (objectId) *objectId = id;
        if (out) {
            out->id = id;
            out->name = name;
            out->type = type;
            out->flags = uint8_t(st.Int(3));
            out->security = security;
            out->hasProperties = st.Int(5) != 0;
        }
        return 0;
    }
    return NWCC_NO_SUCH_OBJECT;
}

Code Bindery::GetObjectName(const Caller& c, uint32_t objectId, std::string* name, uint16_t* type) {
    ReadTransaction tx(db_);
    ObjectRow object;
    if (!FindObjectById(objectId, &object)) return NWCC_NO_SUCH_OBJECT;
    // Gives the same answer as for an unknown ID, so trying IDs does not reveal hidden objects.
    if (!Allowed(c, LevelOf(c), object.security & 0x0F, object.id)) return NWCC_NO_SUCH_OBJECT;
    if (name) *name = object.name;
    if (type) *type = object.type;
    return 0;
}

Code Bindery::GetObjectID(const Caller& c, const std::string& name, uint16_t type,
                          uint32_t* objectId) {
    ReadTransaction tx(db_);
    ObjectRow object;
    if (Code code = OpenObject(c, LevelOf(c), name, type, &object)) return code;
    if (objectId) *objectId = object.id;
    return 0;
}

Code Bindery::CreateProperty(const Caller& c, const std::string& name, uint16_t type,
                             const std::string& property, uint8_t flags, uint8_t security) {
    if (Code code = CheckName(property, kMaxPropertyName, false)) return code;
    if (!ValidSecurity(security)) return kInvalidSecurity;
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    if (Code code = OpenObject(c, level, name, type, &object)) return code;
    // Adding a property counts as writing the object, so the object's high nibble decides. On an
    // object with 0x31 that leaves supervisor level only.
    if (!Allowed(c, level, object.security >> 4, object.id)) return NWCC_NO_PROPERTY_CREATE;
    PropertyRow existing;
    if (FindProperty(object.id, property, &existing)) return NWCC_PROPERTY_EXISTS;
    // Numbers properties in order of creation, starting at 1. An aggregate query yields a row even
    // for an object without properties, so the result of Step needs no test.
    auto seq = db_.Prepare("SELECT COALESCE(MAX(seq), 0) + 1 FROM properties WHERE object_id = ?1");
    seq.Bind(1, int64_t(object.id));
    seq.Step();
    int64_t next = seq.Int(0);
    auto st = db_.Prepare(
        "INSERT INTO properties(object_id, seq, name, flags, security) VALUES(?1, ?2, ?3, ?4, ?5)");
    // Only the dynamic and set bits are kept. The set bit decides from here on which calls apply
    // to the property, and no method here changes it later.
    st.Bind(1, int64_t(object.id))
        .Bind(2, next)
        .Bind(3, UpperName(property))
        .Bind(4, int64_t(flags & 0x03))
        .Bind(5, int64_t(security))
        .Run();
    tx.Commit();
    return 0;
}

Code Bindery::DeleteProperty(const Caller& c, const std::string& name, uint16_t type,
                             const std::string& property) {
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    PropertyRow prop;
    if (Code code = OpenProperty(c, level, name, type, property, &object, &prop)) return code;
    // The object's write nibble decides, as in CreateProperty; the property's own security is not
    // consulted. The segments go with the property through the cascade.
    if (!Allowed(c, level, object.security >> 4, object.id)) return NWCC_NO_PROPERTY_DELETE;
    auto st = db_.Prepare("DELETE FROM properties WHERE object_id = ?1 AND name = ?2");
    st.Bind(1, int64_t(object.id)).Bind(2, prop.name).Run();
    tx.Commit();
    return 0;
}

Code Bindery::ScanProperty(const Caller& c, const std::string& name, uint16_t type,
                           const std::string& searchProperty, uint32_t* sequence,
                           PropertyEntry* out) {
    if (Code code = CheckName(searchProperty, kMaxPropertyName, true)) return code;
    ReadTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    if (Code code = OpenObject(c, level, name, type, &object)) return code;
    std::string pattern = UpperName(searchProperty);
    // Works like the ID in ScanObject, but over seq: 0xFFFFFFFF or a null pointer starts at the
    // first property.
    uint32_t last = sequence ? *sequence : 0xFFFFFFFFu;
    int64_t after = last == 0xFFFFFFFFu ? -1 : int64_t(last);
    auto st = db_.Prepare(
        "SELECT seq, name, flags, security, EXISTS(SELECT 1 FROM segments s WHERE s.object_id = "
        "p.object_id "
        "AND s.property = p.name) FROM properties p WHERE object_id = ?1 AND seq > ?2 ORDER BY "
        "seq");
    st.Bind(1, int64_t(object.id)).Bind(2, after);
    bool found = false;
    // Reads on after the match only to learn whether another follows. With properties 1, 2 and 3
    // all matching and *sequence at 1, it fills in number 2, meets number 3 and sets
    // moreProperties; *sequence stays at 2, so the next call returns number 3.
    while (st.Step()) {
        std::string propName = st.Text(1);
        uint8_t security = uint8_t(st.Int(3));
        // A property the caller may not read neither counts as a match nor sets moreProperties.
        if (!WildcardMatch(pattern, propName) || !Allowed(c, level, security & 0x0F, object.id))
            continue;
        if (found) {  // a second match: more properties follow
            if (out) out->moreProperties = true;
            return 0;
        }
        found = true;
        if (sequence) *sequence = uint32_t(st.Int(0));
        if (out) {
            out->name = propName;
            out->flags = uint8_t(st.Int(2));
            out->security = security;
            out->hasValue = st.Int(4) != 0;
            out->moreProperties = false;
        }
    }
    return found ? Code(0) : NWCC_NO_SUCH_PROPERTY;
}

Code Bindery::ReadPropertyValue(const Caller& c, const std::string& name, uint16_t type,
                                const std::string& property, uint8_t segment, Segment* out) {
    ReadTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    PropertyRow prop;
    if (Code code = OpenValue(c, level, name, type, property, Access::Read, &object, &prop))
        return code;
    // Segments are numbered from 1. The rights were tested before this, so a caller without read
    // access is not told which segments exist.
    if (segment == 0) return NWCC_NO_SUCH_SEGMENT;
    auto st = db_.Prepare(
        "SELECT data, more FROM segments WHERE object_id = ?1 AND property = ?2 AND number = ?3");
    st.Bind(1, int64_t(object.id)).Bind(2, prop.name).Bind(3, int64_t(segment));
    if (!st.Step()) return NWCC_NO_SUCH_SEGMENT;
    if (out) {
        std::vector<uint8_t> data = st.Blob(0);
        out->data.fill(0);
        // A shorter blob is filled up with the zeros set above, and a longer one is cut at
        // kSegmentSize.
        std::memcpy(out->data.data(), data.data(), std::min(data.size(), kSegmentSize));
        out->more = uint8_t(st.Int(1));
        out->flags = prop.flags;
    }
    return 0;
}

Code Bindery::WritePropertyValue(const Caller& c, const std::string& name, uint16_t type,
                                 const std::string& property, uint8_t segment,
                                 const SegmentData& data, uint8_t more) {
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    PropertyRow prop;
    if (Code code = OpenValue(c, level, name, type, property, Access::Write, &object, &prop))
        return code;
    // Sets normally change through AddObjectToSet and DeleteObjectFromSet, which keep out
    // duplicates and check the member; raw segments are accepted only when setSegmentsWritable_ is
    // on.
    if ((prop.flags & kSetFlag) && !setSegmentsWritable_) return NWCC_NOT_ITEM_OR_SET;
    if (segment == 0) return NWCC_NO_SUCH_SEGMENT;
    // Writing segment 3 needs segment 2 to be there, so a value has no gaps in its numbering.
    if (segment > 1) {  // segments are written in order: the previous one must exist
        auto prev = db_.Prepare(
            "SELECT 1 FROM segments WHERE object_id = ?1 AND property = ?2 AND number = ?3");
        prev.Bind(1, int64_t(object.id)).Bind(2, prop.name).Bind(3, int64_t(segment - 1));
        if (!prev.Step()) return NWCC_NO_SUCH_SEGMENT;
    }
    // Writing an existing segment again replaces its data and more byte. Segments with higher
    // numbers stay stored, whatever more says.
    auto st = db_.Prepare(
        "INSERT INTO segments(object_id, property, number, data, more) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(object_id, property, number) DO UPDATE SET data = excluded.data, more = "
        "excluded.more");
    st.Bind(1, int64_t(object.id))
        .Bind(2, prop.name)
        .Bind(3, int64_t(segment))
        .BindBlob(4, data.data(), data.size())
        .Bind(5, int64_t(more))
        .Run();
    tx.Commit();
    return 0;
}

Code Bindery::AddObjectToSet(const Caller& c, const std::string& name, uint16_t type,
                             const std::string& property, const std::string& member,
                             uint16_t memberType) {
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object, memberRow;
    PropertyRow prop;
    if (Code code = OpenSet(c, level, name, type, property, Access::Write, &object, &prop))
        return code;
    // Security equivalences are granted by the supervisor only, whatever the property's security.
    if (prop.name == "SECURITY_EQUALS" && level != Level::Supervisor) return NWCC_NO_PROPERTY_WRITE;
    // The member must exist and be readable to the caller; otherwise the answer is the one for a
    // missing object.
    if (Code code = OpenObject(c, level, member, memberType, &memberRow)) return code;
    // Look for the member and the first free slot in one pass.
    std::vector<SetSegment> segments = SetSegments(object.id, prop.name);
    SetSegment* freeSegment = nullptr;
    size_t freeSlot = 0;
    // Has to run through all segments even after a free slot turns up, because the member may
    // stand further back and would then be entered twice.
    for (SetSegment& seg : segments) {
        for (size_t i = 0; i < kIdsPerSegment; ++i) {
            uint32_t id = IdAt(seg.data, i);
            if (id == memberRow.id) return NWCC_MEMBER_EXISTS;
            if (id == 0 && !freeSegment) {
                // Points into the segments vector, which must therefore not grow or shrink before
                // the slot is written below.
                freeSegment = &seg;
                freeSlot = i;
            }
        }
    }
    if (freeSegment) {
        PutIdAt(freeSegment->data, freeSlot, memberRow.id);
        ReplaceSegmentData(object.id, prop.name, freeSegment->number, freeSegment->data);
    } else {
        // With 32 members filling segment 1, the next one opens segment 2 and takes its slot 0,
        // and segment 1 is marked with more = 255. An empty set starts with segment 1 and has
        // nothing to mark.
        int64_t lastNumber = segments.empty() ? 0 : segments.back().number;
        // Segment numbers are passed as one byte elsewhere, so a set ends at 255 segments, or 255
        // * 32 = 8160 members.
        if (lastNumber >= 255) return NWCC_FAILURE;
        if (lastNumber > 0) {
            auto mark = db_.Prepare(
                "UPDATE segments SET more = 255 WHERE object_id = ?1 AND property = ?2 AND number "
                "= ?3");
            mark.Bind(1, int64_t(object.id)).Bind(2, prop.name).Bind(3, lastNumber).Run();
        }
        std::vector<uint8_t> seg(kSegmentSize, 0);
        PutIdAt(seg, 0, memberRow.id);
        auto ins = db_.Prepare(
            "INSERT INTO segments(object_id, property, number, data, more) VALUES(?1, ?2, ?3, ?4, "
            "0)");
        ins.Bind(1, int64_t(object.id))
            .Bind(2, prop.name)
            .Bind(3, lastNumber + 1)
            .BindBlob(4, seg.data(), seg.size())
            .Run();
    }
    tx.Commit();
    return 0;
}

Code Bindery::DeleteObjectFromSet(const Caller& c, const std::string& name, uint16_t type,
                                  const std::string& property, const std::string& member,
                                  uint16_t memberType) {
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object, memberRow;
    PropertyRow prop;
    if (Code code = OpenSet(c, level, name, type, property, Access::Write, &object, &prop))
        return code;
    if (Code code = OpenObject(c, level, member, memberType, &memberRow)) return code;
    for (SetSegment& seg : SetSegments(object.id, prop.name)) {
        for (size_t i = 0; i < kIdsPerSegment; ++i) {
            if (IdAt(seg.data, i) != memberRow.id) continue;
            PutIdAt(seg.data, i, 0);
            // Stops at the first hit, since AddObjectToSet admits a member only once. The segment
            // is kept even when its last member leaves, so numbering and more bytes stay valid.
            ReplaceSegmentData(object.id, prop.name, seg.number, seg.data);
            tx.Commit();
            return 0;
        }
    }
    return NWCC_NO_SUCH_MEMBER;
}

Code Bindery::IsObjectInSet(const Caller& c, const std::string& name, uint16_t type,
                            const std::string& property, const std::string& member,
                            uint16_t memberType) {
    ReadTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object, memberRow;
    PropertyRow prop;
    if (Code code = OpenSet(c, level, name, type, property, Access::Read, &object, &prop))
        return code;
    if (Code code = OpenObject(c, level, member, memberType, &memberRow)) return code;
    // Looks at direct members only; a group inside the set is not opened to search its own
    // members.
    for (const SetSegment& seg : SetSegments(object.id, prop.name))
        for (size_t i = 0; i < kIdsPerSegment; ++i)
            if (IdAt(seg.data, i) == memberRow.id) return 0;
    return NWCC_NO_SUCH_MEMBER;
}

Code Bindery::VerifyObjectPassword(const Caller& c, const std::string& name, uint16_t type,
                                   const std::string& password) {
    ReadTransaction tx(db_);
    ObjectRow object;
    if (Code code = OpenObject(c, LevelOf(c), name, type, &object)) return code;
    // An object without a password answers an empty one with kNoPassword, not 0, so the caller
    // must treat that code separately from success.
    if (!object.hasPassword) return password.empty() ? kNoPassword : NWCC_BAD_PASSWORD;
    return CheckPassword(password, object.passwordHash) ? Code(0) : NWCC_BAD_PASSWORD;
}

Code Bindery::HasPassword(const Caller& c, const std::string& name, uint16_t type, bool* has) {
    ReadTransaction tx(db_);
    ObjectRow object;
    if (Code code = OpenObject(c, LevelOf(c), name, type, &object)) return code;
    *has = object.hasPassword;
    return 0;
}

Code Bindery::ChangeObjectPassword(const Caller& c, const std::string& name, uint16_t type,
                                   const std::string& oldPassword, const std::string& newPassword) {
    // The limit of 127 bytes holds for both passwords and is tested before any lookup or hashing.
    if (newPassword.size() > 127 || oldPassword.size() > 127) return NWCC_BAD_PASSWORD;
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    if (Code code = OpenObject(c, level, name, type, &object)) return code;
    bool supervisor = level == Level::Supervisor;
    // Below supervisor level a caller may change only its own password, and must also give the old
    // one. At supervisor level the old password is not needed.
    if (!supervisor && c.objectId != object.id) return NWCC_NO_PROPERTY_WRITE;
    bool oldMatches =
        object.hasPassword ? CheckPassword(oldPassword, object.passwordHash) : oldPassword.empty();
    if (!supervisor && !oldMatches) return NWCC_BAD_PASSWORD;
    // The stored hash is salted, so the new password is checked against it instead of comparing
    // two hashes. Clearing a password that is not set counts as unchanged too.
    bool sameAsBefore =
        object.hasPassword ? CheckPassword(newPassword, object.passwordHash) : newPassword.empty();
    if (sameAsBefore) return NWCC_PASSWORD_NOT_UNIQUE;
    auto st = db_.Prepare("UPDATE objects SET password = ?1 WHERE id = ?2");
    // Parameter 1 is deliberately left unbound here; SQLite treats an unbound parameter as NULL.
    if (newPassword.empty())
        st.Bind(2, int64_t(object.id)).Run();  // NULL: no password
    else
        st.Bind(1, HashPassword(newPassword)).Bind(2, int64_t(object.id)).Run();
    tx.Commit();
    return 0;
}

Code Bindery::ChangeObjectSecurity(const Caller& c, const std::string& name, uint16_t type,
                                   uint8_t security) {
    if (!ValidSecurity(security)) return kInvalidSecurity;
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    if (Code code = OpenObject(c, level, name, type, &object)) return code;
    // Supervisor level is required whatever the object's write nibble says, so an owner cannot
    // loosen the security of its own object.
    if (level != Level::Supervisor) return kInvalidSecurity;
    auto st = db_.Prepare("UPDATE objects SET security = ?1 WHERE id = ?2");
    st.Bind(1, int64_t(security)).Bind(2, int64_t(object.id)).Run();
    tx.Commit();
    return 0;
}

Code Bindery::ChangePropertySecurity(const Caller& c, const std::string& name, uint16_t type,
                                     const std::string& property, uint8_t security) {
    if (!ValidSecurity(security)) return kInvalidSecurity;
    WriteTransaction tx(db_);
    Level level = LevelOf(c);
    ObjectRow object;
    PropertyRow prop;
    if (Code code = OpenProperty(c, level, name, type, property, &object, &prop)) return code;
    // Both write nibbles must allow it. On an object with 0x31 and a property with 0x22 the owner
    // may write the value, yet not change its security, because the object's nibble is 3.
    if (!Allowed(c, level, object.security >> 4, object.id) ||
        !Allowed(c, level, prop.security >> 4, object.id))
        return NWCC_NO_PROPERTY_WRITE;
    auto st = db_.Prepare("UPDATE properties SET security = ?1 WHERE object_id = ?2 AND name = ?3");
    st.Bind(1, int64_t(security)).Bind(2, int64_t(object.id)).Bind(3, prop.name).Run();
    tx.Commit();
    return 0;
}

// The login check. Nobody is logged in yet, so no read rights apply and a missing object is told
// apart from a wrong password. Unlike VerifyObjectPassword, an empty password for an object
// without one counts as success. objectId must not be null and is set only on success.
Code Bindery::Authenticate(const std::string& name, uint16_t type, const std::string& password,
                           uint32_t* objectId) {
    if (Code code = CheckName(name, kMaxObjectName, false)) return code;
    ObjectRow object;
    {
        // The block ends the read transaction before the password is checked, so the hashing does
        // not hold it open.
        ReadTransaction tx(db_);
        if (!FindObject(name, type, &object)) return NWCC_NO_SUCH_OBJECT;
    }
    bool ok = object.hasPassword ? CheckPassword(password, object.passwordHash) : password.empty();
    if (!ok) return NWCC_BAD_PASSWORD;
    *objectId = object.id;
    return 0;
}

// Looks an ID up without a rights check, where GetObjectName would apply the caller's. Both
// pointers must be valid; they are left untouched when the ID is unknown.
bool Bindery::Describe(uint32_t objectId, std::string* name, uint16_t* type) {
    ObjectRow object;
    if (!FindObjectById(objectId, &object)) return false;
    *name = object.name;
    *type = object.type;
    return true;
}

// Returns one entry per segment, so a property with three segments gives three entries in a row,
// in segment order. The type is given in swapped form. The prefix is compared exactly and property
// names are stored in upper case, so it must be upper case too; substr, unlike LIKE, takes "_" and
// "%" literally.
std::vector<Bindery::StoredValue> Bindery::ValuesOfType(uint16_t type, const std::string& prefix) {
    std::vector<StoredValue> out;
    ReadTransaction tx(db_);
    auto st = db_.Prepare(
        "SELECT o.id, o.name, s.property, s.data FROM objects o JOIN segments s ON s.object_id = "
        "o.id "
        "WHERE o.type = ?1 AND substr(s.property, 1, length(?2)) = ?2 ORDER BY o.id, s.property, "
        "s.number");
    st.Bind(1, int64_t(SwapType(type))).Bind(2, prefix);
    while (st.Step()) {
        StoredValue v;
        v.objectId = uint32_t(st.Int(0));
        v.object = st.Text(1);
        v.property = st.Text(2);
        std::vector<uint8_t> data = st.Blob(3);
        std::memcpy(v.data.data(), data.data(), std::min(data.size(), kSegmentSize));
        out.push_back(std::move(v));
    }
    return out;
}

}  // namespace qx::network
