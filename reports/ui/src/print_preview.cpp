// The print preview window (PrintPreviewClass): the report file laid out as the default printer
// prints it (the screen stands in when there is none), scrolled line by line, printed inside the
// print progress window, saved to a file of the user's choice (a ".pdf" name gets the printed
// pages as PDF), and erased when the window closes.
#include "reports/ui/print_preview.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "console/helpers/progress_window.h"
#include "console/helpers/volume_browser.h"
#include "files/name_case.h"
#include "reports/session/report_session.h"
#include "reports/ui/preview_pages.h"
#include "reports/ui/preview_window.h"
#include "reports/ui/server_file_path.h"
#include "strings/string_table.h"

namespace qx::reports::ui {
namespace {

using console::ConsoleSession;

constexpr const char* kPrintPreviewMenu = "PrintPreviewMenu";
constexpr const char* kPrintPreviewIcon = "PrintPreico";
constexpr const char* kOnlineViewClass = "GLSViewClass";
constexpr const char* kNoTextAvailable = "No text is available.";
constexpr const char* kUnableToStartPrintJob = "QUORUMIX: Unable to start print job";
// The scroll bar has this fixed range whatever the length of the text; OnScroll converts between
// its positions and line numbers.
constexpr int kScrollRange = 10000;
constexpr uint8_t kHiddenAndSystem = 6;
constexpr std::size_t kCopyBlock = 64 * 1024;

// The colour of a text by its first two letters.
::qx::ui::Color TokenColor(const std::string& text) {
    // The test is on case and on two letters only, so "Report" and "Rest" both come out blue. A
    // run is coloured as a whole, and one shorter than two letters is black.
    const std::string two = text.substr(0, 2);
    if (two == "Ty") return ::qx::ui::Rgb(255, 0, 0);
    if (two == "Fi" || two == "Re" || two == "Pr" || two == "Li") return ::qx::ui::Rgb(0, 0, 255);
    if (two == "Se") return ::qx::ui::Rgb(255, 0, 255);
    return ::qx::ui::Rgb(0, 0, 0);
}

bool EndsWithPdf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    // tolower is undefined for negative values, hence the cast; ".PDF" and ".Pdf" match as well.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".pdf";
}

// The state and handlers of one preview window. OnCreate lays the file out through pager_, and
// painting, scrolling and printing all read that layout. topLine_ counts from 1 while the pager
// counts lines from 0, so OnPaint subtracts one.
class PrintPreviewProcedure final : public ::qx::ui::WindowProcedure {
public:
    PrintPreviewProcedure(ConsoleSession& session, std::string path)
        : session_(session), path_(std::move(path)) {}

    void OnCreate(::qx::ui::Window& window) override;
    void OnPaint(::qx::ui::Window& window, ::qx::ui::Canvas& canvas) override;
    void OnCommand(::qx::ui::Window& window, int id) override;
    void OnSize(::qx::ui::Window& window, ::qx::ui::Size client) override;
    void OnScroll(::qx::ui::Window& window, ::qx::ui::ScrollAction action, int position) override;
    void OnDestroy(::qx::ui::Window& window) override;

    PreviewPager& Pager() { return pager_; }
    int64_t TopLine() const { return topLine_; }
    int VisibleLines() const { return visibleLines_; }

private:
    ::qx::ui::WindowSystem& System() { return session_.system(); }
    const std::string& Caption() { return session_.state().Caption; }
    int ScreenLineHeight() const;
    void CountVisibleLines(::qx::ui::Window& window);
    void Print(::qx::ui::Window& window);
    void SaveTo(::qx::ui::Window& window);
    std::string TargetOnThisMachine(const std::string& chosen);
    void EraseConsolePreviewFile();

    ConsoleSession& session_;
    std::string path_;
    PreviewPager pager_;
    ::qx::ui::DeviceCaps screen_;
    bool hasPrinter_ = false;
    int64_t topLine_ = 1;  // from 1, as the scroll arithmetic counts
    int visibleLines_ = 1;
    console::helpers::ProgressState progress_;
};

// The one preview window's procedure. It stays until the next preview replaces it, so the window
// system may free a closed window after its handlers have returned.
std::unique_ptr<PrintPreviewProcedure>& PreviewProcedure() {
    static std::unique_ptr<PrintPreviewProcedure> procedure;
    return procedure;
}

void PrintPreviewProcedure::OnCreate(::qx::ui::Window& window) {
    ::qx::ui::HourglassCursor hourglass(System());
    screen_ = System().ScreenCaps();
    // This job is opened for its measurements alone and released when OnCreate returns; Print
    // opens its own. Laying out with the printer's measurements makes lines break in the window
    // where they break on paper.
    std::unique_ptr<::qx::ui::PrintJob> printer = System().OpenDefaultPrinter();
    hasPrinter_ = printer != nullptr;
    const ::qx::ui::DeviceCaps caps = hasPrinter_ ? printer->Caps() : screen_;
    std::unique_ptr<::qx::ui::ImageSurface> measure = System().CreateImage(::qx::ui::Size{1, 1});
    if (!pager_.Open(path_, caps, measure->Surface())) {
        System().Show({window.Id(),
                       res::FormatText(res::IDS_ERROR_OPENING_PREVIEW_FILE, path_.c_str()),
                       session_.state().ServerName, ::qx::ui::MessageIcon::Error});
        window.Close();
        return;
    }
    if (!hasPrinter_) {
        window.MenuBar().EnableItem(kPreviewPrintCommand, false);
        window.MenuChanged();
        System().Show({window.Id(), res::LoadText(res::IDS_NO_DEFAULT_WINDOWS_PRINTER), Caption(),
                       ::qx::ui::MessageIcon::Warning});
    }
    window.SetScrollRange(0, kScrollRange);
    window.SetScrollPosition(0);
    CountVisibleLines(window);
}

// Scales the printer's line height to the screen: 100 pixels at 600 per inch become 16 at 96 per
// inch. The horizontal resolutions are used, as for the x positions in OnPaint, so both directions
// shrink alike. At least 1, since CountVisibleLines divides by it.
int PrintPreviewProcedure::ScreenLineHeight() const {
    const PreviewGeometry& g = pager_.Geometry();
    return std::max(
        1, MulDiv(g.lineHeight, screen_.pixelsPerInchX, std::max(1, g.printer.pixelsPerInchX)));
}

// The scroll bar shows while the text has more lines than the window shows (or is scrolled
// away from its top), one page of a report taller than the window included.
void PrintPreviewProcedure::CountVisibleLines(::qx::ui::Window& window) {
    visibleLines_ = std::max(1, window.ClientSize().height / ScreenLineHeight());
    window.ShowScrollBar(pager_.PageCount() > 1 || pager_.LineCount() > visibleLines_ ||
                         topLine_ > 1);
}

void PrintPreviewProcedure::OnSize(::qx::ui::Window& window, ::qx::ui::Size) {
    CountVisibleLines(window);
    window.Invalidate();
}

void PrintPreviewProcedure::OnPaint(::qx::ui::Window& window, ::qx::ui::Canvas& canvas) {
    const ::qx::ui::Size client = window.ClientSize();
    canvas.FillRect({0, 0, client.width, client.height},
                    ::qx::ui::Brush::Solid(::qx::ui::Rgb(255, 255, 255)));
    canvas.SetBackgroundMode(::qx::ui::BackgroundMode::Transparent);
    canvas.SetFont(PreviewScreenFont(screen_.pixelsPerInchY));
    canvas.SetTextColor(::qx::ui::Rgb(0, 0, 0));
    if (pager_.FileSize() == 0) {
        canvas.TextOut(0, 0, kNoTextAvailable);
        return;
    }
    const PreviewGeometry& g = pager_.Geometry();
    const int lineHeight = ScreenLineHeight();
    const int64_t first = topLine_ - 1;
    int64_t formFeeds = 0;  // a form feed moves down two lines: its own and one more
    pager_.Walk(first, [&](const PreviewToken& t) {
        const int64_t row = t.line - first + formFeeds;
        // Stops the walk below the last visible row, so a long file is not read to its end for
        // each paint.
        if (row >= visibleLines_) return false;
        if (t.kind == PreviewTokenKind::FormFeed) ++formFeeds;
        if (t.kind != PreviewTokenKind::Text || t.text.empty()) return true;
        canvas.SetTextColor(TokenColor(t.text));
        canvas.TextOut(MulDiv(t.x, screen_.pixelsPerInchX, std::max(1, g.printer.pixelsPerInchX)),
                       static_cast<int>(row) * lineHeight, t.text);
        return true;
    });
}

void PrintPreviewProcedure::OnScroll(::qx::ui::Window& window, ::qx::ui::ScrollAction action,
                                     int position) {
    const int64_t total = pager_.LineCount();
    int64_t top = topLine_;
    switch (action) {
        case ::qx::ui::ScrollAction::LineUp: --top; break;
        case ::qx::ui::ScrollAction::LineDown: ++top; break;
        // Paging moves two lines less than the window shows, to keep some text in sight: 28 lines
        // when 30 are visible.
        case ::qx::ui::ScrollAction::PageUp: top -= visibleLines_ - 2; break;
        case ::qx::ui::ScrollAction::PageDown: top += visibleLines_ - 2; break;
        case ::qx::ui::ScrollAction::ThumbPosition:
            top = (position == 0 || total == 0) ? 1 : total * position / kScrollRange;
            break;
        case ::qx::ui::ScrollAction::Top: top = 1; break;
        case ::qx::ui::ScrollAction::Bottom: top = total; break;
    }
    topLine_ = std::clamp<int64_t>(top, 1, std::max<int64_t>(1, total));
    window.SetScrollPosition(
        topLine_ == 1 || total == 0 ? 0 : static_cast<int>(topLine_ * kScrollRange / total));
    window.Invalidate();
}

void PrintPreviewProcedure::OnCommand(::qx::ui::Window& window, int id) {
    switch (id) {
        case kPreviewPrintCommand: Print(window); break;
        case kPreviewSaveToCommand: SaveTo(window); break;
        case kPreviewExitCommand: window.Close(); break;
        default: break;
    }
}

// Runs the printing inside the modal progress window. The outcome reaches couldNotStart through
// the lambda's reference capture and is read after RunDialog returns, so the message appears over
// the preview and not over the progress window. A cancelled print gives no message.
void PrintPreviewProcedure::Print(::qx::ui::Window& window) {
    bool couldNotStart = false;
    // progress_ is a member that serves each print of this window, so the state of an earlier run
    // has to be cleared first.
    progress_.ResetForRun();
    console::helpers::ProgressWindow progress(
        console::helpers::ProgressWindow::Kind::Print, progress_,
        [&](console::helpers::ProgressWindow& p) {
            // The default printer may have gone since the window opened.
            std::unique_ptr<::qx::ui::PrintJob> job = System().OpenDefaultPrinter();
            if (!job) {
                couldNotStart = true;
                return;
            }
            // The abort procedure lets the desktop run and never stops the job itself.
            job->SetAbortCheck([this] {
                System().DispatchOnePending();
                return true;
            });
            // Cancel works through `p`, which PrintPreviewPages asks at each token.
            couldNotStart = PrintPreviewPages(*job, pager_, &p) == PreviewPrinted::CouldNotStart;
        },
        Caption());
    System().RunDialog(console::helpers::ProgressWindow::TemplateName(
                           console::helpers::ProgressWindow::Kind::Print),
                       progress, window.Id());
    if (couldNotStart)
        System().Show({window.Id(), kUnableToStartPrintJob, "", ::qx::ui::MessageIcon::Error});
}

// An empty result means a server path that reaches no file here; SaveTo depends on that to tell it
// from a usable name.
std::string PrintPreviewProcedure::TargetOnThisMachine(const std::string& chosen) {
    // A file of this machine keeps the name as typed (its case too: Linux names are not
    // NetWare's); a server path is upper case, as the server's names are.
    if (!IsServerPath(chosen)) return chosen;
    return ServerPathOnThisMachine(session_, files::UpperAscii(chosen));
}

void PrintPreviewProcedure::SaveTo(::qx::ui::Window& window) {
    const std::string chosen = console::helpers::BrowseForFile(
        session_.context(), &window, res::LoadText(res::IDS_SELECT_PATH_FILENAME_SAVE));
    // An empty name means that no file was chosen, so nothing is saved and no message is shown.
    if (chosen.empty()) return;
    const std::string target = TargetOnThisMachine(chosen);
    // For an unreachable target the name as chosen is passed on, so that the error message can
    // show it.
    SavePreviewCopy(System(), window.Id(), Caption(), path_, target.empty() ? chosen : target,
                    !target.empty());
}

// Erases the console's own preview file, which may differ from path_. With IsNT set, or without
// the NW_EraseFiles call, it is removed as a file of this machine; otherwise the erase goes
// through the current server connection. Without a log directory there is nothing to erase.
void PrintPreviewProcedure::EraseConsolePreviewFile() {
    session::ReportSession reportSession(session_.context(), session_.currentLogChoice);
    if (session_.LogDirectory().empty()) return;
    const std::string name = reportSession.OutputFileName(true, "");
    const state::AppState& state = session_.state();
    if (state.IsNT || !session_.context().nw().NW_EraseFiles) {
        std::error_code ignored;
        const std::filesystem::path host = reportSession.Resolver()(name);
        if (!host.empty()) std::filesystem::remove(host, ignored);
        return;
    }
    session_.context().nw().NW_EraseFiles(state.CurrentConnection, 0, name.c_str(),
                                          kHiddenAndSystem);
}

void PrintPreviewProcedure::OnDestroy(::qx::ui::Window&) {
    // pager_ still has this file open. On Linux the name disappears at once and the data is
    // released when the pager closes the file, which happens when the next preview replaces this
    // procedure. Errors are ignored, as the file may already be gone.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    EraseConsolePreviewFile();
    if (::qx::ui::Window* online = System().FindWindow(kOnlineViewClass)) {
        online->Show(true);
        online->Invalidate();
    }
}

}  // namespace

// Copies the preview file byte for byte, or prints it into a PDF when the target's name asks for
// one. The source is tested before the target, so the message names the file that is at fault;
// `reachable` false is reported like a target that cannot be opened.
bool SavePreviewCopy(::qx::ui::WindowSystem& system, ::qx::ui::WindowId owner,
                     const std::string& caption, const std::string& previewPath,
                     const std::string& target, bool reachable) {
    auto fail = [&](int text, const std::string& name) {
        system.Beep();
        system.Show(
            {owner, res::FormatText(text, name.c_str()), caption, ::qx::ui::MessageIcon::Error});
        return false;
    };
    ::qx::ui::HourglassCursor hourglass(system);
    std::ifstream source(previewPath, std::ios::binary);
    if (!source) return fail(res::IDS_CANNOT_OPEN_PREVIEW_FILE, previewPath);
    if (!reachable) return fail(res::IDS_CANNOT_OPEN_OUTPUT_FILE, target);
    if (EndsWithPdf(target)) {
        // The PDF job is laid out afresh with its own measurements, so its line breaks can differ
        // from those in the window.
        std::unique_ptr<::qx::ui::PrintJob> pdf = system.OpenPdfPrinter(target);
        if (!pdf || !PrintFileOnJob(system, *pdf, previewPath))
            return fail(res::IDS_CANNOT_OPEN_OUTPUT_FILE, target);
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return fail(res::IDS_CANNOT_OPEN_OUTPUT_FILE, target);
    std::vector<char> block(kCopyBlock);
    // The last read comes up short and ends the loop, but its bytes still count: 100000 bytes go
    // out as 65536 and 34464. When the size is an exact multiple of the block, the final write has
    // length 0.
    while (source) {
        source.read(block.data(), static_cast<std::streamsize>(block.size()));
        out.write(block.data(), source.gcount());
    }
    // Buffered bytes may fail to reach the file only now, so the result is taken after the flush.
    return static_cast<bool>(out.flush());
}

// Asks for the window and not for the procedure, since the procedure stays in place after its
// window has closed.
bool IsPrintPreviewOpen(console::ConsoleSession& session) {
    return session.system().FindWindow(kPrintPreviewClass) != nullptr;
}

bool OpenPrintPreview(console::ConsoleSession& session, const std::string& path) {
    ::qx::ui::WindowSystem& system = session.system();
    if (::qx::ui::Window* open = system.FindWindow(kPrintPreviewClass)) {
        system.Show({open->Id(), res::LoadText(res::IDS_PRINT_VIEWER_CURRENTLY_USE),
                     session.state().Caption, ::qx::ui::MessageIcon::Error});
        return false;
    }
    const bool large = system.ScreenCaps().pixelsPerInchX >= 120;
    ::qx::ui::WindowSpec spec{.className = kPrintPreviewClass,
                              .caption = res::LoadText(res::IDS_QUORUMIX_PRINT_PREVIEW),
                              .width = large ? kLargePreviewWidth : kPreviewWidth,
                              .height = large ? kLargePreviewHeight : kPreviewHeight,
                              .menuName = kPrintPreviewMenu,
                              .iconName = kPrintPreviewIcon,
                              .verticalScrollBar = true,
                              .background = ::qx::ui::Rgb(255, 255, 255)};
    // Replacing the procedure destroys the previous one, so this must come after the test for an
    // open window, which would still be using it. It must exist before OpenWindow, which takes it
    // by reference.
    PreviewProcedure() = std::make_unique<PrintPreviewProcedure>(session, path);
    ::qx::ui::Window* window = system.OpenWindow(spec, *PreviewProcedure());
    if (!window) return false;
    window->Show(true);
    window->Update();
    return true;
}

}  // namespace qx::reports::ui
