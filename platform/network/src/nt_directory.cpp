// The NT directory query: REG_ReadPropertyValue of type 0xAFF1 on property METER_PATH lists a
// directory of an NT server's share, one entry per read. The object name is a UNC pattern,
// "\\SERVER\SHARE\dir\*.*"; segment 1 answers the first matching entry, segment 2 each next one,
// until REG_NO_MORE_ITEMS. Byte 0 of the answer holds the DOS attributes (0x10 a directory),
// bytes 1… the zero-terminated name. The read acts with the rights of the workstation's NT logon
// on that server (none without a logon) and never leaves the share's volume.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bindery.h"
#include "engine.h"
#include "qxnt.h"
#include "server_store.h"
#include "session.h"
#include "volumes.h"

namespace qx::network {
namespace {

namespace fs = std::filesystem;

// The searched entries: hidden and system files and directories too, as a directory listing.
constexpr uint8_t kListedAttributes = 0x16;

// "\\SERVER\SHARE\a\b\*.*" -> {SERVER, SHARE, a, b, *.*}; false when a part is missing.
bool SplitUncPattern(const std::string& text, std::vector<std::string>* parts) {
    if (text.rfind("\\\\", 0) != 0) return false;
    std::string part;
    for (size_t i = 2; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\\' || text[i] == '/') {
            if (part.empty()) return false;
            parts->push_back(part);
            part.clear();
        } else {
            part += text[i];
        }
    }
    return parts->size() >= 3;
}

// The volume path ("SYS:\\QUORUMIX") a share of the server names; a server that names no shares
// shares each volume's root under the volume's name.
bool SharePath(const ServerDescription& d, const std::string& share, std::string* path) {
    const std::string wanted = UpperName(share);
    if (d.shares.empty()) {
        for (const VolumeDescription& v : d.volumes)
            if (UpperName(v.name) == wanted) {
                *path = v.name + ":\\";
                return true;
            }
        return false;
    }
    for (const auto& [name, volumePath] : d.shares)
        if (UpperName(name) == wanted) {
            *path = volumePath;
            return true;
        }
    return false;
}

}  // namespace

Code WorkstationSession::NtDirectoryEntry(const std::string& pattern, uint8_t segment,
                                          Segment* io) {
    if (segment == 1) {
        ntListing_ = NtListing{};
        std::vector<std::string> parts;
        if (!SplitUncPattern(pattern, &parts)) return REG_INVALID_PARAMETER;
        ServerStore* server = engine_->Server(parts[0]);
        if (!server || server->description.kind != ServerKind::NT) return REG_NETPATH_NOT_FOUND;
        if (NtCaller(server).objectId == 0) return REG_ACCESS_DENIED;
        std::string sharePath, shareServer, volume, dir;
        if (!SharePath(server->description, parts[1], &sharePath) ||
            !SplitVolumePath(sharePath, &shareServer, &volume, &dir))
            return REG_NETPATH_NOT_FOUND;
        for (size_t i = 2; i + 1 < parts.size(); ++i) dir += "\\" + parts[i];
        fs::path onDisk;
        if (Volumes(engine_->Dir(), server->description).Resolve(volume, dir, &onDisk) != 0)
            return REG_NOT_FOUND;
        std::error_code ec;
        if (!fs::is_directory(onDisk, ec)) return REG_NOT_FOUND;
        ntListing_ = NtListing{server, onDisk, parts.back(), -1};
    } else if (segment != 2 || !ntListing_.server) {
        return REG_NO_MORE_ITEMS;
    }
    // The logon may have ended between two reads.
    if (NtCaller(ntListing_.server).objectId == 0) return REG_ACCESS_DENIED;
    FileEntry entry;
    int index = 0;
    const Code code = Volumes(engine_->Dir(), ntListing_.server->description)
                          .NextEntry(ntListing_.dir, ntListing_.index, kListedAttributes,
                                     ntListing_.pattern, false, &index, &entry);
    if (code != 0) {
        ntListing_ = NtListing{};
        return REG_NO_MORE_ITEMS;
    }
    ntListing_.index = index;
    io->data.fill(0);
    io->data[0] = entry.attributes;
    std::memcpy(io->data.data() + 1, entry.name.data(),
                std::min(entry.name.size(), io->data.size() - 2));
    io->more = 0xFF;
    io->flags = 0;
    return REG_OK;
}

}  // namespace qx::network
