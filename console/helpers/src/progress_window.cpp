#include "console/helpers/progress_window.h"

#include <cstdio>

#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::console::helpers {

std::string ElapsedText(int64_t seconds) {
    const long s = static_cast<long>(seconds);
    const long days = s / 86400;
    const long hours = (s - days * 86400) / 3600;
    const long minutes = (s - days * 86400 - hours * 3600) / 60;
    const long rest = s - days * 86400 - hours * 3600 - minutes * 60;
    auto plural = [](long n) { return n == 1 ? " " : "s "; };
    char text[96];
    std::snprintf(text, sizeof text, "[%2ld hour%s%3ld minute%s%2ld second%s]     ", hours,
                  plural(hours), minutes, plural(minutes), rest, plural(rest));
    return text;
}

ProgressWindow::ProgressWindow(Kind kind, ProgressState& state, Work work, std::string caption,
                               std::function<bool()> singleFile, std::function<void()> writeAborted)
    : kind_(kind),
      state_(state),
      work_(std::move(work)),
      caption_(std::move(caption)),
      singleFile_(std::move(singleFile)),
      writeAborted_(std::move(writeAborted)) {}

namespace {

// The report window is violet, the print window grey; their texts white on that background.
ui::ColorScheme ProgressColors(ProgressWindow::Kind kind) {
    const ui::Color background =
        kind == ProgressWindow::Kind::Report ? ui::Rgb(129, 0, 255) : ui::Rgb(128, 128, 128);
    ui::ColorScheme scheme;
    scheme.dialog = ui::ControlColors{.background = background};
    scheme.staticText = ui::ControlColors{
        .text = ui::Rgb(255, 255, 255), .background = background, .transparentText = true};
    return scheme;
}

}  // namespace

void ProgressWindow::OnOpen(ui::Dialog& dialog) {
    dialog_ = &dialog;
    dialog.SetColorScheme(ProgressColors(kind_));
    state_.window = &dialog;
    state_.nextRefresh = 0;
    state_.startTime = ui::WindowSystem::Now();
    if (kind_ == Kind::Print) {
        dialog.System().SetHourglass(true);
        state_.runState = kRunNotStarted;
        state_.cancel = false;
    }
    dialog.SendCommand(kProgressStartCommand);
}

void ProgressWindow::OnCommand(ui::Dialog& dialog, int id, ui::Notify code) {
    if (code != ui::Notify::Clicked) return;
    switch (id) {
        case kProgressStartCommand: Start(dialog); break;
        case kProgressTickCommand: HandleTick(dialog); break;
        case 2: AskCancel(dialog); break;
        default: break;
    }
}

void ProgressWindow::Start(ui::Dialog& dialog) {
    if (state_.runState != kRunNotStarted) return;  // a second start cannot nest a second run
    state_.runState = kRunRunning;
    // The work runs inside the opening, before the modal loop would show the window: show and
    // paint it now, or nothing appears on screen until the report is over.
    dialog.ShowNow();
    if (work_) work_(*this);
    if (kind_ == Kind::Print) dialog.System().SetHourglass(false);
    if (!dialog.Ended()) dialog.End(kProgressStartCommand);
}

void ProgressWindow::Tick() {
    if (dialog_) dialog_->SendCommand(kProgressTickCommand);
}

void ProgressWindow::HandleTick(ui::Dialog& dialog) {
    if (state_.runState == kRunAskingCancel || state_.inTick) return;
    state_.inTick = true;
    dialog.System().DispatchOnePending();
    const uint32_t now = ui::WindowSystem::TickCount();
    if (state_.nextRefresh != 1 && now > state_.nextRefresh) {
        state_.nextRefresh = 1;
        dialog.SetText(kProgressElapsedText,
                       ElapsedText(ui::WindowSystem::Now() - state_.startTime));
        if (kind_ == Kind::Report && state_.percentage != 0 && singleFile_ && singleFile_()) {
            char text[32];
            std::snprintf(text, sizeof text, "%d %% done", state_.percentage);
            dialog.SetText(kProgressPercentText, text);
        }
        state_.nextRefresh = ui::WindowSystem::TickCount() + kElapsedRefreshMs;
        dialog.ShowNow();  // paints the new texts at once; the work does not return to a loop
    }
    state_.inTick = false;
}

void ProgressWindow::AskCancel(ui::Dialog& dialog) {
    if (state_.runState == kRunAskingCancel) return;
    state_.runState = kRunAskingCancel;
    ui::MessageAnswer answer =
        dialog.MessageBox(res::LoadText(res::IDS_STOP_PROCESSING_REPORT), caption_,
                          ui::MessageIcon::Question, ui::MessageButtons::OkCancel, true);
    if (answer == ui::MessageAnswer::Cancel) {
        state_.runState = kRunRunning;
        return;
    }
    state_.cancel = true;
    if (kind_ == Kind::Report && writeAborted_) writeAborted_();
    dialog.End(2);
}

void ProgressWindow::ShowMessage(const ui::MessageBoxRequest& request) {
    if (!dialog_) return;
    dialog_->MessageBox(request.text, request.caption.empty() ? caption_ : request.caption,
                        request.icon, request.buttons, request.systemModal);
}

void ProgressWindow::Beep() {
    if (dialog_) dialog_->System().Beep();
}

}  // namespace qx::console::helpers
