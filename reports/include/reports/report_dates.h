// Dates as the report definition takes them: "MM/DD/YY" or "DD/MM/YY" texts (two separators,
// "/" or ".", 5 to 8 characters; years below 88 count as 2000 and later), and the calendar
// times of a range: 01:00:00 on the first day to 22:59:59 on the last.
#pragma once

#include <ctime>
#include <string>

namespace qx::reports {

struct ReportDate {
    int year = 0, month = 0, day = 0;
};

// False when the text is not a complete date in the chosen order.
bool ParseReportDate(const std::string& text, bool dayFirst, ReportDate* out);

std::time_t RangeStart(const ReportDate& date);  // 01:00:00
std::time_t RangeEnd(const ReportDate& date);    // 22:59:59

// "Report for past N days": 01:00:00 on the day N - 1 days before `now`'s day, through
// 22:59:59 of that day.
void PastDaysRange(int days, std::time_t now, std::time_t* start, std::time_t* end);

}  // namespace qx::reports
