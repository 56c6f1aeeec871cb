#include "server_store.h"

#include "metering_checkout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "bindery.h"
#include "metering_checkout.h"
#include "metering_log_turnover.h"
#include "metering_uses.h"

namespace qx::network {
namespace {

// The directory holds the password hashes: its folder is the owner's alone (0700), the database
// and its write-ahead log and shared-memory files too (0600; SQLite creates the latter two with
// the database file's mode). Stores of older networks are tightened when opened.
//
// An existing file is never opened here: SQLite's locks are POSIX record locks, which belong to
// the process and go with any close() of the file in it. A store opened a second time in one
// process (the NetWare and the NT services library each run an engine in the console) would
// drop the locks of the first; another process then takes the database for unused and removes
// its write-ahead log on closing, and the first store's later writes reach nobody. So a file
// that exists is looked at with lstat and, only when its mode is wrong, changed by path.
void MakeFilePrivate(const std::filesystem::path& file, bool create) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
        if (errno != ENOENT || !create) return;
        // Nobody can have a file open that did not exist.
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return;
        }
        if (errno != EEXIST) throw DbError("cannot make " + file.string() + " private");
        if (::lstat(file.c_str(), &st) != 0)
            throw DbError("cannot make " + file.string() + " private");
    }
    if (!S_ISREG(st.st_mode)) {
        if (create) throw DbError("cannot make " + file.string() + " private");
        return;
    }
    if ((st.st_mode & 07777) != 0600 && ::chmod(file.c_str(), 0600) != 0 && create)
        throw DbError("cannot make " + file.string() + " private");
}

void MakePrivate(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::filesystem::create_directories(folder);
    if (::chmod(folder.c_str(), 0700) != 0)
        throw DbError("cannot make " + folder.string() + " private");
    MakeFilePrivate(file, /*create=*/true);
    for (const char* suffix : {"-wal", "-shm"})
        MakeFilePrivate(file.string() + suffix, /*create=*/false);
}

}  // namespace

std::filesystem::path ServerFolder(const std::filesystem::path& networkDir,
                                   const std::string& server) {
    return networkDir / "servers" / server;
}

std::filesystem::path VolumeFolder(const std::filesystem::path& networkDir,
                                   const std::string& server, const std::string& volume) {
    return ServerFolder(networkDir, server) / "volumes" / volume;
}

void CreateServerSchema(Database& db) {
    Bindery::CreateSchema(db);
    db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS stations (
  station INTEGER PRIMARY KEY,
  owner TEXT NOT NULL,                -- the workstation session holding it
  pid INTEGER NOT NULL,               -- the process of that session
  object_id INTEGER NOT NULL DEFAULT 0,
  login_time INTEGER NOT NULL DEFAULT 0,
  nds INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tickets (
  hash TEXT PRIMARY KEY,              -- SHA-256 of the ticket; the ticket itself is never stored
  object_id INTEGER NOT NULL,
  expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS broadcasts (
  id INTEGER PRIMARY KEY,
  station INTEGER NOT NULL,
  from_station INTEGER NOT NULL,
  text TEXT NOT NULL,
  time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS proxy_requests (
  stamp INTEGER NOT NULL,
  digest TEXT NOT NULL,               -- SHA-256 of the request without its code byte
  submitted_tick INTEGER NOT NULL,
  PRIMARY KEY (stamp, digest));
CREATE TABLE IF NOT EXISTS afp_entries (
  entry_id INTEGER PRIMARY KEY AUTOINCREMENT,
  volume TEXT NOT NULL,
  path TEXT NOT NULL,
  long_name TEXT,
  finder_info BLOB,
  UNIQUE (volume, path));
)sql");
    CreateLicenseUseSchema(db);
    CreateLogTurnoverSchema(db);
    CreateConnectionSchemas(db);
}

ServerStore::ServerStore(const std::filesystem::path& networkDir, const ServerDescription& desc)
    : description(desc), folder(ServerFolder(networkDir, desc.name)) {
    MakePrivate(folder, folder / "directory.db");
    db = std::make_unique<Database>((folder / "directory.db").string());
    CreateServerSchema(*db);
}

}  // namespace qx::network
