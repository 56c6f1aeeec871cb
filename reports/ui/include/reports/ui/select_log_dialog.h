// "SELECT_LOG" ("Select Log File For Reporting", menu command 799): one METER.* file or all of
// them for the reports, the all-files choice kept on the server (MISC_ITEMS bytes 20-21).
#pragma once

#include <functional>
#include <string>

#include "reports/session/report_session.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::reports::ui {

inline constexpr int kSelectLogList = 101;
inline constexpr int kSelectLogAllFiles = 320;
inline constexpr int kSelectLogHelp = 199;
inline constexpr int kCurrentLogFileCommand = 799;

class SelectLogDialog : public ::qx::ui::DialogProcedure {
public:
    // `setMenuText` receives the new text of menu command 799; `activateMainWindow` is called
    // when the dialog closes for want of log files.
    SelectLogDialog(session::ReportSession& session,
                    std::function<void(const std::string&)> setMenuText,
                    std::function<void()> activateMainWindow = {});

    static constexpr const char* kTemplate = "SELECT_LOG";

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    void Ok(::qx::ui::Dialog& dialog);

    session::ReportSession& session_;
    std::function<void(const std::string&)> setMenuText_;
    std::function<void()> activateMainWindow_;
};

}  // namespace qx::reports::ui
