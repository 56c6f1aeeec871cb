// The progress windows of long work: PRINT_RPT around a report run and PRINT_RPT_PP around
// printing. The window starts the work itself (command 1), takes the work's ticks (command
// 1000: one pending message dispatched, the elapsed time refreshed every 4000 ms on the
// platform clock, "%d %% done" for single-file summary scans), and asks before it lets Cancel
// stop the work.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "reports/report_run.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::console::helpers {

inline constexpr int kProgressStartCommand = 1;
inline constexpr int kProgressTickCommand = 1000;
inline constexpr int kProgressElapsedText = 1001;
inline constexpr int kProgressPercentText = 1006;

inline constexpr int kRunNotStarted = 0;
inline constexpr int kRunRunning = 1;
inline constexpr int kRunAskingCancel = 256;

inline constexpr uint32_t kElapsedRefreshMs = 4000;

// The progress state: one set for the whole application (the console keeps it with its
// other application-wide values).
struct ProgressState {
    ui::Dialog* window = nullptr;  // the window that receives the ticks
    int runState = kRunNotStarted;
    bool cancel = false;
    bool inTick = false;       // the re-entry flag
    uint32_t nextRefresh = 0;  // tick count of the next refresh; 1 while one is made
    int64_t startTime = 0;     // calendar time when the window opened
    int percentage = 0;        // 0 = not shown

    // What the definition dialog resets before a run.
    void ResetForRun() {
        runState = kRunNotStarted;
        cancel = false;
        inTick = false;
        percentage = 0;
    }
};

// "[%2ld hour%s%3ld minute%s%2ld second%s]     " of the seconds since the start (days dropped).
std::string ElapsedText(int64_t seconds);

class ProgressWindow : public ui::DialogProcedure, public reports::ReportProgress {
public:
    enum class Kind { Report, Print };  // PRINT_RPT, PRINT_RPT_PP
    using Work = std::function<void(ProgressWindow&)>;

    // `singleFile` answers whether the current log choice is one file (the percentage is only
    // shown then); `writeAborted` writes the operator's abort line into the report file.
    ProgressWindow(Kind kind, ProgressState& state, Work work, std::string caption,
                   std::function<bool()> singleFile = {}, std::function<void()> writeAborted = {});

    static const char* TemplateName(Kind kind) {
        return kind == Kind::Report ? "PRINT_RPT" : "PRINT_RPT_PP";
    }

    // reports::ReportProgress: what the work sees.
    void Tick() override;
    bool Cancelled() const override { return state_.cancel; }
    void SetPercentage(int percent) override { state_.percentage = percent; }
    void ShowMessage(const ui::MessageBoxRequest& request) override;
    void Beep() override;

    // DialogProcedure
    void OnOpen(ui::Dialog& dialog) override;
    void OnCommand(ui::Dialog& dialog, int id, ui::Notify code) override;

private:
    void Start(ui::Dialog& dialog);
    void HandleTick(ui::Dialog& dialog);
    void AskCancel(ui::Dialog& dialog);

    Kind kind_;
    ProgressState& state_;
    Work work_;
    std::string caption_;
    std::function<bool()> singleFile_;
    std::function<void()> writeAborted_;
    ui::Dialog* dialog_ = nullptr;
};

}  // namespace qx::console::helpers
