/*
 * Turns user, group and membership edits into calls on a ServerDirectory, which itself chooses
 * between NetWare and NT. The steps run in order and nothing is undone: Require throws
 * CommandError at the first code that is not accepted, and what was written before stays. Set
 * properties are created before members go into them, and sets or memberships that exist already
 * are accepted.
 */
#include "directory_edits.h"

#include "command_line.h"
#include "qxnt.h"
#include "qxnw.h"

namespace qx::tools::qxnet {
namespace {

constexpr uint16_t kUser = 0x0100;
constexpr uint16_t kGroup = 0x0200;
constexpr uint8_t kStatic = 0x00;
constexpr uint8_t kStaticSet = 0x02;

// REG_OBJECT_EXISTS counts both here and in IsMemberExists: on the registry side one code covers
// both cases, while NetWare has a code for each.
bool IsExists(net::Code code) {
    return code == NWCC_OBJECT_EXISTS || code == NWCC_PROPERTY_EXISTS || code == REG_OBJECT_EXISTS;
}
bool IsMemberExists(net::Code code) {
    return code == NWCC_MEMBER_EXISTS || code == REG_OBJECT_EXISTS;
}

void Require(ServerDirectory& d, net::Code code, const std::string& what) {
    if (code != 0)
        throw CommandError{d.Server().name + ": " + what + " failed: " + d.Describe(code)};
}

// Creates a set property that may exist already.
void EnsureSet(ServerDirectory& d, const std::string& object, uint16_t type,
               const std::string& property, uint8_t security) {
    net::Code code = d.CreateProperty(object, type, property, kStaticSet, security);
    if (!IsExists(code)) Require(d, code, "creating " + property + " of " + object);
}

}  // namespace

// One call, one transaction on the server: a user interrupted half-way is not left behind.
void AddUser(ServerDirectory& d, const std::string& name, const std::string& password) {
    Require(d, d.CreateUser(name, password), "creating user " + name);
}

// A group that exists already is an error here, because only EnsureSet lets an existing thing
// pass.
void AddGroup(ServerDirectory& d, const std::string& name) {
    Require(d, d.CreateObject(name, kGroup, kStatic, 0x31), "creating group " + name);
    EnsureSet(d, name, kGroup, "GROUP_MEMBERS", 0x31);
}

bool AddMember(ServerDirectory& d, const std::string& group, const std::string& user) {
    EnsureSet(d, group, kGroup, "GROUP_MEMBERS", 0x31);
    // The group's side decides the answer: a duplicate here returns false before the user's sets
    // are touched, whereas a duplicate in the loop below is passed over.
    net::Code code = d.AddObjectToSet(group, kGroup, "GROUP_MEMBERS", user, kUser);
    if (IsMemberExists(code)) return false;
    Require(d, code, "adding " + user + " to " + group);
    EnsureSet(d, user, kUser, "GROUPS_I'M_IN", 0x31);
    EnsureSet(d, user, kUser, "SECURITY_EQUALS", 0x32);
    for (const char* property : {"GROUPS_I'M_IN", "SECURITY_EQUALS"}) {
        code = d.AddObjectToSet(user, kUser, property, group, kGroup);
        if (!IsMemberExists(code))
            Require(d, code, std::string("adding ") + group + " to " + property + " of " + user);
    }
    return true;
}

}  // namespace qx::tools::qxnet
