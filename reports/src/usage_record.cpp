#include "reports/usage_record.h"

#include <cstdio>

namespace qx::reports {
namespace {

RecordTime MakeTime(int yearValue, int8_t month, int8_t day, int8_t hour, int8_t minute) {
    RecordTime t;
    t.present = month != 0 || day != 0 || hour != 0 || minute != 0;
    t.year = MapYear(yearValue);
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    return t;
}

}  // namespace

RecordTime TimeIn(const UsageRecord& r) {
    // A use over New Year began in the year before its time out; the reduction is made on the
    // byte value before the mapping (0 wraps to the last year before 2000).
    // Codes 2 and 3 have their time out taken equal to the time in, so no reduction.
    int yearValue = r.YearByte();
    if (!HasTimeInOnly(r.Code()) && r.InByte(0) > r.OutByte(0)) --yearValue;
    return MakeTime(yearValue, r.InByte(0), r.InByte(1), r.InByte(2), r.InByte(3));
}

RecordTime TimeOut(const UsageRecord& r) {
    if (HasTimeInOnly(r.Code())) return TimeIn(r);
    return MakeTime(r.YearByte(), r.OutByte(0), r.OutByte(1), r.OutByte(2), r.OutByte(3));
}

std::time_t CalendarTime(const RecordTime& time) {
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = 0;
    tm.tm_isdst = 0;
    return std::mktime(&tm);
}

int32_t RecordElapsed(const UsageRecord& record) {
    RecordTime in = TimeIn(record), out = TimeOut(record);
    if (!in.present || !out.present) return 0;
    return static_cast<int32_t>(
        static_cast<uint32_t>(CalendarTime(out)) - static_cast<uint32_t>(CalendarTime(in)));
}

bool RecordInRange(const UsageRecord& record, std::time_t start, std::time_t end) {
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

bool ParseIdText(const std::string& text, uint32_t* id) {
    if (text.size() != 8) return false;
    uint32_t value = 0;
    for (char c : text) {
        value <<= 4;
        if (c >= '0' && c <= '9') value |= static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') value |= static_cast<uint32_t>(c - 'a' + 10);
        else return false;
    }
    *id = value;
    return true;
}

}  // namespace qx::reports
