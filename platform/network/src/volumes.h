// A server's volumes on disk: volume names and numbers, volume paths resolved onto the volume
// directories (never outside: "..", absolute parts and links that lead out are refused), and the
// file services of qxnw.h (search, information, erase, create directory).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "network/types.h"

namespace qx::network {

inline constexpr Code kVolumeDoesNotExist = 0x8998;
inline constexpr Code kInvalidDirHandle = 0x899B;
inline constexpr Code kNoSuchNameSpace = 0x89BF;

// "SERVER/VOL:dir\\sub" -> server ("" when absent), volume, dir path. False when there is no
// volume part.
bool SplitVolumePath(const std::string& path, std::string* server, std::string* volume,
                     std::string* dir);

// One server's volumes on disk. It refers to the server's description (kept by the engine, or
// by the caller), which must outlive it: the file calls make one per call.
class Volumes {
public:
    Volumes(const std::filesystem::path& networkDir, const ServerDescription& server);

    int VolumeNumber(const std::string& name) const;  // -1 when unknown
    const VolumeDescription* Volume(size_t number) const;
    const std::vector<VolumeDescription>& All() const { return server_.volumes; }

    // Resolves `dir` (relative to the volume root) onto disk. 0 or NWCC_INVALID_PATH.
    Code Resolve(const std::string& volume, const std::string& dir,
                 std::filesystem::path* out) const;
    // Resolves "VOL:dir" (server part allowed only when it names this server).
    Code ResolveFull(const std::string& path, std::string* volume,
                     std::filesystem::path* out) const;

    // The entries of a directory in a stable order, filtered by pattern and search attributes;
    // the one after index `after` (-1 for the first). index receives its index.
    Code NextEntry(const std::filesystem::path& dir, int after, uint8_t searchAttributes,
                   const std::string& pattern, bool directoriesOnly, int* index,
                   FileEntry* out) const;
    static bool Describe(const std::filesystem::path& path, FileEntry* out);

private:
    std::filesystem::path networkDir_;
    const ServerDescription& server_;
};

// DOS-style wildcard match of file names, case-insensitive; "*.*" matches names without a dot.
bool FileNameMatch(const std::string& pattern, const std::string& name);

}  // namespace qx::network
