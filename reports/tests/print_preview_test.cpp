// The print preview on the headless host: the pages of a report far beyond the old 65,530-byte,
// 2000-line and 200-page buffer (line and page breaks, wrapped lines, the whole file shown and
// printed), the window's sizes, scrolling and painting, printing, the missing printer, the file
// erased on closing, the second window refused, Save To.
#include "reports/ui/print_preview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "console/helpers/volume_browser.h"
#include "reports/report_layout.h"
#include "reports/ui/preview_pages.h"
#include "reports/ui/preview_window.h"
#include "strings/string_table.h"
#include "test_support.h"
#include "testing/fake_bindery.h"
#include "ui/headless/headless_host.h"
#include "ui/recording_canvas.h"

namespace qx::reports {
namespace {

namespace fs = std::filesystem;

// The headless printer: 2550 × 3300 pixels at 300 per inch. Its font of −44 pixels measures
// 22 pixels a character and 44 a line: 115 characters a line, 75 lines a page.
constexpr int kCharsPerLine = 115;
// 3300 / 44 is exactly 75, while 2550 / 22 = 115.9 is cut to 115 whole characters.
constexpr int kLinesPerPreviewPage = 75;
constexpr int kLineHeight = 44;

// Binary mode keeps the carriage returns, line feeds and form feeds as given. The temporary stream
// is closed at the end of the statement, so the text can be read as soon as this returns.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened gives an empty string, so a comparison with the expected text fails
// instead of the read.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A text report of `pages` pages in the console's layout: the header, 40 counted lines with a
// blank line after every fifth, the trailer with its form feed. Every seventh line is 150
// characters long and wraps once. `lines` receives the lines the preview must lay out.
std::string ReportOfPages(int pages, std::vector<std::string>* lines) {
    std::string text;
    // `written` goes into the file byte for byte, `shown` is what the preview should display:
    // control characters appear only in the former. The split handles one wrap, so `shown` may
    // have at most 2 × 115 characters.
    auto line = [&](const std::string& shown, const std::string& written) {
        text += written;
        if (shown.size() <= kCharsPerLine) {
            lines->push_back(shown);
        } else {
            lines->push_back(shown.substr(0, kCharsPerLine));
            lines->push_back(shown.substr(kCharsPerLine));
        }
    };
    // Counting on across the pages gives each license line a number of its own, so a line laid out
    // in the wrong place cannot match by chance.
    int counted = 0;
    for (int page = 1; page <= pages; ++page) {
        line("Type of Report: Summary of License use Report",
             "\rType of Report: Summary of License use Report\n");
        line("", "\n");
        line("File Server:    ALPHA", "File Server:    ALPHA\n");
        line("Requested by:   SUPERVISOR", "Requested by:   SUPERVISOR\n");
        line("Print Date:     March 2, 2026", "Print Date:     March 2, 2026\n");
        line("", "\n");
        line(std::string(80, '-'), std::string(80, '-') + "\n");
        for (int i = 1; i <= 40; ++i) {
            ++counted;
            std::string body = "LICENSE" + std::to_string(counted);
            // 150 characters split into 115 and 35. Filling up with x and no blanks leaves no word
            // break, so the cut falls exactly at the line's width.
            if (counted % 7 == 0) body += std::string(150 - body.size(), 'x');
            line(body, body + "\n");
            if (i % 5 == 0) line("", "\n");
        }
        char trailer[64];
        std::snprintf(trailer, sizeof trailer, "                                    Page %3d",
                      page);
        line("", "\n");
        // The form feed ends the trailer's line, and the next page's header follows directly: no
        // blank line is expected between them, nor after the last trailer.
        line(trailer, "\r" + std::string(trailer) + "\f");
    }
    return text;
}

// Lays a text out with the pager alone, without a window. Open hands over the headless printer's
// page size and resolution and a one-pixel image whose surface serves to measure the font; the
// image is a member so that the surface lives as long as the pager may use it.
struct PreviewPagerTest : ::testing::Test {
    void Open(const std::string& text) {
        WriteText(path, text);
        measure = host.CreateImage(::qx::ui::Size{1, 1});
        ASSERT_TRUE(pager.Open(path.string(), ::qx::ui::DeviceCaps{2550, 3300, 300, 300},
                               measure->Surface()));
    }
    testing::TempDir dir;
    fs::path path = dir.path() / "PREVIEW.007";
    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    std::unique_ptr<::qx::ui::ImageSurface> measure;
    ui::PreviewPager pager;
};

TEST_F(PreviewPagerTest, FontsFollowTheResolutions) {
    // Heights are rounded to the nearest pixel: 864 / 70 = 12.3 gives 12, 1080 / 58 = 18.6 gives
    // 19. They are negative because they state the em height and not the height of the character
    // cell.
    EXPECT_EQ(ui::PreviewScreenFont(96).height, -12);    // 9 × 96 / 70
    EXPECT_EQ(ui::PreviewScreenFont(120).height, -19);   // 9 × 120 / 58
    EXPECT_EQ(ui::PreviewPrinterFont(300).height, -44);  // 9 × 300 / 62
    // 5400 / 62 = 87.1 gives 87, not twice the 44 of 300 per inch: the rounding comes after the
    // scaling.
    EXPECT_EQ(ui::PreviewPrinterFont(600).height, -87);
    EXPECT_EQ(ui::PreviewPrinterFont(300).face, "Courier New");
}

TEST_F(PreviewPagerTest, AReportBeyondTheOldBufferIsLaidOutWhole) {
    std::vector<std::string> lines;
    const std::string text = ReportOfPages(300, &lines);
    Open(text);
    ASSERT_GT(text.size(), 65530u);
    const ui::PreviewGeometry& g = pager.Geometry();
    EXPECT_EQ(g.lineHeight, kLineHeight);
    EXPECT_EQ(g.linesPerPage, kLinesPerPreviewPage);
    EXPECT_EQ(g.maxTokenChars, kCharsPerLine);

    EXPECT_EQ(pager.FileSize(), text.size());
    ASSERT_EQ(pager.LineCount(), static_cast<int64_t>(lines.size()));
    EXPECT_GT(pager.LineCount(), 2000);
    // Adding 74 before dividing rounds up. A report page has 57 lines before wrapping, and 1714 of
    // the 12000 license lines wrap: 300 × 57 + 1714 = 18814 lines, hence 251 preview pages, the
    // last one partly filled.
    EXPECT_EQ(pager.PageCount(), (static_cast<int64_t>(lines.size()) + 74) / 75);
    EXPECT_GT(pager.PageCount(), 200);

    // Every line, from the first to the very last, in page-sized reads at several places.
    for (int64_t first : {int64_t{0}, int64_t{74}, int64_t{75}, int64_t{2000}, int64_t{7777},
                          pager.LineCount() - 80}) {
        // 80 lines are more than the 75 of a preview page, so each read crosses a page boundary;
        // starting at 74 and at 75 tries both sides of one. The last start reads up to the final
        // line.
        const std::vector<std::string> got = pager.LineTexts(first, 80);
        ASSERT_EQ(got.size(), 80u);
        for (int i = 0; i < 80; ++i) ASSERT_EQ(got[i], lines[first + i]) << "line " << first + i;
    }
    EXPECT_EQ(pager.LineTexts(pager.LineCount() - 1, 1).front(),
              "                                    Page 300");
}

TEST_F(PreviewPagerTest, ALongLineWrapsOntoAContinuationLine) {
    const std::string first = std::string(kCharsPerLine, 'a');
    Open("head\n" + first + "bbb\n" + first + " tail\nend");
    // Two of the four source lines wrap, which makes six. The last one counts although no line
    // feed ends it.
    EXPECT_EQ(pager.LineCount(), 6);
    EXPECT_EQ(pager.LineTexts(0, 6),
              (std::vector<std::string>{"head", first, "bbb", first, "tail", "end"}));
    const ui::PreviewPager::LineStart wrapped = pager.StartOfLine(2);
    EXPECT_FALSE(wrapped.newLine);
    EXPECT_EQ(wrapped.offset, 5u + kCharsPerLine);
    EXPECT_TRUE(pager.StartOfLine(3).newLine);
    // The blank that starts a continuation line takes no room; the continuation starts at the
    // left edge.
    std::vector<ui::PreviewToken> tokens;
    pager.Walk(3, [&](const ui::PreviewToken& t) {
        if (t.line == 4) tokens.push_back(t);
        return t.line <= 4;
    });
    ASSERT_FALSE(tokens.empty());
    EXPECT_TRUE(tokens.front().wrapped);
    EXPECT_EQ(tokens.front().x, 0);
    EXPECT_EQ(tokens.front().text, "tail");
}

TEST_F(PreviewPagerTest, PrintingBreaksPagesAtFormFeedsOnly) {
    std::vector<std::string> lines;
    // Report pages have at most 63 lines after wrapping and the preview breaks after 75, so the
    // two kinds of page drift apart. Printing must follow the report's own pages.
    Open(ReportOfPages(250, &lines));
    ::qx::ui::headless::HeadlessHost printerHost{res::ConsoleResources()};
    // The second host's default printer has the page size and resolution that Open gave the pager,
    // so the layout fits the job.
    auto job = printerHost.OpenDefaultPrinter();
    ASSERT_EQ(ui::PrintPreviewPages(*job, pager, nullptr), ui::PreviewPrinted::Printed);
    ASSERT_EQ(printerHost.Printed().size(), 1u);
    const ::qx::ui::headless::PrintedDocument& document = printerHost.Printed().front();
    EXPECT_EQ(document.name, "QUORUMIX Print document");
    EXPECT_TRUE(document.ended);
    // One printed page per report page: the form feed of the last trailer opens no blank page.
    ASSERT_EQ(document.pages.size(), 250u);
    // Picks the drawn texts in drawing order, leaving out fonts, colours and other calls, so that
    // the first and last entries are the page's first and last texts.
    auto textCalls = [](const ::qx::ui::RecordingCanvas& page) {
        std::vector<::qx::ui::DrawCall> out;
        for (const ::qx::ui::DrawCall& c : page.Calls())
            if (c.op == ::qx::ui::DrawCall::Op::TextOut) out.push_back(c);
        return out;
    };
    const auto page1 = textCalls(*document.pages[0]);
    ASSERT_FALSE(page1.empty());
    EXPECT_EQ(page1.front().text, "Type of Report: Summary of License use Report");
    // The text's origin in pixels: at 300 per inch, two thirds of an inch from the left and half
    // an inch from the top.
    EXPECT_EQ(page1.front().a, (::qx::ui::Point{200, 150}));
    // Every later page starts two lines down, those two lines in the top margin, so its text
    // lands where the first page's does; the wrapped part of a long line goes one line down at
    // the left edge.
    const auto last = textCalls(*document.pages.back());
    EXPECT_EQ(last.front().a, (::qx::ui::Point{200, 150}));
    EXPECT_EQ(last.back().text, "                                    Page 250");
    bool wrappedSeen = false;
    // Begins at 1 because each wrapped part is compared with the text drawn just before it, the
    // first 115 characters of the same line. On page 1 these are the tails of licenses 7, 14 and
    // so on, 35 characters each.
    for (std::size_t i = 1; i < page1.size(); ++i)
        if (page1[i].text == std::string(35, 'x') || page1[i].text.size() == 150 - kCharsPerLine) {
            EXPECT_EQ(page1[i].a.x, 200);
            EXPECT_EQ(page1[i].a.y, page1[i - 1].a.y + kLineHeight);
            wrappedSeen = true;
        }
    // Without this the test would also pass if no wrapped part had been found and the loop had
    // compared nothing.
    EXPECT_TRUE(wrappedSeen);
    // The colours belong to the screen: on paper the header lines, red and blue in the window, are
    // black as well.
    for (const auto& page : document.pages)
        for (const ::qx::ui::DrawCall& c : page->Calls())
            if (c.op == ::qx::ui::DrawCall::Op::SetTextColor) {
                EXPECT_EQ(c.color, ::qx::ui::Rgb(0, 0, 0));
            }
}

// The print progress window's Cancel stops the printing at once: the page under way is the last.
TEST_F(PreviewPagerTest, CancelStopsThePrintingAtOnce) {
    std::vector<std::string> lines;
    Open(ReportOfPages(20, &lines));
    // Stands in for the progress window. Printing reports through Tick and asks Cancelled, which
    // turns true with the tick that reaches `limit` and stays so, like a pressed Cancel button.
    struct CancelAfter : ReportProgress {
        void Tick() override { ++ticks; }
        bool Cancelled() const override { return ticks >= limit; }
        void ShowMessage(const ::qx::ui::MessageBoxRequest&) override {}
        int ticks = 0;
        int limit = 0;
    } progress;
    progress.limit = 300;  // a report page is about 110 tokens
    ::qx::ui::headless::HeadlessHost printerHost{res::ConsoleResources()};
    auto job = printerHost.OpenDefaultPrinter();
    EXPECT_EQ(ui::PrintPreviewPages(*job, pager, &progress), ui::PreviewPrinted::Cancelled);
    // Exactly 300 means that no further token was processed once Cancelled had answered true;
    // asking only at page ends would give a higher count.
    EXPECT_EQ(progress.ticks, 300);
    ASSERT_EQ(printerHost.Printed().size(), 1u);
    const std::size_t pages = printerHost.Printed()[0].pages.size();
    // 300 ticks at about 110 a page end on the third page. The bounds leave a page on either side,
    // since the count per page is approximate.
    EXPECT_GE(pages, 2u);
    EXPECT_LE(pages, 4u);
    // A cancelled job is still ended properly, and the pages begun so far stay in the document.
    EXPECT_TRUE(printerHost.Printed()[0].ended);
}

// A canvas that measures the printer font as Courier New measures on a real printer: its
// ascent of 1705 and descent of 615 units of 2048 to the em, each rounded (a line of 50 pixels
// for the font of 9 points at 300 per inch), where the headless canvas gives one em.
class CourierNewMeasure : public ::qx::ui::RecordingCanvas {
public:
    // One pixel is enough, as the canvas only measures: the page size reaches the pager
    // separately. The 300 per inch match the printer of the test below.
    CourierNewMeasure() : ::qx::ui::RecordingCanvas(::qx::ui::DeviceCaps{1, 1, 300, 300}) {}
    ::qx::ui::TextMetrics Metrics() override {
        const int em = RecordingCanvas::Metrics().height;
        // Adding 1024, half of 2048, rounds to the nearest pixel. For an em of 44 the ascent is
        // 36.6, so 37, and the descent 13.2, so 13: a line of 50. The em comes from the base class
        // by its qualified name, as a plain Metrics() would call this override again.
        const int ascent = (em * 1705 + 1024) / 2048, descent = (em * 615 + 1024) / 2048;
        return ::qx::ui::TextMetrics{ascent + descent, ascent, 0, (em * 1229 + 1024) / 2048};
    }
    ::qx::ui::Size TextExtent(const std::string& text) override {
        // Every character has the same width, and both numbers come from Metrics, so wrapping and
        // line height rest on the same font.
        return ::qx::ui::Size{Metrics().averageCharWidth * static_cast<int>(text.size()),
                              Metrics().height};
    }
};

// A detail report of `lines` lines of one license at 40 lines a page, as the engine writes it.
std::string DetailReportOfLines(int lines) {
    ReportParams params;
    params.type = ReportType::Detail;
    params.serverName = "ALPHA";
    params.requestedBy = "SUPERVISOR";
    StringReportOutput out;
    ReportLayout layout(out, params, false);
    layout.LicenseTitle("WORDPERFECT");
    for (int i = 0; i < lines; ++i) {
        std::vector<uint8_t> bytes;
        // The record is first encoded as log bytes and then decoded by Assign, so the layout gets
        // it the way it would from a log. i % 60 keeps the last part of the time between 0 and 59
        // for any number of lines.
        loggen::AppendRecord(testing::Use(0x01000001, 0x02000002, 1996, {3, 4, 9, 15},
                                          {3, 4, 11, static_cast<int8_t>(i % 60)}),
                             loggen::IdOrder::LeastSignificantFirst, &bytes);
        UsageRecord record;
        record.Assign(bytes.data(), static_cast<int>(bytes.size()));
        layout.DetailLine(record, "WORDPERFECT", "JSMITH");
    }
    layout.LicenseTotal(3600, "WORDPERFECT", 1);
    layout.WriteEndOfReport();
    return out.Text();
}

// On Letter at 300 per inch (its printable area: a quarter inch off each edge), with the line
// height a real printer's Courier New has, every printed page keeps its page number inside the
// printable area: the two lines a page starts down after a form feed lie in the top margin
// instead of pushing the trailer off the sheet.
TEST_F(PreviewPagerTest, EveryPrintedPageKeepsItsPageNumberOnTheSheet) {
    WriteText(path, DetailReportOfLines(130));
    CourierNewMeasure courier;
    // 8.5 × 11 inches less a quarter inch on each side leave 8 × 10.5 inches, 2400 × 3150 pixels.
    // From the first line at 150, exactly 60 lines of 50 pixels fit above the lower edge.
    const ::qx::ui::DeviceCaps letter{2400, 3150, 300, 300};
    ASSERT_TRUE(pager.Open(path.string(), letter, courier));
    const int lineHeight = pager.Geometry().lineHeight;
    ASSERT_EQ(lineHeight, 50);  // 37 + 13
    ::qx::ui::headless::HeadlessHost printerHost{res::ConsoleResources()};
    // The printer must have the size the pager was opened with, since the line height and the
    // wrapping were computed for it.
    printerHost.SetPrinter(letter);
    auto job = printerHost.OpenDefaultPrinter();
    ASSERT_EQ(ui::PrintPreviewPages(*job, pager, nullptr), ui::PreviewPrinted::Printed);
    const ::qx::ui::headless::PrintedDocument& document = printerHost.Printed().front();
    // 130 lines at 40 a page fill three pages and leave 10 lines for a fourth. The loop below
    // looks at the three full ones, where room is tightest.
    ASSERT_EQ(document.pages.size(), 4u);
    std::vector<int> firstLines;
    for (std::size_t page = 0; page < 3; ++page) {
        char number[16];
        std::snprintf(number, sizeof number, "Page %3zu", page + 1);
        bool found = false;
        bool first = true;
        for (const ::qx::ui::DrawCall& c : document.pages[page]->Calls()) {
            if (c.op != ::qx::ui::DrawCall::Op::TextOut) continue;
            if (first) firstLines.push_back(c.a.y), first = false;
            // A text's y is its upper edge, so a line height is added to get the lower one: no
            // text may start below 3100.
            EXPECT_LE(c.a.y + lineHeight, letter.height) << "page " << page + 1 << ": " << c.text;
            if (c.text.find(number) != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << number;
    }
    // Each page's text starts where the first page's does.
    EXPECT_EQ(firstLines, (std::vector<int>{150, 150, 150}));
}

// The window on a console session over the in-memory bindery (ALPHA, METER.LOG in
// SYS:\SYSTEM, the console's connection number 7).
struct PrintPreviewWindowTest : ::testing::Test {
    // The log directory exists twice, as a real directory under QX_NETWORK and as the path
    // SYS:\SYSTEM in the fake bindery. The path is put both into the METER_PATH property and
    // straight into the context's state. The connection number 7 gives the preview file its
    // extension.
    void SetUp() override {
        ::setenv("QX_NETWORK", dir.path().c_str(), 1);
        logDir = dir.path() / "servers/ALPHA/volumes/SYS/SYSTEM";
        fs::create_directories(logDir);
        std::ofstream(dir.path() / "network.json")
            << R"({"servers":[{"name":"ALPHA","kind":"NW3"}]})";
        bindery.nw.NW_GetConnectionNumber = [](uint16_t, uint16_t* station) {
            *station = 7;
            return uint16_t{0};
        };
        // Records the request and reports success but deletes nothing. A test can therefore tell
        // the erase call sent to the server from a file that the viewer removes itself.
        bindery.nw.NW_EraseFiles = [this](uint16_t, uint8_t, const char* path, uint8_t attributes) {
            erased.emplace_back(path);
            eraseAttributes = attributes;
            return uint16_t{0};
        };
        bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "METER_PATH",
                            {qx::testing::TextSegment("SYS:\\SYSTEM")});
        const std::string meterPath = "SYS:\\SYSTEM";
        std::copy(meterPath.begin(), meterPath.end(),
                  bindery.Context().state().MeterPathValue.begin());
        preview = logDir / "PREVIEW.007";
    }
    void TearDown() override {
        // Closing a window calls the erase function above, which writes into `erased`. That member
        // is destroyed before the session and the host, so windows are closed while it still
        // exists.
        for (::qx::ui::Window* w : host.OpenWindows()) w->Close();
        ::unsetenv("QX_NETWORK");
    }
    ::qx::ui::Window* Preview() { return host.FindWindow(ui::kPrintPreviewClass); }

    testing::TempDir dir;
    fs::path logDir, preview;
    qx::testing::FakeBindery bindery;
    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    // Takes references to the bindery's context and the host, so it is declared after both and
    // destroyed before them.
    console::ConsoleSession session{bindery.Context(), host};
    std::vector<std::string> erased;
    uint8_t eraseAttributes = 0;
};

TEST_F(PrintPreviewWindowTest, OpensWithItsClassMenuSizeAndScrollBar) {
    std::vector<std::string> lines;
    WriteText(preview, ReportOfPages(3, &lines));
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    ::qx::ui::Window* w = Preview();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Quorumix Print Preview");
    EXPECT_EQ(w->Spec().width, 640);
    EXPECT_EQ(w->Spec().height, 480);
    EXPECT_EQ(w->Spec().menuName, "PrintPreviewMenu");
    EXPECT_EQ(w->Spec().iconName, "PrintPreico");
    EXPECT_TRUE(w->IsVisible());
    EXPECT_TRUE(w->ScrollBarVisible());  // 3 report pages are more than one preview page
    // The range is the same for any length of text; positions are shares of 10000, not line
    // numbers.
    EXPECT_EQ(w->ScrollMax(), 10000);
    EXPECT_TRUE(w->MenuBar().IsEnabled(ui::kPreviewPrintCommand));
    EXPECT_TRUE(host.MessageTexts().empty());
}

TEST_F(PrintPreviewWindowTest, TheLargeWindowOnAScreenOf120PixelsPerInch) {
    // Set before opening, because the window's size is chosen then: 950 × 680 here against 640 ×
    // 480 at 96 per inch.
    host.SetScreen(::qx::ui::DeviceCaps{1600, 1200, 120, 120});
    WriteText(preview, "one line\n");
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    EXPECT_EQ(Preview()->Spec().width, 950);
    EXPECT_EQ(Preview()->Spec().height, 680);
    EXPECT_FALSE(Preview()->ScrollBarVisible());
}

// The scroll bar shows while the text has more lines than the window shows: 50 lines are one
// page, taller than a window of 400 pixels (14 pixels a line at 96 pixels per inch).
TEST_F(PrintPreviewWindowTest, TheScrollBarShowsWhileTheTextIsTallerThanTheWindow) {
    std::string text;
    for (int i = 1; i <= 50; ++i) text += "Line " + std::to_string(i) + "\n";
    WriteText(preview, text);
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    ::qx::ui::Window* w = Preview();
    ASSERT_NE(w, nullptr);
    const struct {
        int clientHeight;
        bool scrollBar;
    } cases[] = {{400, true}, {2000, false}, {300, true}};
    // 50 lines of 14 pixels need 700: 400 and 300 are too low, 2000 is ample. Going back to 300
    // shows that the bar returns after it was hidden.
    for (const auto& t : cases) {
        w->UserResize(::qx::ui::Size{620, t.clientHeight});
        EXPECT_EQ(w->ScrollBarVisible(), t.scrollBar) << t.clientHeight;
    }
    // From here the top line is no longer the first. At a height of 2000 the whole text would fit,
    // but hiding the bar now would leave the lines above out of its reach.
    w->UserScroll(::qx::ui::ScrollAction::PageDown);
    w->UserResize(::qx::ui::Size{620, 2000});
    EXPECT_TRUE(w->ScrollBarVisible()) << "scrolled away from the top, the bar leads back";
}

TEST_F(PrintPreviewWindowTest, PaintsTheVisibleLinesInTheirColours) {
    std::vector<std::string> lines;
    WriteText(preview, ReportOfPages(2, &lines));
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    ::qx::ui::Window* w = Preview();
    w->UserResize(::qx::ui::Size{620, 400});
    auto canvas = host.PaintWindow(*w);
    // Line height on the screen: 44 printer pixels at 96 / 300 = 14; 400 / 14 = 28 lines.
    std::vector<::qx::ui::DrawCall> texts;
    ::qx::ui::Color colour;
    std::vector<::qx::ui::Color> colours;
    for (const ::qx::ui::DrawCall& c : canvas->Calls()) {
        // A colour holds for the texts drawn after it, so the latest one is remembered and stored
        // with each text; both vectors share their indexes.
        if (c.op == ::qx::ui::DrawCall::Op::SetTextColor) colour = c.color;
        if (c.op == ::qx::ui::DrawCall::Op::TextOut) {
            texts.push_back(c);
            colours.push_back(colour);
        }
        if (c.op == ::qx::ui::DrawCall::Op::SetFont) {
            EXPECT_EQ(c.font.height, -12);
        }
    }
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(texts[0].text, "Type of Report: Summary of License use Report");
    EXPECT_EQ(colours[0], ::qx::ui::Rgb(255, 0, 0));
    EXPECT_EQ(texts[1].text, "File Server:    ALPHA");
    EXPECT_EQ(texts[1].a, (::qx::ui::Point{0, 2 * 14}));
    EXPECT_EQ(colours[1], ::qx::ui::Rgb(0, 0, 255));
    EXPECT_EQ(colours[4], ::qx::ui::Rgb(0, 0, 0));  // the hyphens
    EXPECT_LT(texts.back().a.y, 400);
    // The window must be filled to the bottom. Three lines of slack are left because the last
    // visible lines may be blank and draw no text.
    EXPECT_GE(texts.back().a.y, 400 - 3 * 14);
}

TEST_F(PrintPreviewWindowTest, ScrollingKeepsTheTopLineWithinTheText) {
    std::vector<std::string> lines;
    WriteText(preview, ReportOfPages(4, &lines));
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    ::qx::ui::Window* w = Preview();
    w->UserResize(::qx::ui::Size{620, 400});  // 28 visible lines
    const int64_t total = static_cast<int64_t>(lines.size());
    // Blank lines draw no text, so this gives the first line with text at or below the top. The
    // lines expected below were chosen to have some.
    auto firstText = [&] {
        for (const std::string& t : host.PaintWindow(*w)->Texts()) return t;
        return std::string();
    };
    w->UserScroll(::qx::ui::ScrollAction::LineUp);
    EXPECT_EQ(w->ScrollPosition(), 0);
    w->UserScroll(::qx::ui::ScrollAction::LineDown);
    w->UserScroll(::qx::ui::ScrollAction::LineDown);
    // Positions count the top line from 1, except at the very top, which is 0. The report has 250
    // lines: two lines down is 3 × 10000 / 250 = 120, and the page of 26 lines after it 29 × 10000
    // / 250 = 1160.
    EXPECT_EQ(w->ScrollPosition(), static_cast<int>(3 * 10000 / total));
    EXPECT_EQ(firstText(), lines[2]);
    w->UserScroll(::qx::ui::ScrollAction::PageDown);  // 28 − 2 lines further
    EXPECT_EQ(w->ScrollPosition(), static_cast<int>(29 * 10000 / total));
    w->UserScroll(::qx::ui::ScrollAction::ThumbPosition, 10000);
    // The end of the range puts the last line at the top of the window, not at its bottom. A
    // further Page Down finds nothing beyond it and must not move.
    EXPECT_EQ(firstText(), lines.back());
    w->UserScroll(::qx::ui::ScrollAction::PageDown);
    EXPECT_EQ(firstText(), lines.back());
    w->UserScroll(::qx::ui::ScrollAction::ThumbPosition, 0);
    EXPECT_EQ(firstText(), lines.front());
}

TEST_F(PrintPreviewWindowTest, AnEmptyFileShowsThatNoTextIsAvailable) {
    WriteText(preview, "");
    // An empty file is not a failure: the window opens and paints a notice in place of the text.
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    EXPECT_EQ(host.PaintWindow(*Preview())->Texts(),
              std::vector<std::string>{"No text is available."});
}

TEST_F(PrintPreviewWindowTest, AFileThatCannotBeOpenedClosesTheWindow) {
    EXPECT_FALSE(ui::OpenPrintPreview(session, (logDir / "MISSING.TXT").string()));
    // The failed window must not stay registered, or the next preview would be refused as a second
    // one.
    EXPECT_EQ(Preview(), nullptr);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text, "Error Opening Print Preview File [" +
                                                       (logDir / "MISSING.TXT").string() +
                                                       "], unable to continue.");
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, "ALPHA");
}

TEST_F(PrintPreviewWindowTest, ASecondPreviewIsRefusedWhileOneIsOpen) {
    WriteText(preview, "first\n");
    const fs::path other = logDir / "GLR_TEMP.WRK";
    WriteText(other, "second\n");
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    ::qx::ui::Window* first = Preview();
    EXPECT_FALSE(ui::OpenPrintPreview(session, other.string()));
    EXPECT_EQ(host.OpenWindows().size(), 1u);
    EXPECT_EQ(Preview(), first);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text,
              res::LoadText(res::IDS_PRINT_VIEWER_CURRENTLY_USE));
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Error);
    // The message belongs to the preview already open, which stays as the only window.
    EXPECT_EQ(host.MessageBoxes()[0].request.owner, first->Id());
    EXPECT_TRUE(fs::exists(other)) << "the refused file is not the viewer's to erase";
    EXPECT_TRUE(ui::IsPrintPreviewOpen(session));
}

TEST_F(PrintPreviewWindowTest, ClosingErasesTheFileAndTheConsolesPreviewFile) {
    const fs::path work = logDir / "GLR_TEMP.WRK";
    WriteText(work, "global summary\n");
    ASSERT_TRUE(ui::OpenPrintPreview(session, work.string()));
    Preview()->UserCommand(ui::kPreviewExitCommand);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_FALSE(ui::IsPrintPreviewOpen(session));
    // Two files go on closing. The one shown, whatever its name, is really removed from the disk;
    // the console's own PREVIEW file, named after the connection number, is erased by a request to
    // the server.
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(erased, std::vector<std::string>{"SYS:\\SYSTEM\\PREVIEW.007"});
    EXPECT_EQ(eraseAttributes, 6);
    // Then a new preview may open.
    WriteText(preview, "next\n");
    EXPECT_TRUE(ui::OpenPrintPreview(session, preview.string()));
}

TEST_F(PrintPreviewWindowTest, PrintRunsInThePrintProgressWindow) {
    std::vector<std::string> lines;
    WriteText(preview, ReportOfPages(5, &lines));
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    Preview()->UserCommand(ui::kPreviewPrintCommand);
    EXPECT_EQ(host.DialogsRun(), std::vector<std::string>{"PRINT_RPT_PP"});
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(host.Printed()[0].pages.size(), 5u);
    EXPECT_TRUE(host.Printed()[0].ended);
    // The hourglass must be taken back as often as it was set, or the wait pointer would stay
    // after printing.
    EXPECT_EQ(host.HourglassDepth(), 0);
    EXPECT_TRUE(fs::exists(preview)) << "printing keeps the file";
}

TEST_F(PrintPreviewWindowTest, APrinterGoneSinceTheWindowOpenedSaysThePrintJobDidNotStart) {
    std::vector<std::string> lines;
    WriteText(preview, ReportOfPages(2, &lines));
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    // The printer was there when the window opened, so Print is still enabled and the loss shows
    // only when the job is to start.
    host.SetPrinter(std::nullopt);
    Preview()->UserCommand(ui::kPreviewPrintCommand);
    EXPECT_TRUE(host.Printed().empty());
    ASSERT_EQ(host.MessageBoxes().size(), 1u) << "the job is not lost without a word";
    EXPECT_EQ(host.MessageBoxes()[0].request.text, "QUORUMIX: Unable to start print job");
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, "");
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Error);
}

TEST_F(PrintPreviewWindowTest, WithoutAPrinterTheScreenStandsIn) {
    host.SetPrinter(std::nullopt);
    WriteText(preview, std::string(300, 'z') + "\n");
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    ::qx::ui::Window* w = Preview();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->MenuBar().IsEnabled(ui::kPreviewPrintCommand));
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text,
              res::LoadText(res::IDS_NO_DEFAULT_WINDOWS_PRINTER));
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Warning);
    // The screen's 1024 pixels at 96 per inch measured in the printer font made for 96 pixels
    // per inch (−14): 7 pixels a character, so 146 characters a line.
    const auto texts = host.PaintWindow(*w)->Texts();
    // 1024 / 7 = 146.3 is cut to 146, and the 300 characters split into 146 + 146 + 8.
    EXPECT_EQ(texts, (std::vector<std::string>{std::string(146, 'z'), std::string(146, 'z'),
                                               std::string(8, 'z')}));
    w->UserCommand(ui::kPreviewPrintCommand);  // grayed: nothing happens
    EXPECT_TRUE(host.Printed().empty());
}

TEST_F(PrintPreviewWindowTest, SaveToCopiesTheWholeFile) {
    std::vector<std::string> lines;
    const std::string text = ReportOfPages(300, &lines);
    WriteText(preview, text);
    const fs::path target = dir.path() / "copy.txt";
    // Needs no open window, only the host and the two paths. The copy is compared byte for byte
    // with a text longer than the old buffer, control characters included.
    EXPECT_TRUE(ui::SavePreviewCopy(host, 0, "Quorumix", preview.string(), target.string(), true));
    EXPECT_EQ(ReadText(target), text);
}

TEST_F(PrintPreviewWindowTest, SaveToKeepsTheCaseOfALocalNameAndUpperCasesAServerPath) {
    WriteText(preview, "text\n");
    fs::create_directories(dir.path() / "Reports");
    // The directory servers/ALPHA/volumes/SYS stands for the volume, so the volume path and the
    // UNC path both end in the log directory, in capitals. Where file names are case-sensitive,
    // reading the result back checks the spelling too.
    const struct {
        std::string typed;
        fs::path written;
    } cases[] = {
        {(dir.path() / "Reports/March Usage.txt").string(), dir.path() / "Reports/March Usage.txt"},
        {"sys:\\system\\march.txt", logDir / "MARCH.TXT"},
        {"\\\\alpha\\sys\\system\\unc copy.txt", logDir / "UNC COPY.TXT"},
    };
    ASSERT_TRUE(ui::OpenPrintPreview(session, preview.string()));
    for (const auto& c : cases) {
        // The answer is registered before the command, because the dialog runs and is answered
        // inside UserCommand. Capturing the case by reference is fine, as it is used within the
        // same round of the loop.
        host.AnswerDialog("QUICK_FN", [&](::qx::ui::Dialog& browser) {
            EXPECT_EQ(browser.Caption(), "Select Path and Filename to Save To:");
            browser.UserType(console::helpers::kBrowserFileEdit, c.typed);
            EXPECT_EQ(browser.Text(console::helpers::kBrowserFileEdit), c.typed)
                << "the edit takes the name as typed";
            browser.UserClick(1);
        });
        Preview()->UserCommand(ui::kPreviewSaveToCommand);
        EXPECT_EQ(ReadText(c.written), "text\n") << c.typed;
    }
    EXPECT_TRUE(host.MessageTexts().empty()) << ::testing::PrintToString(host.MessageTexts());
}

TEST_F(PrintPreviewWindowTest, SaveToFailuresBeepAndSayWhich) {
    WriteText(preview, "text\n");
    EXPECT_FALSE(ui::SavePreviewCopy(host, 0, "Quorumix", (logDir / "GONE").string(),
                                     (dir.path() / "x.txt").string(), true));
    EXPECT_FALSE(ui::SavePreviewCopy(host, 0, "Quorumix", preview.string(),
                                     (dir.path() / "no/such/dir/x.txt").string(), true));
    // One beep for each failure. The first call lacks the source and the second the target's
    // directory, and the messages name the path concerned.
    EXPECT_EQ(host.Beeps(), 2);
    EXPECT_EQ(
        host.MessageTexts(),
        (std::vector<std::string>{
            "Cannot open preview file [" + (logDir / "GONE").string() + "], unable to continue.",
            "Cannot open output file [" + (dir.path() / "no/such/dir/x.txt").string() +
                "], unable to continue."}));
    // A missing source must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(dir.path() / "x.txt"));
}

TEST_F(PrintPreviewWindowTest, SaveToAPdfNamePrintsThePages) {
    std::vector<std::string> lines;
    WriteText(preview, ReportOfPages(3, &lines));
    // The capital letters show that the ending is recognised in either case. The headless host
    // records the path with the printed document, so the pages can be counted without reading a
    // PDF.
    const std::string target = (dir.path() / "report.PDF").string();
    EXPECT_TRUE(ui::SavePreviewCopy(host, 0, "Quorumix", preview.string(), target, true));
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(host.Printed()[0].pdfPath, target);
    EXPECT_EQ(host.Printed()[0].pages.size(), 3u);
}

}  // namespace
}  // namespace qx::reports
