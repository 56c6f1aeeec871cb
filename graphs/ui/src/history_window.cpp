/*
 * Shows the gathered history of a license in a window of its own and handles its menu, mouse and
 * focus. The chart drawing is shared by the screen, the printer and the saved picture; page output
 * maps fixed logical units onto inches. Painting stores the bar layout, and a later click uses it
 * to find the day whose daily graph is to open. The window changes the shared history: it reports
 * its opening and closing there and writes a new graph maximum to it. In global mode just a short
 * text is drawn.
 */
#include "graphs/ui/history_window.h"

#include <cstdio>
#include <memory>

#include "graphs/history_texts.h"
#include "graphs/ui/daily_graph_window.h"
#include "graphs/ui/graph_picture_save.h"
#include "graphs/ui/graph_picture_target.h"
#include "graphs/ui/graph_printing.h"
#include "graphs/ui/history_window_hook.h"
#include "graphs/ui/select_graph_max_dialog.h"
#include "ui/window_system.h"

namespace qx::graphs::ui {
namespace {

using ::qx::ui::Canvas;
using ::qx::ui::Window;

constexpr const char* kInitialCaption = "Quorumix History";
// The logical page of a printed graph and the inches it covers.
constexpr int kPageUnitsWide = 600, kPageUnitsHigh = 460;
// The two scales differ: 600 units over 7.5 inches are 80 to the inch, 460 units over 10 inches
// are 46, so the chart comes out stretched in height.
constexpr double kPageInchesWide = 7.5, kPageInchesHigh = 10;
// A saved picture is at least as large as the chart.
constexpr int kPictureMinWidth = 684, kPictureMinHeight = 450;

// The one history window's procedure. It stays until the next history window replaces it, so
// the window system may free a closed window after its handlers have returned.
std::unique_ptr<HistoryWindow>& WindowProcedureHeld() {
    static std::unique_ptr<HistoryWindow> procedure;
    return procedure;
}

// The global history graph's drawing, which comes with the global licenses.
void DrawGlobalHistory(Canvas& canvas) {
    canvas.SetBackgroundMode(::qx::ui::BackgroundMode::Transparent);
    canvas.SetTextColor(::qx::ui::Rgb(0, 0, 0));
    canvas.TextOut(44, 55, kGlobalHistoryNotBuiltText);
}

const console::helpers::SharedBrushes& BrushesOf(console::ConsoleSession& console) {
    // Made once, on the first call, and kept for the rest of the run, so the returned reference
    // stays valid.
    static const console::helpers::SharedBrushes fallback =
        console::helpers::CreateSharedBrushes(false);
    return console.brushes.created ? console.brushes : fallback;
}

}  // namespace

::qx::ui::WindowSpec HistoryWindowSpec(console::ConsoleSession& console) {
    return ::qx::ui::WindowSpec{
        .className = kHistoryViewClass,
        .caption = kInitialCaption,
        .width = kHistoryWindowWidth,
        .height = kHistoryWindowHeight,
        .menuName = kHistoryGraphMenu,
        .iconName = kHistoryGraphIcon,
        .background = console.system().SysColor(::qx::ui::WindowSystem::SystemColor::Window)};
}

HistoryWindow::HistoryWindow(console::ConsoleSession& console, LocalHistory& history,
                             HistoryViewMode mode)
    : console_(console), history_(history), mode_(mode) {
    // The callable captures this, so the window object must stay at its address; OpenHistoryWindow
    // moves just the pointer that owns it.
    openDay_ = [this](int day) { return OpenDailyGraph(console_, history_, day); };
}

// Global mode leaves the history untouched, and OnDestroy makes the same test so that opening and
// closing stay paired.
void HistoryWindow::OnCreate(Window& window) {
    if (mode_ == HistoryViewMode::Global) return;
    history_.HistoryWindowOpened();
    char caption[160];
    std::snprintf(caption, sizeof caption, kHistoryWindowCaptionText, history_.license.c_str(),
                  console_.state().ServerName.c_str());
    caption_ = caption;
    window.SetCaption(caption_);
    // The focus starts on the first day with a value, or at -1 for no frame.
    focusDay_ = FirstDayWithBar(history_);
    // Laid out here already so that a click before the first paint can be matched to a day.
    layout_ = LayOutBars(history_.range.days);
}

// The stored layout is replaced with the one just drawn, which keeps clicks in step with the
// visible bars.
void HistoryWindow::DrawScreen(Canvas& canvas, int clientWidth, bool withFocus) {
    HistoryChartStyle style;
    style.surface = ChartSurface::Screen;
    style.clientWidth = clientWidth;
    style.displayPixelsPerInchY = console_.pictures.pixelsPerInchY;
    style.focusDay = withFocus ? focusDay_ : -1;
    layout_ = DrawHistoryChart(canvas, history_, BrushesOf(console_), style);
}

void HistoryWindow::DrawPage(Canvas& canvas, ::qx::ui::DeviceCaps caps) {
    canvas.SetMapping(::qx::ui::Mapping::PageOntoInches(kPageUnitsWide, kPageUnitsHigh,
                                                        kPageInchesWide, kPageInchesHigh, caps));
    HistoryChartStyle style;
    style.surface = ChartSurface::Paper;
    style.caption = caption_;
    DrawHistoryChart(canvas, history_, BrushesOf(console_), style);
}

void HistoryWindow::OnPaint(Window& window, Canvas& canvas) {
    const ::qx::ui::Size client = window.ClientSize();
    if (mode_ == HistoryViewMode::Global) {
        DrawGlobalHistory(canvas);
        return;
    }
    if (history_.license.empty()) return;
    // The chart writes much of its text without a background, so the old content must be cleared
    // before it is drawn again.
    canvas.FillRect({0, 0, client.width, client.height},
                    ::qx::ui::Brush::Solid(window.Spec().background));
    DrawScreen(canvas, client.width, true);
    ::qx::ui::Menu& menu = window.MenuBar();
    // The test limits the menu update to a paint that finds one of the items disabled; later
    // paints skip it.
    if (!menu.IsEnabled(kHistoryDoneCommand) || !menu.IsEnabled(kChangeGraphMaximumCommand)) {
        menu.EnableItem(kHistoryDoneCommand, true);
        menu.EnableItem(kChangeGraphMaximumCommand, true);
        window.MenuChanged();
    }
}

void HistoryWindow::OnCommand(Window& window, int id) {
    switch (id) {
        case kHistoryDoneCommand: window.UserClose(); break;
        case kHistoryPrintCommand: Print(window); break;
        case kHistorySavePictureCommand: SavePicture(window); break;
        case kChangeGraphMaximumCommand: ChangeMaximum(window); break;
        default: break;
    }
}

// The dialog ends with 1 when a maximum was accepted. Choosing the present value changes nothing
// and causes no repaint.
void HistoryWindow::ChangeMaximum(Window& window) {
    SelectGraphMaxDialog dialog(history_.graphMaximum, console_.state().Caption);
    if (window.RunDialog(SelectGraphMaxDialog::kTemplate, dialog) != 1) return;
    if (dialog.Maximum() == history_.graphMaximum) return;
    history_.graphMaximum = dialog.Maximum();
    window.Invalidate();
}

void HistoryWindow::Print(Window& window) {
    PrintGraph(console_.system(), window.Id(), kHistoryDocumentName,
               [this](Canvas& canvas, ::qx::ui::DeviceCaps caps) { DrawPage(canvas, caps); });
}

void HistoryWindow::SavePicture(Window& window) {
    const ::qx::ui::Size client = window.ClientSize();
    // Each side is raised on its own: a client area of 1000 by 400 gives a picture of 1000 by 450.
    const ::qx::ui::Size pixels{std::max(client.width, kPictureMinWidth),
                                std::max(client.height, kPictureMinHeight)};
    SaveGraphPicture(console_, window.Id(), kSaveGraphPictureTitle, window.Caption(), pixels,
                     [this, pixels, &window](Canvas& canvas, ::qx::ui::DeviceCaps caps) {
                         // The same callback serves both file types: a PDF page has other sizes
                         // than the picture and is drawn like a print.
                         if (!IsPictureCaps(caps, pixels)) {
                             DrawPage(canvas, caps);
                             return;
                         }
                         canvas.FillRect({0, 0, pixels.width, pixels.height},
                                         ::qx::ui::Brush::Solid(window.Spec().background));
                         // Drawn without the focus frame, which belongs to the live window and not
                         // to a saved picture.
                         DrawScreen(canvas, pixels.width, false);
                     });
}

void HistoryWindow::OnMouseDown(Window& window, ::qx::ui::Point at, ::qx::ui::MouseButton button) {
    if (button != ::qx::ui::MouseButton::Left || mode_ != HistoryViewMode::Local) return;
    // Without half-hour data no daily graph is opened and the focus stays where it is.
    if (!history_.halfHours) return;
    const auto day = DayAtPoint(layout_, history_.range.days, at);
    if (!day) return;
    // The focus moves before the daily graph opens, so the chart marks the day that was clicked.
    focusDay_ = *day;
    window.Invalidate();
    openDay_(*day);
}

// The title box spans the client width, so a new size needs a full repaint.
void HistoryWindow::OnSize(Window& window, ::qx::ui::Size) { window.Invalidate(); }

// Repaints once when the focus arrives; further gains are ignored until a loss has cleared the
// flag.
void HistoryWindow::OnFocus(Window& window, bool gained) {
    if (!gained) {
        focusPainted_ = false;
        return;
    }
    if (focusPainted_) return;
    focusPainted_ = true;
    window.Invalidate();
}

void HistoryWindow::OnDestroy(Window&) {
    if (mode_ == HistoryViewMode::Global) return;
    // The daily graph was opened on the same history, so it closes before the history is told that
    // this window is gone.
    CloseDailyGraph(console_);
    history_.HistoryWindowClosed();
    if (Window* main = console_.mainWindow()) main->Invalidate();
}

bool IsHistoryWindowOpen(console::ConsoleSession& console, const LocalHistory& history) {
    return history.historyWindowOpen || console.system().FindWindow(kHistoryViewClass) != nullptr;
}

// Opens one window at a time: it returns false when one exists already or when the system gives
// none.
bool OpenHistoryWindow(console::ConsoleSession& console, LocalHistory& history) {
    ::qx::ui::WindowSystem& system = console.system();
    if (system.FindWindow(kHistoryViewClass)) return false;
    auto procedure = std::make_unique<HistoryWindow>(console, history);
    Window* window = system.OpenWindow(HistoryWindowSpec(console), *procedure);
    if (!window) return false;
    // Held from here on after a successful opening, which frees the procedure of the previous
    // window. When the opening fails, the new procedure is freed on return and the held one stays.
    WindowProcedureHeld() = std::move(procedure);
    window->Show(true);
    window->Update();
    return true;
}

}  // namespace qx::graphs::ui
