/*
 * Turns a date into the time of its midnight while avoiding a full calendar conversion for each
 * date. A table keeps one offset per month between the UTC midnight and the converted one, worked
 * out on first use. Months whose offset changes and dates outside the table take the full
 * conversion. CalendarCache keeps a result together with its key in a slot.
 */
#include "reports/calendar_cache.h"

#include <chrono>

namespace qx::reports {
namespace {

namespace chrono = std::chrono;

// Seconds from the epoch to the date's midnight as a UTC date.
int64_t CivilSeconds(int year, int month, int day) {
    const chrono::sys_days days{chrono::year(year) / chrono::month(static_cast<unsigned>(month)) /
                                chrono::day(static_cast<unsigned>(day))};
    return static_cast<int64_t>(days.time_since_epoch().count()) * 86400;
}

unsigned DaysIn(int year, int month) {
    const chrono::year_month_day_last last{
        chrono::year(year) / chrono::month(static_cast<unsigned>(month)) / chrono::last};
    return static_cast<unsigned>(last.day());
}

std::time_t ConvertMidnight(int year, int month, int day) {
    RecordTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.present = true;
    return CalendarTime(t);
}

}  // namespace

MonthOffsets::MonthOffsets() : months_(new std::atomic<int64_t>[kYears * 12]) {
    for (int i = 0; i < kYears * 12; ++i) months_[i].store(kUnknown, std::memory_order_relaxed);
}

int64_t MonthOffsets::OffsetOf(int year, int month) {
    // Months lie in one row: March of the second table year is slot 1 * 12 + 2 = 14.
    std::atomic<int64_t>& slot = months_[(year - kFirstYear) * 12 + (month - 1)];
    int64_t known = slot.load(std::memory_order_relaxed);
    if (known != kUnknown) return known;
    const int nextYear = month == 12 ? year + 1 : year, nextMonth = month == 12 ? 1 : month + 1;
    const std::time_t first = ConvertMidnight(year, month, 1);
    const std::time_t next = ConvertMidnight(nextYear, nextMonth, 1);
    const int64_t offset = CivilSeconds(year, month, 1) - static_cast<int64_t>(first);
    // One offset serves the whole month only if both its start and the next month's start convert
    // and give the same difference. Otherwise the month is marked kVaries.
    const bool steady = first != static_cast<std::time_t>(-1) &&
                        next != static_cast<std::time_t>(-1) &&
                        CivilSeconds(nextYear, nextMonth, 1) - static_cast<int64_t>(next) == offset;
    known = steady ? offset + kBias : kVaries;
    slot.store(known, std::memory_order_relaxed);  // any thread computes the same value
    return known;
}

std::time_t MonthOffsets::Midnight(int year, int month, int day) {
    // A day past the month's end, such as 31 April, also goes to the conversion; the cast makes a
    // negative day count as too large.
    if (year < kFirstYear || year >= kFirstYear + kYears - 1 ||
        static_cast<unsigned>(day) > DaysIn(year, month))
        return ConvertMidnight(year, month, day);
    const int64_t known = OffsetOf(year, month);
    if (known == kVaries) return ConvertMidnight(year, month, day);
    // With an offset of 3600, the result is the UTC midnight less 3600 seconds; kBias was added
    // only for storage.
    return static_cast<std::time_t>(CivilSeconds(year, month, day) - (known - kBias));
}

void CalendarCache::Remember(const RecordTime& t, int64_t key, Slot& slot) {
    slot.midnight = months_->Midnight(t.year, t.month, t.day);
    slot.key = key;
}

}  // namespace qx::reports
