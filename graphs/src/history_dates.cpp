/*
 * Turns the period a user typed into a day count and an end instant, or into a refusal text.
 * ParseHistoryDate reads each typed date and DateRangeChoice then judges the pair, while
 * PastDaysChoice counts back from the current day. Both choices return at their first refusal, and
 * days is filled in only after the last check has passed.
 */
#include "graphs/history_dates.h"

#include <cstdlib>

#include "graphs/history_tables.h"
#include "graphs/history_texts.h"
#include "reports/report_dates.h"
#include "strings/string_table.h"

namespace qx::graphs {
namespace {

// The fields are local time, and tm_isdst of 0 has mktime take them as standard time.
std::time_t DayAt(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = 0;
    return std::mktime(&tm);
}

// The decimal value of an edit as the dialog reads a number: leading digits, 0 when none.
long DecimalValue(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

}  // namespace

// An empty text is accepted and leaves set false; only a text that cannot be read as a date fails.
bool ParseHistoryDate(const std::string& text, bool dayFirst, bool isEnd, HistoryDate* out) {
    *out = {};
    if (text.empty()) return true;
    reports::ReportDate date;
    if (!reports::ParseReportDate(text, dayFirst, &date)) return false;
    out->set = true;
    out->instant = isEnd ? DayAt(date.year, date.month, date.day, 22, 59, 59)
                         : DayAt(date.year, date.month, date.day, 0, 0, 0);
    return true;
}

std::time_t DayEnd(std::time_t at) {
    std::tm tm{};
    localtime_r(&at, &tm);
    return DayAt(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 22, 59, 59);
}

HistoryRangeChoice PastDaysChoice(const std::string& daysText, std::time_t now) {
    HistoryRangeChoice choice;
    choice.end = DayEnd(now);
    if (daysText.empty()) {
        choice.refusal = res::LoadText(res::IDS_MUST_ENTER_NUMBER_OF_DAYS);
        return choice;
    }
    const long n = DecimalValue(daysText);
    // The typed number is handed back even when it is refused below, and before it is reduced: 8
    // is stored as 8 but asks for 7 days.
    choice.storeDays = true;
    choice.storedDays = static_cast<int16_t>(n);
    if (n < 1) {
        choice.refusal = res::LoadText(res::IDS_REPORT_PERIOD_AT_LEAST);
        return choice;
    }
    // Both 1 and 2 give one day, and kMaxHistoryDays + 1 still passes the limit.
    const long days = n == 1 ? 1 : n - 1;
    if (days > kMaxHistoryDays) {
        choice.refusal = kTooManyDaysText;
        return choice;
    }
    choice.days = static_cast<int16_t>(days);
    return choice;
}

HistoryRangeChoice DateRangeChoice(const HistoryDate& start, const HistoryDate& end) {
    HistoryRangeChoice choice;
    // A missing date counts as 0, so a start without an end is refused by the order check further
    // down.
    const std::time_t from = start.set ? start.instant : 0;
    const std::time_t to = end.set ? end.instant : 0;
    if (!start.set && !end.set) {
        choice.refusal = kMustEnterBothDatesText;
        return choice;
    }
    if (from == to) {
        choice.refusal = res::LoadText(res::IDS_REPORT_PERIOD_AT_LEAST);
        return choice;
    }
    if (to <= from) {
        choice.refusal = res::LoadText(res::IDS_SELECT_END_DATE_FOLLOWS);
        return choice;
    }
    // 5 March 00:00 to 10 March 22:59:59 holds 5 whole days, plus 1 makes 6; a single date gives
    // 1.
    long days = static_cast<long>((to - from) / kSecondsPerDay) + 1;
    if (days < 1) days = 1;
    if (days > kMaxHistoryDays) {
        choice.refusal = kTooManyDaysText;
        return choice;
    }
    choice.days = static_cast<int16_t>(days);
    choice.end = to;
    return choice;
}

bool DayFirstDates(bool dayMonthChecked, const std::string& language) {
    return dayMonthChecked || language == "GERMAN";
}

}  // namespace qx::graphs
