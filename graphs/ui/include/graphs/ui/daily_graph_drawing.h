// The drawing of a day of the daily activity graph, on any canvas: the window (one unit a
// pixel), the printed page (a logical page of 600 x 460 units) and the recording canvas.
//
//   text boxes   "Today's Maximum In-Use:" (green on black) and "Queues/Rejects (most in half
//                hour):" (red on black) at y 224, or "No activity found on today's date."
//   scale        heavy lines at y 24 (the maximum M) and 184 (0); M div step grid lines in dark
//                grey, labelled; the hours 0a .. 11p (0 .. 23 with day-first dates) under it
//   bars         per half hour s at x 40 + 12 s: the in-use bar (green, 5 wide, 10 with the
//                in-use view only) and the queue/reject bar (red, 5 wide, at x 45 + 12 s);
//                M reaches 160 units
#pragma once

#include "console/helpers/shared_brushes.h"
#include "graphs/ui/daily_graph_day.h"
#include "ui/canvas.h"

namespace qx::graphs::ui {

// What is drawn.
struct DayDrawing {
    const console::helpers::SharedBrushes* brushes = nullptr;  // the console's green, red, black
    DayGraphMode mode = DayGraphMode::Local;
    const LocalDay* local = nullptr;  // none: no half-hour table, nothing is drawn
    bool inUseOnly = false;           // "&Toggle View": the in-use bars alone, twice as wide
    bool dayFirstDates = false;       // the hours as 0 .. 23
    bool print = false;               // the printed variant (fonts, places, bar order)
};

// Draws the day (not the window's grey background).
void DrawDay(::qx::ui::Canvas& canvas, const DayDrawing& day);

// The step of the scale's grid for a maximum: 100 above 500, 50 above 250, 25 above 100, 1 up
// to 10, else 5.
unsigned DayScaleStep(unsigned maximum);

// The "&Toggle View" button: beside the first text box, as wide as its text asks.
::qx::ui::Rect ToggleButtonRect(int textLength);

// The fonts of the daily graph; the print and heading fonts have the values of the history
// graph's print title font and small heading font.
::qx::ui::Font DayScreenFont();   // "MS Sans Serif" bold 14 x 6: the text boxes on screen
::qx::ui::Font DayPrintFont();    // "Arial" bold, character height 8: the text boxes on paper
::qx::ui::Font DayHeadingFont();  // "Arial" bold, height 9: the printed title line
::qx::ui::Font DayScaleFont();    // "Arial" normal, height 11: the scale and the hours

}  // namespace qx::graphs::ui
