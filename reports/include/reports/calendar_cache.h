// Calendar times of record times (the standard local-time conversion with the daylight-saving
// flag 0, as CalendarTime), remembered per day so a run converts each day once, and each day
// from its month's UTC offset, so a run calls the C library's conversion twice a month rather
// than once a day: the conversion takes the library's time-zone lock several times a call, and
// the engine's worker threads, each converting the days of its own blocks, queued on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>

#include "reports/usage_record.h"

namespace qx::reports {

// The UTC offsets of months under the daylight-saving flag 0, as the conversion gives them at
// the month's first midnight. A month whose offset is the same at its first midnight and at
// the next month's has that offset on every day (so a day's midnight is its date in seconds
// less the offset); a month whose offset changes (a zone that moves its standard time) has its
// days converted one by one. Shared by the copies of a run's calendar on every thread.
class MonthOffsets {
public:
    MonthOffsets();
    // The midnight of a valid date (day within its month), as CalendarTime would give it.
    std::time_t Midnight(int year, int month, int day);

private:
    static constexpr int kFirstYear = 1900, kYears = 300;
    static constexpr int64_t kUnknown = 0, kVaries = 1, kBias = int64_t{1} << 40;
    int64_t OffsetOf(int year, int month);  // kVaries, or the offset + kBias
    std::unique_ptr<std::atomic<int64_t>[]> months_;
};

class CalendarCache {
public:
    // Copies share the month offsets.
    CalendarCache() : months_(std::make_shared<MonthOffsets>()) {}

    std::time_t Convert(const RecordTime& t) {
        if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 ||
            t.minute < 0 || t.minute > 59)
            return CalendarTime(t);
        // Days numbered densely (31 to a month): any 4096 consecutive days (eleven years) have
        // slots of their own.
        const int64_t key = (static_cast<int64_t>(t.year) * 12 + (t.month - 1)) * 31 + t.day - 1;
        Slot& slot = slots_[static_cast<size_t>(key) & (kSlots - 1)];
        if (slot.key != key) Remember(t, key, slot);
        return slot.midnight + t.hour * 3600 + t.minute * 60;
    }

private:
    struct Slot {
        int64_t key = -1;  // -1: free (day numbers are positive)
        std::time_t midnight = 0;
    };
    void Remember(const RecordTime& t, int64_t key, Slot& slot);
    static constexpr size_t kSlots = 4096;
    Slot slots_[kSlots];  // a day's key and midnight in one cache line
    std::shared_ptr<MonthOffsets> months_;
};

}  // namespace qx::reports
