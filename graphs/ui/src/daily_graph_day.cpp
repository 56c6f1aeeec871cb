/*
 * Turns one day of the half-hour table into per-slot counts with their peaks, and builds the
 * caption naming that day from the range's start.
 */
#include "graphs/ui/daily_graph_day.h"

#include <algorithm>

#include "strings/string_ids.h"
#include "strings/string_table.h"

namespace qx::graphs::ui {

LocalDay ReadLocalDay(const HalfHourTable& table, int day) {
    LocalDay out;
    // A day outside 0 to kDaySlots - 1 never reaches the table and yields a default-constructed
    // LocalDay.
    if (day < 0 || day >= kDaySlots) return out;
    for (int s = 0; s < kHalfHoursPerDay; ++s) {
        const HalfHourSlot& slot = table.At(day, s);
        // The flag bit shares the count's word, so it is cleared before the peak is taken;
        // otherwise a flagged slot would inflate maxInUse.
        out.inUse[s] = static_cast<uint16_t>(slot.inUse & ~kLoggedCountBit);
        out.queued[s] = slot.queued;
        out.maxInUse = std::max(out.maxInUse, out.inUse[s]);
        out.maxQueued = std::max(out.maxQueued, out.queued[s]);
    }
    return out;
}

std::string DayCaption(std::time_t rangeStart, int day, bool dayFirstDates, DayGraphMode mode) {
    const std::time_t at = rangeStart + static_cast<std::time_t>(day) * kSecondsPerDay;
    std::tm tm{};
    if (!localtime_r(&at, &tm) || tm.tm_wday < 0 || tm.tm_wday > 6 || tm.tm_mon < 0 ||
        tm.tm_mon > 11)
        return res::LoadText(res::IDS_ERROR_0GMT);
    // Weekday and month string ids must run consecutively, since tm_wday 3 loads Sunday's id plus
    // 3, Wednesday.
    const char* weekday = res::LoadText(res::IDS_WEEKDAY_SUNDAY + tm.tm_wday);
    const char* month = res::LoadText(res::IDS_MONTH_JANUARY + tm.tm_mon);
    const bool global = mode == DayGraphMode::Global;
    if (dayFirstDates)
        return res::FormatText(
            global ? res::IDS_VIEWING_GLOBAL_ACTIVITY_735 : res::IDS_VIEWING_ACTIVITY_734, weekday,
            tm.tm_mday, month);
    return res::FormatText(global ? res::IDS_VIEWING_GLOBAL_ACTIVITY : res::IDS_VIEWING_ACTIVITY,
                           weekday, month, tm.tm_mday);
}

}  // namespace qx::graphs::ui
