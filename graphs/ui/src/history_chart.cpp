/*
 * Draws the history chart of one license, on the screen or on a printed page, and builds the text
 * lines that go with it. One painter object is made per drawing; it runs through title, grid,
 * bars, day labels, pies, legends and lists on a fixed grid of logical units. The style picks the
 * surface, which changes fonts, fills and some positions. The bar layout is returned so that the
 * caller can match mouse clicks to days. Pens, brushes and text modes stay set on the canvas
 * between steps, so the order of the calls matters.
 */
#include "graphs/ui/history_chart.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace qx::graphs::ui {
namespace {

using ::qx::ui::BackgroundMode;
using ::qx::ui::Brush;
using ::qx::ui::Canvas;
using ::qx::ui::Color;
using ::qx::ui::Font;
using ::qx::ui::Pen;
using ::qx::ui::Rect;
using ::qx::ui::Rgb;

constexpr const char* kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kLightGrey = Rgb(192, 192, 192);
constexpr Color kGrey = Rgb(128, 128, 128);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);
constexpr Color kHeadingBlue = Rgb(0, 0, 123);
constexpr double kFullCircle = 6.28318;
// Twice the real radius: the pie's box is 80 units wide, so its edge lies 40 from the centre. The
// points at this distance serve as directions for the slice edges, and the larger distance loses
// less to rounding.
constexpr int kPieRadius = 80;

const Pen kHeavyPen = Pen::Solid(3, kBlack);
const Pen kThinPen = Pen::Solid(1, kBlack);

Font MakeFont(const char* face, int height, int weight, int width = 0) {
    Font f;
    f.face = face;
    f.height = height;
    f.width = width;
    f.weight = weight;
    return f;
}
const Font kTitleFont = MakeFont("Arial", 16, 700);
const Font kPrintTitleFont = MakeFont("Arial", -8, 700);
const Font kSmallHeadingFont = MakeFont("Arial", 9, 700);
const Font kGridLabelFont = MakeFont("Arial", 11, 700);
const Font kDayLabelFont = MakeFont("Arial", 11, 400);
const Font kPercentFont = MakeFont("TmsRmn", 18, 700, 4);
const Font kHeadingFont = MakeFont("Swiss", 16, 700, 8);
const Font kScreenListFont = MakeFont("Courier New", 14, 400);
const Font kPrintListFont = MakeFont("Courier New", 8, 700);

// The month counts from 0 and indexes kMonthAbbreviations directly; the weekday counts from 0 for
// Sunday.
struct LocalDate {
    int month, day, year, weekday;
};
// Breaks the time down in the machine's local time zone, so the same moment can give another day
// elsewhere.
LocalDate DateOf(std::time_t at) {
    std::tm tm{};
    localtime_r(&at, &tm);
    return {tm.tm_mon, tm.tm_mday, tm.tm_year + 1900, tm.tm_wday};
}

// The name of a top-five entry cut at its first control character (the tally's tab), padded
// with blanks and cut to 12 characters.
std::string ListName(const std::string& name) {
    // For example "anna", a tab and "17" become "anna" and eight blanks. The unsigned cast keeps
    // bytes above 127 from counting as control characters.
    std::string cut;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) break;
        cut.push_back(c);
    }
    cut.resize(12, ' ');
    return cut;
}

// Holds references to the canvas, history, brushes and style, so it must not outlive the call that
// made it.
class ChartPainter {
public:
    ChartPainter(Canvas& canvas, const LocalHistory& history,
                 const console::helpers::SharedBrushes& brushes, const HistoryChartStyle& style)
        : c_(canvas),
          h_(history),
          b_(brushes),
          s_(style),
          paper_(style.surface == ChartSurface::Paper) {}

    BarLayout Draw();

private:
    void TitleBox();
    void Scale();
    void Bars(const BarLayout& layout);
    void DayLabels(const BarLayout& layout);
    void Pie(const TopUsers& table, int left);
    void Legend(const TopUsers& table, int left);
    void Lists();
    const Brush& EntryBrush(const TopUsers& table, int r) const;

    Canvas& c_;
    const LocalHistory& h_;
    const console::helpers::SharedBrushes& b_;
    const HistoryChartStyle& s_;
    const bool paper_;
};

// Without activity it writes one line of text and returns a default layout. Otherwise the layout
// used for the bars is returned, and the focus frame comes after the bars so that it lies on top
// of them.
BarLayout ChartPainter::Draw() {
    c_.SetBackgroundMode(BackgroundMode::Transparent);
    c_.SetTextColor(kBlack);
    if (!h_.HasActivity()) {
        c_.SetFont(paper_ ? kPrintTitleFont : kTitleFont);
        c_.TextOut(44, 55, kNoLicenseActivityText);
        return {};
    }
    TitleBox();
    Scale();
    const BarLayout layout = LayOutBars(h_.range.days);
    Bars(layout);
    if (!paper_ && s_.focusDay >= 0) {
        const int x0 = layout.Left(s_.focusDay);
        // The frame reaches a little beyond the day's slot: with a left edge at 100 and a pitch of
        // 10 it runs from 98 to 111.
        c_.DrawFocusRect({x0 - 2, 57, x0 + layout.pitch + 1, 303});
    }
    // Ranges of ten days or fewer get no day labels.
    if (h_.range.days > 10) DayLabels(layout);
    if (!paper_) {
        c_.SetFont(kPercentFont);
        c_.SetBackgroundMode(BackgroundMode::Transparent);
        c_.SetTextColor(kRed);
        c_.TextOut(608, 47, "100%");
        c_.SetTextColor(kBlue);
        c_.TextOut(608, 297, "0%");
    }
    // Each pie ends 10 units before its legend: 10 + 80 is 90 with the legend at 100, and 290 + 80
    // is 370 with the legend at 380.
    Pie(h_.byUses, 10);
    Pie(h_.byTime, 290);
    Legend(h_.byUses, 100);
    Legend(h_.byTime, 380);
    Lists();
    return layout;
}

void ChartPainter::TitleBox() {
    const int right = paper_ ? kPlotRight : s_.clientWidth;
    c_.SetPen(kHeavyPen);
    c_.SetBrush(Brush::Null());
    c_.Rectangle({0, 0, right, 40});
    c_.Line(0, 15, right, 15);
    c_.SetBrush(b_.black);
    // The flood fill spreads until it meets black, so the frame and the dividing line must be
    // drawn first. This seed lies in the strip above the line at 15, the next one in the field
    // below it.
    c_.FloodFill(20, 7, kBlack);
    c_.SetBrush(b_.yellow);
    c_.FloodFill(20, 27, kBlack);
    c_.SetBackgroundMode(BackgroundMode::Transparent);
    if (paper_) {
        // On the black strip the caption is written in white, where black would not show.
        c_.SetFont(kPrintTitleFont);
        c_.SetTextColor(kWhite);
        c_.TextOut(44, 4, s_.caption);
    }
    c_.DrawIcon(10, 16, "HistoryGraph");
    c_.SetFont(paper_ ? kPrintTitleFont : kTitleFont);
    c_.SetTextColor(kBlack);
    // A display finer than 96 pixels per inch gets the line three units higher.
    c_.TextOut(44, s_.displayPixelsPerInchY > 96 ? 18 : 21, HistoryRangeText(h_));
}

void ChartPainter::Scale() {
    c_.SetPen(kHeavyPen);
    c_.Line(kPlotLeft, kPlotTop, kPlotRight, kPlotTop);
    c_.Line(kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom);
    c_.SetPen(Pen::Solid(1, kLightGrey));
    c_.SetFont(kGridLabelFont);
    c_.SetBackgroundMode(BackgroundMode::Opaque);
    c_.SetBackgroundColor(kWhite);
    c_.SetTextColor(kBlack);
    char label[16];
    // Grid lines without a label are drawn but carry no number.
    for (const GridLine& line : GridLines(h_.graphMaximum)) {
        c_.Line(kPlotLeft, line.y, kPlotRight, line.y);
        if (!line.label) continue;
        std::snprintf(label, sizeof label, "%3d", *line.label);
        c_.TextOut(paper_ ? 0 : 13, line.y - 5, label);
    }
    c_.Line(kPlotLeft, kPlotTop, kPlotRight, kPlotTop);
    // The top of the plot stands for the graph maximum, the value that counts as 100 percent.
    std::snprintf(label, sizeof label, "%3d", static_cast<int>(h_.graphMaximum));
    c_.TextOut(paper_ ? 0 : 14, 50, label);
    c_.SetBackgroundMode(BackgroundMode::Transparent);
}

// A bar is filled and outlined in thin black; a body of two units or less is only filled, as
// its outline would cover the whole of it and every bar would look black.
void ChartPainter::Bars(const BarLayout& layout) {
    c_.SetPen(kThinPen);
    const bool outlined = layout.body > 2;
    // The last day is included, so a range of 7 days has 8 slots. The second test keeps the index
    // inside the array of daily maxima.
    for (int day = 0; day <= h_.range.days && day < kDaySlots; ++day) {
        const auto bar = BarOf(layout, day, h_.dayMaxima[day], h_.graphMaximum);
        if (!bar) continue;
        // Red marks a bar flagged as over; the normal colour is green on paper and blue on the
        // screen.
        const Brush& fill = bar->over ? b_.red : (paper_ ? b_.green : b_.blue);
        if (!outlined) {
            c_.FillRect(bar->rect, fill);
        } else if (paper_) {
            c_.SetBrush(fill);
            c_.Rectangle(bar->rect);
        } else {
            c_.FillRect(bar->rect, fill);
            // The null brush makes the rectangle draw its outline alone and leaves the fill
            // beneath it visible.
            c_.SetBrush(Brush::Null());
            c_.Rectangle(bar->rect);
        }
    }
}

// Labels the Mondays of the range with month, day and a small tick mark.
void ChartPainter::DayLabels(const BarLayout& layout) {
    c_.SetPen(kThinPen);
    c_.SetFont(kDayLabelFont);
    c_.SetTextColor(kBlack);
    c_.SetBackgroundMode(BackgroundMode::Transparent);
    char day[8];
    for (int k = 0; k <= h_.range.days;) {
        LocalDate date = DateOf(h_.range.start + static_cast<std::time_t>(k) * kSecondsPerDay);
        if (date.weekday != 1) {
            // Moves on to the next Monday: Sunday (0) needs 1 day, Wednesday (3) needs 8 - 3 = 5,
            // Saturday (6) needs 2. The test is made in each round, because seven times 24 hours
            // can land on another weekday when the clocks change.
            k += date.weekday == 0 ? 1 : 8 - date.weekday;
            // The step may have passed the last day, in which case there is no further Monday to
            // label.
            if (k > h_.range.days) break;
            date = DateOf(h_.range.start + static_cast<std::time_t>(k) * kSecondsPerDay);
        }
        // Places the mark near the middle of the slot but at least 2 units in: a pitch of 20 gives
        // 10 - 2 = 8, a pitch of 5 gives 2, and a pitch of 2 gives 1, raised to 2.
        const int x = layout.Left(k) + std::max(layout.pitch / 2 - (layout.pitch < 6 ? 0 : 2), 2);
        c_.TextOut(x - 10, 311, kMonthAbbreviations[date.month]);
        std::snprintf(day, sizeof day, "%d", date.day);
        c_.TextOut(x - 4, 321, day);
        c_.Line(x, 307, x, 311);
        k += 7;
    }
}

// The colour follows the rank, the pattern follows the value: an entry with value 0 is hatched.
// Pie and Legend both ask here, so their colours agree.
const Brush& ChartPainter::EntryBrush(const TopUsers& table, int r) const {
    const std::array<const Brush*, kTopUserCount> solid = {&b_.red, &b_.green, &b_.yellow,
                                                           &b_.violet, &b_.blue};
    const std::array<const Brush*, kTopUserCount> hatched = {
        &b_.hatchedRed, &b_.hatchedGreen, &b_.hatchedYellow, &b_.hatchedViolet, &b_.hatchedBlue};
    return table[r].value != 0 ? *solid[r] : *hatched[r];
}

// Slices counter-clockwise from 3 o'clock, each as wide as its share of the five values.
void ChartPainter::Pie(const TopUsers& table, int left) {
    const Rect box{left, 340, left + 80, 420};
    const int cx = left + 40, cy = 380;
    c_.SetPen(Pen::Solid(1, kGrey));
    double total = 0;
    for (const TopUser& e : table) total += e.value;
    // With nothing to share out, the whole disc takes the hatched brush of the first rank; going
    // on would divide by zero.
    if (total == 0) {
        c_.SetBrush(EntryBrush(table, 0));
        c_.Ellipse(box);
        return;
    }
    auto radial = [&](double angle) {
        // The sine is subtracted because y grows downwards, which makes the slices run
        // counter-clockwise.
        return ::qx::ui::Point{cx + static_cast<int>(std::lround(kPieRadius * std::cos(angle))),
                               cy - static_cast<int>(std::lround(kPieRadius * std::sin(angle)))};
    };
    double before = 0;
    for (int r = 0; r < kTopUserCount; ++r) {
        // A zero entry would begin and end at the same point, so it gets no slice.
        if (table[r].value == 0) continue;
        // Slice edges are running sums over the total: values 3 and 1 give a first slice from 0 to
        // 3/4 of the circle and a second from 3/4 to the full turn.
        const double through = before + table[r].value;
        c_.SetBrush(EntryBrush(table, r));
        c_.Pie(box, radial(kFullCircle * before / total), radial(kFullCircle * through / total));
        before = through;
    }
}

// Draws one box of 8 by 10 units per rank, 16 units apart, in step with the rows that Lists writes
// beside them.
void ChartPainter::Legend(const TopUsers& table, int left) {
    c_.SetPen(kThinPen);
    for (int r = 0; r < kTopUserCount; ++r) {
        const Rect box{left, 344 + 16 * r, left + 8, 354 + 16 * r};
        if (paper_) {
            c_.SetBrush(Brush::Null());
            c_.Rectangle(box);
            // On paper the inside is filled as a rectangle one unit within the outline, without a
            // flood fill.
            c_.FillRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                        EntryBrush(table, r));
        } else {
            c_.SetBrush(Brush::Null());
            c_.Rectangle(box);
            c_.SetBrush(EntryBrush(table, r));
            // This fill is bounded by the black outline just drawn; without the outline it would
            // run out over the chart.
            c_.FloodFill(box.left + 3, box.top + 4, kBlack);
        }
    }
}

void ChartPainter::Lists() {
    c_.SetBackgroundMode(BackgroundMode::Transparent);
    c_.SetFont(paper_ ? kSmallHeadingFont : kHeadingFont);
    c_.SetTextColor(kHeadingBlue);
    c_.TextOut(10, 423, "Top 5 Users (Number of Uses)");
    c_.TextOut(290, 423, "Top 5 Users (Time In Use)");
    c_.SetFont(paper_ ? kPrintListFont : kScreenListFont);
    c_.SetTextColor(kBlack);
    const int top = paper_ ? 346 : 341;
    for (int r = 0; r < kTopUserCount; ++r)
        c_.TextOut(112, top + 16 * r, UsesListLine(h_.byUses[r]));
    for (int r = kTopUserCount - 1; r >= 0; --r)
        c_.TextOut(392, top + 16 * r, TimeListLine(h_.byTime[r]));
}

}  // namespace

// The painter lives for this one expression, so the arguments need to last no longer than the
// call.
BarLayout DrawHistoryChart(Canvas& canvas, const LocalHistory& history,
                           const console::helpers::SharedBrushes& brushes,
                           const HistoryChartStyle& style) {
    return ChartPainter(canvas, history, brushes, style).Draw();
}

// Returns -1 when no day has a value, which DrawHistoryChart takes as no focus frame.
int FirstDayWithBar(const LocalHistory& history) {
    for (int day = 0; day <= history.range.days && day < kDaySlots; ++day)
        if (history.dayMaxima[day] != 0) return day;
    return -1;
}

std::string HistoryRangeText(const LocalHistory& history) {
    const LocalDate from = DateOf(history.range.start), to = DateOf(history.range.end);
    char text[160];
    // The two forms read "5. Mar, 2024" and "Mar 5, 2024".
    if (history.dayFirstDates)
        std::snprintf(text, sizeof text,
                      "History from %d. %s, %04d through %d. %s, %04d; 100%% Usage = %d "
                      "Concurrent Users",
                      from.day, kMonthAbbreviations[from.month], from.year, to.day,
                      kMonthAbbreviations[to.month], to.year, history.graphMaximum);
    else
        std::snprintf(text, sizeof text,
                      "History from %s %d, %04d through %s %d, %04d; 100%% Usage = %d "
                      "Concurrent Users",
                      kMonthAbbreviations[from.month], from.day, from.year,
                      kMonthAbbreviations[to.month], to.day, to.year, history.graphMaximum);
    std::string line = text;
    // Drops the final s for a maximum of one, giving "1 Concurrent User". Both formats above begin
    // with H and end in that s.
    if (line.front() == 'H' && history.graphMaximum == 1) line.pop_back();
    return line;
}

// The name takes 12 characters and the number 5, right-aligned, so the fixed text for an empty
// entry has the same width of 19.
std::string UsesListLine(const TopUser& entry) {
    if (entry.Empty()) return "-EMPTY-     :     0";
    char text[64];
    std::snprintf(text, sizeof text, "%s: %5ld", ListName(entry.name).c_str(),
                  static_cast<long>(entry.value));
    return text;
}

std::string TimeListLine(const TopUser& entry) {
    if (entry.Empty()) return "-EMPTY-     :             0";
    const long seconds = static_cast<long>(entry.value);
    // Splits the seconds and drops what is left below a minute: 93784 is 1 day, 2 hours and 3
    // minutes, with 4 seconds lost. "DAY " carries a blank so that the hours stay in line with the
    // "DAYS" rows.
    const long days = seconds / kSecondsPerDay, hours = seconds % kSecondsPerDay / 3600,
               minutes = seconds % 3600 / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s: %2ld %s %2ld:%02ld", ListName(entry.name).c_str(), days,
                  days == 1 ? "DAY " : "DAYS", hours, minutes);
    return text;
}

}  // namespace qx::graphs::ui
