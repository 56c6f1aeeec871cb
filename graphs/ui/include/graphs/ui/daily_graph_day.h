// The day a daily activity graph shows: which history it comes from (the mode), its 48
// half-hour slots as read from the local history's half-hour table, and the caption that names
// it ("Viewing Activity of Tuesday, March 10").
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

#include "graphs/history_tables.h"

namespace qx::graphs::ui {

// Where the day comes from: the half-hour table of a local history, or the hourly table of a
// global history (drawn when the global summaries feed it; not part of this build).
enum class DayGraphMode : int { Local = 12, Global = 56 };

// One day of the half-hour table: the in-use counts (bit 15, the mark of a logged count,
// masked off) and the queued or rejected requests, slot s for the half hour from s x 30 min.
struct LocalDay {
    std::array<uint16_t, kHalfHoursPerDay> inUse{};
    std::array<uint16_t, kHalfHoursPerDay> queued{};
    uint16_t maxInUse = 0;   // A: the day's largest in-use count
    uint16_t maxQueued = 0;  // Q: the day's largest queue/reject count
    bool HasActivity() const { return maxInUse > 0; }
};

// The 48 slots of row `day` as they lie in the table (rows begin at 01:00 but slots are
// numbered by the clock hour, so the small hours of the next date sit in slots 0 and 1).
LocalDay ReadLocalDay(const HalfHourTable& table, int day);

// The caption of day `day` of a history whose range starts at `rangeStart`: the weekday, the
// full month name and the day of the month (day first when `dayFirstDates`), as text 606 / 734
// for a local day and 635 / 735 for a global one; text 589 when the date cannot be converted.
std::string DayCaption(std::time_t rangeStart, int day, bool dayFirstDates, DayGraphMode mode);

}  // namespace qx::graphs::ui
