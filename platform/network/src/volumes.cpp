/*
 * Turns volume and share paths into paths on the local disk and lists directories the way a DOS
 * search does. SplitVolumePath takes the text apart, Volumes checks server and volume against the
 * server's description, and ResolveUnder walks the remaining parts down from a root folder,
 * ignoring case. The resolved path may name something that does not exist yet, so callers can
 * create it. ResolveVolumePath and ResolveSharePath load the description on each call and put a
 * short-lived Volumes on top of it, so nothing is kept between calls.
 */
#include "volumes.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "bindery.h"
#include "network/network_admin.h"
#include "network/volume_path.h"
#include "qxnw.h"
#include "server_store.h"

namespace qx::network {
namespace {

namespace fs = std::filesystem;

// Changes ASCII letters only and leaves other bytes alone, so the result does not depend on the
// locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Compares whole path components after links are resolved, so /net/SYS2 does not count as inside
// /net/SYS although the text begins alike. The root counts as inside itself, a tail that does not
// exist yet is accepted, and a path that cannot be resolved counts as outside.
bool IsInside(const fs::path& root, const fs::path& candidate) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    fs::path c = fs::weakly_canonical(candidate, ec);
    if (ec) return false;
    auto ri = r.begin(), ci = c.begin();
    for (; ri != r.end(); ++ri, ++ci)
        if (ci == c.end() || *ri != *ci) return false;
    return true;
}

// Every symbolic link on the way from root to path leads to something that exists inside root:
// a dangling link would take whatever is created through it wherever it points.
bool LinksStayInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    fs::path prefix = root;
    // relative() resolves the links whose targets exist, but a dangling link stays in the result
    // under its own name, which is how the loop gets to see it.
    for (const auto& part : fs::relative(path, root, ec)) {
        if (ec) return false;
        prefix /= part;
        // symlink_status looks at the link itself; a status that followed it would report a
        // dangling link as merely missing and let it pass.
        fs::file_status st = fs::symlink_status(prefix, ec);
        if (!fs::exists(st)) return true;  // the rest is still to be made
        if (fs::is_symlink(st) && (!fs::exists(prefix, ec) || !IsInside(root, prefix)))
            return false;
    }
    return true;
}

// Packs local time into the DOS words. 15 March 1997 gives 17<<9 | 3<<5 | 15 = 0x226F, and
// 14:30:10 gives 14<<11 | 30<<5 | 5 = 0x73C5; seconds are halved, so odd ones are rounded down.
void DosDateTime(time_t t, uint16_t* date, uint16_t* time) {
    std::tm tm{};
    localtime_r(&t, &tm);
    int year = tm.tm_year + 1900;
    // The year field counts from 1980 and cannot go below zero; an earlier date keeps its month
    // and day but shows 1980.
    if (year < 1980) year = 1980;
    *date = uint16_t(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    if (time) *time = uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

// Resolves relative components under root, case-insensitively against what exists.
Code ResolveUnder(const fs::path& root, const std::string& dir, fs::path* out) {
    fs::path current = root;
    std::string part;
    auto flush = [&]() -> Code {
        // Empty parts come from leading, trailing or doubled separators, so "\A\\B\" resolves like
        // "A\B" and an empty dir gives the root itself.
        if (part.empty() || part == ".") {
            part.clear();
            return 0;
        }
        // Refusing ".." outright means no part can climb, even where the result would still lie
        // under root. A part holds no slash either, so joining it below cannot replace current
        // with an absolute path.
        if (part == ".." || part.find(':') != std::string::npos ||
            part.find('\0') != std::string::npos)
            return NWCC_INVALID_PATH;
        fs::path next = current / part;
        std::error_code ec;
        // The exact spelling wins; the directory is searched only when that is missing. If nothing
        // matches, next keeps the caller's spelling, which is what a file about to be created
        // needs.
        if (!fs::exists(next, ec) && fs::is_directory(current, ec)) {
            for (const auto& e : fs::directory_iterator(current, ec))
                if (Lower(e.path().filename().string()) == Lower(part)) {
                    next = e.path();
                    break;
                }
        }
        current = next;
        part.clear();
        return 0;
    };
    for (char c : dir) {
        if (c == '\\' || c == '/') {
            if (Code code = flush()) return code;
        } else {
            part += c;
        }
    }
    // The last part has no separator after it, so it is still waiting in part.
    if (Code code = flush()) return code;
    // The parts are harmless as text by now, but a link met on the way may still lead elsewhere,
    // so the finished path is checked on disk before *out is set.
    if (!IsInside(root, current) || !LinksStayInside(root, current)) return NWCC_INVALID_PATH;
    *out = current;
    return 0;
}

}  // namespace

// "alpha/sys:PUBLIC\WP" gives ALPHA, SYS and PUBLIC\WP. The split is at the first colon; a later
// one stays in dir, where ResolveUnder refuses it. With an empty volume, as in ":X", the outputs
// are written although the result is false.
bool SplitVolumePath(const std::string& path, std::string* server, std::string* volume,
                     std::string* dir) {
    size_t colon = path.find(':');
    if (colon == std::string::npos) return false;
    std::string head = path.substr(0, colon);
    size_t sep = head.find_last_of("/\\");
    *server = sep == std::string::npos ? std::string() : UpperName(head.substr(0, sep));
    *volume = UpperName(sep == std::string::npos ? head : head.substr(sep + 1));
    *dir = path.substr(colon + 1);
    return !volume->empty();
}

bool FileNameMatch(const std::string& pattern, const std::string& name) {
    std::string p = UpperName(pattern), n = UpperName(name);
    if (p == "*.*") return true;
    if (WildcardMatch(p, n)) return true;
    // "NAME.*" also matches "NAME" without an extension, as on DOS.
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && n.find('.') == std::string::npos)
        return WildcardMatch(p.substr(0, p.size() - 2), n);
    return false;
}

Volumes::Volumes(const fs::path& networkDir, const ServerDescription& server)
    : networkDir_(networkDir), server_(server) {}

// The number is the position in the description's list and the index that Volume() takes. Only the
// argument is put in upper case, so the names in the description must already be.
int Volumes::VolumeNumber(const std::string& name) const {
    std::string upper = UpperName(name);
    for (size_t i = 0; i < server_.volumes.size(); ++i)
        if (server_.volumes[i].name == upper) return int(i);
    return -1;
}

const VolumeDescription* Volumes::Volume(size_t number) const {
    return number < server_.volumes.size() ? &server_.volumes[number] : nullptr;
}

// The volume is looked up first, so a folder on disk that the description does not list cannot be
// reached.
Code Volumes::Resolve(const std::string& volume, const std::string& dir, fs::path* out) const {
    if (VolumeNumber(volume) < 0) return NWCC_INVALID_PATH;
    return ResolveUnder(VolumeFolder(networkDir_, server_.name, UpperName(volume)), dir, out);
}

Code Volumes::ResolveFull(const std::string& path, std::string* volume, fs::path* out) const {
    std::string server, vol, dir;
    if (!SplitVolumePath(path, &server, &vol, &dir)) return NWCC_INVALID_PATH;
    if (!server.empty() && server != server_.name) return NWCC_INVALID_PATH;
    // volume may be null, as ResolveVolumePath passes it. It is set before the directory part is
    // resolved, so a failing call can still have changed it.
    if (volume) *volume = vol;
    return Resolve(vol, dir, out);
}

bool Volumes::Describe(const fs::path& path, FileEntry* out) {
    struct stat st {};
    // stat follows links, so a link is described by its target, and a dangling one fails here and
    // drops out of NextEntry's listing.
    if (::stat(path.c_str(), &st) != 0) return false;
    out->name = path.filename().string();
    out->attributes = 0;
    if (S_ISDIR(st.st_mode))
        out->attributes |= 0x10;
    else
        out->attributes |= 0x20;
    if (!(st.st_mode & S_IWUSR)) out->attributes |= 0x01;
    if (!out->name.empty() && out->name[0] == '.') out->attributes |= 0x02;
    // The size field has 32 bits: a 5 GiB file is reported as 0xFFFFFFFF rather than wrapped round
    // to 1 GiB.
    out->size = S_ISDIR(st.st_mode) ? 0 : uint32_t(std::min<off_t>(st.st_size, 0xFFFFFFFF));
    DosDateTime(st.st_mtime, &out->lastWriteDate, &out->lastWriteTime);
    DosDateTime(st.st_ctime, &out->creationDate, nullptr);
    return true;
}

// Reads and sorts the directory afresh on each call. The index counts the names before filtering:
// with .cfg, A.TXT and B.TXT, the pattern *.TXT answers 1, then 2, then NWCC_NO_FILES_FOUND.
// Passing the last index back as after continues the search, provided the names have not changed
// in between.
Code Volumes::NextEntry(const fs::path& dir, int after, uint8_t searchAttributes,
                        const std::string& pattern, bool directoriesOnly, int* index,
                        FileEntry* out) const {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return NWCC_INVALID_PATH;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (int i = after + 1; i < int(names.size()); ++i) {
        const std::string& name = names[size_t(i)];
        if (name.size() > 15 || !FileNameMatch(pattern, name))
            continue;  // not in the DOS name space
        fs::path full = dir / name;
        std::error_code lec;
        if (fs::is_symlink(full, lec) && !IsInside(dir, full))
            continue;  // links leading out are invisible
        FileEntry e;
        if (!Describe(full, &e)) continue;
        bool isDir = e.attributes & 0x10;
        if (directoriesOnly && !isDir) continue;
        // A general search shows directories only when asked by bit 0x10; directoriesOnly implies
        // that request.
        if (isDir && !directoriesOnly && !(searchAttributes & 0x10)) continue;
        if ((e.attributes & 0x02) && !(searchAttributes & 0x02)) continue;
        if ((e.attributes & 0x04) && !(searchAttributes & 0x04)) continue;
        *index = i;
        *out = e;
        return 0;
    }
    return NWCC_NO_FILES_FOUND;
}

Code ResolveVolumePath(const std::string& networkDir, const std::string& server,
                       const std::string& volumePath, fs::path* out) {
    NetworkDescription desc;
    std::string error;
    if (!LoadDescription(networkDir, &desc, &error)) return NWCC_SERVER_UNKNOWN;
    // The temporary Volumes refers to s, which lives in desc until the call returns.
    for (const auto& s : desc.servers)
        if (s.name == UpperName(server))
            return Volumes(networkDir, s).ResolveFull(volumePath, nullptr, out);
    return NWCC_SERVER_UNKNOWN;
}

Code ResolveSharePath(const std::string& networkDir, const std::string& server,
                      const std::string& share, const std::string& rest, fs::path* out) {
    NetworkDescription desc;
    std::string error;
    if (!LoadDescription(networkDir, &desc, &error)) return NWCC_SERVER_UNKNOWN;
    for (const auto& s : desc.servers) {
        if (s.name != UpperName(server)) continue;
        Volumes volumes(networkDir, s);
        std::string wanted = UpperName(share);
        if (s.shares.empty()) {  // one share per volume
            if (volumes.VolumeNumber(wanted) < 0) return NWCC_INVALID_PATH;
            return volumes.Resolve(wanted, rest, out);
        }
        // Once a server lists shares, only those names count, and a volume's name no longer works
        // as a share.
        for (const auto& [name, path] : s.shares) {
            if (UpperName(name) != wanted) continue;
            fs::path base;
            std::string vol;
            if (Code code = volumes.ResolveFull(path, &vol, &base)) return code;
            fs::path root = VolumeFolder(networkDir, s.name, vol);
            fs::path full;
            // The rest is resolved against the share's own folder, so a client cannot step from
            // the share into its neighbours on the same volume.
            if (Code code = ResolveUnder(base, rest, &full)) return code;
            if (!IsInside(root, full)) return NWCC_INVALID_PATH;
            *out = full;
            return 0;
        }
        return NWCC_INVALID_PATH;
    }
    return NWCC_SERVER_UNKNOWN;
}

}  // namespace qx::network
