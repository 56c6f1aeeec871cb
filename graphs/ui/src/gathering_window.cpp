/*
 * Gathers one license's usage from the log files behind a progress dialog, on the same thread that
 * serves the dialog. Opening it fills a hidden user list and sends the start command; the scan
 * then runs inside that command's handler and the dialog ends when it returns. Ticks let a pending
 * window event through in between, which is how a Cancel click is heard while the handler is still
 * busy. The run state, the cancel flag and the refresh time in the shared progress record tie
 * these nested calls together.
 */
#include "graphs/ui/gathering_window.h"

#include <cstdio>

#include "console/helpers/list_fillers.h"
#include "graphs/history_gathering.h"
#include "graphs/history_texts.h"
#include "net/directory_types.h"
#include "reports/report_engine.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::graphs::ui {

using ::qx::ui::Dialog;
using ::qx::ui::Notify;
using ::qx::ui::WindowSystem;

GatheringWindow::GatheringWindow(console::ConsoleSession& console, LocalHistory& history,
                                 reports::session::ReportSession& session,
                                 console::helpers::ProgressState& progress,
                                 std::vector<std::string> orderList)
    : console_(console),
      history_(history),
      session_(session),
      progress_(progress),
      orderList_(std::move(orderList)) {}

void GatheringWindow::OnOpen(Dialog& dialog) {
    dialog_ = &dialog;
    progress_.window = &dialog;
    // Zero lies below a running tick count, so the first tick already writes the elapsed time.
    progress_.nextRefresh = 0;
    progress_.startTime = WindowSystem::Now();
    char caption[128];
    std::snprintf(caption, sizeof caption, kGatheringCaptionText, history_.license.c_str());
    dialog.SetCaption(caption);
    console::helpers::FillUserList(console_.context(), {dialog, kUserTallyList},
                                   console::helpers::kUserTallyForm);
    dialog.SendCommand(console::helpers::kProgressStartCommand);
}

void GatheringWindow::OnCommand(Dialog& dialog, int id, Notify code) {
    if (code != Notify::Clicked) return;
    switch (id) {
        case console::helpers::kProgressStartCommand: Start(dialog); break;
        case console::helpers::kProgressTickCommand: HandleTick(dialog); break;
        case 2: AskCancel(dialog); break;
        default: break;
    }
}

void GatheringWindow::Start(Dialog& dialog) {
    if (progress_.runState != console::helpers::kRunNotStarted) return;  // runs once
    progress_.runState = console::helpers::kRunRunning;
    dialog.ShowNow();
    // The start is derived from the end and the number of days, so those two must be set in the
    // history before this dialog opens.
    history_.range.start = HistoryRangeStart(history_.range.end, history_.range.days);
    Gather(dialog);
    // A confirmed cancel has already ended the dialog with 2 while Gather was still running; the
    // test keeps that result from being followed by a second End.
    if (!dialog.Ended()) dialog.End(console::helpers::kProgressStartCommand);
}

void GatheringWindow::Gather(Dialog& dialog) {
    net::ConsoleContext& context = console_.context();
    uint32_t licenseId = 0;
    context.store().GetObjectID(context.state().CurrentConnection, history_.license.c_str(),
                                net::kTypeLicenseProfile, &licenseId);
    reports::RunScanHost host(*this, false, reports::kRecordsPerTick);
    std::vector<reports::LogFile> files;
    // When the collection stops, the hidden list stays as OnOpen filled it and no log file is
    // gathered.
    if (!reports::CollectLogFiles(session_.LogPath(), orderList_, session_.Resolver(), host,
                                  &files)) {
        outcome_.status = reports::kScanStopped;
        return;
    }
    // The tally is the hidden list: read into a table for the scan, written back after it. The
    // users come in the directory's scan order; the tally is kept in text order (byte order), so
    // that among users with equal values the first by name ranks higher in the top five.
    std::vector<std::string> texts;
    for (int i = 0; i < dialog.ItemCount(kUserTallyList); ++i)
        texts.push_back(dialog.ItemText(kUserTallyList, i));
    UserTally tally = UserTally::FromTexts(texts);
    tally.Sort();
    const reports::ReportServer server = session_.Server();
    HistoryGathering gathering(history_, tally, licenseId, server.licenseIdOrder);
    outcome_.status = GatherHistory(files, gathering, host, server.isNDS);
    // The flag is set by AskCancel during the scan, from an event that a tick dispatched, so it is
    // read after GatherHistory has returned.
    outcome_.cancelled = progress_.cancel;
    // Redrawing is off while the list is emptied and refilled, and must be turned on again after
    // the last item.
    dialog.SetRedraw(kUserTallyList, false);
    dialog.ResetList(kUserTallyList);
    for (const std::string& text : tally.Texts()) dialog.AddItem(kUserTallyList, text);
    dialog.SetRedraw(kUserTallyList, true);
}

// Goes through the dialog's command handler instead of doing the work here; before OnOpen has set
// the dialog a tick does nothing.
void GatheringWindow::Tick() {
    if (dialog_) dialog_->SendCommand(console::helpers::kProgressTickCommand);
}

void GatheringWindow::HandleTick(Dialog& dialog) {
    // Dispatching an event below can lead back here, so inTick drops a nested tick. While the
    // cancel question is open, ticks are dropped as well.
    if (progress_.runState == console::helpers::kRunAskingCancel || progress_.inTick) return;
    progress_.inTick = true;
    // One event is taken per tick, which keeps the scan moving and still lets the user reach the
    // Cancel button.
    dialog.System().DispatchOnePending();
    const uint32_t now = WindowSystem::TickCount();
    // nextRefresh holds two things: the value 1 marks a refresh in progress, another value is the
    // tick count after which the next one is due. A refresh finished at tick 5000 sets 5000 +
    // kElapsedRefreshMs.
    if (progress_.nextRefresh != 1 && now > progress_.nextRefresh) {
        progress_.nextRefresh = 1;
        dialog.SetText(console::helpers::kProgressElapsedText,
                       console::helpers::ElapsedText(WindowSystem::Now() - progress_.startTime));
        progress_.nextRefresh = WindowSystem::TickCount() + console::helpers::kElapsedRefreshMs;
        dialog.ShowNow();
    }
    progress_.inTick = false;
}

// Asks whether to stop. The asking state is set before the message box opens, so a second Cancel
// click is ignored; after OK the state is left as it is, and later ticks do nothing.
void GatheringWindow::AskCancel(Dialog& dialog) {
    if (progress_.runState == console::helpers::kRunAskingCancel) return;
    progress_.runState = console::helpers::kRunAskingCancel;
    const ::qx::ui::MessageAnswer answer = dialog.MessageBox(
        res::LoadText(res::IDS_STOP_PROCESSING_REPORT), console_.state().Caption,
        ::qx::ui::MessageIcon::Question, ::qx::ui::MessageButtons::OkCancel, true);
    // Cancel in the message box refuses the stop: the run state goes back to running and ticks are
    // served again.
    if (answer == ::qx::ui::MessageAnswer::Cancel) {
        progress_.runState = console::helpers::kRunRunning;
        return;
    }
    // The flag outlives the dialog's end, so Gather can still report the run as cancelled once the
    // scan comes back to it.
    progress_.cancel = true;
    dialog.End(2);
}

void GatheringWindow::ShowMessage(const ::qx::ui::MessageBoxRequest& request) {
    if (!dialog_) return;
    dialog_->MessageBox(request.text,
                        request.caption.empty() ? console_.state().Caption : request.caption,
                        request.icon, request.buttons, request.systemModal);
}

void GatheringWindow::Beep() {
    if (dialog_) dialog_->System().Beep();
}

}  // namespace qx::graphs::ui
