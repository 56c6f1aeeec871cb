/*
 * Fills a dialog with the license profiles, writes a listing of them to the file the user names,
 * and then shows that listing in the print preview. Print gathers the request from the controls
 * and has the report session write the file; the dialog ends only after a successful write, and
 * the preview opens after that. The preview gets a copy, so the listing itself outlives the
 * viewer.
 */
#include "reports/ui/print_license_definitions.h"

#include <cstdlib>
#include <filesystem>

#include "console/helpers/list_fillers.h"
#include "reports/session/license_listing.h"
#include "reports/ui/preview_window.h"
#include "reports/ui/print_preview.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::reports::ui {

void PrintLicenseDefinitionsDialog::OnOpen(::qx::ui::Dialog& dialog) {
    ::qx::ui::HourglassCursor hourglass(session_.system());
    console::helpers::FillProfileList(session_.context(), {dialog, kProfileList});
}

void PrintLicenseDefinitionsDialog::OnCommand(::qx::ui::Dialog& dialog, int id,
                                              ::qx::ui::Notify code) {
    if (id == 1 && code == ::qx::ui::Notify::Clicked) {
        Print(dialog);
        return;
    }
    DialogProcedure::OnCommand(dialog, id, code);
}

void PrintLicenseDefinitionsDialog::Print(::qx::ui::Dialog& dialog) {
    session::ReportSession reportSession(session_.context(), session_.currentLogChoice);
    session::LicenseListingRequest request;
    request.fileName = dialog.Text(kFileNameEdit);
    // atol gives 0 for text that is not a number, so the writer can receive 0 lines per page.
    request.linesPerPage = std::atol(dialog.Text(kLinesPerPageEdit).c_str());
    request.requestedBy = reportSession.RequestingUser();
    request.printDate = static_cast<std::time_t>(::qx::ui::WindowSystem::Now());
    for (int i = 0; i < dialog.ItemCount(kProfileList); ++i) {
        const std::string item = dialog.ItemText(kProfileList, i);
        // The profile name is the part before the first tab; an item without a tab is taken whole.
        // The list's selection plays no part.
        request.profiles.push_back(item.substr(0, item.find('\t')));
    }
    dialog.SetText(kProgressText, res::LoadText(res::IDS_PRINTING_PLEASE_WAIT));
    session::LicenseListingOutcome outcome;
    {
        ::qx::ui::HourglassCursor hourglass(session_.system());
        outcome = session::WriteLicenseListing(reportSession, request);
    }
    if (!outcome.written) {
        session_.system().Beep();
        dialog.MessageBox(res::LoadText(res::IDS_OUTPUT_FILE_CANNOT_OPENED), outcome.firstPath,
                          ::qx::ui::MessageIcon::Error);
        // The dialog stays open, so another file name can be tried.
        return;
    }
    dialog.End(1);
    PreviewListing(reportSession, outcome.hostPath);
}

// The listing also opens in the print preview, through a copy in the console's own preview file,
// since the preview erases what it shows and the listing file stays.
void PrintLicenseDefinitionsDialog::PreviewListing(session::ReportSession& reportSession,
                                                   const std::string& listing) {
    // Tested before the copy is made, because copying would overwrite the preview file while the
    // open viewer may be reading it.
    if (IsPrintPreviewOpen(session_)) {
        OpenPrintPreview(session_, listing);  // refused: the viewer is in use
        return;
    }
    const std::filesystem::path copy =
        reportSession.Resolver()(reportSession.OutputFileName(true, ""));
    std::error_code error;
    // With an error_code a failed copy returns false instead of throwing; the listing is then kept
    // without being shown.
    if (copy.empty() ||
        !std::filesystem::copy_file(listing, copy,
                                    std::filesystem::copy_options::overwrite_existing, error))
        return;
    OpenPrintPreview(session_, copy.string());
}

}  // namespace qx::reports::ui
