// The bindery of one server with the semantics of a NetWare 3 bindery: objects (name, type, ID,
// flags, security, password hash) with properties whose values are numbered 128-byte segments;
// set properties hold 32 object IDs per segment (high byte first, 0 a free slot).
//
// Every call is evaluated for a caller (the connection's object ID, 0 when not logged in):
// security nibbles 0 anyone, 1 logged in, 2 the object itself, 3 supervisor, 4 the server only;
// SUPERVISOR and its equivalents (SECURITY_EQUALS holds SUPERVISOR) pass every check. Types are
// in the swapped form of qxnw.h. The NT registry store uses the same class (registry.h maps the
// codes onto Windows error numbers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database.h"
#include "network/types.h"

namespace qx::network {

inline constexpr uint32_t kSupervisorId = 1;
inline constexpr uint16_t kTypeUser = 0x0100;  // swapped forms
inline constexpr uint16_t kTypeGroup = 0x0200;
inline constexpr uint16_t kTypeFileServer = 0x0400;
inline constexpr uint16_t kWildType = 0xFFFF;
inline constexpr Code kIllegalName = 0x89EF;      // name empty, too long or not allowed
inline constexpr Code kInvalidSecurity = 0x89F1;  // security byte out of range / not allowed

uint16_t SwapType(uint16_t type);
bool WildcardMatch(const std::string& pattern, const std::string& name);
std::string UpperName(const std::string& name);

// The caller of a bindery operation: the object ID of the logged-in object (0 none). `server`
// stands for the server's own rights (the metering service, the network tool's set-up).
struct Caller {
    uint32_t objectId = 0;
    bool server = false;
    static Caller Anonymous() { return {}; }
    static Caller Object(uint32_t id) { return {id, false}; }
    static Caller Server() { return {0, true}; }
};

class Bindery {
public:
    explicit Bindery(Database& db) : db_(db) {}
    // The NT registry's store: the segments of a set property may also be written as data (the
    // console keeps DOMAIN_LIST, a set property, as one name per segment there).
    struct RegistryStore {};
    Bindery(Database& db, RegistryStore) : db_(db), setSegmentsWritable_(true) {}

    static void CreateSchema(Database& db);

    uint8_t AccessLevel(const Caller& caller);

    Code CreateObject(const Caller& c, const std::string& name, uint16_t type, uint8_t flags,
                      uint8_t security, int64_t creationTime = 0);
    // A user as the network tool makes one, in one transaction (all of it or nothing): the
    // object, its GROUPS_I'M_IN and SECURITY_EQUALS sets, its password (none when empty) and its
    // membership of EVERYONE where the server has that group.
    Code CreateUser(const Caller& c, const std::string& name, const std::string& password);
    // The administrator of an NT server's store: a user object with the ID that SUPERVISOR has
    // on NetWare, so that it and the users security-equivalent to it pass every check.
    Code CreateAdministrator(const std::string& name);
    Code DeleteObject(const Caller& c, const std::string& name, uint16_t type);
    Code RenameObject(const Caller& c, const std::string& oldName, const std::string& newName,
                      uint16_t type);
    // Copies the object with all its properties (NT registry's rename with copy flag).
    Code CopyObject(const Caller& c, const std::string& oldName, const std::string& newName,
                    uint16_t type);
    Code ScanObject(const Caller& c, const std::string& searchName, uint16_t searchType,
                    uint32_t* objectId, ObjectEntry* out);
    Code GetObjectName(const Caller& c, uint32_t objectId, std::string* name, uint16_t* type);
    Code GetObjectID(const Caller& c, const std::string& name, uint16_t type, uint32_t* objectId);
    Code CreateProperty(const Caller& c, const std::string& name, uint16_t type,
                        const std::string& property, uint8_t flags, uint8_t security);
    Code DeleteProperty(const Caller& c, const std::string& name, uint16_t type,
                        const std::string& property);
    Code ScanProperty(const Caller& c, const std::string& name, uint16_t type,
                      const std::string& searchProperty, uint32_t* sequence, PropertyEntry* out);
    Code ReadPropertyValue(const Caller& c, const std::string& name, uint16_t type,
                           const std::string& property, uint8_t segment, Segment* out);
    Code WritePropertyValue(const Caller& c, const std::string& name, uint16_t type,
                            const std::string& property, uint8_t segment, const SegmentData& data,
                            uint8_t more);
    Code AddObjectToSet(const Caller& c, const std::string& name, uint16_t type,
                        const std::string& property, const std::string& member,
                        uint16_t memberType);
    Code DeleteObjectFromSet(const Caller& c, const std::string& name, uint16_t type,
                             const std::string& property, const std::string& member,
                             uint16_t memberType);
    Code IsObjectInSet(const Caller& c, const std::string& name, uint16_t type,
                       const std::string& property, const std::string& member, uint16_t memberType);
    // kNoPassword is answered (instead of 0) when the object has no password and `password` is
    // empty, so that the NT store can tell; NetWare callers treat it as success.
    static constexpr Code kNoPassword = 0x0001;
    Code VerifyObjectPassword(const Caller& c, const std::string& name, uint16_t type,
                              const std::string& password);
    Code ChangeObjectPassword(const Caller& c, const std::string& name, uint16_t type,
                              const std::string& oldPassword, const std::string& newPassword);
    Code ChangeObjectSecurity(const Caller& c, const std::string& name, uint16_t type,
                              uint8_t security);
    Code ChangePropertySecurity(const Caller& c, const std::string& name, uint16_t type,
                                const std::string& property, uint8_t security);

    // Whether the object has a password (NT store: verifying a password-less object answers 2).
    Code HasPassword(const Caller& c, const std::string& name, uint16_t type, bool* has);

    // Login check: the object's ID when name/type exist and the password is right.
    Code Authenticate(const std::string& name, uint16_t type, const std::string& password,
                      uint32_t* objectId);
    // The object's name and swapped type by ID, without security (connection listings).
    bool Describe(uint32_t objectId, std::string* name, uint16_t* type);

    // The server's own look at its directory (no security; the metering service reads its
    // profiles' file lists this way in one query): every segment of the properties named
    // `prefix`… of the objects of `type`, in object, property and segment order.
    struct StoredValue {
        uint32_t objectId = 0;
        std::string object;
        std::string property;
        SegmentData data{};
    };
    std::vector<StoredValue> ValuesOfType(uint16_t type, const std::string& prefix);

private:
    struct ObjectRow {
        uint32_t id = 0;
        std::string name;
        uint16_t type = 0;  // swapped
        uint8_t flags = 0;
        uint8_t security = 0;
        bool hasPassword = false;
        std::string passwordHash;
    };
    struct PropertyRow {
        int64_t seq = 0;
        std::string name;
        uint8_t flags = 0;
        uint8_t security = 0;
    };
    enum class Level { Anyone, LoggedIn, Supervisor };
    enum class Access { Read, Write };  // of a property's value: its security's low or high nibble
    // One segment of a set property, padded to its 128 bytes (32 object IDs, high byte first).
    struct SetSegment {
        int64_t number = 0;
        std::vector<uint8_t> data;
    };

    Level LevelOf(const Caller& c);
    bool Allowed(const Caller& c, Level level, uint8_t nibble, uint32_t ownerId);
    // Reads the next row of a "SELECT id, name, type, flags, security, password" statement.
    static bool ReadObjectRow(Statement& st, ObjectRow* out);
    bool FindObject(const std::string& name, uint16_t type, ObjectRow* out);
    bool FindObjectById(uint32_t id, ObjectRow* out);
    bool FindProperty(uint32_t objectId, const std::string& property, PropertyRow* out);
    // Object lookup shared by all per-object calls: validates the name, finds the object and
    // checks object read access (an object the caller may not read is not found at all).
    Code OpenObject(const Caller& c, Level level, const std::string& name, uint16_t type,
                    ObjectRow* out);
    Code OpenProperty(const Caller& c, Level level, const std::string& name, uint16_t type,
                      const std::string& property, ObjectRow* object, PropertyRow* prop);
    // OpenProperty, then the property's read or write security for its value.
    Code OpenValue(const Caller& c, Level level, const std::string& name, uint16_t type,
                   const std::string& property, Access access, ObjectRow* object,
                   PropertyRow* prop);
    // OpenValue of a set property (NWCC_NOT_ITEM_OR_SET for an item).
    Code OpenSet(const Caller& c, Level level, const std::string& name, uint16_t type,
                 const std::string& property, Access access, ObjectRow* object, PropertyRow* prop);
    std::vector<SetSegment> SetSegments(uint32_t objectId, const std::string& property);
    void ReplaceSegmentData(int64_t objectId, const std::string& property, int64_t number,
                            const std::vector<uint8_t>& data);
    uint32_t NextObjectId();
    void RemoveFromAllSets(uint32_t id);

    Database& db_;
    bool setSegmentsWritable_ = false;
};

}  // namespace qx::network
