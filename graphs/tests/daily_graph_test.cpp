// The daily activity graph on the headless host, opened on a history gathered from a small
// hand-built log: the 48 half-hour bars (a use over midnight as the table lays it out, a queued
// and a rejected request in one half hour, a logged count with its mark), the text boxes, the
// scale and the hours, "&Toggle View", previous and next day at the ends of the range, both
// window heights, the caption, printing on the host's printer and without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "gathering_support.h"
#include "graphs/history_texts.h"
#include "graphs/ui/daily_graph_drawing.h"
#include "graphs/ui/daily_graph_names.h"
#include "graphs/ui/daily_graph_window.h"
#include "graphs/ui/global_daily_graph_hook.h"
#include "graphs/ui/graph_printing.h"
#include "net/console_context.h"
#include "net/testing/fake_clock.h"
#include "net/testing/recorders.h"
#include "ui/headless/headless_host.h"

namespace qx::graphs::ui {
namespace {

using graphs::testing::At;
using graphs::testing::Event;
using graphs::testing::TallyText;
using loggen::MinuteStamp;
using ::qx::ui::Brush;
using ::qx::ui::Color;
using ::qx::ui::DrawCall;
using ::qx::ui::Font;
using ::qx::ui::Pen;
using ::qx::ui::RecordingCanvas;
using ::qx::ui::Rect;
using ::qx::ui::Rgb;
using ::qx::ui::Window;

constexpr uint32_t kLicense = 0x0A0B0C0D;
constexpr int kYear = 2026;
const Color kGreen = Rgb(0, 255, 0);
const Color kRed = Rgb(255, 0, 0);
const Color kBlack = Rgb(0, 0, 0);
const Color kWhite = Rgb(255, 255, 255);

// What a recording drew, each shape and text with the state it was drawn in.
struct DrawnRect {
    Rect rect;
    Pen pen;
    Brush brush;                      // the selected brush (the outline's fill)
    std::optional<Color> filledWith;  // the FillRect of the same rectangle just before it
};
struct DrawnText {
    std::string text;
    int x = 0, y = 0;
    Font font;
    Color color;
};
struct Drawn {
    std::vector<DrawnRect> rects;
    std::vector<DrawnText> texts;
    std::vector<DrawCall> lines;  // LineTo calls with the MoveTo point in `b`
    std::vector<Pen> linePens;
};

Drawn Read(const RecordingCanvas& canvas) {
    Drawn d;
    Pen pen;
    Brush brush;
    Font font;
    Color color;
    ::qx::ui::Point from;
    const std::vector<DrawCall>& calls = canvas.Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
        const DrawCall& c = calls[i];
        switch (c.op) {
            case DrawCall::Op::SetPen: pen = c.pen; break;
            case DrawCall::Op::SetBrush: brush = c.brush; break;
            case DrawCall::Op::SetFont: font = c.font; break;
            case DrawCall::Op::SetTextColor: color = c.color; break;
            case DrawCall::Op::MoveTo: from = c.a; break;
            case DrawCall::Op::LineTo: {
                DrawCall line = c;
                line.b = from;
                d.lines.push_back(line);
                d.linePens.push_back(pen);
                from = c.a;
                break;
            }
            case DrawCall::Op::Rectangle: {
                DrawnRect r{c.rect, pen, brush, std::nullopt};
                for (size_t j = i; j-- > 0;) {  // the fill just before, past pen and brush
                    if (calls[j].op == DrawCall::Op::FillRect) {
                        if (calls[j].rect == c.rect) r.filledWith = calls[j].brush.color;
                        break;
                    }
                    if (calls[j].op != DrawCall::Op::SetPen &&
                        calls[j].op != DrawCall::Op::SetBrush)
                        break;
                }
                d.rects.push_back(r);
                break;
            }
            case DrawCall::Op::TextOut:
                d.texts.push_back(DrawnText{c.text, c.a.x, c.a.y, font, color});
                break;
            default: break;
        }
    }
    return d;
}

// The bars: rectangles standing on the base line.
std::vector<DrawnRect> Bars(const Drawn& d) {
    std::vector<DrawnRect> bars;
    for (const DrawnRect& r : d.rects)
        if (r.rect.bottom == 184) bars.push_back(r);
    return bars;
}

const DrawnText* TextAt(const Drawn& d, int x, int y) {
    for (const DrawnText& t : d.texts)
        if (t.x == x && t.y == y) return &t;
    return nullptr;
}

// The scale's labels at x (19 on screen, 0 on paper), top to bottom as drawn: the grid lines
// from the bottom up, then the maximum.
std::vector<std::string> ScaleLabels(const Drawn& d, int x) {
    std::vector<std::string> labels;
    for (const DrawnText& t : d.texts)
        if (t.x == x) labels.push_back(t.text);
    return labels;
}

class DailyGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        history.SelectionOpened();
        history.ClearForGathering();
        history.license = "WORD";
        history.range.days = 5;  // day slots 0..5: from 01:00 on the 5th of March
        history.range.end = At(kYear, 3, 10, 22, 59, 59);
        history.range.start = HistoryRangeStart(history.range.end, history.range.days);
        Gather({
            // 23:10 on the 6th to 00:40 on the 7th, 5 in use: the end (00:59) lies in row 1
            // (from 01:00 on the 6th) at slot 1; the walk back goes through slot 0 of row 1
            // into slots 47 and 46 of row 0.
            Event(1, kLicense, 0x11, kYear, {3, 6, 23, 10}, {3, 7, 0, 40}, 5),
            // Saturday the 7th (row 2): 10:10 to 10:40 with 4 in use marks slot 21 and counts
            // one running use in slot 20.
            Event(1, kLicense, 0x22, kYear, {3, 7, 10, 10}, {3, 7, 10, 40}, 4),
            // A queued and a rejected request in the half hour from 14:00, and five more
            // queued ones there: 7 in slot 28, above the day's 4 in use.
            Event(3, kLicense, 0x11, kYear, {3, 7, 14, 5}, {}, 0),
            Event(2, kLicense, 0x22, kYear, {3, 7, 14, 20}, {}, 0),
            Event(3, kLicense, 0x22, kYear, {3, 7, 14, 21}, {}, 0),
            Event(3, kLicense, 0x22, kYear, {3, 7, 14, 22}, {}, 0),
            Event(3, kLicense, 0x22, kYear, {3, 7, 14, 23}, {}, 0),
            Event(3, kLicense, 0x22, kYear, {3, 7, 14, 24}, {}, 0),
            Event(2, kLicense, 0x22, kYear, {3, 7, 14, 25}, {}, 0),
            // Only a queued request on the 9th (row 4): no use, no activity.
            Event(3, kLicense, 0x11, kYear, {3, 9, 9, 0}, {}, 0),
        });
        context = std::make_unique<net::ConsoleContext>(host, hooks);
        context->state().ServerName = "ALPHA";
        context->state().Caption = "Quorumix on Server ALPHA";
        session = std::make_unique<console::ConsoleSession>(*context, host);
    }

    void Gather(const std::vector<loggen::MeterEvent>& events) {
        graphs::testing::WriteLog(dir.path() / "METER.LOG", events);
        UserTally tally = UserTally::FromTexts({TallyText("ALICE", 0x11), TallyText("BOB", 0x22)});
        HistoryGathering gathering(history, tally, kLicense,
                                   reports::LicenseIdOrder::LeastSignificantFirst);
        ASSERT_EQ(GatherHistory({{"SYS:\\SYSTEM\\METER.LOG", dir.path() / "METER.LOG"}}, gathering,
                                scan, false),
                  0);
    }

    Window* Open(int day) {
        EXPECT_TRUE(OpenDailyGraph(*session, history, day));
        return host.FindWindow(kGraph1ViewClass);
    }
    Drawn Paint(Window& w) { return Read(*host.PaintWindow(w)); }
    const ::qx::ui::ChildButton* ToggleButton(Window& w) {
        for (const auto& b : w.Buttons())
            if (b.id == kToggleViewCommand) return &b;
        return nullptr;
    }
    bool ToggleShown(Window& w) {
        const auto* b = ToggleButton(w);
        return b && b->visible;
    }

    graphs::testing::FixedZone zone{"UTC"};
    net::testing::FakeClock clock;  // the platform clock stands still: nothing here reads it
    graphs::testing::TempLogDir dir;
    graphs::testing::ScanHost scan;
    LocalHistory history;
    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    net::testing::RecordingWindowHooks hooks;
    std::unique_ptr<net::ConsoleContext> context;
    std::unique_ptr<console::ConsoleSession> session;
};

TEST_F(DailyGraphTest, OpensOnTheDayWithItsCaptionMenuAndToggleButton) {
    Window* w = Open(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Viewing Activity of Saturday, March  7");
    EXPECT_EQ(w->Spec().x, 0);
    EXPECT_EQ(w->Spec().y, 180);
    EXPECT_EQ(w->Spec().width, 640);
    EXPECT_EQ(w->Spec().menuName, "Graph1ViewMenu");
    EXPECT_TRUE(w->MenuBar().IsEnabled(kPreviousDayCommand));
    EXPECT_TRUE(w->MenuBar().IsEnabled(kNextDayCommand));
    ASSERT_TRUE(ToggleShown(*w));
    // t = 5 x 12 = 60, below 156: width 60 + 48 = 108, at x 148 + 108.
    EXPECT_EQ(ToggleButton(*w)->rect, (Rect{256, 216, 364, 248}));
    EXPECT_EQ(ToggleButton(*w)->text, "&Toggle View");
    EXPECT_TRUE(host.MessageTexts().empty());
}

TEST_F(DailyGraphTest, TheWindowIsTallerOnScreensOfAHundredPixelsPerInch) {
    struct Case {
        int pixelsPerInchY;
        int height;
    };
    for (const Case c : {Case{96, 300}, Case{99, 300}, Case{100, 320}, Case{120, 320}}) {
        session->pictures.pixelsPerInchY = c.pixelsPerInchY;
        Window* w = Open(2);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Spec().height, c.height) << c.pixelsPerInchY;
        CloseDailyGraph(*session);
        EXPECT_EQ(host.FindWindow(kGraph1ViewClass), nullptr);
    }
}

TEST_F(DailyGraphTest, TheDayDrawsItsHalfHourBarsOnTheScaleOfTheLargerMaximum) {
    Window* w = Open(2);
    ASSERT_NE(w, nullptr);
    const Drawn d = Paint(*w);
    // A = 4 in use, Q = 7 queued or rejected: M = 7, k = 160000 / 7 = 22857.
    const std::vector<DrawnRect> bars = Bars(d);
    ASSERT_EQ(bars.size(), 3u);
    // Slot 20 (10:00), one running use: 22857 / 1000 = 22 units, x 40 + 12 x 20.
    EXPECT_EQ(bars[0].rect, (Rect{280, 162, 285, 184}));
    EXPECT_EQ(bars[0].filledWith, kGreen);
    // Slot 21 (10:30), the logged 0x8000 | 4 drawn as 4: 91 units.
    EXPECT_EQ(bars[1].rect, (Rect{292, 93, 297, 184}));
    EXPECT_EQ(bars[1].filledWith, kGreen);
    // Slot 28 (14:00), the queue/reject bar beside the (empty) in-use bar: the full 159.
    EXPECT_EQ(bars[2].rect, (Rect{381, 25, 386, 184}));
    EXPECT_EQ(bars[2].filledWith, kRed);
    for (const DrawnRect& b : bars) {
        EXPECT_EQ(b.pen, Pen::Solid(1, kBlack)) << "outlined with the thin black pen";
        EXPECT_EQ(b.brush.kind, Brush::Kind::Null) << "on screen filled first, then outlined";
    }
    const DrawnText* inUse = TextAt(d, 40, 224);
    ASSERT_NE(inUse, nullptr);
    EXPECT_EQ(inUse->text, "Today's Maximum In-Use:    4");
    EXPECT_EQ(inUse->color, kGreen);
    EXPECT_EQ(inUse->font, (Font{"MS Sans Serif", 14, 6, 700}));
    const DrawnText* queued = TextAt(d, 384, 224);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->text, "Queues/Rejects (most in half hour):    7");
    EXPECT_EQ(queued->color, kRed);
    // Each box: outlined with the heavy pen, flood-filled black inside.
    EXPECT_EQ(d.rects[0].rect, (Rect{35, 219, 40 + 6 * 28, 244}));
    EXPECT_EQ(d.rects[0].pen, Pen::Solid(3, kBlack));
    EXPECT_EQ(d.rects[1].rect, (Rect{379, 219, 384 + 6 * 40, 244}));
    const auto& lines = host.PaintWindow(*w)->Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FloodFill 40 224 #000000"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FillRect 0 0 640 300 solid #c0c0c0"),
              lines.end())
        << "the client area is light grey";
}

TEST_F(DailyGraphTest, AUseOverMidnightIsDrawnWhereTheTableLaysItOut) {
    // Row 0 holds the use's first hour, 23:00-23:59, in slots 46 and 47 (one running use each;
    // A = 1 reaches the top).
    Window* w = Open(0);
    ASSERT_NE(w, nullptr);
    std::vector<DrawnRect> bars = Bars(Paint(*w));
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].rect, (Rect{40 + 12 * 46, 24, 45 + 12 * 46, 184}));
    EXPECT_EQ(bars[1].rect, (Rect{40 + 12 * 47, 24, 45 + 12 * 47, 184}));
    // Row 1 holds its end in the small hours: slot 0 with one running use and slot 1 with the
    // logged 0x8005, drawn as 5 (M = 5: 160 and 32 units).
    w->UserCommand(kNextDayCommand);
    EXPECT_EQ(w->Caption(), "Viewing Activity of Friday, March  6");
    bars = Bars(Paint(*w));
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].rect, (Rect{40, 152, 45, 184}));
    EXPECT_EQ(bars[1].rect, (Rect{52, 24, 57, 184}));
}

TEST_F(DailyGraphTest, TheScaleDividesTheMaximumIntoStepsAndLabelsTheHours) {
    struct Case {
        uint16_t maximum;
        unsigned step;
        std::vector<std::string> labels;  // grid lines from the bottom up, then the top
        std::vector<int> ys;              // the grid lines' heights
    };
    const std::vector<Case> cases = {
        {1, 1, {"  1"}, {}},
        {7, 1, {"  1", "  2", "  3", "  4", "  5", "  6", "  7"}, {162, 139, 116, 93, 70, 47}},
        {40,
         5,
         {"  5", " 10", " 15", " 20", " 25", " 30", " 35", " 40"},
         {164, 144, 124, 104, 84, 64, 44}},
        // 260: a step of 50 gives five equal parts of 52.
        {260, 50, {" 52", "104", "156", "208", "260"}, {152, 120, 88, 56}},
        {501, 100, {"100", "200", "300", "400", "501"}, {152, 120, 88, 56}},
    };
    const console::helpers::SharedBrushes brushes = console::helpers::CreateSharedBrushes(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        EXPECT_EQ(DayScaleStep(c.maximum), c.step);
        LocalDay day;
        day.inUse[0] = day.maxInUse = c.maximum;
        RecordingCanvas canvas;
        DrawDay(canvas, DayDrawing{.brushes = &brushes, .local = &day});
        const Drawn d = Read(canvas);
        EXPECT_EQ(ScaleLabels(d, 19), c.labels);
        std::vector<int> grid;
        for (size_t i = 0; i < d.lines.size(); ++i)
            if (d.linePens[i].color == Rgb(128, 128, 128)) {
                EXPECT_EQ(d.lines[i].b.x, 35);
                EXPECT_EQ(d.lines[i].a.x, 611);
                grid.push_back(d.lines[i].a.y);
            }
        EXPECT_EQ(grid, c.ys);
        EXPECT_EQ(TextAt(d, 19, 19)->text, c.labels.back()) << "the top label stands at 19";
        EXPECT_EQ(TextAt(d, 19, 19)->font, (Font{"Arial", 11, 0, 400}));
    }
}

TEST_F(DailyGraphTest, TheHoursReadAsTwelveHourTimesOrAsTheTwentyFourWithDayFirstDates) {
    const console::helpers::SharedBrushes brushes = console::helpers::CreateSharedBrushes(false);
    LocalDay day;
    day.inUse[0] = day.maxInUse = 3;
    for (const bool dayFirst : {false, true}) {
        RecordingCanvas canvas;
        DrawDay(canvas, DayDrawing{.brushes = &brushes, .local = &day, .dayFirstDates = dayFirst});
        const Drawn d = Read(canvas);
        std::vector<std::string> hours;
        for (int j = 0; j < 24; ++j) {
            const DrawnText* t = TextAt(d, 36 + 24 * j, 196);
            ASSERT_NE(t, nullptr) << j;
            hours.push_back(t->text);
        }
        const std::vector<std::string> twelve = {"0a", "1", "2",  "3",  "4",  "5", "6",  "7",
                                                 "8",  "9", "10", "11", "12", "1", "2",  "3",
                                                 "4",  "5", "6",  "7",  "8",  "9", "10", "11p"};
        std::vector<std::string> twentyFour;
        for (int j = 0; j < 24; ++j) twentyFour.push_back(std::to_string(j));
        EXPECT_EQ(hours, dayFirst ? twentyFour : twelve);
    }
}

TEST_F(DailyGraphTest, ToggleViewShowsTheInUseBarsAloneTwiceAsWideAndKeepsForTheNextGraph) {
    Window* w = Open(2);
    ASSERT_NE(w, nullptr);
    w->UserCommand(kToggleViewCommand);
    Drawn d = Paint(*w);
    // The scale follows A = 4 alone: k = 40000, slot 20 is 40 units, slot 21 the full 160.
    std::vector<DrawnRect> bars = Bars(d);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].rect, (Rect{280, 144, 290, 184}));
    EXPECT_EQ(bars[1].rect, (Rect{292, 24, 302, 184}));
    for (const DrawnRect& b : bars) EXPECT_EQ(b.filledWith, kGreen);
    EXPECT_EQ(TextAt(d, 19, 19)->text, "  4");
    EXPECT_EQ(TextAt(d, 384, 224)->text, "Queues/Rejects (most in half hour):    7")
        << "the summary still names the queues";

    // The next daily graph opens in the same view; toggling again brings the red bars back.
    CloseDailyGraph(*session);
    w = Open(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Bars(Paint(*w)).size(), 2u);
    w->UserCommand(kToggleViewCommand);
    d = Paint(*w);
    EXPECT_EQ(Bars(d).size(), 3u);
    EXPECT_EQ(TextAt(d, 19, 19)->text, "  7");
}

TEST_F(DailyGraphTest, PreviousAndNextStopAtTheFirstAndTheLastDay) {
    Window* w = Open(0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->MenuBar().IsEnabled(kPreviousDayCommand));
    EXPECT_TRUE(w->MenuBar().IsEnabled(kNextDayCommand));
    w->UserCommand(kPreviousDayCommand);  // grayed: nothing happens
    EXPECT_EQ(w->Caption(), "Viewing Activity of Thursday, March  5");
    w->UserCommand(kNextDayCommand);
    EXPECT_EQ(w->Caption(), "Viewing Activity of Friday, March  6");
    EXPECT_TRUE(w->MenuBar().IsEnabled(kPreviousDayCommand));
    w->UserCommand(kPreviousDayCommand);
    EXPECT_EQ(w->Caption(), "Viewing Activity of Thursday, March  5");

    // Opening it again moves the open window; a day beyond the range is the last day.
    ASSERT_TRUE(OpenDailyGraph(*session, history, 99));
    EXPECT_EQ(host.FindWindow(kGraph1ViewClass), w) << "the same window";
    EXPECT_EQ(w->Caption(), "Viewing Activity of Tuesday, March 10");
    EXPECT_TRUE(w->MenuBar().IsEnabled(kPreviousDayCommand));
    EXPECT_FALSE(w->MenuBar().IsEnabled(kNextDayCommand));
    w->UserCommand(kNextDayCommand);
    EXPECT_EQ(w->Caption(), "Viewing Activity of Tuesday, March 10");
    w->UserCommand(kPreviousDayCommand);
    EXPECT_EQ(w->Caption(), "Viewing Activity of Monday, March  9");
    EXPECT_TRUE(w->MenuBar().IsEnabled(kNextDayCommand));

    // A history of a single day slot: both are gray.
    history.range.days = 0;
    ASSERT_TRUE(OpenDailyGraph(*session, history, 3));
    EXPECT_EQ(w->Caption(), "Viewing Activity of Thursday, March  5");
    EXPECT_FALSE(w->MenuBar().IsEnabled(kPreviousDayCommand));
    EXPECT_FALSE(w->MenuBar().IsEnabled(kNextDayCommand));
}

TEST_F(DailyGraphTest, ADayWithoutUsesSaysSoAndHasNoToggleButton) {
    Window* w = Open(2);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ToggleShown(*w));
    // The 8th has nothing, the 9th only a queued request: neither has activity.
    for (int day : {3, 4}) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(OpenDailyGraph(*session, history, day));
        EXPECT_FALSE(ToggleShown(*w));
        w->UserCommand(kToggleViewCommand);  // a hidden button does nothing
        const Drawn d = Paint(*w);
        EXPECT_TRUE(Bars(d).empty());
        ASSERT_EQ(d.texts.size(), 1u);
        EXPECT_EQ(d.texts[0].text, "No activity found on today's date.");
        EXPECT_EQ(d.texts[0].color, kWhite);
        ASSERT_EQ(d.rects.size(), 1u);
        EXPECT_EQ(d.rects[0].rect, (Rect{35, 219, 40 + 6 * 34, 244}));
        const auto lines = host.PaintWindow(*w)->Lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "SetBrush solid #ff0000"), lines.end());
    }
    EXPECT_FALSE(history.dayGraphInUseOnly);
    ASSERT_TRUE(OpenDailyGraph(*session, history, 2));
    EXPECT_TRUE(ToggleShown(*w)) << "back with the activity";
}

TEST_F(DailyGraphTest, DayFirstDatesPutTheDayBeforeTheMonthInTheCaption) {
    history.dayFirstDates = true;
    Window* w = Open(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Viewing Activity of Saturday,  7. March");
}

TEST_F(DailyGraphTest, WithoutTheHalfHourTableThereIsNoDailyGraph) {
    history.halfHours.reset();
    EXPECT_FALSE(OpenDailyGraph(*session, history, 2));
    EXPECT_EQ(host.FindWindow(kGraph1ViewClass), nullptr);
}

TEST_F(DailyGraphTest, TheTableGoingWhileTheGraphIsOpenLeavesAnEmptyGreyWindow) {
    Window* w = Open(2);
    ASSERT_NE(w, nullptr);
    history.halfHours.reset();
    const auto canvas = host.PaintWindow(*w);
    EXPECT_TRUE(canvas->Texts().empty());
    EXPECT_TRUE(Read(*canvas).rects.empty());
}

TEST_F(DailyGraphTest, PrintSendsTheDayWithItsTitleToTheDefaultPrinter) {
    Window* w = Open(2);
    ASSERT_NE(w, nullptr);
    w->UserCommand(kDayPrintCommand);
    EXPECT_TRUE(host.MessageTexts().empty());
    ASSERT_EQ(host.Printed().size(), 1u);
    const auto& doc = host.Printed()[0];
    EXPECT_EQ(doc.name, "QUORUMIX Local History document");
    EXPECT_TRUE(doc.ended);
    ASSERT_EQ(doc.pages.size(), 1u);
    const RecordingCanvas& page = *doc.pages[0];
    // 600 x 460 units onto 7.5 x 10 inches of the 300-dpi printer.
    ASSERT_FALSE(page.Calls().empty());
    EXPECT_EQ(page.Calls()[0].op, DrawCall::Op::SetMapping);
    EXPECT_EQ(page.Calls()[0].mapping.windowExtent, (::qx::ui::Size{600, 460}));
    EXPECT_EQ(page.Calls()[0].mapping.viewportExtent, (::qx::ui::Size{2250, 3000}));
    const Drawn d = Read(page);
    const DrawnText* title = TextAt(d, 25, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text,
              "Viewing Activity of Saturday, March  7 for License WORD on Server ALPHA");
    EXPECT_EQ(title->font, (Font{"Arial", 9, 0, 700}));
    EXPECT_EQ(title->color, kBlack);
    // The printed variant: the second box further left, the labels at 0, the print font.
    ASSERT_NE(TextAt(d, 354, 224), nullptr);
    EXPECT_EQ(TextAt(d, 354, 224)->text, "Queues/Rejects (most in half hour):    7");
    EXPECT_EQ(TextAt(d, 40, 224)->font, (Font{"Arial", -8, 0, 700}));
    EXPECT_EQ(TextAt(d, 0, 19)->text, "  7");
    // The same bars, each one rectangle with the thin pen and its brush.
    const std::vector<DrawnRect> bars = Bars(d);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[1].rect, (Rect{292, 93, 297, 184}));
    EXPECT_EQ(bars[1].brush, Brush::Solid(kGreen));
    EXPECT_EQ(bars[2].brush, Brush::Solid(kRed));
    for (const DrawnRect& b : bars) {
        EXPECT_EQ(b.pen, Pen::Solid(1, kBlack));
        EXPECT_FALSE(b.filledWith);
    }
    const auto lines = page.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "FillRect 0 0 640 300 solid #c0c0c0"), 0)
        << "no grey on paper";
}

TEST_F(DailyGraphTest, WithoutAPrinterPrintSaysItCannotStart) {
    host.SetPrinter(std::nullopt);
    Window* w = Open(2);
    ASSERT_NE(w, nullptr);
    w->UserCommand(kDayPrintCommand);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    const auto& box = host.MessageBoxes()[0].request;
    EXPECT_EQ(box.text, "Unable to start print job");
    EXPECT_EQ(box.icon, ::qx::ui::MessageIcon::Error);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.owner, w->Id());
    EXPECT_TRUE(host.Printed().empty());
}

TEST_F(DailyGraphTest, DoneAndTheHistoryWindowCloseIt) {
    Window* w = Open(2);
    ASSERT_NE(w, nullptr);
    w->UserCommand(kDayDoneCommand);
    EXPECT_TRUE(w->Closed());
    EXPECT_EQ(host.FindWindow(kGraph1ViewClass), nullptr);
    ASSERT_NE(Open(1), nullptr) << "a new one opens after Done";
    CloseDailyGraph(*session);
    EXPECT_EQ(host.FindWindow(kGraph1ViewClass), nullptr);
    CloseDailyGraph(*session);  // nothing open: nothing happens
}

TEST_F(DailyGraphTest, TheGlobalDayIsNotPartOfThisBuild) {
    EXPECT_FALSE(OpenGlobalDailyGraph(*session, 0, 3, "WORD"));
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{kGlobalDailyGraphNotAvailableText});
    EXPECT_EQ(host.FindWindow(kGraph1ViewClass), nullptr);
    // A global day draws nothing on its grey window.
    const console::helpers::SharedBrushes brushes = console::helpers::CreateSharedBrushes(false);
    LocalDay day;
    day.inUse[0] = day.maxInUse = 3;
    RecordingCanvas canvas;
    DrawDay(canvas, DayDrawing{.brushes = &brushes, .mode = DayGraphMode::Global, .local = &day});
    EXPECT_TRUE(canvas.Texts().empty());
}

}  // namespace
}  // namespace qx::graphs::ui
