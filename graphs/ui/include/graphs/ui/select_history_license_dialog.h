// SELECT_HLS: the license whose history is graphed. Opening lists the log files of the current
// choice (hidden list 331, date order) and the license profiles (owner-drawn list 101 with the
// single- or global-license icon) and allocates the half-hour table; the drawn selection puts
// the profile's default graph maximum into edit 802. OK runs HISTORY_DATE_RANGE, then the
// GatheringWindow, then the history graph window or the nothing-found message, and the dialog
// stays open for the next license; Cancel closes it.
#pragma once

#include <string>

#include "console/console_session.h"
#include "console/helpers/progress_window.h"
#include "graphs/history_tables.h"
#include "reports/session/report_session.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::graphs::ui {

inline constexpr int kHistoryLicenseList = 101;
inline constexpr int kGraphMaximumEdit = 802;
inline constexpr int kHistoryHelp = 199;
inline constexpr int kHistoryLogFileList = 331;
inline constexpr unsigned kHistoryHelpContext = 122;
inline constexpr uint16_t kLargestDefaultMaximum = 1000;

class SelectHistoryLicenseDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "SELECT_HLS";
    SelectHistoryLicenseDialog(console::ConsoleSession& console, LocalHistory& history);

    // The progress state of its gathering window (the window that takes the scan's ticks).
    console::helpers::ProgressState& Progress() { return progress_; }

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;
    bool OnDrawItem(::qx::ui::Dialog& dialog, ::qx::ui::Canvas& canvas,
                    const ::qx::ui::ListItemDraw& item) override;
    void OnDestroy(::qx::ui::Dialog& dialog) override;

private:
    void ShowDefaultMaximum(::qx::ui::Dialog& dialog, const std::string& license);
    void Ok(::qx::ui::Dialog& dialog);
    void ShowOutcome(::qx::ui::Dialog& dialog, bool cancelled);

    console::ConsoleSession& console_;
    LocalHistory& history_;
    reports::session::ReportSession session_;
    console::helpers::ProgressState progress_;
    bool opened_ = false;  // the half-hour table was asked for
};

// The default 100% of a profile: its overflow alert level when set, else its maximum
// concurrent users, at most 1000.
uint16_t DefaultGraphMaximum(net::ConsoleContext& context, const std::string& license);

}  // namespace qx::graphs::ui
