// The turnover of METER.LOG at the archive rate of METER_TURNOVER (QUORUMIX_ADMIN): the live log
// is renamed to the next archive METER.nnn of its directory — one above the highest number there
// (gaps are never filled, so the numbers keep the archives' order; after METER.999 the lowest
// free number), and the next record starts a new METER.LOG. An archive keeps the log's
// last-write time, by which the reports order the files. Checked on the server's clock
// (metering_clock.h) before every record and when the console asks the service to re-read its
// settings (request 208); an empty or missing log is not archived, but its turn passes.
//
// The modes (byte 48; any value above 3 is taken as mode 0, as the console shows it):
//   0 every N days (bytes 0-1; N = 0 never): due at the first midnight after the stored next
//     archive time (bytes 2-5). After archiving at time t the service stores t + (N - 1) days
//     there, as the console does when it saves — so the log turns over at every N-th midnight.
//   1 weekly, on the day of the week (byte 16, 0 Sunday) at the hour (byte 20).
//   2 monthly, on up to five days of the month (bytes 32-36, 0 unused) each at its hour (bytes
//     37-41); a day the month lacks (the 31st in April) is the month's last day.
//   3 never.
// For modes 1 and 2 the service keeps the time of its last archive in its own table; a schedule
// it has not seen before (set or changed in the console) starts counting from then, so that a
// change never archives at once for a turn that passed before it was made.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "bindery.h"
#include "database.h"
#include "metering_clock.h"
#include "server_store.h"

namespace qx::network {

inline constexpr int kArchiveMonthDays = 5;
inline constexpr int64_t kDaySeconds = 86400;

struct TurnoverSetting {
    uint8_t mode = 3;
    uint16_t days = 0;
    int32_t nextArchive = 0;
    uint8_t weekday = 0, hour = 0;
    std::array<uint8_t, kArchiveMonthDays> monthDays{}, monthHours{};
};

TurnoverSetting DecodeTurnover(const SegmentData& segment);

// Mode 0: when the archive is due, the first midnight (server time) after the day of `next`.
int64_t EveryNDaysDue(int32_t next, ServerClock& clock);
// Modes 1 and 2: the latest archive time of the schedule at or before `now`; none when the
// schedule names no valid time.
std::optional<int64_t> LatestScheduledArchive(const TurnoverSetting& setting, int64_t now,
                                              ServerClock& clock);
// "METER.nnn": the next archive name in `dir`; empty when all 999 are taken.
std::string NextArchiveName(const std::filesystem::path& dir);

// The service's record of its last archive (called with the server's schema).
void CreateLogTurnoverSchema(Database& db);

class LogTurnover {
public:
    LogTurnover(ServerStore& store, Bindery& bindery, ServerClock& clock)
        : store_(store), bindery_(bindery), clock_(clock) {}

    // Archives METER.LOG of `dir` when its time has come; the archive's name, else empty.
    std::string ArchiveIfDue(const std::filesystem::path& dir, int64_t now);

private:
    std::string Archive(const std::filesystem::path& dir);

    ServerStore& store_;
    Bindery& bindery_;
    ServerClock& clock_;
};

}  // namespace qx::network
