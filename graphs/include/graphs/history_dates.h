// The rules of the history's date range dialog as plain values: the date edits (the report
// definition's date texts, "MM/DD/YY" or "DD/MM/YY"), "Report for past N days" and "Report for
// selected date range", each with the message that refuses it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace qx::graphs {

// A date edit's value: unset (empty text) or the instant the edit stands for.
struct HistoryDate {
    bool set = false;
    std::time_t instant = 0;
};

// Parses a date edit: an empty text is unset; false when the text is not a complete date
// ("Start Date is not complete." / "End Date is not complete."). The start date is the day at
// 00:00:00, the end date at 22:59:59.
bool ParseHistoryDate(const std::string& text, bool dayFirst, bool isEnd, HistoryDate* out);

// The outcome of OK: a refusal text (empty when accepted) and the range.
struct HistoryRangeChoice {
    std::string refusal;  // the message shown (error icon); empty: the dialog closes with OK
    int16_t days = 0;
    std::time_t end = 0;
    bool storeDays = false;  // "Report for past": the typed value is kept in MISC_ITEMS
    int16_t storedDays = 0;
};

// "Report for past N days": the range ends today at 22:59:59; N = 1 gives 1 day, other N give
// N - 1 (so 115 is the largest accepted).
HistoryRangeChoice PastDaysChoice(const std::string& daysText, std::time_t now);
// "Report for selected date range": days = (end - start) / 86400 + 1.
HistoryRangeChoice DateRangeChoice(const HistoryDate& start, const HistoryDate& end);

// The 22:59:59 instant of the day of `at`.
std::time_t DayEnd(std::time_t at);

// DayFirstDates: "DD/MM/YY" checked, or the resources' language (text 752) is "GERMAN".
bool DayFirstDates(bool dayMonthChecked, const std::string& language);

}  // namespace qx::graphs
