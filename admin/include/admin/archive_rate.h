// METER_TURNOVER: how often the metering server archives METER.LOG. Segment 1 holds the fields
// of four modes side by side; saving one mode changes only that mode's fields and the mode
// byte, so the other modes keep what they had.
//
//   0-1 uint16 every N days; 2-5 int32 next archive (save time + (N - 1) days, 0 for N = 0);
//   16 day of the week (0 Sunday); 20 hour; 32-36 five days of the month (0 unused);
//   37-41 their hours; 48 the mode.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::admin {

enum class ArchiveMode : uint8_t { EveryNDays = 0, Weekly = 1, MonthDays = 2, Never = 3 };

inline constexpr std::size_t kArchiveDaysOffset = 0;
inline constexpr std::size_t kArchiveNextOffset = 2;
inline constexpr std::size_t kArchiveWeekdayOffset = 16;
inline constexpr std::size_t kArchiveHourOffset = 20;
inline constexpr std::size_t kArchiveMonthDaysOffset = 32;
inline constexpr std::size_t kArchiveMonthHoursOffset = 37;
inline constexpr std::size_t kArchiveModeOffset = 48;
inline constexpr int kArchiveMonthDayCount = 5;
inline constexpr int32_t kSecondsPerDay = 86400;

// The fields of segment 1 as the dialog shows them.
struct ArchiveRate {
    uint16_t days = 0;
    int32_t nextArchive = 0;
    uint8_t weekday = 0;
    uint8_t hour = 0;
    std::array<uint8_t, kArchiveMonthDayCount> monthDays{};
    std::array<uint8_t, kArchiveMonthDayCount> monthHours{};
    uint8_t mode = 0;
};

ArchiveRate DecodeArchiveRate(const net::Segment& segment);

// The days of "every N days" as typed: digits only (blanks around them aside), 1 to 3650 — ten
// years. Anything else is refused, never stored: bytes 0-1 hold 16 bits, and a value the server
// takes for 65535 (a typed -1) or for a count that wrapped round would archive at every record.
inline constexpr long kArchiveDaysMinimum = 1;
inline constexpr long kArchiveDaysMaximum = 3650;
enum class ArchiveDaysCheck { Accepted, Empty, NotDigits, OutOfRange };
struct ArchiveDaysReading {
    ArchiveDaysCheck check = ArchiveDaysCheck::Empty;
    uint16_t days = 0;  // when accepted
};
ArchiveDaysReading ReadArchiveDays(std::string_view text);

// The mode the dialog opens with: mode bytes 1-3 as they are, anything else every N days — or
// never when N is 0.
ArchiveMode ShownArchiveMode(const ArchiveRate& rate);

// Writes into `segment` the fields of `mode` from `rate` and the mode byte, nothing else; for
// every N days the next archive is now + (N - 1) days (0 when N is 0).
void ApplyArchiveRate(net::Segment& segment, ArchiveMode mode, const ArchiveRate& rate,
                      std::time_t now);

// Segment 1 of METER_TURNOVER; false when it cannot be read (then zeros).
bool ReadArchiveRate(net::ConsoleContext& context, net::Segment& segment);
// Writes segment 1 with the more-segments flag 0.
uint16_t WriteArchiveRate(net::ConsoleContext& context, const net::Segment& segment);

}  // namespace qx::admin
