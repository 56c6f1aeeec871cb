// What a server's METER.* files say about one license, read on their own with the reports'
// record layout (no gathering, no report engine, no console): the highest in-use count of the
// uses that overlapped each day slot of a history range, the highest count of the uses that end
// in each row of the half-hour table, the uses and time of each user, and the figures of the
// license's summary line. The acceptance tests hold what the windows show against it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "reports/usage_record.h"

namespace qx::app::testing {

inline constexpr int kDaySlots = 115;  // day indices 0 … 114

struct LicenseDays {
    std::array<uint16_t, kDaySlots> dayMaxima{};     // per day slot, over every use overlapping it
    std::array<uint16_t, kDaySlots> endingMaxima{};  // per row, over the uses that end in it
    // Per row, the most queued or rejected requests (2, 3) in one of its half hours.
    std::array<uint16_t, kDaySlots> mostRequests{};
    int uses = 0;                                            // uses of the license within the range
    std::map<uint32_t, uint32_t> usesByUser, secondsByUser;  // by user ID

    int Highest() const {
        int highest = 0;
        for (uint16_t v : dayMaxima) highest = std::max<int>(highest, v);
        return highest;
    }
};

// A time of the day `daysBack` days before today, converted from the calendar as the records'
// times are (the daylight-saving flag 0), as the console's date ranges are, so that a record's
// day is the same in summer and in winter.
inline std::time_t TodayAt(int daysBack, int hour, int minute, int second) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_mday -= daysBack;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    std::mktime(&tm);  // the calendar day
    reports::RecordTime day;
    day.year = tm.tm_year + 1900;
    day.month = tm.tm_mon + 1;
    day.day = tm.tm_mday;
    day.hour = hour;
    day.minute = minute;
    day.present = true;
    return reports::CalendarTime(day) + second;
}

// The records of every METER.* file of `logDirectory` (host path), in file order.
inline std::vector<reports::UsageRecord> ReadLogRecords(const std::filesystem::path& logDirectory) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(logDirectory))
        if (entry.path().filename().string().rfind("METER.", 0) == 0) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<reports::UsageRecord> records;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        size_t at = 0;
        while (at + 2 <= bytes.size()) {
            const int length = bytes[at] | (bytes[at + 1] << 8);
            if (length < reports::kMinRecordLength || length > reports::kMaxRecordLength ||
                at + static_cast<size_t>(length) > bytes.size())
                break;  // the demo's logs are whole; a damaged one ends here
            reports::UsageRecord record;
            record.Assign(bytes.data() + at, length);
            records.push_back(record);
            at += static_cast<size_t>(length);
        }
    }
    return records;
}

// The day slots and the users of the uses (codes 1, 201, 5) of license `id` (as the directory gives
// it; the records hold it in `order`) whose time in or time out lies within [start, end], and its
// queued and rejected requests (2, 3) by the half hour of their time in. Day slot k is the 24
// hours from start + k × 86400; a minute of 30 or more counts as 59, as the table's half hours
// do.
inline LicenseDays DayMaximaOfLicense(const std::vector<reports::UsageRecord>& records, uint32_t id,
                                      reports::LicenseIdOrder order, std::time_t start,
                                      std::time_t end) {
    LicenseDays days;
    auto within = [&](std::time_t t) { return t >= start && t <= end; };
    std::map<std::pair<long, int>, uint16_t> requests;  // (row, half hour) → requests
    for (const reports::UsageRecord& r : records) {
        const uint16_t code = r.Code();
        if (r.LicenseId(order) != id) continue;
        if (reports::HasTimeInOnly(code)) {
            reports::RecordTime at = reports::TimeIn(r);
            if (!at.present || !within(reports::CalendarTime(at))) continue;
            if (at.minute >= 30) at.minute = 59;
            const long row = static_cast<long>((reports::CalendarTime(at) - start) / 86400);
            if (row < 0 || row >= kDaySlots) continue;
            const uint16_t n = ++requests[{row, 2 * at.hour + (at.minute >= 30)}];
            days.mostRequests[static_cast<size_t>(row)] =
                std::max(days.mostRequests[static_cast<size_t>(row)], n);
            continue;
        }
        if (!reports::IsCompletedUse(code) && code != reports::kEventPurgedWithCount) continue;
        reports::RecordTime in = reports::TimeIn(r), out = reports::TimeOut(r);
        if (!in.present || !out.present) continue;
        if (!within(reports::CalendarTime(in)) && !within(reports::CalendarTime(out))) continue;
        ++days.uses;
        ++days.usesByUser[r.UserId()];
        days.secondsByUser[r.UserId()] += static_cast<uint32_t>(reports::CalendarTime(out)) -
                                          static_cast<uint32_t>(reports::CalendarTime(in));
        if (out.minute >= 30) out.minute = 59;
        const long endDay = static_cast<long>((reports::CalendarTime(out) - start) / 86400);
        if (endDay < 0) continue;
        const std::time_t began = reports::CalendarTime(in);
        const long startDay = began < start ? 0 : static_cast<long>((began - start) / 86400);
        const uint16_t count = static_cast<uint16_t>(r.InUseCount());
        for (long d = startDay; d <= std::min<long>(endDay, kDaySlots - 1); ++d)
            days.dayMaxima[static_cast<size_t>(d)] =
                std::max(days.dayMaxima[static_cast<size_t>(d)], count);
        if (endDay < kDaySlots)
            days.endingMaxima[static_cast<size_t>(endDay)] =
                std::max(days.endingMaxima[static_cast<size_t>(endDay)], count);
    }
    return days;
}

// A license's line of the license summary as the log has it: the records of the license whose
// time in or time out lies within [start, end]; uses (1, 201) and purges (4, 5) count as
// executions, purges also as purged, queued (3) and rejected (2) requests apart; the maximum is
// the highest in-use count of every code but 4.
struct SummaryCounts {
    uint32_t executions = 0, queued = 0, purged = 0, rejected = 0, maximum = 0;
    bool operator==(const SummaryCounts&) const = default;
};

inline SummaryCounts SummaryOfLicense(const std::vector<reports::UsageRecord>& records, uint32_t id,
                                      reports::LicenseIdOrder order, std::time_t start,
                                      std::time_t end) {
    SummaryCounts counts;
    auto within = [&](const reports::RecordTime& t) {
        const std::time_t at = reports::CalendarTime(t);
        return t.present && at >= start && at <= end;
    };
    for (const reports::UsageRecord& r : records) {
        if (r.LicenseId(order) != id) continue;
        if (!within(reports::TimeIn(r)) && !within(reports::TimeOut(r))) continue;
        const uint16_t code = r.Code();
        switch (code) {
            case reports::kEventUse:
            case reports::kEventUse2: ++counts.executions; break;
            case reports::kEventQueued: ++counts.queued; break;
            case reports::kEventRejected: ++counts.rejected; break;
            case reports::kEventPurged:
            case reports::kEventPurgedWithCount:
                ++counts.executions;
                ++counts.purged;
                break;
            default: continue;
        }
        if (code != reports::kEventPurged)
            counts.maximum = std::max<uint32_t>(
                counts.maximum, static_cast<uint32_t>(std::max<int>(0, r.InUseCount())));
    }
    return counts;
}

}  // namespace qx::app::testing
