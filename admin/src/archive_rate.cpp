/*
 * Converts the archive schedule between its stored segment and ArchiveRate, and checks the day
 * count a user types. A change is meant to run as ReadArchiveRate, ApplyArchiveRate on that same
 * segment, then WriteArchiveRate, because applying touches only the fields of the chosen mode and
 * the rest must come from what was stored.
 */
#include "admin/archive_rate.h"

#include <algorithm>

#include "admin/admin_object.h"
#include "net/byte_order.h"

namespace qx::admin {

ArchiveRate DecodeArchiveRate(const net::Segment& segment) {
    ArchiveRate rate;
    rate.days = net::GetLE16(&segment[kArchiveDaysOffset]);
    rate.nextArchive = static_cast<int32_t>(net::GetLE32(&segment[kArchiveNextOffset]));
    rate.weekday = segment[kArchiveWeekdayOffset];
    rate.hour = segment[kArchiveHourOffset];
    for (int i = 0; i < kArchiveMonthDayCount; ++i) {
        rate.monthDays[i] = segment[kArchiveMonthDaysOffset + i];
        rate.monthHours[i] = segment[kArchiveMonthHoursOffset + i];
    }
    rate.mode = segment[kArchiveModeOffset];
    return rate;
}

// Blanks are dropped at both ends only: "  12 " gives 12, while "1 2" and "-5" are NotDigits. The
// scan goes on after the value has passed the maximum, so a long number with a letter at its end
// is still NotDigits, not OutOfRange.
ArchiveDaysReading ReadArchiveDays(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {ArchiveDaysCheck::Empty};
    const std::string_view digits = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    long value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return {ArchiveDaysCheck::NotDigits};
        // Past the maximum the value only needs to stay past it, not to be exact.
        value = std::min(value * 10 + (ch - '0'), kArchiveDaysMaximum + 1);
    }
    if (value < kArchiveDaysMinimum || value > kArchiveDaysMaximum)
        return {ArchiveDaysCheck::OutOfRange};
    return {ArchiveDaysCheck::Accepted, static_cast<uint16_t>(value)};
}

// Modes other than 1 to 3 are shown by the day count: 0 days means no archiving, anything else
// every N days.
ArchiveMode ShownArchiveMode(const ArchiveRate& rate) {
    switch (rate.mode) {
        case 1: return ArchiveMode::Weekly;
        case 2: return ArchiveMode::MonthDays;
        case 3: return ArchiveMode::Never;
        default: return rate.days == 0 ? ArchiveMode::Never : ArchiveMode::EveryNDays;
    }
}

// The fields of the modes not chosen keep their stored values. `rate.nextArchive` is not used; the
// time is worked out from `now`.
void ApplyArchiveRate(net::Segment& segment, ArchiveMode mode, const ArchiveRate& rate,
                      std::time_t now) {
    segment[kArchiveModeOffset] = static_cast<uint8_t>(mode);
    switch (mode) {
        case ArchiveMode::EveryNDays: {
            net::PutLE16(&segment[kArchiveDaysOffset], rate.days);
            // The current day counts as the first: 7 days give a time six days after `now`, 1 day
            // gives `now` itself, and 0 days store 0. The product is taken in 64 bits because a
            // large 16-bit day count times the seconds of a day does not fit in 32.
            const int64_t next = rate.days == 0
                                     ? 0
                                     : static_cast<int64_t>(now) +
                                           (static_cast<int64_t>(rate.days) - 1) * kSecondsPerDay;
            net::PutLE32(&segment[kArchiveNextOffset], static_cast<uint32_t>(next));
            break;
        }
        case ArchiveMode::Weekly:
            segment[kArchiveWeekdayOffset] = rate.weekday;
            segment[kArchiveHourOffset] = rate.hour;
            break;
        case ArchiveMode::MonthDays:
            for (int i = 0; i < kArchiveMonthDayCount; ++i) {
                segment[kArchiveMonthDaysOffset + i] = rate.monthDays[i];
                segment[kArchiveMonthHoursOffset + i] = rate.monthHours[i];
            }
            break;
        case ArchiveMode::Never: break;
    }
}

bool ReadArchiveRate(net::ConsoleContext& context, net::Segment& segment) {
    return ReadAdminSegment(context, kMeterTurnoverProperty, segment);
}

uint16_t WriteArchiveRate(net::ConsoleContext& context, const net::Segment& segment) {
    return context.store().WritePropertyValue(
        context.state().CurrentConnection, AdminObjectNameFor(context.state()),
        net::kTypeAdminObject, kMeterTurnoverProperty, 1, segment.data(), net::kLastSegment);
}

}  // namespace qx::admin
