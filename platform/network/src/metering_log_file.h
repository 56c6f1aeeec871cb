// Where the metering service writes METER.LOG: the directory METER_PATH of QUORUMIX_ADMIN names
// — a volume path on NetWare ("SYS:\\SYSTEM\\QXLOG"), a share path on NT ("SYS\\SYSTEM\\QXLOG",
// the share and the directories below it) — read afresh for every record, so that a path changed
// in the console moves the next record. The directory must lie on one of the server's volumes
// (links followed) and exist; a METER_PATH that is refused sends the records to the server's
// default log directory SYS:\\SYSTEM instead, so that no record is lost while the path is wrong.
// A METER_PATH that is missing or empty keeps no log (the administrator erased it knowingly).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bindery.h"
#include "metering_clock.h"
#include "server_store.h"

namespace qx::network {

// The default log directory, where records go while METER_PATH is refused.
inline constexpr const char* kDefaultLogVolume = "SYS";
inline constexpr const char* kDefaultLogDirectory = "SYSTEM";
inline constexpr const char* kMeterLogName = "METER.LOG";

// A METER_PATH value (as stored, at most 127 characters, trailing backslashes allowed) of
// `server` onto its directory on disk. 0, or NWCC_INVALID_PATH (0x899C) for a path that names no
// volume or share of the server, leaves its volume, has the other server kind's form, holds
// control characters, or is no existing directory.
Code ResolveMeterPath(const std::filesystem::path& networkDir, const ServerDescription& server,
                      const std::string& value, std::filesystem::path* out);

struct MeterLogDirectory {
    std::filesystem::path path;  // on disk
    bool fallback = false;       // METER_PATH was refused: the default directory
};

class MeterLog {
public:
    MeterLog(ServerStore& store, Bindery& bindery, ServerClock& clock)
        : store_(store), bindery_(bindery), clock_(clock) {}

    // The directory of METER.LOG now; none when METER_PATH is missing or empty, or when it is
    // refused and the server has no SYS volume.
    std::optional<MeterLogDirectory> Directory();
    // Turns the log over when its archive time has come (metering_log_turnover.h), then
    // appends the record in one write. False when the record could not be written.
    bool Append(const std::vector<uint8_t>& record, int64_t now);
    // Only the turnover, when its time has come (the console asked to re-read the settings).
    void TurnOverIfDue(int64_t now);

private:
    ServerStore& store_;
    Bindery& bindery_;
    ServerClock& clock_;
};

}  // namespace qx::network
