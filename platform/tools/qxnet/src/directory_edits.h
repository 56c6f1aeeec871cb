// The changes qxnet makes to a server's directory, the NetWare way: a user with its
// GROUPS_I'M_IN and SECURITY_EQUALS sets and its EVERYONE membership, a group with its
// GROUP_MEMBERS set, a membership written on both sides.
#ifndef QXNET_DIRECTORY_EDITS_H
#define QXNET_DIRECTORY_EDITS_H

#include <string>

#include "network_access.h"

namespace qx::tools::qxnet {

// Each throws CommandError with the server's code when a step fails.
void AddUser(ServerDirectory& directory, const std::string& name, const std::string& password);
void AddGroup(ServerDirectory& directory, const std::string& name);
// Answers false when the user was a member already.
bool AddMember(ServerDirectory& directory, const std::string& group, const std::string& user);

}  // namespace qx::tools::qxnet

#endif
