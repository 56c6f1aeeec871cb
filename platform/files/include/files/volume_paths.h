// Console paths resolved onto the volume folders of the network.
//
// Three forms are understood:
//   * NetWare volume paths  "SYS:\SYSTEM\METER.LOG", "SYS:SYSTEM", "ALPHA/SYS:\SYSTEM"
//     (without a server, the caller's current server);
//   * UNC paths             "\\ALPHA\SYS\SYSTEM\METER.LOG" (server, volume or share, path);
//   * NT share paths        "\\NTSRV\QUORUMIX\LOGS" where the share is named in network.json
//     ("shares": share name -> volume path) or, when the server names no shares, is a volume.
// The volume folders are <network>/servers/<SERVER>/volumes/<VOLUME>. Forward slashes count as
// backslashes after the volume part. Names are matched without regard
// to case, as NetWare and NT do. A path never leaves its volume: servers and volumes that
// network.json does not name (".", ".." among them), ".." components, absolute host paths and
// symbolic links that point outside the volume folder (dangling ones included) are refused.
// Open what a path names with File::Open(ResolvedPath), which keeps to the volume folder even
// when links change between the check here and the open.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qx::files {

struct ResolvedPath {
    bool ok = false;
    std::filesystem::path hostPath;  // the file or directory on this machine
    std::filesystem::path root;      // its volume folder (hostPath = root / relative)
    std::filesystem::path relative;  // its place below the volume folder
    std::string server;              // upper case
    std::string volume;              // upper case
    std::string error;               // what was wrong, when !ok
};

class VolumeResolver {
public:
    // networkDir: the directory holding network.json and one folder per server.
    explicit VolumeResolver(std::filesystem::path networkDir);

    // Resolves `consolePath`; `currentServer` serves volume paths without a server name.
    ResolvedPath Resolve(std::string_view consolePath, std::string_view currentServer) const;

    const std::filesystem::path& NetworkDirectory() const { return networkDir_; }

private:
    struct Share {
        std::string volume;
        std::vector<std::string> components;
    };
    // Reads the servers, their volumes and shares from network.json.
    void LoadShares();
    ResolvedPath Finish(std::string server, std::string volume,
                        std::vector<std::string> components) const;

    std::filesystem::path networkDir_;
    // server (upper case) -> share name (upper case) -> volume path
    std::map<std::string, std::map<std::string, Share>> shares_;
    // server (upper case) -> its configured volumes (upper case; SYS alone when none is listed)
    std::map<std::string, std::vector<std::string>> volumes_;
};

// Splits a console path's directory part on "\" and "/", dropping empty and "." parts.
// Answers false when a ".." part, or a part with a colon, is present.
bool SplitComponents(std::string_view text, std::vector<std::string>* out);

}  // namespace qx::files
