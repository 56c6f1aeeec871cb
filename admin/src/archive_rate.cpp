#include "admin/archive_rate.h"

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

ArchiveMode ShownArchiveMode(const ArchiveRate& rate) {
    switch (rate.mode) {
        case 1: return ArchiveMode::Weekly;
        case 2: return ArchiveMode::MonthDays;
        case 3: return ArchiveMode::Never;
        default: return rate.days == 0 ? ArchiveMode::Never : ArchiveMode::EveryNDays;
    }
}

void ApplyArchiveRate(net::Segment& segment, ArchiveMode mode, const ArchiveRate& rate,
                      std::time_t now) {
    segment[kArchiveModeOffset] = static_cast<uint8_t>(mode);
    switch (mode) {
        case ArchiveMode::EveryNDays: {
            net::PutLE16(&segment[kArchiveDaysOffset], rate.days);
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
