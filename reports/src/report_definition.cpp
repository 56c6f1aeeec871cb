/*
 * Converts a report definition between its edited values, the byte layout of PARAMS and the
 * parameters of a run. PackParams and UnpackParams share the offsets and the coding of the report
 * type, so they have to change together. Neither refuses a value; the checks on the period are
 * made in DefinitionRunParams.
 */
#include "reports/report_definition.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "reports/report_dates.h"
#include "strings/string_ids.h"

namespace qx::reports {
namespace {

// PARAMS keeps its numbers as the workstation laid them out: low byte first.
void Put16(ParamsSegment& s, int at, uint32_t v) {
    // Bits above the low 16 are dropped, so a lines-per-page text of 70000 is stored as 4464.
    s[at] = static_cast<uint8_t>(v);
    s[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(ParamsSegment& s, int at, uint32_t v) {
    Put16(s, at, v);
    Put16(s, at + 2, v >> 16);
}
uint32_t Get16(const ParamsSegment& s, int at) { return s[at] | (s[at + 1] << 8); }
uint32_t Get32(const ParamsSegment& s, int at) { return Get16(s, at) | (Get16(s, at + 2) << 16); }

// The edit's text as the console converts it: leading digits, 0 for none.
long TextNumber(const std::string& text) { return std::atol(text.c_str()); }

}  // namespace

ParamsSegment PackParams(const DefinitionValues& v) {
    ParamsSegment s{};
    s[kParamsDayFirst] = v.dayFirst;
    Put32(s, kParamsStart, static_cast<uint32_t>(v.start));
    Put32(s, kParamsEnd, static_cast<uint32_t>(v.end));
    s[kParamsNormal] = v.normalAccess;
    s[kParamsQueued] = v.queuedAccess;
    s[kParamsRejected] = v.rejectedAccess;
    s[kParamsPurged] = v.purgedAccess;
    const bool detailKind = v.type == ReportType::Detail || v.type == ReportType::PerUser;
    // The type is spread over two bytes: this one, and the by-user byte that tells PerUser from
    // Detail and PerLicenseByUser from LicenseSummary.
    s[kParamsKind] = v.type == ReportType::CostSavings ? 2 : detailKind;
    s[kParamsComma] = v.commaDelimited;
    Put16(s, kParamsLines, static_cast<uint32_t>(TextNumber(v.linesPerPage)));
    s[kParamsByUser] = v.type == ReportType::PerUser || v.type == ReportType::PerLicenseByUser;
    s[kParamsAllLicenses] = v.allLicenses;
    s[kParamsAllUsers] = v.allUsers;
    s[kParamsPreview] = v.preview;
    // The segment starts zeroed, so a shorter name ends at a zero byte; one that fills the field
    // has no terminator, and a longer one is cut.
    std::memcpy(&s[kParamsOutputName], v.outputName.data(),
                std::min<size_t>(v.outputName.size(), kParamsOutputNameLength));
    s[kParamsPast] = v.reportForPast;
    Put16(s, kParamsPastDays, static_cast<uint32_t>(TextNumber(v.pastDays)));
    for (int i = 0; i < 6; ++i) s[kParamsSort + i] = v.sortButtons[i];
    return s;
}

// Kind 2 wins whatever the by-user byte holds. PerUser, stored as 1 and 1, gives 1 + 1 + 2 = 4,
// and other bytes above 1 fall back to 1. TypeOfNumber casts the result, so the values of
// ReportType have to agree with it.
int TypeNumberOfParams(const ParamsSegment& s) {
    if (s[kParamsKind] == 2) return 5;
    const bool detailKind = s[kParamsKind] == 1, byUser = s[kParamsByUser] == 1;
    if (s[kParamsKind] > 1 || s[kParamsByUser] > 1) return 1;
    return 1 + detailKind + 2 * byUser;
}

ReportType TypeOfNumber(int number) {
    return number >= 1 && number <= 5 ? static_cast<ReportType>(number)
                                      : ReportType::LicenseSummary;
}

std::string DefinitionDateText(std::time_t time, bool dayFirst) {
    std::tm tm{};
    localtime_r(&time, &tm);
    int year = tm.tm_year;       // the year less 1900 ...
    // 2005 is 105 here and prints as 5. ParseReportDate gets the same year back for 1988 to 2087.
    if (year > 99) year -= 100;  // ... less another 100 above 99
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%d", dayFirst ? tm.tm_mday : tm.tm_mon + 1,
                  dayFirst ? tm.tm_mon + 1 : tm.tm_mday, year);
    return text;
}

DefinitionValues UnpackParams(const ParamsSegment& s, std::time_t shift) {
    DefinitionValues v;
    v.dayFirst = s[kParamsDayFirst] == 1;
    // Zero stands for no date, so it gets neither the shift nor a text.
    if (const uint32_t start = Get32(s, kParamsStart)) {
        v.start = static_cast<std::time_t>(start) + shift;
        v.startText = DefinitionDateText(v.start, v.dayFirst);
    }
    if (const uint32_t end = Get32(s, kParamsEnd)) {
        v.end = static_cast<std::time_t>(end) + shift;
        v.endText = DefinitionDateText(v.end, v.dayFirst);
    }
    v.commaDelimited = s[kParamsComma] != 0;
    v.allLicenses = s[kParamsAllLicenses] != 0;
    v.allUsers = s[kParamsAllUsers] != 0;
    v.normalAccess = s[kParamsNormal] != 0;
    v.queuedAccess = s[kParamsQueued] != 0;
    v.rejectedAccess = s[kParamsRejected] != 0;
    v.purgedAccess = s[kParamsPurged] != 0;
    v.preview = s[kParamsPreview] != 0;
    v.type = TypeOfNumber(TypeNumberOfParams(s));
    v.linesPerPage = std::to_string(Get16(s, kParamsLines));
    const char* name = reinterpret_cast<const char*>(&s[kParamsOutputName]);
    v.outputName.assign(name, strnlen(name, kParamsOutputNameLength));
    v.reportForPast = s[kParamsPast] != 0;
    // With the option on, an empty text was packed as 0 and returns as "0", so DefinitionRunParams
    // then reports a period too short instead of a missing number.
    v.pastDays = v.reportForPast ? std::to_string(Get16(s, kParamsPastDays)) : std::string();
    for (int i = 0; i < 6; ++i) v.sortButtons[i] = s[kParamsSort + i] != 0;
    return v;
}

// No button or several give Name. Otherwise the button's index is cast, so the order of the
// buttons must match SortKey.
SortKey SortKeyOfButtons(const bool buttons[6]) {
    int set = 0, which = 0;
    for (int i = 0; i < 6; ++i)
        if (buttons[i]) ++set, which = i;
    return set == 1 ? static_cast<SortKey>(which) : SortKey::Name;
}

// Returns 0, or the string ID for the check that failed. By then the fields up to sortKey are
// written, but start and end are not.
int DefinitionRunParams(const DefinitionValues& v, std::time_t now, ReportParams* p) {
    p->type = v.type;
    p->dayFirst = v.dayFirst;
    p->commaDelimited = v.commaDelimited;
    p->linesPerPage = static_cast<int>(TextNumber(v.linesPerPage));
    p->allLicenses = v.allLicenses;
    p->allUsers = v.allUsers;
    p->normalAccess = v.normalAccess;
    p->queuedAccess = v.queuedAccess;
    p->rejectedAccess = v.rejectedAccess;
    p->purgedAccess = v.purgedAccess;
    p->sortKey = SortKeyOfButtons(v.sortButtons);
    if (v.reportForPast) {
        if (v.pastDays.empty()) return res::IDS_MUST_ENTER_NUMBER_OF_DAYS;
        const long days = TextNumber(v.pastDays);
        if (days < 1) return res::IDS_REPORT_PERIOD_AT_LEAST;
        PastDaysRange(static_cast<int>(days), now, &p->start, &p->end);
        return 0;
    }
    // The order is checked only when both dates are set; equal times pass.
    if (v.start && v.end && v.end < v.start) return res::IDS_SELECT_END_DATE_FOLLOWS;
    p->start = v.start;
    p->end = v.end;
    return 0;
}

}  // namespace qx::reports
