/*
 * Filters usage records down to one license and the chosen range, then adds them up in the
 * caller's LocalHistory and in the user tally. Each record passes through Concerns and Take: uses
 * feed the tally, the day maxima and the half-hour slots, requests only the queued counts. The
 * range must be set and the history cleared beforehand, because rows are measured from range.start
 * and the counts only grow. BuildTopUsers comes last, as it ranks the finished totals.
 */
#include "graphs/history_gathering.h"

#include <algorithm>

namespace qx::graphs {

using reports::UsageRecord;

HistoryGathering::HistoryGathering(LocalHistory& history, UserTally& tally, uint32_t licenseId,
                                   reports::LicenseIdOrder order)
    : history_(history), tally_(tally), licenseId_(licenseId), order_(order) {}

// The calendar comes in as a parameter because converting times goes through a cache and this
// method is const. The license and the code are compared first, so dates are converted only for
// records that could count.
bool HistoryGathering::Concerns(const UsageRecord& record, reports::CalendarCache& calendar) const {
    if (record.LicenseId(order_) != licenseId_) return false;
    const uint16_t code = record.Code();
    const bool useOrRequest = reports::IsCompletedUse(code) ||
                              code == reports::kEventPurgedWithCount ||
                              reports::HasTimeInOnly(code);
    return useOrRequest && InRange(record, calendar);
}

void HistoryGathering::operator()(const UsageRecord& record) {
    if (Concerns(record, calendar_)) Take(record);
}

void HistoryGathering::Take(const UsageRecord& record) {
    const uint16_t code = record.Code();
    if (reports::IsCompletedUse(code) || code == reports::kEventPurgedWithCount) {
        TallyUse(record);
        AccumulateUse(record);
    } else {
        AccumulateRequest(record);
    }
}

// RecordInRange through the day cache: the time in, else the time out, within [start, end]
// (codes 2 and 3 by their time in).
bool HistoryGathering::InRange(const UsageRecord& record, reports::CalendarCache& calendar) const {
    // Equal or zero bounds mean that no range is set, and then every record passes.
    const std::time_t start = history_.range.start, end = history_.range.end;
    if (start == end || start == 0 || end == 0) return true;
    const std::time_t in = calendar.Convert(reports::TimeIn(record));
    if (in >= start && in <= end) return true;
    const std::time_t out = calendar.Convert(reports::TimeOut(record));
    return out >= start && out <= end;
}

std::time_t HistoryGathering::Instant(int yearValue, int month, int day, int hour, int minute) {
    reports::RecordTime t;
    t.year = reports::MapYear(yearValue);
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.present = true;
    return calendar_.Convert(t);
}

// Works on the full time between in and out, even where part of it lies outside the range. A
// record lacking one of the two times still counts as a use, with 0 seconds.
void HistoryGathering::TallyUse(const UsageRecord& record) {
    const int at = tally_.Find(record.UserId());
    if (at < 0) return;  // users missing from the list are not tallied
    TallyEntry& entry = tally_.Entries()[static_cast<size_t>(at)];
    const reports::RecordTime in = reports::TimeIn(record), out = reports::TimeOut(record);
    uint32_t elapsed = 0;
    if (in.present && out.present)
        elapsed = static_cast<uint32_t>(calendar_.Convert(out)) -
                  static_cast<uint32_t>(calendar_.Convert(in));
    entry.uses += 1;
    entry.seconds += elapsed;
}

// Raises the day maxima for the days the use touched, then lays the use out in half hours if that
// table exists. Four zero bytes stand for a missing time, and such a record is left out here
// although TallyUse has counted it.
void HistoryGathering::AccumulateUse(const UsageRecord& record) {
    const int8_t inMonth = record.InByte(0), inDay = record.InByte(1), inHour = record.InByte(2),
                 inMinute = record.InByte(3);
    const int8_t outMonth = record.OutByte(0), outDay = record.OutByte(1),
                 outHour = record.OutByte(2);
    int8_t outMinute = record.OutByte(3);
    if ((inMonth | inDay | inHour | inMinute) == 0) return;
    if ((outMonth | outDay | outHour | outMinute) == 0) return;
    // Moves an end in the second half hour to its last minute, so that the duration covers that
    // slot. For 10:10 to 10:40 the end becomes 10:59 and 2940 seconds give two slots; the plain
    // 1800 seconds would give one and miss the slot of 10:00.
    if (outMinute >= 30) outMinute = 59;

    const std::time_t rangeStart = history_.range.start;
    const int yearValue = record.YearByte();
    const std::time_t endInstant = Instant(yearValue, outMonth, outDay, outHour, outMinute);
    // Rows begin at the time of day of range.start. With a start of 5 March 01:00, an end at 00:59
    // on 7 March is 1 day and 23:59 later and so belongs to row 1.
    long endDay = static_cast<long>((endInstant - rangeStart) / kSecondsPerDay);
    if (endDay < 0) return;
    if (endDay > kMaxHistoryDays) endDay = kMaxHistoryDays;

    // The year byte goes with the time out, so a use from December to January began in the year
    // before.
    const int startYear = inMonth > outMonth ? yearValue - 1 : yearValue;
    const std::time_t startInstant = Instant(startYear, inMonth, inDay, inHour, inMinute);
    const long startDay = startInstant < rangeStart
                              ? 0
                              : static_cast<long>((startInstant - rangeStart) / kSecondsPerDay);
    if (startDay > kMaxHistoryDays) return;

    // A day keeps the highest count seen, so the order of the records does not matter for
    // dayMaxima.
    const uint16_t count = static_cast<uint16_t>(record.InUseCount());
    for (long day = startDay; day <= endDay; ++day)
        history_.dayMaxima[static_cast<size_t>(day)] =
            std::max(history_.dayMaxima[static_cast<size_t>(day)], count);

    if (!history_.halfHours || outHour < 0 || outHour > 23) return;
    // The slots the use ran in, walked back from its end slot: the end slot (or the first
    // before it whose logged count is lower) takes 0x8000 | count, each earlier slot without a
    // logged count one more running use.
    const long duration = static_cast<long>(endInstant - startInstant);
    const long slots = duration >= 1801 ? duration / 1800 + 1 : 1;
    // 23:10 on 6 March to 00:40 on the 7th ends in row 1, slot 1, which is index 49. Its 6540
    // seconds make four slots, so the walk covers 49, 48, 47 and 46.
    int index = static_cast<int>(endDay) * kHalfHoursPerDay + 2 * outHour + (outMinute >= 30);
    const uint16_t logged = static_cast<uint16_t>(count | kLoggedCountBit);
    bool marked = false;
    // The index test stops the walk at the front of the table when the use began before the range.
    for (long n = 0; n < slots && index >= 0; ++n, --index) {
        HalfHourSlot& slot = history_.halfHours->Slot(index);
        if (!marked) {
            // A slot holding only running uses is below kLoggedCountBit, so a logged count
            // replaces it; an equal or higher logged count stays and the mark moves on to an
            // earlier slot.
            if (logged > slot.inUse) {
                slot.inUse = logged;
                marked = true;
            }
        } else if ((slot.inUse & kLoggedCountBit) == 0) {
            ++slot.inUse;
        }
    }
}

// Requests have a time in only and add to queued alone, in the row and slot scheme AccumulateUse
// follows: 14:05 goes to slot 28.
void HistoryGathering::AccumulateRequest(const UsageRecord& record) {
    if (!history_.halfHours) return;
    int8_t minute = record.InByte(3);
    if (minute >= 30) minute = 59;
    const int8_t hour = record.InByte(2);
    const std::time_t at =
        Instant(record.YearByte(), record.InByte(0), record.InByte(1), hour, minute);
    const long day = static_cast<long>((at - history_.range.start) / kSecondsPerDay);
    if (day < 0 || day > kMaxHistoryDays || hour < 0 || hour > 23) return;
    ++history_.halfHours->At(static_cast<int>(day), 2 * hour + (minute >= 30)).queued;
}

// The stored index is the entry's place in the tally, so sorting the tally afterwards would make
// it point at another user. Text() puts 24 hex digits behind the name; the cut at the first dot
// removes them for NDS names, otherwise InsertTopUser limits the length.
void HistoryGathering::BuildTopUsers(bool isNDS) {
    const std::vector<TallyEntry>& entries = tally_.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string name = entries[i].Text();
        if (isNDS) name = name.substr(0, name.find('.'));
        const int16_t index = static_cast<int16_t>(i);
        InsertTopUser(&history_.byUses, index, entries[i].uses, name);
        InsertTopUser(&history_.byTime, index, entries[i].seconds, name);
    }
}

}  // namespace qx::graphs
