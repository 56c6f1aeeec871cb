// One server's folder: its directory database (directory.db) and its volumes.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "database.h"
#include "network/types.h"

namespace qx::network {

std::filesystem::path ServerFolder(const std::filesystem::path& networkDir,
                                   const std::string& server);
std::filesystem::path VolumeFolder(const std::filesystem::path& networkDir,
                                   const std::string& server, const std::string& volume);

struct ServerStore {
    ServerDescription description;
    std::filesystem::path folder;
    std::unique_ptr<Database> db;
    std::recursive_mutex mutex;  // one bindery call at a time on this process's connection

    // Opens (and creates the tables of) the server's database.
    ServerStore(const std::filesystem::path& networkDir, const ServerDescription& desc);
};

// The tables besides the bindery: stations, tickets, broadcasts, proxy requests, Macintosh names.
void CreateServerSchema(Database& db);

}  // namespace qx::network
