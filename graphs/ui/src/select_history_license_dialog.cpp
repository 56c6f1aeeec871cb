#include "graphs/ui/select_history_license_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "console/helpers/license_item.h"
#include "console/helpers/list_fillers.h"
#include "graphs/history_texts.h"
#include "graphs/ui/gathering_window.h"
#include "graphs/ui/history_date_range_dialog.h"
#include "graphs/ui/history_window_hook.h"
#include "profiles/profile_record.h"
#include "reports/log_files.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::graphs::ui {

using ::qx::ui::Dialog;
using ::qx::ui::MessageIcon;
using ::qx::ui::Notify;

namespace {

constexpr const char* kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "%s %d, %04d" parts of a local instant.
struct DateParts {
    const char* month;
    int day, year;
};
DateParts PartsOf(std::time_t at) {
    std::tm tm{};
    localtime_r(&at, &tm);
    // tm_mon counts from 0 and so indexes the table directly; tm_year counts from 1900, so 97
    // becomes 1997.
    return {kMonthAbbreviations[tm.tm_mon], tm.tm_mday, tm.tm_year + 1900};
}

}  // namespace

uint16_t DefaultGraphMaximum(net::ConsoleContext& context, const std::string& license) {
    const int16_t alert = profiles::GetOverflowAlertLevel(context, license);
    const long value = alert > 0 ? alert : profiles::GetProfileMaximum(context, license);
    return static_cast<uint16_t>(std::min<long>(value, kLargestDefaultMaximum));
}

SelectHistoryLicenseDialog::SelectHistoryLicenseDialog(console::ConsoleSession& console,
                                                       LocalHistory& history)
    : console_(console), history_(history), session_(console.context(), console.currentLogChoice) {}

void SelectHistoryLicenseDialog::OnOpen(Dialog& dialog) {
    const std::string& caption = console_.state().Caption;
    ::qx::ui::HourglassCursor hourglass(dialog.System());
    std::vector<std::string> logFiles;
    session_.ListLogFiles(reports::LogListForm::Order, &logFiles);
    dialog.SetRedraw(kHistoryLogFileList, false);
    for (const std::string& line : logFiles) dialog.AddItem(kHistoryLogFileList, line);
    dialog.SetRedraw(kHistoryLogFileList, true);
    if (logFiles.empty()) {
        dialog.MessageBox(res::LoadText(res::IDS_NO_METER_LOG_FILES_FOUND), caption,
                          MessageIcon::Warning);
        if (console_.mainWindow()) console_.mainWindow()->Activate();
        dialog.End(2);
        return;
    }
    if (console::helpers::FillProfileList(console_.context(), {dialog, kHistoryLicenseList}) == 0) {
        dialog.MessageBox(kNoProfilesText, caption, MessageIcon::Error);
        dialog.End(2);
        return;
    }
    opened_ = true;
    if (!history_.SelectionOpened()) {
        char text[128];
        std::snprintf(text, sizeof text, kAllocationFailedText, kHalfHourTableBytes);
        dialog.MessageBox(text, caption, MessageIcon::Warning);
    }
    const int selected = dialog.SelectedIndex(kHistoryLicenseList);
    if (selected >= 0) ShowDefaultMaximum(dialog, dialog.ItemText(kHistoryLicenseList, selected));
}

void SelectHistoryLicenseDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    // List notifications are handled before the Clicked test, which would drop them. A double
    // click acts as OK.
    if (id == kHistoryLicenseList) {
        if (code == Notify::DoubleClicked) {
            Ok(dialog);
        } else if (code == Notify::SelectionChanged) {
            const int selected = dialog.SelectedIndex(kHistoryLicenseList);
            if (selected >= 0)
                ShowDefaultMaximum(dialog, dialog.ItemText(kHistoryLicenseList, selected));
        }
        return;
    }
    if (code != Notify::Clicked) return;
    switch (id) {
        case 1: Ok(dialog); break;
        case 2: dialog.End(2); break;
        case kHistoryHelp:
            if (!dialog.System().ShowHelp("QUORUMIX.HLP", kHistoryHelpContext))
                dialog.MessageBox(res::LoadText(res::IDS_ERROR_HELP_UNAVAILABLE_MAKE),
                                  console_.state().Caption, MessageIcon::Error);
            break;
        default: break;
    }
}

// The profile's icon at the left (LicenseGlobal for a global profile), its name beside it,
// centred in the item; the selected item in the highlight colours. Drawing never touches edit
// 802: the list redraws its selected item whenever it is uncovered or loses the focus, which
// would throw away a maximum the user has typed. The edit follows the selection instead
// (OnOpen and SelectionChanged).
bool SelectHistoryLicenseDialog::OnDrawItem(Dialog& dialog, ::qx::ui::Canvas& canvas,
                                            const ::qx::ui::ListItemDraw& item) {
    console::helpers::DrawLicenseItem(dialog, canvas, item,
                                      profiles::IsGlobalProfile(console_.context(), item.text));
    return true;
}

void SelectHistoryLicenseDialog::ShowDefaultMaximum(Dialog& dialog, const std::string& license) {
    const std::string text = std::to_string(DefaultGraphMaximum(console_.context(), license));
    // Drawing the selected item also comes here, so the text is written only when it differs.
    if (dialog.Text(kGraphMaximumEdit) != text) dialog.SetText(kGraphMaximumEdit, text);
}

void SelectHistoryLicenseDialog::Ok(Dialog& dialog) {
    // Checked first because a gathering overwrites the history that an open window is drawing
    // from.
    if (IsHistoryWindowOpen(console_, history_)) {
        // Owned by the history window that is in the way.
        ::qx::ui::Window* viewer = dialog.System().FindWindow(kHistoryViewClass);
        dialog.System().Show({viewer ? viewer->Id() : dialog.Id(), kHistoryViewerInUseText,
                              console_.state().Caption, MessageIcon::Error});
        return;
    }
    const int selected = dialog.SelectedIndex(kHistoryLicenseList);
    if (selected < 0) return;
    const std::string license = dialog.ItemText(kHistoryLicenseList, selected);

    HistoryDateRangeDialog range(console_.context());
    dialog.RunChild(HistoryDateRangeDialog::kTemplate, range);
    // A range left without days or end means nothing was chosen; the previous history is still
    // untouched at this point.
    if (range.Days() == 0 || range.RangeEnd() == 0) return;

    ::qx::ui::HourglassCursor hourglass(dialog.System());
    // Clearing comes before the new request is stored, since the fields set below must survive it.
    history_.ClearForGathering();
    progress_.ResetForRun();
    history_.SetGraphMaximum(std::strtol(dialog.Text(kGraphMaximumEdit).c_str(), nullptr, 10));
    history_.license = license;
    history_.range.days = range.Days();
    history_.range.end = range.RangeEnd();
    history_.dayFirstDates = range.DayFirst();

    std::vector<std::string> order;
    // The files go to the gathering in the order the list holds them, read back line by line from
    // the dialog.
    for (int i = 0; i < dialog.ItemCount(kHistoryLogFileList); ++i)
        order.push_back(dialog.ItemText(kHistoryLogFileList, i));
    // The session took its log choice when the dialog object was built; it is renewed here in case
    // it has changed since.
    session_.SetCurrentChoice(console_.currentLogChoice);
    GatheringWindow gathering(console_, history_, session_, progress_, std::move(order));
    dialog.RunChild(kGatheringTemplate, gathering);
    ShowOutcome(dialog, gathering.Outcome().cancelled);
}

void SelectHistoryLicenseDialog::ShowOutcome(Dialog& dialog, bool cancelled) {
    if (cancelled) {
        history_.license.clear();
        return;
    }
    if (history_.HasActivity()) {
        // The license must stay set for the chart: HistoryWindow::OnPaint draws nothing in local
        // mode when it is empty.
        if (!OpenHistoryWindow(console_, history_)) history_.license.clear();
        return;
    }
    const DateParts from = PartsOf(history_.range.start), to = PartsOf(history_.range.end);
    char text[160];
    std::snprintf(text, sizeof text, kNoActivityText, from.month, from.day, from.year, to.month,
                  to.day, to.year);
    dialog.MessageBox(text, console_.state().Caption, MessageIcon::Warning);
    history_.license.clear();
}

void SelectHistoryLicenseDialog::OnDestroy(Dialog& dialog) {
    (void)dialog;
    if (opened_) history_.SelectionClosed();
}

}  // namespace qx::graphs::ui
