// Volumes, paths, file searches, directory scans and the Macintosh name space of a connection's
// server, every path confined to its volume.
#include "session.h"

#include "session_internal.h"

namespace qx::network {

Code WorkstationSession::GetVolumeName(ConnId conn, uint16_t volNum, std::string* name) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    if (volNum > 64 || volNum >= c->server->description.volumes.size()) return kVolumeDoesNotExist;
    *name = c->server->description.volumes[volNum].name;
    return 0;
}

Code WorkstationSession::GetVolumeNumber(ConnId conn, const std::string& name, uint16_t* volNum) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    int n = Volumes(engine_->Dir(), c->server->description).VolumeNumber(name);
    if (n < 0) return kVolumeDoesNotExist;
    *volNum = uint16_t(n);
    return 0;
}

Code WorkstationSession::ParsePath(const std::string& path, ParsedPath* out) {
    std::string server, volume, dir;
    if (!SplitVolumePath(path, &server, &volume, &dir)) return NWCC_INVALID_PATH;
    ConnId conn = 0;
    if (server.empty()) {
        if (DefaultConnection(&conn) != 0 && !conns_.empty()) conn = conns_.begin()->first;
        if (Connection* c = Find(conn)) server = c->server->description.name;
    } else {
        for (const auto& [id, c] : conns_)
            if (c.server->description.name == server) conn = id;
    }
    if (!conn) return NWCC_INVALID_CONNECTION;
    if (Volumes(engine_->Dir(), Find(conn)->server->description).VolumeNumber(volume) < 0)
        return kVolumeDoesNotExist;
    out->server = server;
    out->conn = conn;
    out->volume = volume;
    out->dirPath = dir;
    return 0;
}

Code WorkstationSession::ResolveForConnection(ConnId conn, uint8_t dirHandle,
                                              const std::string& path, std::string* volume,
                                              fs::path* out) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    if (dirHandle != 0) return kInvalidDirHandle;
    if (c->objectId == 0) return NWCC_INVALID_PATH;  // files need a logged-in connection
    return Volumes(engine_->Dir(), c->server->description).ResolveFull(path, volume, out);
}

namespace {

// "VOL:dir\\name" -> ("VOL:dir", "name"); the last part may hold wildcards.
void SplitLast(const std::string& path, std::string* parent, std::string* last) {
    // The parent keeps its separator: "SYS:A/B" is cut at index 5 into "SYS:A/" and "B". A slash
    // before the colon belongs to the server part, so "SRV/SYS:X" is cut at the colon into
    // "SRV/SYS:" and "X". With neither slash nor colon, cut + 1 wraps to 0 and the whole text
    // becomes the last part.
    size_t cut = path.find_last_of("\\/");
    size_t colon = path.find(':');
    if (cut == std::string::npos || (colon != std::string::npos && cut < colon)) cut = colon;
    *parent = path.substr(0, cut + 1);
    *last = path.substr(cut + 1);
}

}  // namespace

Code WorkstationSession::FileSearchInitialize(ConnId conn, uint8_t dirHandle,
                                              const std::string& path, SearchContext* ctx,
                                              uint8_t* accessRights) {
    std::string volume;
    fs::path dir;
    if (Code code = ResolveForConnection(conn, dirHandle, path, &volume, &dir)) return code;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return NWCC_INVALID_PATH;
    Connection* c = Find(conn);
    if (searchDirs_.size() >= 0xFFFE) searchDirs_.clear();
    searchDirs_.push_back({c->server, dir});
    ctx->volume = uint8_t(Volumes(engine_->Dir(), c->server->description).VolumeNumber(volume));
    ctx->dirId = uint16_t(searchDirs_.size());
    ctx->sequence = 0xFFFF;
    if (accessRights) {
        uint8_t level = 0;
        WithBindery(conn, [&](Bindery& b, const Caller& caller) {
            level = b.AccessLevel(caller);
            return Code(0);
        });
        *accessRights = level == 0x33 ? 0xFF : 0x09;
    }
    return 0;
}

Code WorkstationSession::FileSearchContinue(ConnId conn, SearchContext* ctx,
                                            uint8_t searchAttributes, const std::string& pattern,
                                            FileEntry* out) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    // A search goes on only on a logged-in connection to the server it was opened on.
    if (c->objectId == 0 || ctx->dirId == 0 || ctx->dirId > searchDirs_.size() ||
        searchDirs_[ctx->dirId - 1].server != c->server)
        return NWCC_INVALID_PATH;
    if (pattern.find_first_of("\\/:") != std::string::npos || pattern == "..")
        return NWCC_INVALID_PATH;
    int index = 0;
    int after = ctx->sequence == 0xFFFF ? -1 : int(ctx->sequence);
    Code code = Volumes(engine_->Dir(), c->server->description)
                    .NextEntry(searchDirs_[ctx->dirId - 1].dir, after, searchAttributes,
                               pattern.empty() ? "*" : pattern, false, &index, out);
    if (code == 0) ctx->sequence = uint16_t(index);
    return code;
}

Code WorkstationSession::EraseFiles(ConnId conn, uint8_t dirHandle, const std::string& path,
                                    uint8_t searchAttributes) {
    std::string parent, pattern;
    SplitLast(path, &parent, &pattern);
    if (pattern.empty() || pattern == "." || pattern == "..") return NWCC_INVALID_PATH;
    fs::path dir;
    if (Code code = ResolveForConnection(conn, dirHandle, parent, nullptr, &dir)) return code;
    Volumes volumes(engine_->Dir(), Find(conn)->server->description);
    std::vector<fs::path> victims;
    int index = -1;
    FileEntry e;
    while (volumes.NextEntry(dir, index, uint8_t(searchAttributes & ~0x10), pattern, false, &index,
                             &e) == 0)
        if (!(e.attributes & 0x10) && !(e.attributes & 0x01)) victims.push_back(dir / e.name);
    if (victims.empty()) return NWCC_NO_FILES_FOUND;
    for (const auto& v : victims) {
        std::error_code ec;
        fs::remove(v, ec);
        if (ec) return NWCC_FAILURE;
    }
    return 0;
}

Code WorkstationSession::ScanFileInformation(ConnId conn, uint8_t dirHandle,
                                             const std::string& path, uint8_t searchAttributes,
                                             uint16_t* sequence, FileEntry* out) {
    std::string parent, pattern;
    SplitLast(path, &parent, &pattern);
    if (pattern.empty() || pattern == "." || pattern == "..") return NWCC_INVALID_PATH;
    fs::path dir;
    if (Code code = ResolveForConnection(conn, dirHandle, parent, nullptr, &dir)) return code;
    int index = 0;
    int after = (!sequence || *sequence == 0xFFFF) ? -1 : int(*sequence);
    Code code =
        Volumes(engine_->Dir(), Find(conn)->server->description)
            .NextEntry(dir, after, uint8_t(searchAttributes & ~0x10), pattern, false, &index, out);
    if (code == 0 && sequence) *sequence = uint16_t(index);
    return code;
}

Code WorkstationSession::ScanDirectoryInformation(ConnId conn, uint8_t dirHandle,
                                                  const std::string& path, uint16_t* sequence,
                                                  FileEntry* out) {
    std::string parent, pattern;
    SplitLast(path, &parent, &pattern);
    if (pattern.empty()) {  // the volume root itself
        fs::path root;
        if (Code code = ResolveForConnection(conn, dirHandle, path, nullptr, &root)) return code;
        if (sequence && *sequence != 0xFFFF) return NWCC_NO_FILES_FOUND;
        if (!Volumes::Describe(root, out)) return NWCC_INVALID_PATH;
        out->name.clear();
        if (sequence) *sequence = 0;
        return 0;
    }
    if (pattern == "." || pattern == "..") return NWCC_INVALID_PATH;
    fs::path dir;
    if (Code code = ResolveForConnection(conn, dirHandle, parent, nullptr, &dir)) return code;
    int index = 0;
    int after = (!sequence || *sequence == 0xFFFF) ? -1 : int(*sequence);
    Code code = Volumes(engine_->Dir(), Find(conn)->server->description)
                    .NextEntry(dir, after, 0x16, pattern, true, &index, out);
    if (code == 0 && sequence) *sequence = uint16_t(index);
    return code;
}

Code WorkstationSession::CreateDirectory(ConnId conn, uint8_t dirHandle, const std::string& path,
                                         uint8_t) {
    std::string parent, name;
    SplitLast(path, &parent, &name);
    if (name.empty() || name.find_first_of("*?") != std::string::npos || name == "." ||
        name == ".." || name.size() > 15)
        return NWCC_INVALID_PATH;
    fs::path dir, target;
    if (Code code = ResolveForConnection(conn, dirHandle, parent, nullptr, &dir)) return code;
    if (Code code = ResolveForConnection(conn, dirHandle, path, nullptr, &target)) return code;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return NWCC_INVALID_PATH;
    if (fs::exists(target, ec)) return NWCC_FAILURE;
    if (!fs::create_directory(target, ec) || ec) return NWCC_FAILURE;
    return 0;
}

bool WorkstationSession::AfpSupported(ConnId conn, uint16_t volNum) {
    Connection* c = Find(conn);
    if (!c) return false;
    const auto& vols = c->server->description.volumes;
    return volNum < vols.size() && vols[volNum].macintosh;
}

Code WorkstationSession::AfpGetEntryID(ConnId conn, uint8_t dirHandle, const std::string& path,
                                       uint32_t* entryId) {
    std::string volume;
    fs::path target;
    if (Code code = ResolveForConnection(conn, dirHandle, path, &volume, &target)) return code;
    Connection* c = Find(conn);
    Volumes volumes(engine_->Dir(), c->server->description);
    if (!AfpSupported(conn, uint16_t(volumes.VolumeNumber(volume)))) return kNoSuchNameSpace;
    std::error_code ec;
    if (!fs::exists(target, ec)) return NWCC_INVALID_PATH;
    std::string key =
        RelativeKey(VolumeFolder(engine_->Dir(), c->server->description.name, volume), target);
    std::lock_guard lock(c->server->mutex);
    try {
        Database& db = *c->server->db;
        WriteTransaction tx(db);
        auto ins = db.Prepare("INSERT OR IGNORE INTO afp_entries(volume, path) VALUES(?1, ?2)");
        ins.Bind(1, volume).Bind(2, key).Run();
        auto st = db.Prepare("SELECT entry_id FROM afp_entries WHERE volume = ?1 AND path = ?2");
        st.Bind(1, volume).Bind(2, key);
        st.Step();
        *entryId = uint32_t(st.Int(0)) + 1;  // 1 is the volume root
        tx.Commit();
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

Code WorkstationSession::AfpGetFileInformation(ConnId conn, uint16_t volNum, uint32_t entryId,
                                               uint16_t, const std::string& path, AfpInfo* out) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    if (!AfpSupported(conn, volNum)) return kNoSuchNameSpace;
    if (c->objectId == 0) return NWCC_INVALID_PATH;
    const std::string volume = c->server->description.volumes[volNum].name;
    fs::path root = VolumeFolder(engine_->Dir(), c->server->description.name, volume);
    fs::path target;
    if (!path.empty()) {
        std::string full = path.find(':') == std::string::npos ? volume + ":" + path : path;
        std::string v;
        if (Code code = ResolveForConnection(conn, 0, full, &v, &target)) return code;
        if (v != volume) return NWCC_INVALID_PATH;
        if (Code code = AfpGetEntryID(conn, 0, full, &entryId)) return code;
    }
    std::lock_guard lock(c->server->mutex);
    try {
        auto st = c->server->db->Prepare(
            "SELECT path, long_name, finder_info FROM afp_entries WHERE entry_id = ?1 AND volume = "
            "?2");
        st.Bind(1, int64_t(entryId) - 1).Bind(2, volume);
        if (!st.Step()) return NWCC_INVALID_PATH;
        Code code =
            Volumes(engine_->Dir(), c->server->description).Resolve(volume, st.Text(0), &target);
        if (code) return code;
        FileEntry e;
        if (!Volumes::Describe(target, &e)) return NWCC_INVALID_PATH;
        *out = AfpInfo{};
        out->entryId = entryId;
        out->parentId = 1;
        std::string parentKey = RelativeKey(root, target.parent_path());
        if (parentKey != "." && !parentKey.empty()) {
            auto p = c->server->db->Prepare(
                "SELECT entry_id FROM afp_entries WHERE volume = ?1 AND path = ?2");
            p.Bind(1, volume).Bind(2, parentKey);
            if (p.Step()) out->parentId = uint32_t(p.Int(0)) + 1;
        }
        out->attributes = e.attributes;
        out->dataForkLength = e.size;
        std::vector<uint8_t> finder = st.Blob(2);
        std::copy_n(finder.begin(), std::min<size_t>(finder.size(), 32), out->finderInfo.begin());
        out->longName = st.IsNull(1) ? e.name : st.Text(1);
        out->longName = out->longName.substr(0, 31);
        out->shortName = e.name.substr(0, 12);
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
    return 0;
}

}  // namespace qx::network
