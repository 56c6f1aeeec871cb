/*
 * Turns day counts into chart geometry and mouse points back into days, using integers with
 * heights scaled to thousandths of a unit. LayOutBars fixes the pitch first; BarOf and DayAtPoint
 * must be given that same layout, or clicks would miss the drawn bars. A graph maximum of 0 is
 * treated as 1, so no division by it fails.
 */
#include "graphs/ui/history_scale.h"

#include <algorithm>

namespace qx::graphs::ui {

int GridStep(uint16_t graphMaximum) {
    if (graphMaximum > 500) return 100;
    if (graphMaximum > 250) return 50;
    if (graphMaximum > 100) return 25;
    if (graphMaximum <= 10) return 1;
    return 5;
}

std::vector<GridLine> GridLines(uint16_t graphMaximum) {
    const long maximum = std::max<long>(graphMaximum, 1);
    const long lines = std::max<long>(maximum / GridStep(graphMaximum), 1);
    std::vector<GridLine> grid;
    for (long k = 0; k < lines; ++k) {
        GridLine line{static_cast<int>(kPlotBottom - k * (250000 / lines) / 1000), std::nullopt};
        // Labels divide the maximum evenly instead of following the step: 120 has step 25, hence 4
        // lines, labelled 30, 60 and 90.
        if (k > 0) line.label = static_cast<int>(k * (maximum * 1000 / lines) / 1000);
        grid.push_back(line);
    }
    return grid;
}

BarLayout LayOutBars(int days) {
    BarLayout layout;
    // Days run from 0 to days inclusive, hence one slot more than days.
    layout.pitch = kPlotWidth / (days + 1);
    layout.body = layout.pitch - (layout.pitch <= 10 ? 2 : 4);
    return layout;
}

std::optional<DayBar> BarOf(const BarLayout& layout, int day, uint16_t value,
                            uint16_t graphMaximum) {
    if (value == 0) return std::nullopt;
    // The product is taken in 64 bits: with 100% = 1 user a count above 8589 would overflow 32.
    const int64_t height = int64_t{250000 / std::max<int32_t>(graphMaximum, 1)} * value / 1000;
    const int left = layout.Left(day), right = left + layout.body;
    if (kPlotBottom - height < kPlotTop) return DayBar{{left, 58, right, 304}, true};
    int top = kPlotBottom - static_cast<int>(height);
    if (top + 2 >= 304) top = 303;
    const int from = top == kPlotTop ? top + 4 : top + 2;
    // The smallest bars start below 304; GDI draws such a rectangle between the two lines.
    return DayBar{{left, std::min(from, 304), right, std::max(from, 304)}, false};
}

std::optional<int> DayAtPoint(const BarLayout& layout, int days, ::qx::ui::Point at) {
    if (layout.pitch <= 0) return std::nullopt;
    if (at.x < kPlotLeft || at.x > kPlotRight || at.y < kPlotTop || at.y > kPlotBottom)
        return std::nullopt;
    // The division that gave the pitch can leave units over at the right edge; a point there would
    // yield more than days, so it counts as the last day.
    return std::clamp((at.x - kPlotLeft) / layout.pitch, 0, days);
}

}  // namespace qx::graphs::ui
