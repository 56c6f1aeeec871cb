// "LOG_ARCHIVE_OPT" ("Set METER.LOG &Archive Rate", command 303): how often the metering server
// archives METER.LOG (METER_TURNOVER). Only the checked mode's controls are enabled; "&OK"
// re-reads the property and changes only that mode's fields and the mode byte. The days of
// "every N days" must be 1 to 3650 (`ReadArchiveDays`): anything else gets its message, captioned
// "Archive Rate Error", and the dialog stays open with nothing stored.
#pragma once

#include "admin/archive_rate.h"
#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::admin::ui {

inline constexpr int kEveryNDaysRadio = 101;
inline constexpr int kDaysEdit = 102;
inline constexpr int kWeeklyRadio = 103;
inline constexpr int kWeeklyHourCombo = 104;
inline constexpr int kWeekdayCombo = 105;
inline constexpr int kMonthDaysRadio = 106;
inline constexpr int kMonthDayCombos[kArchiveMonthDayCount] = {107, 108, 109, 110, 111};
inline constexpr int kMonthHourCombos[kArchiveMonthDayCount] = {127, 128, 129, 120, 121};
inline constexpr int kNeverRadio = 123;
inline constexpr unsigned kArchiveHelpContext = 148;

// The refusals of the days field (an empty field gets text 580).
inline constexpr const char* kArchiveRateErrorCaption = "Archive Rate Error";
inline constexpr const char* kArchiveDigitsOnlyText = "Only numbers 0 through 9 may be used.";
inline constexpr const char* kArchiveDaysRangeText =
    "Value must be in the range of 1 to 3650 (days).";

class ArchiveRateDialog : public qx::ui::DialogProcedure {
public:
    explicit ArchiveRateDialog(net::ConsoleContext& context) : context_(context) {}

    static constexpr const char* kTemplate = "LOG_ARCHIVE_OPT";

    void OnOpen(qx::ui::Dialog& dialog) override;
    void OnCommand(qx::ui::Dialog& dialog, int id, qx::ui::Notify code) override;

    // The hour combos' lines: "midnight", " 1 am" ... "11 am", "noon", " 1 pm" ... "11 pm", or
    // the texts 709-732 when text 709 is not empty.
    static std::vector<std::string> HourLines();

private:
    void SelectMode(qx::ui::Dialog& dialog, int radio);
    void Ok(qx::ui::Dialog& dialog);
    void RefuseDays(qx::ui::Dialog& dialog, ArchiveDaysCheck check);

    net::ConsoleContext& context_;
};

}  // namespace qx::admin::ui
