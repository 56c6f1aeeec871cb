// HISTORY_DATE_RANGE: "Report for past N days" (the default N kept in MISC_ITEMS bytes 10-11
// of the administration object) or a range of dates in MM/DD/YY or DD/MM/YY. Each date edit
// is checked when it loses the focus; OK checks the range and stays open with its message
// when it is refused.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "graphs/history_dates.h"
#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::graphs::ui {

inline constexpr int kPastDaysRadio = 1111;
inline constexpr int kPastDaysEdit = 1112;
inline constexpr int kDateRangeRadio = 1113;
inline constexpr int kMonthFirstRadio = 104;
inline constexpr int kDayFirstRadio = 105;
inline constexpr int kStartDateEdit = 150;
inline constexpr int kEndDateEdit = 151;

class HistoryDateRangeDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "HISTORY_DATE_RANGE";
    explicit HistoryDateRangeDialog(net::ConsoleContext& context);

    // After the dialog: `days` and the range end (both 0 after Cancel) and DayFirstDates.
    int16_t Days() const { return days_; }
    std::time_t RangeEnd() const { return end_; }
    bool DayFirst() const { return dayFirst_; }

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    void ChooseMode(::qx::ui::Dialog& dialog, bool pastDays);
    void ChooseFormat(::qx::ui::Dialog& dialog, bool dayFirst);
    void CheckDate(::qx::ui::Dialog& dialog, int id);
    void Ok(::qx::ui::Dialog& dialog);
    void Refuse(::qx::ui::Dialog& dialog, const std::string& text);

    net::ConsoleContext& context_;
    HistoryDate start_, endDate_;
    bool dateRefused_ = false;  // a date edit was refused and not typed into since
    int16_t days_ = 0;
    std::time_t end_ = 0;
    bool dayFirst_ = false;
};

}  // namespace qx::graphs::ui
