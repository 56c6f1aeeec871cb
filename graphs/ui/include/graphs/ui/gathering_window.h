// The GatheringWindow: the PRINT_RPT template with a procedure of its own around the scan of a
// local history. Its hidden list 108 is the user tally ("zzz000" form); the scan ticks it as the
// report scans tick their progress window (one pending message, the elapsed time every
// 4000 ms), and Cancel asks before it stops the gathering.
#pragma once

#include <string>
#include <vector>

#include "console/console_session.h"
#include "console/helpers/progress_window.h"
#include "graphs/history_tables.h"
#include "reports/report_run.h"
#include "reports/session/report_session.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::graphs::ui {

inline constexpr int kUserTallyList = 108;
inline constexpr const char* kGatheringTemplate = "PRINT_RPT";

// How a gathering ended.
struct GatheringOutcome {
    bool cancelled = false;
    int status = 0;  // 0, or the scan's stop code (its message has been shown)
};

class GatheringWindow : public ::qx::ui::DialogProcedure, public reports::ReportProgress {
public:
    // `orderList`: the log files of the current choice in date order (list 331 of SELECT_HLS).
    GatheringWindow(console::ConsoleSession& console, LocalHistory& history,
                    reports::session::ReportSession& session,
                    console::helpers::ProgressState& progress, std::vector<std::string> orderList);

    const GatheringOutcome& Outcome() const { return outcome_; }

    // ReportProgress: what the scan sees.
    void Tick() override;
    bool Cancelled() const override { return progress_.cancel; }
    void ShowMessage(const ::qx::ui::MessageBoxRequest& request) override;
    void Beep() override;

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    void Start(::qx::ui::Dialog& dialog);
    void Gather(::qx::ui::Dialog& dialog);
    void HandleTick(::qx::ui::Dialog& dialog);
    void AskCancel(::qx::ui::Dialog& dialog);

    console::ConsoleSession& console_;
    LocalHistory& history_;
    reports::session::ReportSession& session_;
    console::helpers::ProgressState& progress_;
    std::vector<std::string> orderList_;
    ::qx::ui::Dialog* dialog_ = nullptr;
    GatheringOutcome outcome_;
};

}  // namespace qx::graphs::ui
