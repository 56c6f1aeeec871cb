// Creating and describing networks: what `qxnet init` / `qxnet demo` stand on.
//
// A network is one directory: network.json (the description) and one folder per server with its
// directory database (directory.db) and its volumes (volumes/SYS/...). See README.md.
#pragma once

#include <string>

#include "network/types.h"

namespace qx::network {

// Reads <dir>/network.json. False with a reason in *error when missing or damaged.
bool LoadDescription(const std::string& dir, NetworkDescription* out, std::string* error);

// Creates a new network in `dir` (created when missing; refused when it already holds a
// network.json): writes the description, creates each server's folder, database, volumes and
// the objects every server has (SUPERVISOR with supervisorPassword — empty means no password —,
// EVERYONE, the file server objects of all NetWare servers). Servers without volumes get SYS.
bool CreateNetwork(const std::string& dir, const NetworkDescription& description,
                   const std::string& supervisorPassword, std::string* error);

// Gives a file or directory of a Macintosh volume ("VOL:dir\\name" on `server` of the network in
// `dir`) its Macintosh long name (at most 31 characters) and, for a file, its Finder type (four
// characters, "APPL" for an application; empty for a directory). False with a reason in *error
// when the server, the volume, the path or the name space is missing.
bool SetMacintoshName(const std::string& dir, const std::string& server, const std::string& path,
                      const std::string& longName, const std::string& finderType,
                      std::string* error);
// "NW2" "NW3" "NW4" "NT" and back.
const char* ServerKindName(ServerKind kind);
bool ParseServerKind(const std::string& text, ServerKind* out);

}  // namespace qx::network
