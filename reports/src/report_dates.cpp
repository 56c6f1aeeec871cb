/*
 * Turns typed dates into calendar days, and days into the time_t bounds of a report.
 * ParseReportDate yields a day, RangeStart and RangeEnd convert it through LocalTime, and
 * PastDaysRange uses both for a period counted back from now. Times are in the process's local
 * zone.
 */
#include "reports/report_dates.h"

#include <cstdlib>

namespace qx::reports {
namespace {

// The calendar conversion of the records' times (CalendarTime: the daylight-saving flag 0), so
// that a range holds the records of its days in summer time as in winter.
std::time_t LocalTime(const ReportDate& d, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = 0;
    return std::mktime(&tm);
}

}  // namespace

bool ParseReportDate(const std::string& text, bool dayFirst, ReportDate* out) {
    if (text.size() < 5 || text.size() > 8) return false;
    int numbers[3] = {0, 0, 0};
    int part = 0;
    bool digits = false;
    for (char c : text) {
        if (c == '/' || c == '.') {
            if (!digits || ++part > 2) return false;
            digits = false;
        } else if (c >= '0' && c <= '9') {
            numbers[part] = numbers[part] * 10 + (c - '0');
            digits = true;
        } else {
            return false;
        }
    }
    if (part != 2 || !digits) return false;
    int month = dayFirst ? numbers[1] : numbers[0];
    int day = dayFirst ? numbers[0] : numbers[1];
    if (day < 1 || day > 31 || month < 1 || month > 12) return false;
    int year = numbers[2];
    // Short years turn at 88: 87 gives 2087, 88 gives 1988, and 100 or more stays as typed.
    if (year < 88)
        year += 2000;
    else if (year < 100)
        year += 1900;
    *out = {year, month, day};
    return true;
}

std::time_t RangeStart(const ReportDate& date) { return LocalTime(date, 1, 0, 0); }
std::time_t RangeEnd(const ReportDate& date) { return LocalTime(date, 22, 59, 59); }

void PastDaysRange(int days, std::time_t now, std::time_t* start, std::time_t* end) {
    std::tm today{};
    localtime_r(&now, &today);
    ReportDate last{today.tm_year + 1900, today.tm_mon + 1, today.tm_mday};
    *end = RangeEnd(last);
    std::tm first = today;
    // Today counts as a day, so 1 starts today. On 3 March of a non-leap year, 7 gives day -3,
    // which mktime turns into 25 February.
    first.tm_mday -= days - 1;
    // Noon keeps a clock change between the two dates from moving the result to a neighbouring
    // day.
    first.tm_hour = 12;
    first.tm_isdst = -1;
    std::mktime(&first);
    *start = RangeStart({first.tm_year + 1900, first.tm_mon + 1, first.tm_mday});
}

}  // namespace qx::reports
