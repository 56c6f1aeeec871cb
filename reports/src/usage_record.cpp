/*
 * Converts record times to calendar times for durations and range checks, and turns ids into
 * fixed-width hex text and back.
 */
#include "reports/usage_record.h"

#include <cstdio>

namespace qx::reports {
std::time_t CalendarTime(const RecordTime& time) {
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = 0;
    // Zero tells mktime to read the fields as local standard time, whatever the season.
    tm.tm_isdst = 0;
    return std::mktime(&tm);
}

int32_t RecordElapsed(const UsageRecord& record) {
    RecordTime in = TimeIn(record), out = TimeOut(record);
    if (!in.present || !out.present) return 0;
    // Subtracts the low 32 bits and reads the result as signed, so an out time 60 seconds before
    // the in time gives -60.
    return static_cast<int32_t>(static_cast<uint32_t>(CalendarTime(out)) -
                                static_cast<uint32_t>(CalendarTime(in)));
}

bool RecordInRange(const UsageRecord& record, std::time_t start, std::time_t end) {
    // Equal bounds or a zero bound switch the range check off.
    if (start == end || start == 0 || end == 0) return true;
    std::time_t in = CalendarTime(TimeIn(record));
    if (in >= start && in <= end) return true;
    std::time_t out = CalendarTime(TimeOut(record));
    return out >= start && out <= end;
}

std::string IdText(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(id));
    return text;
}

// Accepts exactly the form IdText writes, eight lowercase hex digits: "0000001f" gives 31. On
// failure *id is left unchanged.
bool ParseIdText(const std::string& text, uint32_t* id) {
    if (text.size() != 8) return false;
    uint32_t value = 0;
    for (char c : text) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<uint32_t>(c - 'a' + 10);
        else
            return false;
    }
    *id = value;
    return true;
}

}  // namespace qx::reports
