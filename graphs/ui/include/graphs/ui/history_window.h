// The history graph window (class "HistoryViewClass", menu "HistoryGraphMenu"): the chart of
// the local history, "&Done", "&Print" on the default printer, "Save &As Picture..." (PNG or
// PDF), "&Change Graphing Maximum" (SELECT_GRAPH_MAX), and a click on a day that opens the
// daily graph on it. The class is shared with the global history graph, which has a drawing
// of its own (the Global mode; not part of this build). One window at a time; it holds the
// history's tables while it is open (HistoryWindowOpened / HistoryWindowClosed).
#pragma once

#include <functional>

#include "console/console_session.h"
#include "graphs/history_tables.h"
#include "graphs/ui/history_chart.h"
#include "ui/window.h"

namespace qx::graphs::ui {

inline constexpr int kHistoryDoneCommand = 521;
inline constexpr int kHistoryPrintCommand = 800;
inline constexpr int kHistorySavePictureCommand = 803;
inline constexpr int kChangeGraphMaximumCommand = 788;
inline constexpr const char* kHistoryGraphMenu = "HistoryGraphMenu";
inline constexpr const char* kHistoryGraphIcon = "HistoryGraph";
inline constexpr int kHistoryWindowWidth = 700;
inline constexpr int kHistoryWindowHeight = 515;

// Which history the window draws: the local one, or the global history graph's.
enum class HistoryViewMode { Local, Global };

// The window as it is created: overlapped at the default position, 700 × 515, "Quorumix
// History" until its creation names the license and the server.
::qx::ui::WindowSpec HistoryWindowSpec(console::ConsoleSession& console);

class HistoryWindow : public ::qx::ui::WindowProcedure {
public:
    using DayOpener = std::function<bool(int dayIndex)>;
    HistoryWindow(console::ConsoleSession& console, LocalHistory& history,
                  HistoryViewMode mode = HistoryViewMode::Local);

    // What a click on a day calls (OpenDailyGraph unless replaced).
    void SetDayOpener(DayOpener opener) { openDay_ = std::move(opener); }
    const BarLayout& Layout() const { return layout_; }
    int FocusDay() const { return focusDay_; }

    // The chart for a surface: the screen's at one unit a pixel on a picture of `pixels`, the
    // paper's mapped onto 7.5 × 10 inches of a page.
    void DrawScreen(::qx::ui::Canvas& canvas, int clientWidth, bool withFocus);
    void DrawPage(::qx::ui::Canvas& canvas, ::qx::ui::DeviceCaps caps);

    void OnCreate(::qx::ui::Window& window) override;
    void OnPaint(::qx::ui::Window& window, ::qx::ui::Canvas& canvas) override;
    void OnCommand(::qx::ui::Window& window, int id) override;
    void OnMouseDown(::qx::ui::Window& window, ::qx::ui::Point at,
                     ::qx::ui::MouseButton button) override;
    void OnSize(::qx::ui::Window& window, ::qx::ui::Size client) override;
    void OnFocus(::qx::ui::Window& window, bool gained) override;
    void OnDestroy(::qx::ui::Window& window) override;

private:
    void ChangeMaximum(::qx::ui::Window& window);
    void Print(::qx::ui::Window& window);
    void SavePicture(::qx::ui::Window& window);

    console::ConsoleSession& console_;
    LocalHistory& history_;
    HistoryViewMode mode_;
    DayOpener openDay_;
    std::string caption_;
    BarLayout layout_;
    int focusDay_ = -1;
    bool focusPainted_ = false;  // gaining the focus repaints once until it is lost
};

}  // namespace qx::graphs::ui
