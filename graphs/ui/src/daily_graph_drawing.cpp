// The daily graph's drawing in the console's logical units (origin top left, y downward). The
// same calls paint the window and the printed page; the printed variant differs in its font,
// the place of the second text box and of the scale's labels, and in drawing each bar as one
// filled rectangle.
#include "graphs/ui/daily_graph_drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "strings/string_ids.h"
#include "strings/string_table.h"

namespace qx::graphs::ui {
namespace {

using ::qx::ui::BackgroundMode;
using ::qx::ui::Brush;
using ::qx::ui::Canvas;
using ::qx::ui::Color;
using ::qx::ui::Pen;
using ::qx::ui::Rect;
using ::qx::ui::Rgb;

const Color kBlack = Rgb(0, 0, 0);
const Color kWhite = Rgb(255, 255, 255);
const Color kGreen = Rgb(0, 255, 0);
const Color kRed = Rgb(255, 0, 0);
const Pen kHeavyPen = Pen::Solid(3, kBlack);
const Pen kThinPen = Pen::Solid(1, kBlack);
const Pen kDarkGreyPen = Pen::Solid(1, Rgb(128, 128, 128));

// The plot: the maximum's line, the base line, where the bars and hours begin.
constexpr int kScaleLeft = 35;
constexpr int kScaleRight = 616;
constexpr int kGridRight = 611;
constexpr int kTopLine = 24;
constexpr int kBaseLine = 184;
constexpr unsigned kPlotHeight = 160;  // kBaseLine - kTopLine
constexpr int kLabelX = 19;
constexpr int kPrintLabelX = 0;
constexpr int kLabelRise = 5;  // a label stands this far above its line
constexpr int kFirstBarX = 40;
constexpr int kSlotPitch = 12;
constexpr int kHourPitch = 24;
constexpr int kHourLabelY = 196;
constexpr int kBarWidth = 5;
constexpr int kWideBarWidth = 10;

// The text boxes.
constexpr int kBoxY = 224;
constexpr int kInUseBoxX = 40;
constexpr int kQueueBoxX = 384;
constexpr int kPrintQueueBoxX = 354;
constexpr int kBoxCharWidth = 6;
constexpr int kBoxMargin = 5;
constexpr int kBoxBottom = 20;

std::string Number3(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3u", value);
    return text;
}

// The right edge of a text box at x: six units a character, as the box is laid out for the
// console's font of six units a character; when the face drawn has wider glyphs (a bold
// face's digits are wider than its average character), the end of the text measured in that
// face, and the box's margin after it.
int TextBoxRight(Canvas& c, int x, const std::string& text) {
    const int written = x + kBoxCharWidth * static_cast<int>(text.size());
    const int textEnd = x + c.TextExtent(text).width;
    return textEnd <= written ? written : textEnd + kBoxMargin;
}

// A summary line in a box: outlined with the heavy pen, flood-filled up to that black border,
// then the text over it without a background.
void DrawTextBox(Canvas& c, int x, int y, const std::string& text, const Brush& brush,
                 Color textColor) {
    c.SetPen(kHeavyPen);
    c.SetBrush(Brush::Null());
    c.Rectangle(Rect{x - kBoxMargin, y - kBoxMargin, TextBoxRight(c, x, text), y + kBoxBottom});
    c.SetBrush(brush);
    c.FloodFill(x, y, kBlack);
    c.SetTextColor(textColor);
    c.SetBackgroundMode(BackgroundMode::Transparent);
    c.TextOut(x, y, text);
}

std::string HourLabel(int hour, bool dayFirstDates) {
    if (dayFirstDates) return std::to_string(hour);
    const int shown = hour > 12 ? hour - 12 : hour;
    const char* suffix = hour == 0 ? "a" : hour == 23 ? "p" : "";
    return std::to_string(shown) + suffix;
}

// The scale of a maximum M >= 1: its two heavy lines, M div step grid lines at equal heights
// labelled with their share of M, the top label, and the hours under the base line.
void DrawScale(Canvas& c, unsigned maximum, bool print, bool dayFirstDates) {
    c.SetPen(kHeavyPen);
    c.Line(kScaleLeft, kTopLine, kScaleRight, kTopLine);
    c.Line(kScaleLeft, kBaseLine, kScaleRight, kBaseLine);
    const unsigned lines = maximum / DayScaleStep(maximum);
    const int labelX = print ? kPrintLabelX : kLabelX;
    c.SetPen(kDarkGreyPen);
    c.SetFont(DayScaleFont());
    c.SetTextColor(kBlack);
    c.SetBackgroundMode(BackgroundMode::Transparent);
    for (unsigned i = 1; i < lines; ++i) {
        const int y = kBaseLine - static_cast<int>(i * (1600000u / lines) / 10000u);
        c.Line(kScaleLeft, y, kGridRight, y);
        const uint64_t value = uint64_t{i} * (uint64_t{maximum} * 10000u / lines) / 10000u;
        c.TextOut(labelX, y - kLabelRise, Number3(static_cast<unsigned>(value)));
    }
    c.TextOut(labelX, kTopLine - kLabelRise, Number3(maximum));
    c.SetPen(kThinPen);
    for (int hour = 0; hour < 24; ++hour) {
        const int x = kFirstBarX + kHourPitch * hour;
        c.TextOut(x - 4, kHourLabelY, HourLabel(hour, dayFirstDates));
        c.Line(x, kBaseLine + 2, x, kBaseLine + 6);
    }
}

// A bar standing on the base line, outlined with the thin pen: on screen filled and then
// outlined; on paper one rectangle with the pen and the brush, so that the printer lays the
// fill right inside the outline (a fill after the outline would cover it, one inside a
// logical unit of margin leaves a white seam on paper).
void DrawBar(Canvas& c, int x, int width, unsigned height, const Brush& brush, bool print) {
    const Rect bar{x, kBaseLine - static_cast<int>(height), x + width, kBaseLine};
    c.SetPen(kThinPen);
    if (!print) c.FillRect(bar, brush);
    c.SetBrush(print ? brush : Brush::Null());
    c.Rectangle(bar);
}

void DrawLocalDay(Canvas& c, const DayDrawing& d) {
    const console::helpers::SharedBrushes& b = *d.brushes;
    const LocalDay& day = *d.local;
    if (!day.HasActivity()) {
        DrawTextBox(c, kInUseBoxX, kBoxY, res::LoadText(res::IDS_NO_ACTIVITY_TODAYS_DATE), b.red,
                    kWhite);
        return;
    }
    DrawTextBox(c, kInUseBoxX, kBoxY,
                res::FormatText(res::IDS_TODAYS_MAXIMUM_IN_USE, unsigned{day.maxInUse}), b.black,
                kGreen);
    DrawTextBox(c, d.print ? kPrintQueueBoxX : kQueueBoxX, kBoxY,
                res::FormatText(res::IDS_QUEUES_REJECTS_MOST_HALF_HOUR, unsigned{day.maxQueued}),
                b.black, kRed);
    const unsigned maximum = d.inUseOnly ? day.maxInUse : std::max(day.maxInUse, day.maxQueued);
    DrawScale(c, maximum, d.print, d.dayFirstDates);
    // 32-bit unsigned as the console computes it: no value exceeds the maximum, so no product
    // exceeds 160,000.
    const uint32_t k = kPlotHeight * 1000u / maximum;
    for (int s = 0; s < kHalfHoursPerDay; ++s) {
        const int x = kFirstBarX + kSlotPitch * s;
        if (const uint32_t h = day.inUse[s] * k / 1000u; h >= 1)
            DrawBar(c, x, d.inUseOnly ? kWideBarWidth : kBarWidth, h, b.green, d.print);
        if (d.inUseOnly) continue;
        if (const uint32_t h = day.queued[s] * k / 1000u; h >= 1)
            DrawBar(c, x + kBarWidth, kBarWidth, h, b.red, d.print);
    }
}

}  // namespace

unsigned DayScaleStep(unsigned maximum) {
    if (maximum > 500) return 100;
    if (maximum > 250) return 50;
    if (maximum > 100) return 25;
    if (maximum <= 10) return 1;
    return 5;
}

::qx::ui::Rect ToggleButtonRect(int textLength) {
    constexpr int kNarrowest = 156;
    const int t = 5 * textLength;
    const int width = t < kNarrowest ? t + (kNarrowest - t) / 2 : t - (t - kNarrowest) / 2;
    constexpr int kTop = 216, kHeight = 32, kLeft = 148;
    return Rect{kLeft + width, kTop, kLeft + 2 * width, kTop + kHeight};
}

::qx::ui::Font DayScreenFont() { return ::qx::ui::Font{"MS Sans Serif", 14, 6, 700}; }
::qx::ui::Font DayPrintFont() { return ::qx::ui::Font{"Arial", -8, 0, 700}; }
::qx::ui::Font DayHeadingFont() { return ::qx::ui::Font{"Arial", 9, 0, 700}; }
::qx::ui::Font DayScaleFont() { return ::qx::ui::Font{"Arial", 11, 0, 400}; }

void DrawDay(Canvas& canvas, const DayDrawing& day) {
    canvas.SetFont(day.print ? DayPrintFont() : DayScreenFont());
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    if (!day.brushes) return;
    switch (day.mode) {
        case DayGraphMode::Local:
            if (day.local) DrawLocalDay(canvas, day);
            break;
        case DayGraphMode::Global:
            // The hourly table of a global history comes with the global summaries; until then
            // a global day draws the empty grey window of a missing table.
            break;
    }
}

}  // namespace qx::graphs::ui
