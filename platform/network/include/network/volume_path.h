// Resolving a server's volume paths onto the directories that hold them, for code that reads and
// writes the network's files directly (platform/files). Every answer stays inside its volume:
// "..", absolute parts and symbolic links that lead out are refused.
#pragma once

#include <filesystem>
#include <string>

#include "network/types.h"

namespace qx::network {

// "SYS:\\SYSTEM\\METER.LOG" (or "SYS:/SYSTEM/METER.LOG", "SYS:SYSTEM\\METER.LOG") on `server`
// of the network in networkDir -> the file's path on disk (it need not exist yet).
// 0, NWCC_SERVER_UNKNOWN (0x880F) no such server, NWCC_INVALID_PATH (0x899C) no such volume or a
// path that leaves its volume. Names are matched case-insensitively against what exists.
Code ResolveVolumePath(const std::string& networkDir, const std::string& server,
                       const std::string& volumePath, std::filesystem::path* out);

// The same for an NT share ("\\\\CHARLIE\\QUORUMIX\\rest" is share "QUORUMIX", rest "rest").
Code ResolveSharePath(const std::string& networkDir, const std::string& server,
                      const std::string& share, const std::string& rest,
                      std::filesystem::path* out);

}  // namespace qx::network
