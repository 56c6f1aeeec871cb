/*
 * Turns the METER_PATH text from the bindery into a directory on disk and appends log records
 * there. Directory reads the property on each call and hands it to ResolveMeterPath; a refused
 * value leads to the default directory, a missing or empty one to no directory at all, and then
 * nothing is written. Append and TurnOverIfDue both start from Directory, and both pass the
 * directory found to the turnover.
 */
#include "metering_log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "metering_log_turnover.h"
#include "network/volume_path.h"
#include "qxnw.h"
#include "volumes.h"

namespace qx::network {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMeterPathChars = 127;

std::filesystem::path NetworkDirOf(const ServerStore& store) {
    return store.folder.parent_path().parent_path();  // NETWORK/servers/NAME
}

}  // namespace

Code ResolveMeterPath(const fs::path& networkDir, const ServerDescription& server,
                      const std::string& value, fs::path* out) {
    std::string path = value;
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    // The length is checked after trailing separators are removed, so they do not count towards
    // the 127 characters; a value made only of separators ends up empty and is refused.
    if (path.empty() || path.size() > kMeterPathChars ||
        std::any_of(path.begin(), path.end(),
                    [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        return NWCC_INVALID_PATH;
    fs::path dir;
    if (server.kind == ServerKind::NT) {
        // "SHARE\\dir\\...": a share of this server and the directories below it.
        if (path.find(':') != std::string::npos || path[0] == '\\' || path[0] == '/')
            return NWCC_INVALID_PATH;
        // "SYS\SYSTEM\QXLOG" gives share "SYS" and rest "SYSTEM\QXLOG"; a share name alone gives
        // an empty rest.
        const size_t cut = path.find_first_of("\\/");
        const std::string share = path.substr(0, cut);
        const std::string rest = cut == std::string::npos ? std::string() : path.substr(cut + 1);
        if (ResolveSharePath(networkDir.string(), server.name, share, rest, &dir) != 0)
            return NWCC_INVALID_PATH;
    } else {
        if (path.find(':') == std::string::npos) return NWCC_INVALID_PATH;
        std::string volume;
        if (Volumes(networkDir, server).ResolveFull(path, &volume, &dir) != 0)
            return NWCC_INVALID_PATH;
    }
    std::error_code ec;
    // With the error code, a directory that cannot be examined counts as refused instead of
    // throwing.
    if (!fs::is_directory(dir, ec)) return NWCC_INVALID_PATH;
    *out = dir;
    return 0;
}

std::optional<MeterLogDirectory> MeterLog::Directory() {
    Segment seg;
    if (bindery_.ReadPropertyValue(Caller::Server(), "QUORUMIX_ADMIN", 0x2096, "METER_PATH", 1,
                                   &seg) != 0)
        return std::nullopt;
    // The value ends at the first zero byte, or at the end of the segment when there is none.
    size_t n = 0;
    while (n < kSegmentSize && seg.data[n]) ++n;
    const std::string value(reinterpret_cast<const char*>(seg.data.data()), n);
    if (value.empty()) return std::nullopt;
    const fs::path networkDir = NetworkDirOf(store_);
    MeterLogDirectory out;
    if (ResolveMeterPath(networkDir, store_.description, value, &out.path) == 0) return out;
    // Refused: the server's default log directory, made when the volume lacks it.
    Volumes volumes(networkDir, store_.description);
    if (volumes.VolumeNumber(kDefaultLogVolume) < 0) return std::nullopt;
    if (volumes.Resolve(kDefaultLogVolume, kDefaultLogDirectory, &out.path) != 0)
        return std::nullopt;
    std::error_code ec;
    fs::create_directories(out.path, ec);
    if (!fs::is_directory(out.path, ec)) return std::nullopt;
    out.fallback = true;
    return out;
}

bool MeterLog::Append(const std::vector<uint8_t>& record, int64_t now) {
    std::optional<MeterLogDirectory> dir = Directory();
    if (!dir) return false;
    // The turnover comes before the open, so that the new record goes into the log as the turnover
    // leaves it.
    LogTurnover(store_, bindery_, clock_).ArchiveIfDue(dir->path, now);
    const fs::path file = dir->path / kMeterLogName;
    // O_NOFOLLOW makes the open fail when METER.LOG itself is a symbolic link, and the record is
    // then reported as not written.
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // One write per record: appends of several workstations never interleave within a record.
    const ssize_t written = ::write(fd, record.data(), record.size());
    ::close(fd);
    // A partial write counts as a failure too, though the bytes already written stay in the log.
    return written == ssize_t(record.size());
}

void MeterLog::TurnOverIfDue(int64_t now) {
    if (std::optional<MeterLogDirectory> dir = Directory())
        LogTurnover(store_, bindery_, clock_).ArchiveIfDue(dir->path, now);
}

}  // namespace qx::network
