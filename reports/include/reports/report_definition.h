// A usage-report definition as a plain value: what the definition dialog shows and a saved
// definition keeps (its PARAMS segment, byte for byte), the type number that follows from it,
// the date texts of a recalled range, and the checks that turn a definition into the
// parameters of a run. The dialog and quorumix-report both go through these, so a recalled
// definition runs the same way in either.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

#include "reports/report_params.h"

namespace qx::reports {

// Everything the definition dialog holds besides its license and user lists.
struct DefinitionValues {
    ReportType type = ReportType::LicenseSummary;
    bool dayFirst = false;           // "DD/MM/YY"
    std::time_t start = 0, end = 0;  // the selected range; 0 = open
    std::string startText, endText;  // the date edits
    bool normalAccess = true, queuedAccess = true, rejectedAccess = true, purgedAccess = true;
    bool commaDelimited = false;
    std::string linesPerPage = "40";  // edit 154 as typed
    bool allLicenses = true, allUsers = true;
    bool preview = true;  // "Preview Report "
    std::string outputName = "SORTRPT.001";
    bool reportForPast = false;  // "Report for past" chosen (else the date range)
    std::string pastDays;        // edit 782 as typed
    // The sort buttons "Name" … "Maximum" as set; exactly one when the dialog shows them.
    bool sortButtons[6] = {true, false, false, false, false, false};
};

// PARAMS segment 1 of a saved definition (one 128-byte property segment).
using ParamsSegment = std::array<uint8_t, 128>;
inline constexpr int kParamsDayFirst = 0, kParamsStart = 1, kParamsEnd = 5, kParamsNormal = 9,
                     kParamsQueued = 10, kParamsRejected = 11, kParamsPurged = 12, kParamsKind = 13,
                     kParamsComma = 14, kParamsLines = 15, kParamsByUser = 17,
                     kParamsAllLicenses = 18, kParamsAllUsers = 19, kParamsPreview = 20,
                     kParamsOutputName = 25, kParamsOutputNameLength = 40, kParamsPast = 65,
                     kParamsPastDays = 66, kParamsSort = 68;

// The segment built from the definition (numbers in the server's low-byte-first order).
ParamsSegment PackParams(const DefinitionValues& values);
// The definition a segment holds, its range moved by `shift` seconds (a zero bound stays
// open) and shown as date texts; the sort buttons as stored. A zero segment is a valid input.
DefinitionValues UnpackParams(const ParamsSegment& params, std::time_t shift);
// The type number a PARAMS segment gives (bytes 13 and 17); 1 for anything else.
int TypeNumberOfParams(const ParamsSegment& params);
ReportType TypeOfNumber(int number);  // 1..5; anything else: the license summary

// "%d/%d/%d" of the local date of `time`: month, day, two-digit year (day first in DD/MM/YY).
std::string DefinitionDateText(std::time_t time, bool dayFirst);
// The sort key of the buttons: "Name" unless exactly one is set.
SortKey SortKeyOfButtons(const bool buttons[6]);

// The checks of a run and the parameters they give: "Report for past" N days ends 22:59:59
// today (`now`) and starts 01:00:00 N - 1 days before; else the selected range, which must
// not end before it starts. Answers 0, or the number of the text that refuses the run (580,
// 581, 579). The run values the layouts print (server, user, print date, definition name)
// are the caller's.
int DefinitionRunParams(const DefinitionValues& values, std::time_t now, ReportParams* params);

}  // namespace qx::reports
