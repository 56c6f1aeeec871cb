// The daily activity graph window (Graph1ViewClass): one day of the local history's half-hour
// table, stepped to the previous or next day of the range, toggled to the in-use bars alone,
// printed on the default printer and saved as a picture. At most one exists; opening it again
// moves it to the asked day.
//
// The caption, the graying of "P&revious Day" / "&Next Day" and the "&Toggle View" button
// follow the day as it is shown (on opening and on every change of day or view), and the paint
// only draws: a paint changes no menu, caption or child window.
#include "graphs/ui/daily_graph_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "graphs/ui/daily_graph_day.h"
#include "graphs/ui/daily_graph_drawing.h"
#include "graphs/ui/daily_graph_names.h"
#include "graphs/ui/graph_picture_save.h"
#include "graphs/ui/graph_printing.h"
#include "graphs/ui/history_window_hook.h"
#include "strings/string_ids.h"
#include "strings/string_table.h"

namespace qx::graphs::ui {
namespace {

using console::ConsoleSession;
using ::qx::ui::Canvas;
using ::qx::ui::Window;

const ::qx::ui::Color kLightGrey = ::qx::ui::Rgb(192, 192, 192);
const ::qx::ui::Color kBlack = ::qx::ui::Rgb(0, 0, 0);
constexpr int kPrintTitleX = 25;
constexpr int kPrintTitleY = 0;

// The drawing of the whole client area scaled onto a surface of `caps`, keeping its shape (one
// unit a pixel when the surface is the window's size).
::qx::ui::Mapping ClientOnto(::qx::ui::Size client, const ::qx::ui::DeviceCaps& caps) {
    ::qx::ui::Mapping m;
    if (client.width <= 0 || client.height <= 0) return m;
    const double scale = std::min(static_cast<double>(caps.width) / client.width,
                                  static_cast<double>(caps.height) / client.height);
    m.windowExtent = client;
    m.viewportExtent = ::qx::ui::Size{static_cast<int>(std::lround(client.width * scale)),
                                      static_cast<int>(std::lround(client.height * scale))};
    return m;
}

class DailyGraphProcedure final : public ::qx::ui::WindowProcedure {
public:
    DailyGraphProcedure(ConsoleSession& console, LocalHistory& history, int day)
        : console_(&console), history_(&history), dayIndex_(day) {
        Rebind(console, history);
    }

    // Another day of this or a newer history (the window stays).
    void MoveTo(Window& window, ConsoleSession& console, LocalHistory& history, int day);

    void OnCreate(Window& window) override { ShowDay(window); }
    void OnPaint(Window& window, Canvas& canvas) override;
    void OnCommand(Window& window, int id) override;
    void OnSize(Window& window, ::qx::ui::Size) override { window.Invalidate(); }
    void OnFocus(Window& window, bool gained) override;
    void OnDestroy(Window& window) override;

private:
    void Rebind(ConsoleSession& console, LocalHistory& history);
    void ShowDay(Window& window);
    void ShowToggleButton(Window& window, bool shown);
    LocalDay ReadDay() const;
    DayDrawing Drawing(const LocalDay& day, bool print) const;
    void Print(Window& window);
    void SaveAs(Window& window);

    ConsoleSession* console_;
    LocalHistory* history_;
    int dayIndex_;                             // DayIndex
    int lastDayIndex_ = 0;                     // LastDayIndex
    DayGraphMode mode_ = DayGraphMode::Local;  // DayGraphMode
    std::string license_;                      // DayGraphLicense, for the printed title
    console::helpers::SharedBrushes brushes_;
    bool buttonAdded_ = false;
    bool focusRepainted_ = false;
};

// The one daily graph's procedure. It stays until the next daily graph replaces it, so the
// window system may free a closed window after its handlers have returned.
std::unique_ptr<DailyGraphProcedure>& DailyProcedure() {
    static std::unique_ptr<DailyGraphProcedure> procedure;
    return procedure;
}

void DailyGraphProcedure::Rebind(ConsoleSession& console, LocalHistory& history) {
    console_ = &console;
    history_ = &history;
    mode_ = DayGraphMode::Local;
    license_ = history.license;
    lastDayIndex_ = std::clamp<int>(history.range.days, 0, kMaxHistoryDays);
    dayIndex_ = std::clamp(dayIndex_, 0, lastDayIndex_);
    // The console's brushes, made at start-up; the same set when this session made none.
    brushes_ = console.brushes.created
                   ? console.brushes
                   : console::helpers::CreateSharedBrushes(console.state().RunningUnderOS2);
}

void DailyGraphProcedure::MoveTo(Window& window, ConsoleSession& console, LocalHistory& history,
                                 int day) {
    dayIndex_ = day;
    Rebind(console, history);
    ShowDay(window);
}

LocalDay DailyGraphProcedure::ReadDay() const {
    if (!history_->halfHours) return LocalDay{};
    return ReadLocalDay(*history_->halfHours, dayIndex_);
}

DayDrawing DailyGraphProcedure::Drawing(const LocalDay& day, bool print) const {
    DayDrawing d;
    d.brushes = &brushes_;
    d.mode = mode_;
    d.local = history_->halfHours ? &day : nullptr;
    d.inUseOnly = history_->dayGraphInUseOnly;
    d.dayFirstDates = history_->dayFirstDates;
    d.print = print;
    return d;
}

void DailyGraphProcedure::ShowDay(Window& window) {
    window.SetCaption(DayCaption(history_->range.start, dayIndex_, history_->dayFirstDates, mode_));
    window.MenuBar().EnableItem(kPreviousDayCommand, dayIndex_ > 0);
    window.MenuBar().EnableItem(kNextDayCommand, dayIndex_ < lastDayIndex_);
    window.MenuChanged();
    ShowToggleButton(
        window, mode_ == DayGraphMode::Local && history_->halfHours && ReadDay().HasActivity());
    window.Invalidate();
}

// The button is there only while a local day with activity is shown.
void DailyGraphProcedure::ShowToggleButton(Window& window, bool shown) {
    if (!buttonAdded_ && shown) {
        const char* text = res::LoadText(res::IDS_TOGGLE_VIEW);
        window.AddButton(kToggleViewCommand, text,
                         ToggleButtonRect(static_cast<int>(std::strlen(text))));
        buttonAdded_ = true;
    } else if (buttonAdded_) {
        window.ShowButton(kToggleViewCommand, shown);
    }
}

void DailyGraphProcedure::OnPaint(Window& window, Canvas& canvas) {
    const ::qx::ui::Size client = window.ClientSize();
    canvas.FillRect({0, 0, client.width, client.height}, ::qx::ui::Brush::Solid(kLightGrey));
    const LocalDay day = ReadDay();
    DrawDay(canvas, Drawing(day, false));
}

void DailyGraphProcedure::OnCommand(Window& window, int id) {
    switch (id) {
        case kToggleViewCommand:
            history_->dayGraphInUseOnly = !history_->dayGraphInUseOnly;
            window.Invalidate();
            break;
        case kPreviousDayCommand:
            if (dayIndex_ > 0) {
                --dayIndex_;
                ShowDay(window);
            }
            break;
        case kNextDayCommand:
            if (dayIndex_ < lastDayIndex_) {
                ++dayIndex_;
                ShowDay(window);
            }
            break;
        case kDayPrintCommand: Print(window); break;
        case kDaySaveAsCommand: SaveAs(window); break;
        case kDayDoneCommand: window.Close(); break;
        default: break;
    }
}

void DailyGraphProcedure::OnFocus(Window& window, bool gained) {
    if (!gained) {
        focusRepainted_ = false;
        return;
    }
    if (focusRepainted_) return;
    focusRepainted_ = true;
    window.Invalidate();
}

// The page: the caption with the license and the server at the top, then the day in its
// printed variant.
void DailyGraphProcedure::Print(Window& window) {
    const std::string title = window.Caption() + " for License " + license_ + " on Server " +
                              console_->state().ServerName;
    const LocalDay day = ReadDay();
    const DayDrawing drawing = Drawing(day, true);
    PrintGraph(console_->system(), window.Id(), kLocalHistoryDocument,
               [&](Canvas& page, ::qx::ui::DeviceCaps caps) {
                   page.SetMapping(GraphPageMapping(caps));
                   page.SetFont(DayHeadingFont());
                   page.SetTextColor(kBlack);
                   page.SetBackgroundMode(::qx::ui::BackgroundMode::Transparent);
                   page.TextOut(kPrintTitleX, kPrintTitleY, title);
                   DrawDay(page, drawing);
               });
}

// The picture is the window's drawing: its grey client area with the day as on screen.
void DailyGraphProcedure::SaveAs(Window& window) {
    const ::qx::ui::Size client = window.ClientSize();
    const LocalDay day = ReadDay();
    const DayDrawing drawing = Drawing(day, false);
    SaveGraphPicture(*console_, window.Id(), window.Caption(), window.Caption(), client,
                     [&](Canvas& canvas, ::qx::ui::DeviceCaps caps) {
                         canvas.SetMapping(ClientOnto(client, caps));
                         canvas.FillRect({0, 0, client.width, client.height},
                                         ::qx::ui::Brush::Solid(kLightGrey));
                         DrawDay(canvas, drawing);
                     });
}

void DailyGraphProcedure::OnDestroy(Window&) {
    // The history window redraws its focus rectangle around the day.
    if (Window* history = console_->system().FindWindow(kHistoryViewClass)) history->Invalidate();
    buttonAdded_ = false;
}

}  // namespace

bool OpenDailyGraph(ConsoleSession& console, LocalHistory& history, int dayIndex) {
    if (!history.halfHours) return false;  // no half-hour data: no daily graph
    const int day =
        std::clamp(dayIndex, 0, std::clamp<int>(history.range.days, 0, kMaxHistoryDays));
    ::qx::ui::WindowSystem& system = console.system();
    if (Window* open = system.FindWindow(kGraph1ViewClass)) {
        if (!DailyProcedure() || &open->Procedure() != DailyProcedure().get()) return false;
        DailyProcedure()->MoveTo(*open, console, history, day);
        open->Activate();
        return true;
    }
    const bool tall = console.pictures.pixelsPerInchY >= kTallScreenPixelsPerInch;
    const ::qx::ui::WindowSpec spec{.className = kGraph1ViewClass,
                                    .caption = kGraph1ViewCaption,
                                    .x = kGraph1ViewX,
                                    .y = kGraph1ViewY,
                                    .width = kGraph1ViewWidth,
                                    .height = tall ? kGraph1ViewTallHeight : kGraph1ViewHeight,
                                    .menuName = kGraph1ViewMenu,
                                    .iconName = kGraph1ViewIcon,
                                    .background = kLightGrey};
    DailyProcedure() = std::make_unique<DailyGraphProcedure>(console, history, day);
    Window* window = system.OpenWindow(spec, *DailyProcedure());
    if (!window) return false;
    window->Show(true);
    return true;
}

void CloseDailyGraph(ConsoleSession& console) {
    if (Window* open = console.system().FindWindow(kGraph1ViewClass)) open->Close();
}

}  // namespace qx::graphs::ui
