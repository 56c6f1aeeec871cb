#include "report_pdf.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "catalog/console_resources.h"
#include "reports/ui/preview_pages.h"
#include "ui/qt/qt_host.h"

namespace qx::app::report_tool {

bool WriteReportPdf(const std::string& report, const std::string& pdf, std::string* error) {
    // The printing needs Qt's fonts and printers but shows nothing: the offscreen platform
    // serves with or without a display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quorumix-report";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    if (!QApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
    ui::qt::QtHost host(res::ConsoleResources());
    std::unique_ptr<ui::PrintJob> job = host.OpenPdfPrinter(pdf);
    if (!job || !reports::ui::PrintFileOnJob(host, *job, report)) {
        std::error_code ignored;
        std::filesystem::remove(pdf, ignored);
        *error = "the PDF file " + pdf + " cannot be written";
        return false;
    }
    return true;
}

}  // namespace qx::app::report_tool
