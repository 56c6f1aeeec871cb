/*
 * Decides from the METER_TURNOVER segment and the server's clock whether the live log's turn has
 * come, and renames the log to the next numbered archive when it has. ArchiveIfDue drives the rest
 * inside one write transaction: it reads and decodes the segment, asks for the due time of the
 * mode, archives, and records that the turn is spent. Mode 0 keeps that record in the segment
 * itself, modes 1 and 2 in the one row of meter_log_turnover. CreateLogTurnoverSchema must
 * therefore have run before a weekly or monthly schedule is checked.
 */
#include "metering_log_turnover.h"

#include <fcntl.h>

#include <cstdio>
#include <set>
#include <vector>

#include "metering_log_file.h"

namespace qx::network {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAdminName = "QUORUMIX_ADMIN";
constexpr uint16_t kAdminType = 0x2096;
constexpr const char* kTurnover = "METER_TURNOVER";
constexpr int kMaxArchiveNumber = 999;
// The entries of a log directory the service looks at for archive numbers.
constexpr int kMaxDirectoryEntries = 100000;

constexpr size_t kDays = 0, kNext = 2, kWeekday = 16, kHour = 20, kMonthDays = 32, kMonthHours = 37,
                 kMode = 48;

// The fields that make up a schedule of modes 1 and 2 (mode, weekday, hour, days, hours).
std::vector<uint8_t> ScheduleKey(const SegmentData& s) {
    std::vector<uint8_t> key = {s[kMode], s[kWeekday], s[kHour]};
    // One range takes both the days and the hours, which works because the hours (37-41) directly
    // follow the days (32-36). The day count and next archive time of mode 0 stay out of the key,
    // so a change to them does not look like a new schedule.
    key.insert(key.end(), s.begin() + kMonthDays, s.begin() + kMonthHours + kArchiveMonthDays);
    return key;
}

int DaysInMonth(int year, int month0) {
    static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month indexes the table unchecked, so it must already be 0 to 11; the caller normalises
    // it first.
    return month0 == 1 && leap ? 29 : kDaysIn[month0];
}

// The calendar time of day `mday` (month's days rolling over as mktime does) at `hour`:00.
std::tm DayAt(const std::tm& base, int mday, int hour) {
    std::tm t{};
    t.tm_year = base.tm_year;
    t.tm_mon = base.tm_mon;
    t.tm_mday = mday;
    t.tm_hour = hour;
    return t;
}

}  // namespace

TurnoverSetting DecodeTurnover(const SegmentData& s) {
    TurnoverSetting t;
    t.mode = s[kMode] > 3 ? 0 : s[kMode];
    t.days = uint16_t(s[kDays] | s[kDays + 1] << 8);
    // Low byte first. Each byte is widened to unsigned before its shift, so the top byte never
    // shifts into a sign bit.
    t.nextArchive = int32_t(uint32_t(s[kNext]) | uint32_t(s[kNext + 1]) << 8 |
                            uint32_t(s[kNext + 2]) << 16 | uint32_t(s[kNext + 3]) << 24);
    t.weekday = s[kWeekday];
    t.hour = s[kHour];
    for (int i = 0; i < kArchiveMonthDays; ++i) {
        t.monthDays[i] = s[kMonthDays + i];
        t.monthHours[i] = s[kMonthHours + i];
    }
    return t;
}

int64_t EveryNDaysDue(int32_t next, ServerClock& clock) {
    std::tm day = clock.At(next);
    // The day is stepped on the calendar and the time of day dropped: a stored time of 5 March
    // 14:30 gives 6 March 0:00, and so does 5 March 0:00.
    return clock.Seconds(DayAt(day, day.tm_mday + 1, 0));
}

std::optional<int64_t> LatestScheduledArchive(const TurnoverSetting& s, int64_t now,
                                              ServerClock& clock) {
    const std::tm today = clock.At(now);
    std::optional<int64_t> latest;
    auto consider = [&](int64_t at) {
        if (at <= now && (!latest || at > *latest)) latest = at;
    };
    if (s.mode == 1) {
        if (s.weekday > 6 || s.hour > 23) return std::nullopt;
        // Days since the scheduled weekday, 0 to 6; the + 7 keeps the dividend from going
        // negative. On a Wednesday (3) with Friday (5) set: (3 - 5 + 7) % 7 = 5 days back.
        const int back = (today.tm_wday - s.weekday + 7) % 7;
        for (int weeks : {0, 7})  // this week's turn, or last week's when it is still to come
            consider(clock.Seconds(DayAt(today, today.tm_mday - back - weeks, s.hour)));
        return latest;
    }
    if (s.mode == 2) {
        for (int months : {0, 1}) {  // this month's turns and last month's
            // Stepping back from day 1 matters: 31 March less one month would be 31 February and
            // roll into March again. In January the month becomes -1, which the trip through
            // Seconds and At turns into December of the year before.
            std::tm month = DayAt(today, 1, 0);
            month.tm_mon -= months;
            std::tm normal = clock.At(clock.Seconds(month));
            const int length = DaysInMonth(normal.tm_year + 1900, normal.tm_mon);
            for (int i = 0; i < kArchiveMonthDays; ++i) {
                if (s.monthDays[i] == 0 || s.monthDays[i] > 31 || s.monthHours[i] > 23) continue;
                const int mday = std::min<int>(s.monthDays[i], length);
                consider(clock.Seconds(DayAt(normal, mday, s.monthHours[i])));
            }
        }
        return latest;
    }
    return std::nullopt;
}

std::string NextArchiveName(const fs::path& dir) {
    std::set<int> taken;
    std::error_code ec;
    int seen = 0;
    // A read error ends the scan with the numbers found so far; the rename's refusal to replace a
    // file covers a number that was missed.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end && seen < kMaxDirectoryEntries;
         it.increment(ec), ++seen) {
        const std::string name = UpperName(it->path().filename().string());
        if (name.size() != 9 || name.compare(0, 6, "METER.") != 0) continue;
        int number = 0;
        bool digits = true;
        for (size_t i = 6; i < 9; ++i) {
            digits = digits && name[i] >= '0' && name[i] <= '9';
            number = number * 10 + (name[i] - '0');
        }
        if (digits && number > 0) taken.insert(number);
    }
    // With 001 and 003 present the next is 004. Once 999 exists, the loop below takes the lowest
    // free number instead.
    int next = taken.empty() ? 1 : *taken.rbegin() + 1;
    if (next > kMaxArchiveNumber) {
        next = 0;
        for (int n = 1; n <= kMaxArchiveNumber && next == 0; ++n)
            if (!taken.count(n)) next = n;
        if (next == 0) return {};
    }
    char name[24];
    std::snprintf(name, sizeof name, "METER.%03d", next);
    return name;
}

void CreateLogTurnoverSchema(Database& db) {
    db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS meter_log_turnover (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  schedule BLOB NOT NULL,           -- the schedule (modes 1 and 2) the last archive followed
  last_archive INTEGER NOT NULL);   -- seconds; or when that schedule was first seen
)sql");
}

// Renames METER.LOG to the next archive; never over an existing file.
std::string LogTurnover::Archive(const fs::path& dir) {
    const fs::path log = dir / kMeterLogName;
    std::error_code ec;
    // symlink_status does not follow links, so a METER.LOG that is a link is left alone. A failed
    // file_size returns a huge value rather than 0, which is why ec is tested last.
    if (!fs::is_regular_file(fs::symlink_status(log, ec)) || fs::file_size(log, ec) == 0 || ec)
        return {};
    const std::string name = NextArchiveName(dir);
    if (name.empty()) return {};
    // The name comes from an earlier scan, so the kernel has to check again: RENAME_NOREPLACE
    // fails in one step if the file has appeared since.
    if (::renameat2(AT_FDCWD, log.c_str(), AT_FDCWD, (dir / name).c_str(), RENAME_NOREPLACE) != 0)
        return {};
    return name;
}

std::string LogTurnover::ArchiveIfDue(const fs::path& dir, int64_t now) {
    // One decision at a time, on the setting as it is now: two workstations' processes never
    // both archive for one turn.
    Database& db = *store_.db;
    WriteTransaction tx(db);
    Segment seg;
    if (bindery_.ReadPropertyValue(Caller::Server(), kAdminName, kAdminType, kTurnover, 1, &seg) !=
        0)
        return {};
    const TurnoverSetting s = DecodeTurnover(seg.data);
    if (s.mode == 3 || (s.mode == 0 && s.days == 0)) return {};
    std::string archived;
    if (s.mode == 0) {
        if (now < EveryNDaysDue(s.nextArchive, clock_)) return {};
        archived = Archive(dir);
        // One day is taken off because the due time is the midnight after the stored day. With N =
        // 7, archiving on Monday 0:05 stores Sunday 0:05, due on Monday 0:00. N is at least 1
        // here, since 0 has returned above.
        const uint32_t next = uint32_t(int32_t(now + (int64_t(s.days) - 1) * kDaySeconds));
        for (int i = 0; i < 4; ++i) seg.data[kNext + i] = uint8_t(next >> (8 * i));
        bindery_.WritePropertyValue(Caller::Server(), kAdminName, kAdminType, kTurnover, 1,
                                    seg.data, seg.more);
        tx.Commit();
        return archived;
    }
    const std::vector<uint8_t> key = ScheduleKey(seg.data);
    auto st = db.Prepare("SELECT schedule, last_archive FROM meter_log_turnover WHERE id = 1");
    // No row, or a row with other schedule bytes, both count as a schedule not seen before.
    const bool known = st.Step() && st.Blob(0) == key;
    const int64_t last = known ? st.Int(1) : now;
    std::optional<int64_t> turn = LatestScheduledArchive(s, now, clock_);
    // A turn at Monday 8:00 that was handled at 9:30 left 9:30 as the last time, so later checks
    // that week find 8:00 <= 9:30 and stop here. An unknown schedule goes on, but just to have its
    // row written.
    if (known && (!turn || *turn <= last)) return {};
    if (known) archived = Archive(dir);
    auto put = db.Prepare(
        "INSERT OR REPLACE INTO meter_log_turnover(id, schedule, last_archive) VALUES(1, ?1, ?2)");
    put.BindBlob(1, key.data(), key.size()).Bind(2, now).Run();
    tx.Commit();
    return archived;
}

}  // namespace qx::network
