/*
 * Turns console paths (VOLUME:\DIR, SERVER/VOLUME:\DIR, \\SERVER\SHARE\DIR) into host paths under
 * servers/<server>/volumes/<volume> of the network directory. The constructor fills the tables of
 * volumes and shares from network.json; Resolve only parses the text and picks server, volume and
 * components, and Finish checks them against the tables and the disk. Table keys are upper case,
 * so names are upper-cased before each lookup, while folders and files are matched to the spelling
 * on disk. The result carries root and relative path beside the host path, so that an opener can
 * hold the file to its volume again.
 */
#include "files/volume_paths.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "files/name_case.h"

namespace qx::files {
namespace fs = std::filesystem;
namespace {

// The entry of `dir` named `name` without regard to case; `name` itself when none exists (a
// file about to be created keeps the spelling it was given).
std::string MatchEntry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    // The exact spelling goes first: with both "a.log" and "A.LOG" present, the scan alone would
    // give whichever the directory lists first. A directory that cannot be read ends the scan and
    // gives `name` back.
    if (fs::exists(dir / name, ec)) return name;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (SameIgnoringCase(entry, name)) return entry;
    }
    return name;
}

// Compares whole components, so /v/SYS2 is not under /v/SYS as a string prefix would have it. A
// path equal to the root counts as under it. Links and ".." are not resolved here, so both paths
// must come in canonical form.
bool IsUnder(const fs::path& root, const fs::path& path) {
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == path.end() || *r != *p) return false;
    }
    return true;
}

}  // namespace

// Cuts at either slash and drops empty and "." parts: "\SYSTEM\.\\A.LOG" gives SYSTEM and A.LOG. A
// ".." is refused even where it would stay inside the volume, and so is a colon. After false,
// `out` may still hold the parts found before the bad one.
bool SplitComponents(std::string_view text, std::vector<std::string>* out) {
    out->clear();
    std::string part;
    auto flush = [&]() {
        if (part.empty() || part == ".") {
            part.clear();
            return true;
        }
        if (part == ".." || part.find(':') != std::string::npos) return false;
        out->push_back(part);
        part.clear();
        return true;
    };
    for (char c : text) {
        if (c == '\\' || c == '/') {
            if (!flush()) return false;
        } else {
            part.push_back(c);
        }
    }
    // The last part has no separator behind it, so it is checked and stored here.
    return flush();
}

// The description is read just once, here; a change to network.json needs a new resolver.
VolumeResolver::VolumeResolver(fs::path networkDir) : networkDir_(std::move(networkDir)) {
    LoadShares();
}

void VolumeResolver::LoadShares() {
    std::ifstream in(networkDir_ / "network.json");
    // Without the file both tables stay empty, and Finish then refuses every server.
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // A damaged description gives no shares: the network engine is the one that reports it.
    const nlohmann::json doc =
        nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return;
    auto member = [](const nlohmann::json& o, const char* key) -> const nlohmann::json* {
        if (!o.is_object()) return nullptr;
        auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    };
    const nlohmann::json* servers = member(doc, "servers");
    if (!servers || !servers->is_array()) return;
    for (const nlohmann::json& server : *servers) {
        const nlohmann::json* name = member(server, "name");
        const nlohmann::json* shares = member(server, "shares");
        if (!name || !name->is_string()) continue;
        const std::string serverName = name->get<std::string>();
        // The lookup creates the entry, which is what makes a server known to Finish even when it
        // lists neither volumes nor shares.
        std::vector<std::string>& volumes = volumes_[UpperAscii(serverName)];
        if (const nlohmann::json* list = member(server, "volumes"); list && list->is_array()) {
            for (const nlohmann::json& v : *list) {
                const nlohmann::json* volumeName = member(v, "name");
                if (volumeName && volumeName->is_string())
                    volumes.push_back(UpperAscii(volumeName->get<std::string>()));
            }
        }
        if (volumes.empty())
            volumes.push_back("SYS");  // as the network takes a server without a list
        if (!shares) continue;
        // Stores "SYS:\QUORUMIX" as volume SYS with the component QUORUMIX. An entry without a
        // colon or with a refused component is left out without a word, and a repeated share name
        // replaces the earlier entry.
        auto add = [&](const std::string& share, const std::string& volumePath) {
            size_t colon = volumePath.find(':');
            if (colon == std::string::npos) return;
            Share entry;
            entry.volume = UpperAscii(volumePath.substr(0, colon));
            if (!SplitComponents(volumePath.substr(colon + 1), &entry.components)) return;
            shares_[UpperAscii(serverName)][UpperAscii(share)] = std::move(entry);
        };
        // Shares come as an object {"NAME": "VOL:\DIR"}, or as an array whose items are ["NAME",
        // "VOL:\DIR"] pairs or objects with "name" and "path" (or "volumePath"). Items of another
        // shape are skipped.
        if (shares->is_object()) {
            for (const auto& [share, path] : shares->items())
                if (path.is_string()) add(share, path.get<std::string>());
        } else if (shares->is_array()) {
            for (const nlohmann::json& item : *shares) {
                if (item.is_array() && item.size() == 2 && item[0].is_string() &&
                    item[1].is_string()) {
                    add(item[0].get<std::string>(), item[1].get<std::string>());
                } else if (item.is_object()) {
                    const nlohmann::json* n = member(item, "name");
                    const nlohmann::json* p = member(item, "path");
                    if (!p) p = member(item, "volumePath");
                    if (n && p && n->is_string() && p->is_string())
                        add(n->get<std::string>(), p->get<std::string>());
                }
            }
        }
    }
}

ResolvedPath VolumeResolver::Resolve(std::string_view consolePath,
                                     std::string_view currentServer) const {
    ResolvedPath failed;
    auto fail = [&](std::string why) {
        failed.error = std::move(why);
        return failed;
    };
    std::string path(consolePath);
    // System calls end a name at the first zero byte, so the name opened would be shorter than the
    // one checked.
    if (path.find('\0') != std::string::npos) return fail("path holds a zero byte");

    bool unc = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
               (path[1] == '\\' || path[1] == '/');
    if (unc) {
        std::vector<std::string> parts;
        if (!SplitComponents(path.substr(2), &parts))
            return fail("path leaves its volume: " + path);
        if (parts.size() < 2) return fail("UNC path without a share: " + path);
        std::string server = UpperAscii(parts[0]);
        std::string share = UpperAscii(parts[1]);
        std::vector<std::string> rest(parts.begin() + 2, parts.end());
        auto s = shares_.find(server);
        // A server with named shares offers those alone: \\NTSRV\QUORUMIX\LOGS becomes volume SYS
        // with QUORUMIX, LOGS. Without any, the share is taken as a volume name:
        // \\ALPHA\SYS\SYSTEM becomes volume SYS with SYSTEM.
        if (s != shares_.end() && !s->second.empty()) {
            auto entry = s->second.find(share);
            if (entry == s->second.end()) return fail("no share " + share + " on " + server);
            std::vector<std::string> components = entry->second.components;
            components.insert(components.end(), rest.begin(), rest.end());
            return Finish(server, entry->second.volume, std::move(components));
        }
        return Finish(server, share, std::move(rest));
    }

    size_t colon = path.find(':');
    if (colon == std::string::npos || colon == 0)
        return fail("not a volume path (VOLUME:\\DIRECTORY or \\\\SERVER\\SHARE): " + path);
    std::string head = path.substr(0, colon);
    std::string server(currentServer);
    // A server in the path overrides the current one: "ALPHA/SYS:\X" has the head "ALPHA/SYS",
    // split into server ALPHA and volume SYS. A second slash, as in "A/B/SYS:", stays in the head
    // and is refused below.
    size_t slash = head.find_first_of("/\\");
    if (slash != std::string::npos) {
        server = head.substr(0, slash);
        head = head.substr(slash + 1);
    }
    if (server.empty()) return fail("no server for the volume path " + path);
    if (head.empty() || head.find_first_of("/\\") != std::string::npos)
        return fail("bad volume name in " + path);
    std::vector<std::string> components;
    if (!SplitComponents(path.substr(colon + 1), &components))
        return fail("path leaves its volume: " + path);
    return Finish(UpperAscii(server), UpperAscii(head), std::move(components));
}

// Expects server and volume already in upper case, as Resolve passes them; the lookups in the
// tables are exact. The volume behind a share is checked here like one named directly.
ResolvedPath VolumeResolver::Finish(std::string server, std::string volume,
                                    std::vector<std::string> components) const {
    ResolvedPath out;
    std::error_code ec;
    // Only the servers and volumes the network names: never ".", ".." or another folder.
    auto configured = volumes_.find(server);
    if (configured == volumes_.end()) {
        out.error = "no server " + server + " on the network";
        return out;
    }
    if (std::find(configured->second.begin(), configured->second.end(), volume) ==
        configured->second.end()) {
        out.error = "no volume " + volume + " on " + server;
        return out;
    }
    const fs::path servers = networkDir_ / "servers";
    fs::path serverDir = servers / MatchEntry(servers, server);
    fs::path volumes = serverDir / "volumes";
    fs::path root = volumes / MatchEntry(volumes, volume);
    if (!fs::is_directory(root, ec)) {
        out.error = "no volume " + volume + " on " + server;
        return out;
    }
    fs::path host = root, relative;
    for (const std::string& part : components) {
        // Each part is looked up in the folder found so far, so "system\new.log" becomes
        // SYSTEM/new.log when only SYSTEM exists. Below a missing folder the given spelling stays.
        std::string entry = MatchEntry(host, part);
        host /= entry;
        relative /= entry;
    }

    // Symbolic links may not lead out of the volume, nor lead nowhere (a dangling link would
    // take a file created through it wherever it points).
    fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec) {
        out.error = "volume " + volume + " on " + server + " cannot be read";
        return out;
    }
    fs::path prefix = root;
    for (const auto& part : relative) {
        prefix /= part;
        // symlink_status looks at the entry itself; a check that follows links would take a
        // dangling one for a name not yet in use.
        if (!fs::is_symlink(fs::symlink_status(prefix, ec))) {
            if (!fs::exists(fs::symlink_status(prefix, ec))) break;  // the rest is still to be made
            continue;
        }
        // canonical fails on a dangling link, which `ec` reports. The target is compared with the
        // canonical root because the network directory may itself be reached through a link.
        fs::path target = fs::canonical(prefix, ec);
        if (ec || !IsUnder(canonicalRoot, target)) {
            out.error = "path leaves its volume " + volume + " on " + server;
            return out;
        }
    }
    out.ok = true;
    // The host path keeps the names of links inside the volume rather than their targets; server
    // and volume go out in upper case, whatever the disk spells.
    out.hostPath = host;
    out.root = root;
    out.relative = relative;
    out.server = std::move(server);
    out.volume = std::move(volume);
    return out;
}

}  // namespace qx::files
