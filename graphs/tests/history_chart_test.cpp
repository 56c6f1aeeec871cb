// The history chart on the recording canvas: the scale rules (grid lines and labels for the
// graph maxima around each step boundary), the bars scaled to GraphMaximum and clipped at 100%,
// the date labels of the Mondays, the two top-five lists and pies from a small history, the
// title text, and what differs on paper.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "chart_reading.h"
#include "console/helpers/shared_brushes.h"
#include "graphs/ui/history_chart.h"
#include "testing/scratch.h"

namespace qx::graphs::ui {
namespace {

using ::qx::ui::DrawCall;
using ::qx::ui::Rgb;
using testing::ChartReading;

constexpr ::qx::ui::Color kLightGrey = Rgb(192, 192, 192);
constexpr ::qx::ui::Color kBlack = Rgb(0, 0, 0);

// Builds an instant from calendar fields read in the current time zone. A tm counts years from
// 1900 and months from 0, hence the two subtractions, and a tm_isdst of -1 leaves the question of
// summer time to mktime.
std::time_t LocalInstant(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// The tab ends the name as it does in the tally's list form, where the counters follow it. The
// drawn rows show only what stands before it.
TopUser Entry(int16_t index, uint32_t value, const std::string& name) {
    return TopUser{index, value, name + "\t"};
}

// March 2026 (the 1st is a Sunday): 30 days from 01:00 on Mar 1 to 22:59:59 on Mar 31.
struct ChartTest : ::testing::Test {
    ChartTest() {
        history.license = "WORDPERFECT";
        history.graphMaximum = 40;
        history.range.days = 30;
        history.range.end = LocalInstant(2026, 3, 31, 22, 59, 59);
        // Slot 0 is the day the range starts, so slot n holds March n + 1: slot 1 is Mar 2 and
        // slot 30 is Mar 31. A history of 30 days therefore has 31 slots.
        history.range.start = HistoryRangeStart(history.range.end, 30);
        // With 100% = 40 these four days give half height, exactly full height, just above full
        // height, and the smallest bar in the last slot. The other days have no bar.
        history.dayMaxima[1] = 20;
        history.dayMaxima[2] = 40;
        history.dayMaxima[3] = 41;
        history.dayMaxima[30] = 1;
        // CARL and DORA tie, and two ranks stay unfilled so that the placeholder rows are drawn
        // too.
        history.byUses = {Entry(0, 6, "BERT"), Entry(1, 3, "CARL"), Entry(2, 3, "DORA"), TopUser{},
                          TopUser{}};
        // CARL has uses but no time, so DORA holds rank two here and rank three by uses. Her index
        // stays 2 because it names the user, not the rank. BERT's 90061 seconds are one day, one
        // hour, one minute and one second.
        history.byTime = {Entry(0, 90061, "BERT"), Entry(2, 5 * 3600 + 120, "DORA"), TopUser{},
                          TopUser{}, TopUser{}};
    }
    // Draws the fixture's history afresh and answers what reached the canvas. The canvas is
    // cleared first, so a test may change the history and call this again without finding the
    // calls of the earlier drawing.
    ChartReading Draw(ChartSurface surface = ChartSurface::Screen, int focusDay = -1) {
        canvas.Clear();
        HistoryChartStyle style;
        style.surface = surface;
        style.clientWidth = 684;
        style.caption = "Local History for License WORDPERFECT on Server ALPHA";
        style.focusDay = focusDay;
        layout = DrawHistoryChart(canvas, history, brushes, style);
        return ChartReading::Of(canvas);
    }

    // Members are built before the constructor body runs, so the zone is already set when
    // LocalInstant works out the range. The expected dates and Mondays depend on it.
    qx::testing::FixedZone zone{"UTC"};
    LocalHistory history;
    console::helpers::SharedBrushes brushes = console::helpers::CreateSharedBrushes(false);
    ::qx::ui::RecordingCanvas canvas{::qx::ui::DeviceCaps{684, 456, 96, 96}};
    BarLayout layout;
};

TEST(HistoryScale, MaximumFortyGivesEightGridLinesLabelledFiveToThirtyFive) {
    const std::vector<GridLine> grid = GridLines(40);
    std::vector<int> ys, labels;
    for (const GridLine& line : grid) {
        ys.push_back(line.y);
        if (line.label) labels.push_back(*line.label);
    }
    EXPECT_EQ(ys, (std::vector<int>{305, 274, 243, 212, 180, 149, 118, 87}));
    EXPECT_EQ(labels, (std::vector<int>{5, 10, 15, 20, 25, 30, 35}));
    EXPECT_FALSE(grid[0].label) << "the 0% line has no label";
}

TEST(HistoryScale, StepAndLinesOnEachSideOfTheStepBoundaries) {
    struct Case {
        uint16_t maximum;
        int step;
        std::vector<int> firstLabels;  // of k = 1, 2, ...
        int lastLabel;
    };
    // The number of lines is the maximum divided by the step, rounded down, with the 0% line
    // included. For 251 that is 251 / 50 = 5 lines, 0 to 200: the multiple 250 gets no line
    // although it lies below the maximum. For 100 the twentieth and last line is 95, since 100
    // itself is the top of the scale.
    const Case cases[] = {
        {1, 1, {}, 0},  // one line, k = 0 only
        {10, 1, {1, 2, 3}, 9},
        {11, 5, {5}, 5},  // 11 / 5 = 2 lines: 0% and 5
        {100, 5, {5, 10}, 95},
        {101, 25, {25, 50, 75}, 75},
        {251, 50, {50, 100}, 200},
        {501, 100, {100, 200}, 400},
        {1000, 100, {100, 200}, 900},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridStep(c.maximum), c.step) << c.maximum;
        const std::vector<GridLine> grid = GridLines(c.maximum);
        ASSERT_EQ(static_cast<int>(grid.size()), std::max(1, c.maximum / c.step)) << c.maximum;
        for (size_t k = 0; k < c.firstLabels.size(); ++k)
            EXPECT_EQ(grid[k + 1].label, c.firstLabels[k]) << c.maximum << " k " << k + 1;
        // A maximum of 1 leaves only the unlabelled 0% line, so its lastLabel is not compared.
        if (grid.size() > 1) EXPECT_EQ(grid.back().label, c.lastLabel) << c.maximum;
        EXPECT_EQ(grid[0].y, 305);
        for (size_t k = 1; k < grid.size(); ++k) {
            // Strictly smaller, so that no two steps fall on the same y after rounding.
            EXPECT_LT(grid[k].y, grid[k - 1].y) << c.maximum;
            EXPECT_GT(grid[k].y, 55) << "every grid line lies below 100%: " << c.maximum;
        }
    }
}

TEST(HistoryScale, BarsScaleToTheMaximumAndClipAtHundredPercent) {
    // Bars start at x 30 plus day × pitch, and the rest of the pitch after the body is the gap to
    // the next bar. Day 1 thus spans 30 + 18 = 48 to 48 + 14 = 62, as in the cases below.
    const BarLayout layout = LayOutBars(30);
    EXPECT_EQ(layout.pitch, 18);
    EXPECT_EQ(layout.body, 14);
    struct Case {
        uint16_t value;
        std::optional<::qx::ui::Rect> rect;
        bool over;
    };
    // The 6250 is 250 units × 1000 / 40, the height of one user in thousandths of a unit; g is the
    // bar's height and t = 305 - g its top on the scale. The rectangle starts a little below t: t
    // 180 gives 182 and t 299 gives 301. A value of 0 gives no rectangle at all.
    const Case cases[] = {
        {0, std::nullopt, false},
        {20, ::qx::ui::Rect{48, 182, 62, 304}, false},  // g = 6250 × 20 / 1000 = 125, t 180
        {40, ::qx::ui::Rect{48, 59, 62, 304}, false},   // t exactly 55: from 59
        {41, ::qx::ui::Rect{48, 58, 62, 304}, true},    // above 100%: full red bar
        {1000, ::qx::ui::Rect{48, 58, 62, 304}, true},
        {1, ::qx::ui::Rect{48, 301, 62, 304}, false},  // g = 6, t 299
    };
    for (const Case& c : cases) {
        const auto bar = BarOf(layout, 1, c.value, 40);
        // Fatal on a mismatch, because the comparisons below read both optionals.
        ASSERT_EQ(bar.has_value(), c.rect.has_value()) << c.value;
        if (!bar) continue;
        EXPECT_EQ(bar->rect, *c.rect) << c.value;
        EXPECT_EQ(bar->over, c.over) << c.value;
    }
    // With 100% = 100 one user is 2 units: t 303, whose bar would start below 304; it is drawn
    // as the one-unit sliver between the two lines, as GDI draws such a rectangle.
    EXPECT_EQ(BarOf(layout, 1, 1, 100)->rect, (::qx::ui::Rect{48, 304, 62, 305}));
    // 100% = 1 and a count whose height overflows 32 bits is still a full red bar.
    EXPECT_TRUE(BarOf(layout, 1, 65535, 1)->over);
    // The expected pitches fit 570 units shared among days + 1 slots and rounded down: 570 / 115 =
    // 4, 570 / 2 = 285, and 570 / 31 = 18 above. At a pitch of 4 the gap shrinks to 2 units so
    // that a body of 2 remains.
    EXPECT_EQ(LayOutBars(114).pitch, 4);
    EXPECT_EQ(LayOutBars(114).body, 2);
    EXPECT_EQ(LayOutBars(1).pitch, 285);
    EXPECT_EQ(LayOutBars(1).body, 281);
}

TEST(HistoryScale, AClickChoosesTheDayUnderItInsideThePlotOnly) {
    const BarLayout layout = LayOutBars(30);  // pitch 18
    struct Case {
        ::qx::ui::Point at;
        std::optional<int> day;
    };
    // The plot takes x 30 to 605 and y 55 to 305, edges included. Inside it the day is (x - 30) /
    // pitch, rounded down: x 47 gives 17 / 18 = 0 and x 48 gives 1. At x 605 the division gives
    // 575 / 18 = 31, one past the last slot, so the answer is held at 30.
    const Case cases[] = {
        {{29, 100}, std::nullopt},
        {{30, 306}, std::nullopt},
        {{606, 100}, std::nullopt},
        {{100, 54}, std::nullopt},
        {{30, 55}, 0},
        {{47, 305}, 0},
        {{48, 200}, 1},
        {{30 + 18 * 29 + 17, 100}, 29},
        {{605, 100}, 30},  // right of the last bar: the last day
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayAtPoint(layout, 30, c.at), c.day) << c.at.x << "," << c.at.y;
    // The point lies inside the plot, so only the empty layout can make the answer empty; without
    // that check the division would have a pitch of zero.
    EXPECT_EQ(DayAtPoint(BarLayout{}, 30, {100, 100}), std::nullopt) << "no pitch yet";
}

TEST_F(ChartTest, ScaleGridAndLabelsAsDrawn) {
    const ChartReading r = Draw();
    EXPECT_EQ(r.ScaleLines(kBlack, 3), (std::vector<int>{55, 305}));
    // The eight lines of GridLines come first, then one more at 55 for 100%, which GridLines
    // itself does not return.
    EXPECT_EQ(r.ScaleLines(kLightGrey, 1),
              (std::vector<int>{305, 274, 243, 212, 180, 149, 118, 87, 55}));
    // Each label stands 5 units above its line, 274 giving 269, and is padded to three characters
    // so that the digits line up at the right.
    for (const auto& [y, label] :
         std::vector<std::pair<int, std::string>>{{269, "  5"}, {238, " 10"}, {82, " 35"}}) {
        const testing::DrawnText* t = r.Text(label);
        ASSERT_NE(t, nullptr) << label;
        EXPECT_EQ(t->at, (::qx::ui::Point{13, y})) << label;
        EXPECT_EQ(t->mode, ::qx::ui::BackgroundMode::Opaque);
        EXPECT_EQ(t->font.face, "Arial");
        EXPECT_EQ(t->font.height, 11);
    }
    // The maximum's own label belongs to the 100% line, 55 - 5 = 50, and starts one unit further
    // right than the step labels.
    const testing::DrawnText* top = r.Text(" 40");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->at, (::qx::ui::Point{14, 50}));
    EXPECT_NE(r.Text("100%"), nullptr);
    EXPECT_EQ(r.Text("100%")->color, Rgb(255, 0, 0));
    EXPECT_EQ(r.Text("0%")->at, (::qx::ui::Point{608, 297}));
}

TEST_F(ChartTest, BarsOnScreenAndOnPaper) {
    // Picks the bars out of everything drawn: solid shapes that end at the base line, stay below
    // the top of the scale and lie within the plot's width. Both operations are accepted because
    // wide bars are drawn as rectangles and narrow ones as plain fills.
    auto bars = [](const ChartReading& r) {
        std::vector<std::pair<::qx::ui::Rect, ::qx::ui::Color>> out;
        for (const testing::DrawnShape& s : r.shapes)
            if ((s.op == DrawCall::Op::FillRect || s.op == DrawCall::Op::Rectangle) &&
                s.brush.kind == ::qx::ui::Brush::Kind::Solid && s.rect.bottom >= 304 &&
                s.rect.bottom <= 305 && s.rect.top >= 58 && s.rect.left >= 30 &&
                s.rect.right <= 605)
                out.emplace_back(s.rect, s.brush.color);
        return out;
    };
    const auto screen = bars(Draw());
    const ::qx::ui::Color blue = Rgb(0, 0, 255), red = Rgb(255, 0, 0), green = Rgb(0, 255, 0);
    EXPECT_EQ(screen, (std::vector<std::pair<::qx::ui::Rect, ::qx::ui::Color>>{
                          {{48, 182, 62, 304}, blue},
                          {{66, 59, 80, 304}, blue},
                          {{84, 58, 98, 304}, red},
                          {{570, 301, 584, 304}, blue}}));
    const auto paper = bars(Draw(ChartSurface::Paper));
    ASSERT_EQ(paper.size(), 4u);
    EXPECT_EQ(paper[0].second, green);
    EXPECT_EQ(paper[2].second, red) << "above 100% stays red on paper";

    // 114 days: bodies of 2 units are filled without the outline that would hide their colour.
    history.range.days = 114;
    // The start moves with the number of days so that the range stays consistent. The maxima keep
    // their slots, so at a pitch of 4 day 1 starts at 30 + 4 = 34 and day 30 at 30 + 120 = 150,
    // with the heights unchanged.
    history.range.start = HistoryRangeStart(history.range.end, 114);
    const ChartReading narrow = Draw();
    const auto fills = narrow.ShapesOf(DrawCall::Op::FillRect);
    std::vector<::qx::ui::Rect> barFills;
    for (const testing::DrawnShape& s : fills)
        if (s.rect.bottom == 304 || s.rect.bottom == 305) barFills.push_back(s.rect);
    EXPECT_EQ(barFills,
              (std::vector<::qx::ui::Rect>{
                  {34, 182, 36, 304}, {38, 59, 40, 304}, {42, 58, 44, 304}, {150, 301, 152, 304}}));
    for (const testing::DrawnShape& s : narrow.ShapesOf(DrawCall::Op::Rectangle))
        EXPECT_FALSE(s.rect.bottom == 304 && s.rect.top >= 58) << s.rect.left;
}

TEST_F(ChartTest, FocusRectangleOnTheScreenOnly) {
    // Day 0 has no uses, so the first bar is that of day 1.
    EXPECT_EQ(FirstDayWithBar(history), 1);
    // The frame surrounds day 1's bar column, x 48 to 62, with 2 units to spare on the left and 5
    // on the right.
    EXPECT_EQ(Draw(ChartSurface::Screen, 1).focusRects,
              (std::vector<::qx::ui::Rect>{{46, 57, 67, 303}}));
    EXPECT_TRUE(Draw(ChartSurface::Paper, 1).focusRects.empty());
}

TEST_F(ChartTest, MondaysAreLabelledUnderTheBars) {
    const ChartReading r = Draw();
    // Mar 1 is a Sunday: the Mondays are days 1, 8, 15, 22 and 29; pitch 18 → x = day × 18 + 37.
    std::vector<std::string> labels;
    // The month and the day number are separate texts on two lines, placed 10 and 4 units left of
    // the x worked out above: for day 1, 55 gives 45 and 51.
    for (const testing::DrawnText& t : r.texts)
        if (t.at.y == 311 || t.at.y == 321) labels.push_back(std::to_string(t.at.x) + ":" + t.text);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"45:Mar", "51:2", "171:Mar", "177:9", "297:Mar", "303:16",
                                        "423:Mar", "429:23", "549:Mar", "555:30"}));
    int ticks = 0;
    // The comparison adds one for each short vertical mark between the base line and the labels,
    // one per Monday.
    for (const testing::DrawnLine& l : r.lines) ticks += l.from.y == 307 && l.to.y == 311;
    EXPECT_EQ(ticks, 5);

    // Ten days back from Mar 31 start on Mar 21 and still hold two Mondays, the 23rd and the 30th,
    // so the missing labels come from the short range and not from a lack of Mondays.
    history.range.days = 10;
    history.range.start = HistoryRangeStart(history.range.end, 10);
    for (const testing::DrawnText& t : Draw().texts) EXPECT_NE(t.at.y, 311) << t.text;
}

TEST_F(ChartTest, TopFiveListsAndPies) {
    const ChartReading r = Draw();
    std::vector<std::string> uses, times;
    // The x position tells the two lists apart. The time rows also keep their y, because they are
    // drawn in reverse: rank one stands at 341 and each further rank 16 units lower.
    for (const testing::DrawnText& t : r.texts) {
        if (t.at.x == 112) uses.push_back(t.text);
        if (t.at.x == 392) times.push_back(std::to_string(t.at.y) + ":" + t.text);
    }
    EXPECT_EQ(uses, (std::vector<std::string>{"BERT        :     6", "CARL        :     3",
                                              "DORA        :     3", "-EMPTY-     :     0",
                                              "-EMPTY-     :     0"}));
    // Drawn from the fifth line up; one day exactly reads "DAY ".
    EXPECT_EQ(times, (std::vector<std::string>{
                         "405:-EMPTY-     :             0", "389:-EMPTY-     :             0",
                         "373:-EMPTY-     :             0", "357:DORA        :  0 DAYS  5:02",
                         "341:BERT        :  1 DAY   1:01"}));
    EXPECT_EQ(r.Text("Top 5 Users (Number of Uses)")->at, (::qx::ui::Point{10, 423}));
    EXPECT_EQ(r.Text("Top 5 Users (Time In Use)")->color, Rgb(0, 0, 123));

    // 6, 3, 3 of 12: half a turn, then a quarter, then a quarter, counter-clockwise from 3
    // o'clock, radials 80 units from the centre (50, 380).
    const std::vector<testing::DrawnShape> pies = r.ShapesOf(DrawCall::Op::Pie);
    ASSERT_EQ(pies.size(), 5u) << "three slices of uses, two of time";
    EXPECT_EQ(pies[0].rect, (::qx::ui::Rect{10, 340, 90, 420}));
    // Point a is where a slice starts and b where it ends, and each slice starts where the one
    // before it ended. y grows downwards, so three quarters of a turn counter-clockwise is the
    // point below the centre, (50, 460), and the last slice closes the circle at (130, 380).
    EXPECT_EQ(pies[0].a, (::qx::ui::Point{130, 380}));
    EXPECT_EQ(pies[0].b, (::qx::ui::Point{-30, 380}));
    EXPECT_EQ(pies[1].a, (::qx::ui::Point{-30, 380}));
    EXPECT_EQ(pies[1].b, (::qx::ui::Point{50, 460}));
    EXPECT_EQ(pies[2].b, (::qx::ui::Point{130, 380}));
    EXPECT_EQ(pies[0].brush, brushes.red);
    EXPECT_EQ(pies[1].brush, brushes.green);
    EXPECT_EQ(pies[2].brush, brushes.yellow);
    // The slices of uses are drawn first, so index 3 is the first slice of time, in a circle 280
    // units to the right.
    EXPECT_EQ(pies[3].rect, (::qx::ui::Rect{290, 340, 370, 420}));

    // Legend boxes: filled inside their outline, the empty entries with the hatched brushes.
    std::vector<::qx::ui::Brush> legend;
    // x 103 is where the fills of the left legend start; the time list's boxes are left out by it.
    for (const testing::DrawnShape& s : r.ShapesOf(DrawCall::Op::FloodFill))
        if (s.a.x == 103) legend.push_back(s.brush);
    EXPECT_EQ(legend, (std::vector<::qx::ui::Brush>{brushes.red, brushes.green, brushes.yellow,
                                                    brushes.hatchedViolet, brushes.hatchedBlue}));
}

TEST_F(ChartTest, NoTimeInUseDrawsOneHatchedCircle) {
    // With a total of zero there are no shares to divide the circle by, so a whole ellipse
    // replaces the slices. The uses are still there and keep their pie, which is why exactly one
    // ellipse is expected.
    history.byTime = {};
    const std::vector<testing::DrawnShape> ellipses = Draw().ShapesOf(DrawCall::Op::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].rect, (::qx::ui::Rect{290, 340, 370, 420}));
    EXPECT_EQ(ellipses[0].brush, brushes.hatchedRed);
}

TEST_F(ChartTest, TitleTextsAndTheMaximumOfOne) {
    EXPECT_EQ(HistoryRangeText(history),
              "History from Mar 1, 2026 through Mar 31, 2026; 100% Usage = 40 Concurrent Users");
    history.dayFirstDates = true;
    history.graphMaximum = 1;
    EXPECT_EQ(HistoryRangeText(history),
              "History from 1. Mar, 2026 through 31. Mar, 2026; 100% Usage = 1 Concurrent User");
    const ChartReading r = Draw();
    EXPECT_EQ(r.ScaleLines(kLightGrey, 1), (std::vector<int>{305, 55})) << "k = 0 only";
    // The only number left on the scale is the 100% label, at the same place as \" 40\" in the
    // larger scale.
    EXPECT_NE(r.Text("  1"), nullptr);
    EXPECT_EQ(r.Text("  1")->at, (::qx::ui::Point{14, 50}));
    const testing::DrawnText* title = r.Text(HistoryRangeText(history));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->at, (::qx::ui::Point{44, 21}));
    // A display of more than 96 pixels per inch raises the range line.
    canvas.Clear();
    // Draw() has no parameter for the display's resolution, so the style is built by hand. The
    // canvas still reports 96 pixels per inch, so the shift from y 21 to 18 comes from the style's
    // value alone.
    HistoryChartStyle large;
    large.clientWidth = 684;
    large.displayPixelsPerInchY = 120;
    DrawHistoryChart(canvas, history, brushes, large);
    EXPECT_EQ(ChartReading::Of(canvas).Text(HistoryRangeText(history))->at,
              (::qx::ui::Point{44, 18}));
}

TEST_F(ChartTest, PaperHasTheCaptionAndLabelsAtTheLeftEdge) {
    const ChartReading r = Draw(ChartSurface::Paper);
    const testing::DrawnText* caption =
        r.Text("Local History for License WORDPERFECT on Server ALPHA");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->at, (::qx::ui::Point{44, 4}));
    // On screen the same labels start at x 13 and 14; on paper both move to 0 and keep their y.
    EXPECT_EQ(r.Text("  5")->at.x, 0);
    EXPECT_EQ(r.Text(" 40")->at, (::qx::ui::Point{0, 50}));
    EXPECT_EQ(r.Text("100%"), nullptr) << "the percent marks are the screen's";
    EXPECT_EQ(r.Text("BERT        :     6")->at, (::qx::ui::Point{112, 346}));
    // The title box reaches x 605 on paper, the client's right edge on screen.
    EXPECT_EQ(r.ShapesOf(DrawCall::Op::Rectangle).front().rect, (::qx::ui::Rect{0, 0, 605, 40}));
    // Taking the front rectangle relies on the title box being the first one drawn on either
    // surface.
    EXPECT_EQ(Draw().ShapesOf(DrawCall::Op::Rectangle).front().rect,
              (::qx::ui::Rect{0, 0, 684, 40}));
}

TEST_F(ChartTest, WithoutActivityOnlyTheNotice) {
    // Emptying the uses is enough: the day maxima and the times are still filled, yet no grid, bar
    // or pie may appear. The same state arises when a log holds only uses of users who are not in
    // the list.
    history.byUses = {};
    const ChartReading r = Draw();
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0].text, "No License Activity Found To Graph");
    EXPECT_EQ(r.texts[0].at, (::qx::ui::Point{44, 55}));
    EXPECT_TRUE(r.lines.empty());
}

}  // namespace
}  // namespace qx::graphs::ui
