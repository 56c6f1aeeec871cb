/*
 * Prints a graph as a single page, with the drawing supplied by the caller. The page is given a
 * fixed logical size that the mapping stretches to the printer's resolution, so drawPage works in
 * the same units on any device. The second entry opens the default printer and reports a failure
 * to the user.
 */
#include "graphs/ui/graph_page_printing.h"

#include <memory>

namespace qx::graphs::ui {

::qx::ui::Mapping GraphPageMapping(const ::qx::ui::DeviceCaps& caps) {
    ::qx::ui::Mapping m;
    m.windowExtent = ::qx::ui::Size{kGraphPageWidth, kGraphPageHeight};
    // The target is 7.5 by 10 inches: at 300 pixels per inch, 300 * 750 / 100 = 2250 wide and 3000
    // high. Multiplying first keeps the half inch in integer arithmetic.
    m.viewportExtent = ::qx::ui::Size{caps.pixelsPerInchX * 750 / 100, caps.pixelsPerInchY * 10};
    return m;
}

bool PrintGraphPage(::qx::ui::WindowSystem& system, ::qx::ui::PrintJob& job,
                    const std::string& documentName,
                    const std::function<void(::qx::ui::Canvas&)>& drawPage) {
    // The abort procedure lets the desktop run and never stops the job itself.
    job.SetAbortCheck([&system] {
        system.DispatchOnePending();
        return true;
    });
    if (!job.StartDocument(documentName)) return false;
    ::qx::ui::HourglassCursor hourglass(system);
    if (job.StartPage()) {
        ::qx::ui::Canvas& page = job.PageCanvas();
        page.SetMapping(GraphPageMapping(job.Caps()));
        drawPage(page);
        job.EndPage();
    }
    job.EndDocument();
    return true;
}

bool PrintGraphOnDefaultPrinter(::qx::ui::WindowSystem& system, ::qx::ui::WindowId owner,
                                const std::string& documentName,
                                const std::function<void(::qx::ui::Canvas&)>& drawPage) {
    std::unique_ptr<::qx::ui::PrintJob> job = system.OpenDefaultPrinter();
    // A missing printer and a document that does not start share the one message below.
    if (job && PrintGraphPage(system, *job, documentName, drawPage)) return true;
    system.Show({owner, kUnableToStartPrintJobText, "", ::qx::ui::MessageIcon::Error});
    return false;
}

}  // namespace qx::graphs::ui
