// The pages of a text file as the print preview shows and prints them: the fonts by the
// resolution of the screen and the printer, the layout area, the walk over the text in tokens
// (a control character alone, or a run of other characters of at most the area's width in
// average characters), the lines it makes (a line feed or a form feed starts a new line, a text
// that does not fit the rest of the line starts a continuation line) grouped into pages of the
// lines that fit the area, and the printing of the pages (pages break at form feeds).
//
// The file is never held whole: opening it lays it out in one pass and keeps, for the first line
// of every page, where it starts in the file; a line is found again by laying out its page from
// that point. So a report of any length is shown and printed whole, with the same rules.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/report_run.h"
#include "ui/canvas.h"
#include "ui/printing.h"
#include "ui/window_system.h"

namespace qx::reports::ui {

// a × b / c rounded to the nearest, as Windows' MulDiv.
int MulDiv(int a, int b, int c);

// "Courier New", weight 400, 9 points on the screen: −(9 × pixels per inch / 70) below 120
// pixels per inch, else −(9 × pixels per inch / 58).
::qx::ui::Font PreviewScreenFont(int screenPixelsPerInchY);
// 9 points on the printer: −(9 × pixels per inch / 62).
::qx::ui::Font PreviewPrinterFont(int printerPixelsPerInchY);

// The layout area: the printer's page in its pixels, at least 1260 high.
inline constexpr int kMinimumLayoutHeight = 1260;

struct PreviewGeometry {
    ::qx::ui::DeviceCaps printer;  // the default printer, or the screen standing in for it
    int width = 0;                 // the layout area
    int height = 0;
    int lineHeight = 1;     // the printer font's height plus its external leading
    int linesPerPage = 1;   // height / lineHeight
    int maxTokenChars = 1;  // width / the printer font's average character width
};

enum class PreviewTokenKind { Text, LineFeed, FormFeed, OtherControl };

// One token of the walk, with where it lands.
struct PreviewToken {
    PreviewTokenKind kind = PreviewTokenKind::Text;
    uint64_t offset = 0;  // in the file
    std::string text;     // the text drawn (a text token; a leading blank dropped, see below)
    int64_t line = 0;     // the line it is on, from 0 (a line feed: the line it ends)
    int x = 0;            // printer pixels from the left of the line
    int width = 0;
    bool wrapped = false;  // this text starts a continuation line
};

class PreviewPager {
public:
    // Visits tokens in order; answering false ends the walk.
    using Visit = std::function<bool(const PreviewToken&)>;

    PreviewPager() = default;
    PreviewPager(const PreviewPager&) = delete;
    PreviewPager& operator=(const PreviewPager&) = delete;
    ~PreviewPager();

    // Measures the printer font on `measure` (a canvas of the window system), lays out the file
    // for the printer `caps` and keeps the page index. False when the file cannot be opened.
    bool Open(const std::string& path, const ::qx::ui::DeviceCaps& caps, ::qx::ui::Canvas& measure);

    const PreviewGeometry& Geometry() const { return geometry_; }
    uint64_t FileSize() const { return size_; }
    int64_t LineCount() const { return lines_; }
    // Pages of lines per page lines (the preview's pages; printing breaks at form feeds).
    int64_t PageCount() const;
    // Where line `line` (from 0) starts and whether it follows a line feed (1) or continues a
    // wrapped line (0).
    struct LineStart {
        uint64_t offset = 0;
        bool newLine = true;
    };
    LineStart StartOfLine(int64_t line);

    // The tokens from the start of line `fromLine` to the end of the file, until visit says stop.
    void Walk(int64_t fromLine, const Visit& visit);
    // The text of the lines [first, first + count) as laid out: each line's text tokens in order
    // (control characters left out).
    std::vector<std::string> LineTexts(int64_t first, int64_t count);

private:
    // Walks from a line start; `line` numbers the first line.
    void WalkFrom(LineStart start, int64_t line, const Visit& visit);
    void BuildIndex();

    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
    PreviewGeometry geometry_;
    std::array<int, 256> charWidth_{};
    int64_t lines_ = 0;
    std::vector<LineStart> pageStarts_;  // the first line of every page
};

// How printing went. CouldNotStart: the job did not start, or the queue refused the document
// when it was handed over.
enum class PreviewPrinted { Printed, CouldNotStart, Cancelled };

// Prints the pages on the job: document "QUORUMIX Print document", the printer font, every token
// from the first line 200 printer pixels to the right and 150 down; a form feed ends the page
// (the next text starts on the third line of the next one, whose first two lines lie in the
// top margin, so each page's text starts where the first page's does), a line feed goes to the
// next line, other control characters are skipped, text is black and wraps as in the layout;
// text below the printable area is clipped. `progress` (may be null) is ticked before each token
// and its Cancel stops the printing at once.
PreviewPrinted PrintPreviewPages(::qx::ui::PrintJob& job, PreviewPager& pager,
                                 ReportProgress* progress);

// Lays the file out for the job's own page and prints it there (a PDF of the pages as they
// print). False when the file cannot be read or the job cannot start.
bool PrintFileOnJob(::qx::ui::WindowSystem& system, ::qx::ui::PrintJob& job,
                    const std::string& path, ReportProgress* progress = nullptr);

}  // namespace qx::reports::ui
