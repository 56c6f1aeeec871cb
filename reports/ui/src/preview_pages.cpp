/*
 * Lays a report file out as lines in printer pixels, and prints that layout. Opening a pager
 * measures the printer font and walks the whole file once to note where each page of lines starts;
 * later walks begin at the nearest noted start instead of the top. One walk serves the index, the
 * seeks, the window and the printer, so their line breaks and line numbers agree. Printing takes a
 * pager that is already open and begins a new sheet at form feeds.
 */
#include "reports/ui/preview_pages.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace qx::reports::ui {
namespace {

constexpr const char* kPreviewFace = "Courier New";
constexpr const char* kPrintDocumentName = "QUORUMIX Print document";
constexpr int kPrintLeft = 200;  // printer pixels: where the printed text starts
constexpr int kPrintTop = 150;
constexpr int kLinesAfterFormFeed = 2;
constexpr std::size_t kReadBlock = 64 * 1024;

bool IsControl(unsigned char c) { return c < 0x20; }

::qx::ui::Font PreviewFont(int height) {
    return ::qx::ui::Font{.face = kPreviewFace, .height = height, .width = 0, .weight = 400};
}

}  // namespace

// Computes a * b / c to the nearest whole number, halves away from zero: half the divisor is added
// toward the result's sign before the truncating division. 10 / 4 becomes 12 / 4 = 3, and -10 / 4
// becomes -12 / 4 = -3. The product is formed in 64 bits, where two ints cannot overflow it; a
// zero divisor gives -1.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const long long rounded = (product >= 0) == (c > 0) ? product + (c > 0 ? half : -half)
                                                        : product - (c > 0 ? half : -half);
    return static_cast<int>(rounded / c);
}

::qx::ui::Font PreviewScreenFont(int screenPixelsPerInchY) {
    // At 96 pixels per inch 864 / 70 rounds to 12, so the height is -12; at 120 it is 1080 / 58,
    // rounded to -19.
    const int divisor = screenPixelsPerInchY < 120 ? 70 : 58;
    return PreviewFont(-MulDiv(9, screenPixelsPerInchY, divisor));
}

::qx::ui::Font PreviewPrinterFont(int printerPixelsPerInchY) {
    return PreviewFont(-MulDiv(9, printerPixelsPerInchY, 62));
}

PreviewPager::~PreviewPager() {
    if (file_) std::fclose(file_);
}

bool PreviewPager::Open(const std::string& path, const ::qx::ui::DeviceCaps& caps,
                        ::qx::ui::Canvas& measure) {
    // A pager may be opened again, so an earlier file is closed first. After a failed open file_
    // is null, which WalkFrom tests.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    fseeko(file_, 0, SEEK_END);
    const off_t end = ftello(file_);
    size_ = end > 0 ? static_cast<uint64_t>(end) : 0;

    measure.SetFont(PreviewPrinterFont(caps.pixelsPerInchY));
    const ::qx::ui::TextMetrics metrics = measure.Metrics();
    // A run's width is the sum of its bytes' widths. Control characters get no entry, since the
    // walk gives them no room.
    for (int c = 0x20; c < 256; ++c)
        charWidth_[static_cast<std::size_t>(c)] =
            measure.TextExtent(std::string(1, static_cast<char>(c))).width;
    geometry_.printer = caps;
    geometry_.width = caps.width;
    geometry_.height = std::max(caps.height, kMinimumLayoutHeight);
    geometry_.lineHeight = std::max(1, metrics.height + metrics.externalLeading);
    geometry_.linesPerPage = std::max(1, geometry_.height / geometry_.lineHeight);
    // The lower bounds of 1 keep the divisions defined, and a run of at least one character is
    // what moves WalkText forward.
    geometry_.maxTokenChars = std::max(1, geometry_.width / std::max(1, metrics.averageCharWidth));
    BuildIndex();
    return true;
}

int64_t PreviewPager::PageCount() const {
    // Rounds up: 130 lines at 60 a page give 189 / 60 = 3, and no lines give 0. A form feed counts
    // here just as the end of a line.
    return (lines_ + geometry_.linesPerPage - 1) / geometry_.linesPerPage;
}

namespace {

// What the walk tells besides the tokens: where each line starts.
using LineStartVisit = std::function<bool(int64_t line, PreviewPager::LineStart start)>;

}  // namespace

// The one walk of the layout. A line feed or a form feed ends its line (the next line, when more
// text follows, is a new line); other control characters take no room; a text that does not fit in
// the rest of the line starts a continuation line, where a leading blank takes no width.
static void WalkText(std::FILE* file, uint64_t size, const PreviewGeometry& g,
                     const std::array<int, 256>& widths, PreviewPager::LineStart start,
                     int64_t line, const PreviewPager::Visit& visit,
                     const LineStartVisit& lineStarts) {
    std::vector<char> buffer;
    uint64_t bufferStart = 0;
    auto load = [&](uint64_t offset) {
        bufferStart = offset;
        buffer.resize(static_cast<std::size_t>(std::min<uint64_t>(kReadBlock, size - offset)));
        if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
            buffer.clear();
        else
            buffer.resize(std::fread(buffer.data(), 1, buffer.size(), file));
    };
    auto byteAt = [&](uint64_t offset) -> int {
        if (offset >= size) return -1;
        // One block is held at a time. A run that crosses its end is finished from the next block,
        // and going back to the run's start loads again from there. A failed read ends the walk
        // like the end of the file.
        if (offset < bufferStart || offset >= bufferStart + buffer.size()) {
            load(offset);
            if (buffer.empty()) return -1;
        }
        return static_cast<unsigned char>(buffer[static_cast<std::size_t>(offset - bufferStart)]);
    };

    uint64_t pos = start.offset;
    int x = 0;
    // A walk that starts at a continuation line must drop its leading blank again, or the line
    // would differ from the one a walk from the top gives.
    bool continuationStart = !start.newLine;
    if (lineStarts && !lineStarts(line, start)) return;
    PreviewToken token;
    while (true) {
        const int c = byteAt(pos);
        if (c < 0) return;
        token = PreviewToken{};
        token.offset = pos;
        token.line = line;
        token.x = x;
        if (IsControl(static_cast<unsigned char>(c))) {
            token.kind = c == '\n'   ? PreviewTokenKind::LineFeed
                         : c == '\f' ? PreviewTokenKind::FormFeed
                                     : PreviewTokenKind::OtherControl;
            if (visit && !visit(token)) return;
            ++pos;
            // A feed as the last byte opens no line: "A\n" is one line, "A\nB" is two.
            if ((c == '\n' || c == '\f') && pos < size) {
                ++line;
                x = 0;
                continuationStart = false;
                if (lineStarts && !lineStarts(line, {pos, true})) return;
            }
            continue;
        }
        // The run, measured as it is read; its text is only made for a visitor.
        std::size_t length = 0;
        int w = 0;
        while (static_cast<int>(length) < g.maxTokenChars) {
            const int d = byteAt(pos + length);
            if (d < 0 || IsControl(static_cast<unsigned char>(d))) break;
            w += widths[static_cast<std::size_t>(d)];
            ++length;
        }
        // A run at the start of a line stays there even when it is too wide; without x > 0 an
        // empty line would come before it. With a width of 4800 and 50 pixels a character, 200
        // characters come as runs of 96, 96 and 8, and the second and third both wrap.
        if (x > 0 && x + w > g.width) {
            ++line;
            x = 0;
            continuationStart = true;
            token.wrapped = true;
            token.line = line;
            token.x = 0;
            if (lineStarts && !lineStarts(line, {pos, false})) return;
        }
        // The dropped blank is still passed over in the file. A run of that one blank gives an
        // empty text, which visitors must expect.
        std::size_t skipped = 0;
        if (continuationStart && x == 0 && byteAt(pos) == ' ') {
            skipped = 1;
            w -= widths[' '];
        }
        continuationStart = false;
        if (visit) {
            token.text.reserve(length - skipped);
            for (std::size_t i = skipped; i < length; ++i)
                token.text.push_back(static_cast<char>(byteAt(pos + i)));
            token.width = w;
            if (!visit(token)) return;
        }
        x += w;
        pos += length;
    }
}

void PreviewPager::BuildIndex() {
    pageStarts_.clear();
    lines_ = 0;
    if (size_ == 0) return;
    const int64_t perPage = geometry_.linesPerPage;
    WalkText(file_, size_, geometry_, charWidth_, LineStart{0, true}, 0, nullptr,
             [&](int64_t line, LineStart start) {
                 lines_ = line + 1;
                 if (line % perPage == 0) pageStarts_.push_back(start);
                 return true;
             });
}

PreviewPager::LineStart PreviewPager::StartOfLine(int64_t line) {
    if (line <= 0 || pageStarts_.empty()) return LineStart{0, true};
    line = std::min(line, lines_ - 1);
    const int64_t page = line / geometry_.linesPerPage;
    LineStart found = pageStarts_[static_cast<std::size_t>(page)];
    WalkText(file_, size_, geometry_, charWidth_, found, page * geometry_.linesPerPage, nullptr,
             [&](int64_t at, LineStart start) {
                 if (at < line) return true;
                 found = start;
                 return false;
             });
    return found;
}

void PreviewPager::WalkFrom(LineStart start, int64_t line, const Visit& visit) {
    if (!file_ || size_ == 0) return;
    WalkText(file_, size_, geometry_, charWidth_, start, line, visit, nullptr);
}

void PreviewPager::Walk(int64_t fromLine, const Visit& visit) {
    fromLine = std::clamp<int64_t>(fromLine, 0, std::max<int64_t>(0, lines_ - 1));
    WalkFrom(StartOfLine(fromLine), fromLine, visit);
}

// Joins the text runs of a line, so control characters and dropped blanks are missing. A first
// line out of range gives an empty vector; a count past the end is cut.
std::vector<std::string> PreviewPager::LineTexts(int64_t first, int64_t count) {
    std::vector<std::string> out;
    if (first < 0 || first >= lines_ || count <= 0) return out;
    count = std::min(count, lines_ - first);
    out.resize(static_cast<std::size_t>(count));
    Walk(first, [&](const PreviewToken& t) {
        if (t.line >= first + count) return false;
        if (t.kind == PreviewTokenKind::Text)
            out[static_cast<std::size_t>(t.line - first)] += t.text;
        return true;
    });
    return out;
}

// A sheet ends at a form feed or at the end of the text; linesPerPage plays no part. The callbacks
// return false to stop the walk, and `failed` and `cancelled` tell afterwards why it stopped.
PreviewPrinted PrintPreviewPages(::qx::ui::PrintJob& job, PreviewPager& pager,
                                 ReportProgress* progress) {
    if (!job.StartDocument(kPrintDocumentName)) return PreviewPrinted::CouldNotStart;
    const PreviewGeometry& g = pager.Geometry();
    const ::qx::ui::Font font = PreviewPrinterFont(g.printer.pixelsPerInchY);
    ::qx::ui::Canvas* canvas = nullptr;
    bool pageOpen = false;
    bool cancelled = false;
    int64_t lineOnPage = 0;  // lines below the top of the page
    int64_t lastLine = 0;    // the layout line of the previous token
    // Where line 0 of the page lies. After a form feed the text starts two lines down; those
    // two lines are carried in the top margin, so every page's text lands where the first
    // page's does and a page that fits on the first sheet (its trailer too) fits on every one.
    int top = kPrintTop;
    const int laterTop = std::max(0, kPrintTop - kLinesAfterFormFeed * g.lineHeight);
    // Pages open on demand, so a form feed at the very end leaves no blank sheet behind it.
    auto openPage = [&] {
        if (pageOpen) return true;
        if (!job.StartPage()) return false;
        canvas = &job.PageCanvas();
        canvas->SetFont(font);
        canvas->SetTextColor(::qx::ui::Rgb(0, 0, 0));
        canvas->SetBackgroundMode(::qx::ui::BackgroundMode::Transparent);
        pageOpen = true;
        return true;
    };
    bool failed = false;
    pager.Walk(0, [&](const PreviewToken& t) {
        if (progress) {
            progress->Tick();
            if (progress->Cancelled()) {
                cancelled = true;
                return false;
            }
        }
        lineOnPage += t.line - lastLine;
        lastLine = t.line;
        switch (t.kind) {
            case PreviewTokenKind::FormFeed:
                // A form feed after an empty page still gives that page.
                if (!pageOpen && !openPage()) return !(failed = true);
                job.EndPage();
                pageOpen = false;
                // The next line starts two lines below the top of the next page.
                lineOnPage = kLinesAfterFormFeed;
                // With a line height of 50, laterTop is 50 and the text starts at 50 + 2 * 50 =
                // 150, as on the first page. lastLine is set to the coming line so that its first
                // token adds nothing to lineOnPage.
                top = laterTop;
                lastLine = t.line + 1;
                return true;
            case PreviewTokenKind::LineFeed:
            case PreviewTokenKind::OtherControl: return true;
            case PreviewTokenKind::Text:
                if (!openPage()) return !(failed = true);
                if (!t.text.empty())
                    canvas->TextOut(kPrintLeft + t.x,
                                    top + static_cast<int>(lineOnPage) * g.lineHeight, t.text);
                return true;
        }
        return true;
    });
    if (pageOpen) job.EndPage();
    if (failed) {
        job.AbortDocument();
        return PreviewPrinted::Cancelled;
    }
    // The print system may refuse the document only now, as it is handed to the queue.
    const bool reachedQueue = job.EndDocument();
    // A cancelled document has still been ended normally above, so the pages drawn before the
    // cancel are handed over too.
    if (cancelled) return PreviewPrinted::Cancelled;
    return reachedQueue ? PreviewPrinted::Printed : PreviewPrinted::CouldNotStart;
}

bool PrintFileOnJob(::qx::ui::WindowSystem& system, ::qx::ui::PrintJob& job,
                    const std::string& path, ReportProgress* progress) {
    // The surface serves to measure text and is not drawn on, so one pixel is enough.
    std::unique_ptr<::qx::ui::ImageSurface> measure = system.CreateImage(::qx::ui::Size{1, 1});
    PreviewPager pager;
    if (!pager.Open(path, job.Caps(), measure->Surface())) return false;
    return PrintPreviewPages(job, pager, progress) == PreviewPrinted::Printed;
}

}  // namespace qx::reports::ui
