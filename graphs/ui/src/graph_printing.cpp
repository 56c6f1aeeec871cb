/*
 * Prints a graph on one page of a given job or of the default printer. The drawing receives the
 * canvas and the device's capabilities and is left to set its own mapping, for which
 * GraphPageMapping gives the usual one. Success is reported only if the page and the document both
 * end well.
 */
#include "graphs/ui/graph_printing.h"

#include <memory>

#include "graphs/history_texts.h"

namespace qx::graphs::ui {

::qx::ui::Mapping GraphPageMapping(const ::qx::ui::DeviceCaps& caps) {
    ::qx::ui::Mapping m;
    m.windowExtent = ::qx::ui::Size{kGraphPageWidth, kGraphPageHeight};
    m.viewportExtent = ::qx::ui::Size{caps.pixelsPerInchX * 750 / 100, caps.pixelsPerInchY * 10};
    return m;
}

bool PrintGraphPage(::qx::ui::PrintJob& job, const std::string& documentName,
                    const GraphDrawing& draw) {
    if (!job.StartDocument(documentName)) return false;
    // Without a page the started document is aborted, not ended, and the caller gets false.
    if (!job.StartPage()) {
        job.AbortDocument();
        return false;
    }
    draw(job.PageCanvas(), job.Caps());
    // The result is kept so that EndDocument runs even after a failed page; testing it first would
    // leave the document open.
    const bool ended = job.EndPage();
    return job.EndDocument() && ended;
}

bool PrintGraph(::qx::ui::WindowSystem& system, ::qx::ui::WindowId owner,
                const std::string& documentName, const GraphDrawing& draw) {
    std::unique_ptr<::qx::ui::PrintJob> job = system.OpenDefaultPrinter();
    // No printer and a failed print both fall through to the message below.
    if (job) {
        // The abort procedure lets the desktop run and never stops the job itself.
        job->SetAbortCheck([&system] {
            system.DispatchOnePending();
            return true;
        });
        ::qx::ui::HourglassCursor hourglass(system);
        if (PrintGraphPage(*job, documentName, draw)) return true;
    }
    system.Show({owner, kUnableToStartPrintJobText, "", ::qx::ui::MessageIcon::Error});
    return false;
}

}  // namespace qx::graphs::ui
