// What a printed PDF holds, as poppler's tools read it (poppler-utils, which
// scripts/install-deps.sh installs): its pages, their paper, their text and words with their
// places, and the fonts it uses.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_program.h"

namespace qx::reports::testing {

inline std::string PdfTool(const std::vector<std::string>& argv) {
    qx::testing::ProgramOptions options;
    options.timeoutMs = 60000;
    const qx::testing::ProgramResult result = qx::testing::RunProgram(argv, {}, options);
    EXPECT_EQ(result.exitCode, 0) << argv[0] << ": " << result.errors;
    return result.output;
}

// A field of pdfinfo ("Pages", "Page size").
inline std::string PdfInfo(const std::string& pdf, const std::string& field) {
    const std::string info = PdfTool({"/usr/bin/pdfinfo", pdf});
    std::smatch match;
    if (!std::regex_search(info, match, std::regex(field + ": *([^\n]*)"))) return {};
    return match[1];
}

inline int PdfPageCount(const std::string& pdf) { return std::atoi(PdfInfo(pdf, "Pages").c_str()); }

// The text of one page (from 1), laid out as on the page.
inline std::string PdfPageText(const std::string& pdf, int page) {
    return PdfTool({"/usr/bin/pdftotext", "-layout", "-f", std::to_string(page), "-l",
                    std::to_string(page), pdf, "-"});
}

// A word of a page, in points from the page's top left corner.
struct PdfWord {
    std::string text;
    double top = 0, bottom = 0;
};

struct PdfPageWords {
    double height = 0;  // the sheet's, in points
    std::vector<PdfWord> words;
};

inline PdfPageWords PdfWordsOfPage(const std::string& pdf, int page) {
    const std::string boxes = PdfTool({"/usr/bin/pdftotext", "-bbox", "-f", std::to_string(page),
                                       "-l", std::to_string(page), pdf, "-"});
    PdfPageWords out;
    std::smatch match;
    if (std::regex_search(boxes, match,
                          std::regex(R"re(<page width="[0-9.]+" height="([0-9.]+)")re")))
        out.height = std::stod(match[1]);
    static const std::regex word(
        R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it)
        out.words.push_back(PdfWord{(*it)[3], std::stod((*it)[1]), std::stod((*it)[2])});
    return out;
}

// The names of the fonts the document uses (pdffonts' first column).
inline std::vector<std::string> PdfFontNames(const std::string& pdf) {
    std::istringstream lines(PdfTool({"/usr/bin/pdffonts", pdf}));
    std::vector<std::string> names;
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n)
        if (n >= 2 && !line.empty()) names.push_back(line.substr(0, line.find(' ')));
    return names;
}

}  // namespace qx::reports::testing
