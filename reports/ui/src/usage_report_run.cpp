/*
 * Runs one usage report, from choosing the output path to handing back a status. The output file
 * is created before the progress dialog opens, so a file that cannot be created ends the run with
 * an error message and no dialog. The dialog's work callback collects the log files and passes
 * them to the report engine, and its result comes back through the captured outcome. The callbacks
 * hold references to locals of this function, so none may be called after it returns.
 */
#include "reports/ui/usage_report_run.h"

#include <filesystem>

#include "reports/report_engine.h"
#include "strings/string_table.h"

namespace qx::reports::ui {

UsageReportOutcome RunUsageReport(::qx::ui::WindowSystem& system, ::qx::ui::WindowId owner,
                                  session::ReportSession& session,
                                  console::helpers::ProgressState& progress, ReportItems& items,
                                  const UsageReportRequest& request) {
    UsageReportOutcome outcome;
    const std::string caption = session.Context().state().Caption;
    outcome.outputName = session.OutputFileName(request.preview, request.typedName);
    // A preview name goes through the session's resolver; otherwise the name itself is the host
    // path. An empty path counts as a failure below, before Create is tried.
    outcome.hostPath =
        request.preview ? session.Resolver()(outcome.outputName).string() : outcome.outputName;
    FileReportOutput output;
    std::string error;
    system.SetHourglass(true);
    if (outcome.hostPath.empty() || !output.Create(outcome.hostPath, &error)) {
        system.SetHourglass(false);
        system.Beep();
        system.Show({owner, res::LoadText(res::IDS_OUTPUT_FILE_CANNOT_OPENED), outcome.outputName,
                     ::qx::ui::MessageIcon::Error});
        outcome.outputFailed = true;
        // A failed collection of the log files also gives -1, so outputFailed is what marks this
        // case.
        outcome.result.status = -1;
        return outcome;
    }
    progress.ResetForRun();
    // Shares the output with the run, so the abort line lands in the same file. It has to outlive
    // the window, whose last callback refers to it.
    ReportLayout abortLine(output, request.params, false);
    session::StoreReportEnvironment environment(session.Context());
    console::helpers::ProgressWindow window(
        console::helpers::ProgressWindow::Kind::Report, progress,
        [&](console::helpers::ProgressWindow& p) {
            std::vector<LogFile> files;
            RunScanHost collect(p, false, 1);
            if (!session.CollectFiles(collect, &files)) {
                outcome.result.status = -1;
                return;
            }
            ReportRun run(request.params, items, output, environment, p, session.Server());
            outcome.result = RunReport(run, files);
        },
        caption, [&] { return !IsAllFilesChoice(session.CurrentChoice()); },
        [&] { abortLine.WriteAborted(); });
    system.RunDialog(console::helpers::ProgressWindow::TemplateName(
                         console::helpers::ProgressWindow::Kind::Report),
                     window, owner);
    // The file is closed before the removal below because Windows normally refuses to delete a
    // file that is still open.
    output.Close();
    if (outcome.result.status == kScanStoppedByDamage) {
        // With an error_code, remove reports a failed deletion instead of throwing; the file then
        // stays and the outcome is returned unchanged.
        std::error_code ignored;
        std::filesystem::remove(outcome.hostPath, ignored);  // a report cut short is not kept
    }
    system.SetHourglass(false);
    return outcome;
}

}  // namespace qx::reports::ui
