// PRT_LIC_DEF, menu command 339 "Print &License Profiles": the license profile listing of the
// current server into a file of the METER.LOG directory (LICDEF.001 unless another name is
// typed), 40 counted lines a page unless another number is typed; the listing is then shown in
// the print preview too.
#pragma once

#include <string>

#include "console/console_session.h"
#include "reports/session/report_session.h"
#include "ui/dialog_procedure.h"

namespace qx::reports::ui {

class PrintLicenseDefinitionsDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "PRT_LIC_DEF";
    static constexpr int kFileNameEdit = 703;
    static constexpr int kLinesPerPageEdit = 154;
    static constexpr int kProgressText = 1001;
    static constexpr int kProfileList = 353;

    explicit PrintLicenseDefinitionsDialog(console::ConsoleSession& session) : session_(session) {}

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    void Print(::qx::ui::Dialog& dialog);
    void PreviewListing(session::ReportSession& reportSession, const std::string& listing);
    console::ConsoleSession& session_;
};

}  // namespace qx::reports::ui
