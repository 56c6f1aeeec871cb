// What a report run is asked to do: the values the report definition dialog collects, as a
// plain value the engine reads, and the run values the layouts print.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace qx::reports {

// The report type numbers shared by the engine, the progress window and the definition dialog.
enum class ReportType : int {
    LicenseSummary = 1,    // "Summary of License use Report" (1505)
    Detail = 2,            // "Details of License use Report" (1504)
    PerLicenseByUser = 3,  // "Summary of License use by User Report" (1507)
    PerUser = 4,           // "Summary of User License use Report" (1506)
    CostSavings = 5,       // "Quorumix's Cost Savings Summary Report" (1082)
};

enum class SortKey { Name, ElapsedTime, Executions, QueuesRejects, Purges, Maximum };

struct ReportParams {
    ReportType type = ReportType::LicenseSummary;
    bool commaDelimited = false;
    int linesPerPage = 40;
    std::time_t start = 0, end = 0;  // calendar times; 0 = open
    bool allLicenses = true;
    bool allUsers = true;
    // Access kinds (the detail report only).
    bool normalAccess = true, queuedAccess = true, rejectedAccess = true, purgedAccess = true;
    SortKey sortKey = SortKey::Name;

    // Run values printed by the layouts.
    bool dayFirst = false;       // "DD/MM/YY": day-first dates and a 24-hour clock
    std::string definitionName;  // the recalled definition's display name, "" for none
    std::string serverName;
    std::string requestedBy;
    std::time_t printDate = 0;  // local time when the run was asked for
};

}  // namespace qx::reports
