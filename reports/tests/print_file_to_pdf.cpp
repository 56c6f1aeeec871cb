// A program of the printing tests: prints a report file into a PDF as the print preview prints
// it (PrintFileOnJob, as quorumix-report --pdf does), on Letter or A4 pages, so that a test can
// run the printing in an environment of its own (print_sheets_test.cpp).
//
//   print_file_to_pdf REPORT PDF letter|a4
#include <QApplication>
#include <QPageSize>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "catalog/console_resources.h"
#include "reports/ui/preview_pages.h"
#include "ui/qt/qt_host.h"

int main(int argc, char** argv) {
    const std::string paper = argc == 4 ? argv[3] : "";
    if (paper != "letter" && paper != "a4") {
        std::fprintf(stderr, "usage: %s REPORT PDF letter|a4\n", argv[0]);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    qx::ui::qt::QtHost host(qx::res::ConsoleResources());
    std::unique_ptr<qx::ui::PrintJob> job =
        host.OpenPdfPrinter(argv[2], QPageSize(paper == "a4" ? QPageSize::A4 : QPageSize::Letter));
    if (!job || !qx::reports::ui::PrintFileOnJob(host, *job, argv[1])) {
        std::fprintf(stderr, "%s: %s cannot be printed into %s\n", argv[0], argv[1], argv[2]);
        return 1;
    }
    return 0;
}
