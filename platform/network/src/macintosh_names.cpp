// The Macintosh names of a volume's files: what a Macintosh client would have set when it put
// the files there (long name, Finder type), kept in the server's afp_entries table beside the
// entry IDs that NW_AFPGetEntryIDFromPathName hands out.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "bindery.h"
#include "database.h"
#include "engine.h"
#include "network/network_admin.h"
#include "server_store.h"
#include "volumes.h"

namespace qx::network {

namespace fs = std::filesystem;

bool SetMacintoshName(const std::string& dir, const std::string& server, const std::string& path,
                      const std::string& longName, const std::string& finderType,
                      std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (longName.empty() || longName.size() > 31) return fail("a long name has 1 to 31 characters");
    if (!finderType.empty() && finderType.size() != 4)
        return fail("a Finder type has 4 characters");
    std::shared_ptr<Engine> engine = Engine::Open(dir, error);
    if (!engine) return false;
    ServerStore* store = engine->Server(UpperName(server));
    if (!store) return fail("no server " + server);
    Volumes volumes(engine->Dir(), store->description);
    std::string volume;
    fs::path target;
    if (volumes.ResolveFull(path, &volume, &target) != 0) return fail("no such path " + path);
    const VolumeDescription* v = volumes.Volume(size_t(std::max(0, volumes.VolumeNumber(volume))));
    if (!v || !v->macintosh) return fail(volume + " has no Macintosh name space");
    std::error_code ec;
    if (!fs::exists(target, ec)) return fail("no such file " + path);
    std::vector<uint8_t> finder(32, 0);
    std::copy(finderType.begin(), finderType.end(), finder.begin());
    // The key the entry IDs are handed out by (see WorkstationSession::AfpGetEntryID).
    const std::string key =
        UpperName(fs::relative(target, VolumeFolder(engine->Dir(), store->description.name, volume))
                      .generic_string());
    try {
        std::lock_guard lock(store->mutex);
        Database& db = *store->db;
        WriteTransaction tx(db);
        db.Prepare("INSERT OR IGNORE INTO afp_entries(volume, path) VALUES(?1, ?2)")
            .Bind(1, volume)
            .Bind(2, key)
            .Run();
        db.Prepare(
              "UPDATE afp_entries SET long_name = ?3, finder_info = ?4 "
              "WHERE volume = ?1 AND path = ?2")
            .Bind(1, volume)
            .Bind(2, key)
            .Bind(3, longName)
            .BindBlob(4, finder.data(), finder.size())
            .Run();
        tx.Commit();
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return true;
}

}  // namespace qx::network
