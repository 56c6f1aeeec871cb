// Report pages print the same on every machine. A report of the default 40 lines a page is
// printed into a PDF, on Letter and on A4, by a program that runs in a home of the test's own
// whose fontconfig would rather give DejaVu for Courier New (testing/fonts_home.h): the PDF has
// one sheet per report page, each with every line of its page and its "Page n", in Liberation
// Mono at six lines an inch (Courier New's line of 9 × 300 / 62 pixels at 300 pixels per inch).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "pdf_text.h"
#include "summary_report_text.h"
#include "test_support.h"
#include "testing/fonts_home.h"
#include "testing/run_program.h"

namespace qx::reports {
namespace {

namespace fs = std::filesystem;
using qx::testing::FontsHome;

constexpr double kLinePoints = 12.0;  // 50 printer pixels of 1/300 inch

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The report's pages (split at the form feeds of the page trailers), each as its lines.
std::vector<std::vector<std::string>> ReportPages(const std::string& text) {
    std::vector<std::vector<std::string>> pages;
    std::istringstream in(text);
    std::string page;
    while (std::getline(in, page, '\f')) {
        if (page.empty()) continue;  // after the last trailer
        std::vector<std::string> lines;
        std::istringstream pageLines(page);
        for (std::string line; std::getline(pageLines, line);) {
            std::erase(line, '\r');
            lines.push_back(line);
        }
        pages.push_back(lines);
    }
    return pages;
}

// Runs of blanks as one, the ends trimmed: pdftotext lays columns out by its own measure.
std::string Collapsed(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

const testing::PdfWord* FirstWord(const testing::PdfPageWords& page, const std::string& text) {
    auto it = std::find_if(page.words.begin(), page.words.end(),
                           [&](const testing::PdfWord& w) { return w.text == text; });
    return it == page.words.end() ? nullptr : &*it;
}

struct Report {
    const char* name;
    std::string text;
};

std::vector<Report> Reports() {
    return {
        // The detail report as the engine writes it (the golden file of the report tests):
        // a first page of 62 lines, the longest a page of 40 counted lines makes.
        {"detail", ReadFile(fs::path(QX_GOLDEN_DIR) / "type2_text.txt")},
        {"summary", testing::SummaryReport(3)},
    };
}

struct Paper {
    const char* name;
    const char* pdfinfoSize;  // as pdfinfo names it
    friend void PrintTo(const Paper& paper, std::ostream* out) { *out << paper.name; }
};

class PrintedSheets : public ::testing::TestWithParam<std::tuple<FontsHome, Paper>> {};

TEST_P(PrintedSheets, EveryReportPageIsOneSheetWithAllItsLinesAndItsNumber) {
    const auto [homeKind, paper] = GetParam();
    testing::TempDir dir;
    qx::testing::ProgramOptions options;
    options.env = qx::testing::MakeFontsHome(dir.path() / "home", homeKind);
    options.timeoutMs = 60000;

    for (const Report& report : Reports()) {
        SCOPED_TRACE(report.name);
        const fs::path file = dir.path() / (std::string(report.name) + ".txt");
        const fs::path pdf = dir.path() / (std::string(report.name) + ".pdf");
        std::ofstream(file, std::ios::binary) << report.text;
        const qx::testing::ProgramResult printed = qx::testing::RunProgram(
            {QX_PRINT_FILE_TO_PDF, file.string(), pdf.string(), paper.name}, {}, options);
        ASSERT_EQ(printed.exitCode, 0) << printed.errors;
        EXPECT_EQ(printed.errors.find("Quorumix:"), std::string::npos) << "a face is missing:\n"
                                                                       << printed.errors;

        const std::vector<std::vector<std::string>> pages = ReportPages(report.text);
        ASSERT_GT(pages.size(), 1u);
        EXPECT_EQ(testing::PdfPageCount(pdf.string()), static_cast<int>(pages.size()));
        EXPECT_NE(testing::PdfInfo(pdf.string(), "Page size").find(paper.pdfinfoSize),
                  std::string::npos);
        for (const std::string& font : testing::PdfFontNames(pdf.string()))
            EXPECT_NE(font.find("LiberationMono"), std::string::npos) << font;

        for (std::size_t n = 0; n < pages.size(); ++n) {
            const int sheet = static_cast<int>(n) + 1;
            SCOPED_TRACE("page " + std::to_string(sheet));
            const std::vector<std::string>& lines = pages[n];
            const std::string text = Collapsed(testing::PdfPageText(pdf.string(), sheet));
            for (const std::string& line : lines)
                EXPECT_NE(text.find(Collapsed(line)), std::string::npos) << "missing: " << line;
            ASSERT_EQ(Collapsed(lines.back()), "Page " + std::to_string(sheet));

            // The trailer's line lies on the sheet, six lines an inch below the first line.
            const testing::PdfPageWords words = testing::PdfWordsOfPage(pdf.string(), sheet);
            const testing::PdfWord* first = FirstWord(words, "Type");
            const testing::PdfWord* number = FirstWord(words, "Page");
            ASSERT_TRUE(first && number);
            EXPECT_LT(number->bottom, words.height);
            EXPECT_NEAR(number->top - first->top,
                        static_cast<double>(lines.size() - 1) * kLinePoints, 0.5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    InAHomeOfItsOwn, PrintedSheets,
    ::testing::Combine(::testing::Values(FontsHome::UserPrefersOthers,
                                         FontsHome::ConfigKnowsOnlyDejaVu),
                       ::testing::Values(Paper{"letter", "(letter)"}, Paper{"a4", "(A4)"})),
    [](const ::testing::TestParamInfo<std::tuple<FontsHome, Paper>>& info) {
        const bool user = std::get<0>(info.param) == FontsHome::UserPrefersOthers;
        return std::string(user ? "UserPrefersDejaVu" : "ConfigKnowsOnlyDejaVu") + "_" +
               std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace qx::reports
