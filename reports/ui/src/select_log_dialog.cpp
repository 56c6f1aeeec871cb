#include "reports/ui/select_log_dialog.h"

#include "admin/admin_object.h"
#include "reports/log_files.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::reports::ui {

SelectLogDialog::SelectLogDialog(session::ReportSession& session,
                                 std::function<void(const std::string&)> setMenuText,
                                 std::function<void()> activateMainWindow)
    : session_(session),
      setMenuText_(std::move(setMenuText)),
      activateMainWindow_(std::move(activateMainWindow)) {}

void SelectLogDialog::OnOpen(::qx::ui::Dialog& dialog) {
    dialog.SetTabStops(kSelectLogList, {28});
    std::vector<std::string> lines;
    session_.ListLogFiles(LogListForm::Display, &lines);
    dialog.SetRedraw(kSelectLogList, false);
    dialog.ResetList(kSelectLogList);
    for (const std::string& line : lines) dialog.AddItem(kSelectLogList, line);
    dialog.SetRedraw(kSelectLogList, true);
    if (lines.empty()) {
        dialog.MessageBox(res::LoadText(res::IDS_NO_METER_LOG_FILES_FOUND),
                          session_.Context().state().Caption, ::qx::ui::MessageIcon::Warning);
        if (activateMainWindow_) activateMainWindow_();
        dialog.End(2);
        return;
    }
    // A single archived file chosen earlier reverts to METER.LOG: the server keeps only
    // whether all files are chosen.
    std::string choice;
    const bool all = admin::SelectAllLogFiles(session_.Context(), 0, &choice) == 1;
    session_.SetCurrentChoice(choice);
    dialog.SetCheck(kSelectLogAllFiles, all);
}

void SelectLogDialog::OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) {
    if (id == kSelectLogList && code == ::qx::ui::Notify::DoubleClicked) {
        Ok(dialog);
        return;
    }
    if (code != ::qx::ui::Notify::Clicked) return;
    switch (id) {
        case 1: Ok(dialog); break;
        case 2: dialog.End(2); break;
        case kSelectLogHelp: {
            dialog.System().SetHourglass(true);
            const bool shown = dialog.System().ShowHelp("QUORUMIX.HLP", 0);
            dialog.System().SetHourglass(false);
            if (!shown)
                dialog.MessageBox(res::LoadText(res::IDS_ERROR_HELP_UNAVAILABLE_MAKE),
                                  session_.Context().state().Caption, ::qx::ui::MessageIcon::Error);
            break;
        }
        default: break;  // 320 is an automatic check box
    }
}

void SelectLogDialog::Ok(::qx::ui::Dialog& dialog) {
    std::string ignored;
    if (dialog.IsChecked(kSelectLogAllFiles)) {
        session_.SetCurrentChoice(res::LoadText(res::IDS_ALL_METER_FILES_SELECTED));
        admin::SelectAllLogFiles(session_.Context(), 2, &ignored);
    } else {
        const int selected = dialog.SelectedIndex(kSelectLogList);
        if (selected >= 0)
            session_.SetCurrentChoice(
                FileNameOfDisplayLine(dialog.ItemText(kSelectLogList, selected)));
        admin::SelectAllLogFiles(session_.Context(), 1, &ignored);
    }
    if (setMenuText_)
        setMenuText_(res::FormatText(res::IDS_CURRENT_LOG_FILE, session_.CurrentChoice().c_str()));
    dialog.End(1);
}

}  // namespace qx::reports::ui
