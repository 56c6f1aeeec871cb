// Every byte a usage report writes: page header, page accounting with its trailer, the text
// and comma-delimited lines of each report, the end of a report, thousands grouping and the
// header of the global license summaries.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "reports/report_items.h"
#include "reports/report_output.h"
#include "reports/report_params.h"
#include "reports/usage_record.h"

namespace qx::reports {

// GroupThousands: "1234" -> "1,234", "1234567" -> "1,234,567", "-1234" -> "-1,234"; fewer
// than four digits and ten or more stay as they are.
std::string GroupThousands(const std::string& number);

// The name field of a text line: cut at the first control character (and, when `ndsCut`, at
// the first period), padded with blanks and cut to `width`.
std::string NameField(const std::string& text, size_t width, bool ndsCut);

// Days, hours and minutes of a number of seconds (truncating division).
struct Duration {
    long days, hours, minutes;
};
Duration SplitSeconds(long seconds);
Duration SplitSeconds(uint32_t seconds);

class ReportLayout {
public:
    ReportLayout(ReportOutput& out, const ReportParams& params, bool ndsServer);

    // Page state: both 0 at the start of a run.
    void ResetPage() { lineCounter_ = 0, pageNumber_ = 0; }
    int LineCounter() const { return lineCounter_; }
    int PageNumber() const { return pageNumber_; }

    // Detail report.
    void LicenseTitle(const std::string& licenseName);
    void DetailLine(const UsageRecord& record, const std::string& licenseName,
                    const std::string& userText);
    void LicenseTotal(int32_t elapsed, const std::string& licenseName, int maximum);
    // The bytes of a detail line (as DetailLine writes them, without the page accounting)
    // appended to `bytes`: the engine's worker threads format lines ahead.
    static void AppendDetailLine(std::string* bytes, const UsageRecord& record,
                                 const std::string& licenseName, const std::string& userText,
                                 const ReportParams& params, bool ndsServer);
    // `count` lines formatted ahead (AppendDetailLine, AppendPerUserLine), the first starting
    // at `from` in `text` and line i ending at ends[i], written with the page accounting of
    // their line: grouped for detail lines, ungrouped for per-user lines.
    void CountedLines(std::string_view text, uint32_t from, const uint32_t* ends, size_t count,
                      bool grouped);

    // Summaries.
    void LicenseSummaryLine(const LicenseItem& item);
    // The per-user line; in comma-delimited form it starts with `blockName` (the user of a
    // per-user report, the license of a per-license-by-user report).
    void PerUserLine(const std::string& blockName, const std::string& itemName,
                     const Totals& totals);
    // Its bytes appended to `bytes`, without the page accounting (see AppendDetailLine).
    static void AppendPerUserLine(std::string* bytes, const std::string& blockName,
                                  const std::string& itemName, const Totals& totals,
                                  const ReportParams& params, bool ndsServer);
    void BlockTitle(const std::string& name);  // user or license title (text form)
    void NothingFound(int stringId);           // 383 or 384 (text form)
    void EndOfBlock();                         // "*,\n" (comma-delimited form)

    // Cost savings report; answers the savings of the line.
    long CostLine(const std::string& licenseName, long owned, long costPerLicense, long maximum);
    void CostLineWithoutOptions(const std::string& licenseName);
    void TotalSavings(long totalSavings);

    void WriteEndOfReport();
    // The line the progress window writes when the operator stops the report.
    void WriteAborted();
    // The header of the global license summaries.
    void WriteGlobalHeader();

    bool CommaDelimited() const { return params_.commaDelimited; }

private:
    void BeforeLine();  // the page header when the counter is 0 (text form)
    void CountLine(bool grouped);
    void WritePageHeader();
    void MakePageHeader();
    void WriteServerAndPrintDate();
    void WriteTrailer();
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string DateText(std::time_t time) const;

    ReportOutput& out_;
    const ReportParams& params_;
    bool nds_;
    int lineCounter_ = 0;
    int pageNumber_ = 0;
    std::string header_;  // the page header, made at its first use
};

}  // namespace qx::reports
