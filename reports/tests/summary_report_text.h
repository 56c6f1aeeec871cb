// A summary report of any number of pages as the console writes it (forty licenses a page, the
// page trailer and its form feed), for the preview and printing tests.
#pragma once

#include <cstdio>
#include <string>

namespace qx::reports::testing {

inline std::string SummaryReport(int pages) {
    std::string text;
    int counted = 0;
    for (int page = 1; page <= pages; ++page) {
        text +=
            "\rType of Report: Summary of License use Report\n\nFile Server:    ALPHA\n"
            "Requested by:   SUPERVISOR\nPrint Date:     March 2, 2026\n\n"
            "Report Dates:   All Dates  \n\n"
            "License Name           Elapsed Time  #Execd  #Queued  #Purged  #Rejected  #Max\n" +
            std::string(80, '-') + "\n";
        for (int i = 1; i <= 40; ++i) {
            char line[128];
            ++counted;
            std::snprintf(line, sizeof line,
                          "LICENSE_%-12d%4d days %2d:%02d    %4d     %4d     %4d       %4d  %4d\n",
                          counted, counted % 30, counted % 24, counted % 60, counted * 3,
                          counted % 7, counted % 5, counted % 3, counted % 11);
            text += line;
            if (i % 5 == 0) text += "\n";
        }
        char trailer[64];
        std::snprintf(trailer, sizeof trailer, "\n\r                                    Page %3d\f",
                      page);
        text += trailer;
    }
    return text;
}

}  // namespace qx::reports::testing
