// The history graph's plot area and its scale, in logical units (origin top left, y down): the
// 100% line at y 55, the 0% line at y 305, x from 30 to 605. The grid step follows the graph
// maximum (100 above 500, 50 above 250, 25 above 100, 1 up to 10, else 5), one light-grey line
// per step from the 0% line up; bars are one per day, 570 / (days + 1) units apart.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/geometry.h"

namespace qx::graphs::ui {

inline constexpr int kPlotLeft = 30;
inline constexpr int kPlotRight = 605;
inline constexpr int kPlotTop = 55;      // 100%
inline constexpr int kPlotBottom = 305;  // 0%
inline constexpr int kPlotWidth = 570;

// One grid line: its y and its label (none for the 0% line).
struct GridLine {
    int y = 0;
    std::optional<int> label;
};

int GridStep(uint16_t graphMaximum);
// The grid lines from the 0% line up, k = 0 .. maximum / step - 1: y = 305 − k × (250000 /
// lines) / 1000, labelled k × (maximum × 1000 / lines) / 1000 for k > 0.
std::vector<GridLine> GridLines(uint16_t graphMaximum);

// Where the bars of a history of `days` (+ 1 day slots) stand.
struct BarLayout {
    int pitch = 0;  // w = 570 / (days + 1)
    int body = 0;   // w − 2 when w ≤ 10, else w − 4
    int Left(int day) const { return kPlotLeft + day * pitch; }
};
BarLayout LayOutBars(int days);

// The bar of a day's maximum: red from 58 to 304 above 100%, else blue (green on paper) from
// just below its top to 304; nothing for 0.
struct DayBar {
    ::qx::ui::Rect rect;
    bool over = false;  // above 100%: drawn red
};
std::optional<DayBar> BarOf(const BarLayout& layout, int day, uint16_t value,
                            uint16_t graphMaximum);

// The day a click at `at` chooses: inside x 30..605 and y 55..305 the column (x − 30) / w,
// limited to 0..days; nothing outside or while the bars have no pitch.
std::optional<int> DayAtPoint(const BarLayout& layout, int days, ::qx::ui::Point at);

}  // namespace qx::graphs::ui
