// The drawing of a local history: the title box with the range line, the scale, one bar per
// day, the date labels of the Mondays, and below the plot the five users with most uses and the
// five with most time in use, each as a pie chart, legend boxes and a list. The same code
// draws the screen (one unit a pixel), the printed page (600 × 460 units mapped onto 7.5 × 10
// inches by the caller) and the saved picture; the paper variant differs where noted.
#pragma once

#include <string>

#include "console/helpers/shared_brushes.h"
#include "graphs/history_tables.h"
#include "graphs/ui/history_scale.h"
#include "ui/canvas.h"

namespace qx::graphs::ui {

inline constexpr const char* kNoLicenseActivityText = "No License Activity Found To Graph";

enum class ChartSurface { Screen, Paper };

struct HistoryChartStyle {
    ChartSurface surface = ChartSurface::Screen;
    int clientWidth = 0;             // screen: the title box reaches the right edge
    int displayPixelsPerInchY = 96;  // as recorded at start-up: above 96 the range line rises
    std::string caption;             // paper: the window caption at the top
    int focusDay = -1;               // screen: the column with the focus rectangle (-1: none)
};

// Draws the chart of `history`; answers where the bars stand (the clicks use it).
BarLayout DrawHistoryChart(::qx::ui::Canvas& canvas, const LocalHistory& history,
                           const console::helpers::SharedBrushes& brushes,
                           const HistoryChartStyle& style);

// The first day with a non-zero maximum (-1 when none): where the focus rectangle starts.
int FirstDayWithBar(const LocalHistory& history);

// "History from Mar 1, 2026 through Apr 14, 2026; 100% Usage = 40 Concurrent Users" (day
// before month with DayFirstDates; "User" for a maximum of 1).
std::string HistoryRangeText(const LocalHistory& history);
// A line of the uses list ("SUPERVISOR  :    12") and of the time list
// ("SUPERVISOR  :  1 DAY   3:25"), "-EMPTY-" for an empty entry.
std::string UsesListLine(const TopUser& entry);
std::string TimeListLine(const TopUser& entry);

}  // namespace qx::graphs::ui
