// The history graph window on the headless host, over an in-memory bindery: its caption and the
// lifetime of the history's tables, SELECT_GRAPH_MAX with its limits and refusals, a click on a
// day (the day index handed to the daily graph), printing on the default printer and without
// one, and "Save As Picture..." writing a PNG or a one-page PDF, refusing a path it cannot
// write or one that leaves the server's volume.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "catalog/console_resources.h"
#include "chart_reading.h"
#include "console/console_session.h"
#include "graphs/history_texts.h"
#include "graphs/ui/graph_picture_save.h"
#include "graphs/ui/history_window.h"
#include "graphs/ui/history_window_hook.h"
#include "graphs/ui/select_graph_max_dialog.h"
#include "graphs/ui/select_history_license_dialog.h"
#include "net/testing/fake_clock.h"
#include "testing/fake_bindery.h"
#include "testing/scratch.h"
#include "ui/headless/headless_host.h"

namespace qx::graphs::ui {
namespace {

namespace fs = std::filesystem;
using ::qx::ui::Dialog;
using testing::ChartReading;

// The eight bytes that open each PNG file. None of them is zero, so the C string compares whole
// against the eight characters that FileStart returns.
constexpr const char* kPngMagic = "\x89PNG\r\n\x1a\n";

// Returns at most the first `bytes` bytes of the file. The string is cut to what was really read,
// so a short or absent file gives a shorter or empty string and the comparison fails cleanly
// instead of matching on padding.
std::string FileStart(const fs::path& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string start(bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    start.resize(static_cast<size_t>(in.gcount()));
    return start;
}

// Builds a one-server network in a scratch directory and a ready gathered history, so that each
// test starts at the point where the graph window can open. The host records what is painted,
// printed, asked and shown; the tests script the answers first, then send a command, then read the
// records.
struct HistoryWindowTest : ::testing::Test {
    HistoryWindowTest() {
        ::setenv("QX_NETWORK", dir.path().c_str(), 1);
        // The save tests write into SYS:\PICS, so the directory has to exist on the server's
        // volume beforehand.
        fs::create_directories(dir.path() / "servers/ALPHA/volumes/SYS/PICS");
        std::ofstream(dir.path() / "network.json")
            << R"({"servers":[{"name":"ALPHA","kind":"NW3"}]})";
        // 31 March 2026, 22:59:59: tm_year counts from 1900 and tm_mon from 0. The zone member is
        // built before this body runs, so mktime works in the fixed zone and the range does not
        // depend on the machine.
        std::tm tm{};
        tm.tm_year = 126;
        tm.tm_mon = 2;
        tm.tm_mday = 31;
        tm.tm_hour = 22;
        tm.tm_min = 59;
        tm.tm_sec = 59;
        history.license = "WORDPERFECT";
        history.range.days = 30;
        history.range.end = std::mktime(&tm);
        history.range.start = HistoryRangeStart(history.range.end, 30);
        // Days are indexed from 0, so day 0 is left without a bar and day 1 is the first that has
        // one, which the focus test relies on. Day 3, at 41, lies one above the graph maximum of
        // 40.
        history.dayMaxima[1] = 20;
        history.dayMaxima[3] = 41;
        history.byUses[0] = TopUser{0, 6, "BERT\t"};
        history.byTime[0] = TopUser{0, 3600, "BERT\t"};
        // Puts the history in the state it has while its selection is open, with the half-hour
        // table present. A test that calls SelectionClosed later can then see whether the window
        // alone keeps the table.
        history.SelectionOpened();
        // What a picture would hold: the recorded drawing, and a file that starts as a PNG.
        host.SetImageRenderer([this](const ::qx::ui::RecordingCanvas& canvas, ::qx::ui::Size size,
                                     const std::string& path) {
            // The drawing is recorded before the file is opened, so `pictures` counts attempts to
            // render, even if the write then fails.
            pictures.push_back(ChartReading::Of(canvas));
            pictureSizes.push_back(size);
            std::ofstream out(path, std::ios::binary);
            out << kPngMagic << "recorded";
            // A stream that could not be opened or written converts to false, which reports the
            // failed save to the host.
            return static_cast<bool>(out);
        });
    }
    // The environment belongs to the whole process, so the variable is removed lest later tests
    // look for a network in a deleted directory.
    ~HistoryWindowTest() override { ::unsetenv("QX_NETWORK"); }

    ::qx::ui::Window& Open() {
        // The window works through a reference to this procedure, so the fixture owns it and it
        // outlives the call to Open.
        procedure = std::make_unique<HistoryWindow>(session, history);
        // Replaces the opening of the daily graph with a record of the day index, so a click can
        // be checked without a second window.
        procedure->SetDayOpener([this](int day) {
            daysOpened.push_back(day);
            return true;
        });
        window = host.OpenWindow(HistoryWindowSpec(session), *procedure);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Looks for a part of any recorded message. Messages pile up until ClearRecords, so a loop
    // over cases must clear them between rounds.
    bool Showed(const std::string& text) const {
        for (const std::string& t : host.MessageTexts())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }

    qx::testing::FixedZone zone{"UTC"};
    qx::testing::TestDirectory dir{"qxgraphs"};
    net::testing::FakeClock clock;
    qx::testing::FakeBindery bindery;
    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    // Built from the bindery and the host, so it must stay declared after both: members are
    // constructed in this order and destroyed in reverse.
    console::ConsoleSession session{bindery.Context(), host};
    LocalHistory history;
    std::unique_ptr<HistoryWindow> procedure;
    ::qx::ui::Window* window = nullptr;
    std::vector<int> daysOpened;
    std::vector<ChartReading> pictures;
    std::vector<::qx::ui::Size> pictureSizes;
};

// The history's tables have two users, the selection and the window, and go when both are
// finished. The test closes the selection first and the window second, and checks the table after
// each step.
TEST_F(HistoryWindowTest, OpensOnTheHistoryAndReleasesItWhenDone) {
    ::qx::ui::Window& w = Open();
    EXPECT_EQ(w.Caption(), "Local History for License WORDPERFECT on Server ALPHA");
    EXPECT_EQ(w.ClassName(), "HistoryViewClass");
    EXPECT_EQ(w.Spec().menuName, "HistoryGraphMenu");
    EXPECT_TRUE(history.historyWindowOpen);
    EXPECT_TRUE(IsHistoryWindowOpen(session, history));
    const ChartReading painted = ChartReading::Of(*host.PaintWindow(w));
    EXPECT_NE(painted.Text(HistoryRangeText(history)), nullptr);
    for (int id : {kHistoryDoneCommand, kHistoryPrintCommand, kHistorySavePictureCommand,
                   kChangeGraphMaximumCommand})
        EXPECT_TRUE(w.MenuBar().CanChoose(id)) << id;
    // The first window has set historyWindowOpen, so a second request answers false and leaves the
    // first in place.
    EXPECT_FALSE(OpenHistoryWindow(session, history)) << "one history window at a time";

    history.SelectionClosed();
    EXPECT_TRUE(history.halfHours) << "the window still shows the half-hour table";
    w.UserCommand(kHistoryDoneCommand);
    EXPECT_TRUE(w.Closed());
    EXPECT_FALSE(history.historyWindowOpen);
    EXPECT_TRUE(history.license.empty());
    EXPECT_FALSE(history.halfHours);
}

// An empty license means there is no history to show: the paint makes no canvas call at all,
// rather than drawing empty axes.
TEST_F(HistoryWindowTest, NothingIsPaintedWithoutALicense) {
    ::qx::ui::Window& w = Open();
    history.license.clear();
    EXPECT_TRUE(host.PaintWindow(w)->Calls().empty());
}

TEST_F(HistoryWindowTest, ChangeGraphingMaximumTakesWholeNumbersUpToAThousand) {
    struct Case {
        std::string typed;
        bool refused;
        uint16_t maximum;  // after the dialog
    };
    // Blanks around a number are accepted, 0 is raised to 1, and 5000 is lowered to 1000.
    // 99999999999 does not fit 32 bits and must also end at 1000, not wrap to some small value.
    // Empty, signed, fractional or other text is refused and leaves the 40 set before each round.
    const Case cases[] = {
        {"25", false, 25},     {" 60 ", false, 60},   {"0", false, 1},
        {"1000", false, 1000}, {"5000", false, 1000}, {"99999999999", false, 1000},
        {"", true, 40},        {"abc", true, 40},     {"-3", true, 40},
        {"2.5", true, 40},
    };
    ::qx::ui::Window& w = Open();
    for (const Case& c : cases) {
        // Starting each round at 40 gives the dialog a known text to show and makes an unchanged
        // maximum recognisable after a refusal.
        history.graphMaximum = 40;
        host.ClearRecords();
        std::string shown;
        bool endedByOk = false;
        // Only stores the script; it runs inside the UserCommand below, when the dialog opens. It
        // must therefore be set first, and the locals it captures by reference are still alive
        // then.
        host.AnswerDialog(SelectGraphMaxDialog::kTemplate, [&](Dialog& d) {
            shown = d.Text(kGraphMaximumEdit);
            d.UserType(kGraphMaximumEdit, c.typed);
            d.UserClick(1);
            // Noted before Cancel is clicked, since a refused number keeps the dialog open.
            // Without the Cancel that follows, the dialog would have no way to end.
            endedByOk = d.Ended();
            if (!d.Ended()) d.UserClick(2);
        });
        w.UserCommand(kChangeGraphMaximumCommand);
        EXPECT_EQ(shown, "40") << c.typed;
        EXPECT_EQ(endedByOk, !c.refused) << c.typed;
        EXPECT_EQ(history.graphMaximum, c.maximum) << c.typed;
        EXPECT_EQ(Showed(kGraphMaximumNotANumberText), c.refused) << c.typed;
    }
    // The repaint follows the new maximum.
    history.graphMaximum = 40;
    host.AnswerDialog(SelectGraphMaxDialog::kTemplate, [](Dialog& d) {
        d.UserType(kGraphMaximumEdit, "100");
        d.UserClick(1);
    });
    w.UserCommand(kChangeGraphMaximumCommand);
    EXPECT_NE(ChartReading::Of(*host.PaintWindow(w)).Text("100"), nullptr);
}

TEST_F(HistoryWindowTest, HelpOfTheMaximumDialogAndItsMessage) {
    ::qx::ui::Window& w = Open();
    host.AnswerDialog(SelectGraphMaxDialog::kTemplate, [](Dialog& d) {
        // 199 is the help button; 2 then cancels, so the maximum must come out unchanged.
        d.UserClick(199);
        d.UserClick(2);
    });
    w.UserCommand(kChangeGraphMaximumCommand);
    ASSERT_EQ(host.HelpRequests().size(), 1u);
    EXPECT_EQ(host.HelpRequests()[0].context, 122u);
    // Whether the help can be shown depends on the machine, so the error message is expected only
    // when the host reports that it was not.
    if (!host.HelpRequests()[0].shown)
        EXPECT_TRUE(Showed("Error, Help Unavailable, make sure QUORUMIX.HLP"));
    EXPECT_EQ(history.graphMaximum, 40);
}

TEST_F(HistoryWindowTest, AClickOnADayOpensItsDailyGraphAndMovesTheFocus) {
    ::qx::ui::Window& w = Open();  // pitch 570 / 31 = 18
    EXPECT_EQ(procedure->FocusDay(), 1) << "the first day with a bar";
    // The rectangle reaches just outside the day's 18-pixel slot. For day 1 the slot starts at 30
    // + 18 = 48 and ends at 66, giving 46 to 67; for day 30 it starts at 570 and ends at 588,
    // giving 568 to 589.
    EXPECT_EQ(ChartReading::Of(*host.PaintWindow(w)).focusRects,
              (std::vector<::qx::ui::Rect>{{46, 57, 67, 303}}));
    // x is 86 here, and (86 - 30) / 18 is 3, the index passed to the opener.
    w.UserMouseDown({30 + 18 * 3 + 2, 200});
    w.UserMouseDown({29, 200});   // left of the plot
    w.UserMouseDown({100, 306});  // below the 0% line
    w.UserMouseDown({100, 200}, ::qx::ui::MouseButton::Right);
    // (605 - 30) / 18 is 31, one past the last index, so the day is held at 30.
    w.UserMouseDown({605, 56});  // right of the last bar: the last day
    EXPECT_EQ(daysOpened, (std::vector<int>{3, 30}));
    EXPECT_EQ(procedure->FocusDay(), 30);
    EXPECT_EQ(ChartReading::Of(*host.PaintWindow(w)).focusRects,
              (std::vector<::qx::ui::Rect>{{568, 57, 589, 303}}));

    history.halfHours.reset();  // no half-hour data: no daily graph to open
    // x = 100 falls on day 3, since 70 / 18 is 3. That day opened before, so the absent table
    // alone stops the click.
    w.UserMouseDown({100, 200});
    EXPECT_EQ(daysOpened.size(), 2u);
}

TEST_F(HistoryWindowTest, PrintsOnePageOnTheDefaultPrinter) {
    ::qx::ui::Window& w = Open();
    w.UserCommand(kHistoryPrintCommand);
    ASSERT_EQ(host.Printed().size(), 1u);
    const auto& document = host.Printed()[0];
    EXPECT_EQ(document.name, "QUORUMIX Local History document");
    EXPECT_TRUE(document.ended);
    ASSERT_EQ(document.pages.size(), 1u);
    const ChartReading page = ChartReading::Of(*document.pages[0]);
    // 600 × 460 units on 7.5 × 10 inches of the 300-pixels-per-inch page.
    ASSERT_EQ(page.mappings.size(), 1u);
    // The axes scale separately: 2250 / 600 is 3.75 pixels a unit across, while 3000 / 460 is
    // about 6.5 down.
    EXPECT_EQ(page.mappings[0].windowExtent, (::qx::ui::Size{600, 460}));
    EXPECT_EQ(page.mappings[0].viewportExtent, (::qx::ui::Size{2250, 3000}));
    EXPECT_NE(page.Text("Local History for License WORDPERFECT on Server ALPHA"), nullptr);
    // The focus rectangle belongs to the screen and must stay off the paper.
    EXPECT_TRUE(page.focusRects.empty());
    EXPECT_TRUE(host.MessageTexts().empty());
}

TEST_F(HistoryWindowTest, WithoutAPrinterTheJobCannotStart) {
    host.SetPrinter(std::nullopt);
    ::qx::ui::Window& w = Open();
    w.UserCommand(kHistoryPrintCommand);
    EXPECT_TRUE(host.Printed().empty());
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text, "Unable to start print job");
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, "");
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Error);
    EXPECT_EQ(host.MessageBoxes()[0].request.owner, w.Id());
}

TEST_F(HistoryWindowTest, SaveAsPictureWritesThePngOfTheScreenDrawing) {
    ::qx::ui::Window& w = Open();
    const fs::path target = dir.path() / "march";  // no extension: a PNG
    host.AnswerSaveFileName(target.string());
    w.UserCommand(kHistorySavePictureCommand);
    EXPECT_EQ(host.SaveFileQuestions(), (std::vector<std::string>{kSaveGraphPictureTitle}));
    EXPECT_TRUE(host.MessageTexts().empty()) << ::testing::PrintToString(host.MessageTexts());
    // The name was given without an extension, so ".png" has been added to it.
    EXPECT_EQ(FileStart(dir.path() / "march.png", 8), kPngMagic);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_GE(pictureSizes[0].width, 684);
    EXPECT_NE(pictures[0].Text(HistoryRangeText(history)), nullptr);
    EXPECT_NE(pictures[0].Text("100%"), nullptr) << "the screen's drawing";
    EXPECT_TRUE(pictures[0].focusRects.empty()) << "no focus rectangle in a picture";
    // A PDF goes through the host's print records, so an empty list shows that the PNG path was
    // taken.
    EXPECT_TRUE(host.Printed().empty());
}

TEST_F(HistoryWindowTest, SaveAsPictureWritesAOnePagePdfForAPdfName) {
    ::qx::ui::Window& w = Open();
    // The capitals check that the extension is matched without regard to case and that the path is
    // kept as typed.
    const fs::path target = dir.path() / "March.PDF";
    host.AnswerSaveFileName(target.string());
    w.UserCommand(kHistorySavePictureCommand);
    EXPECT_TRUE(host.MessageTexts().empty()) << ::testing::PrintToString(host.MessageTexts());
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(host.Printed()[0].pdfPath, target.string());
    EXPECT_EQ(host.Printed()[0].name, "Local History for License WORDPERFECT on Server ALPHA")
        << "the document is titled with the graph's caption, not the question's";
    ASSERT_EQ(host.Printed()[0].pages.size(), 1u);
    const ChartReading page = ChartReading::Of(*host.Printed()[0].pages[0]);
    EXPECT_EQ(page.mappings.at(0).viewportExtent, (::qx::ui::Size{2250, 3000}));
    EXPECT_EQ(page.Text("100%"), nullptr) << "the paper's drawing";
    // The image renderer was not called: the PDF is made by the printing path alone.
    EXPECT_TRUE(pictures.empty());
}

TEST_F(HistoryWindowTest, SavePictureCancelledOrRefused) {
    // Counts calls of the drawing callback, to show that a name is checked before anything is
    // drawn.
    int draws = 0;
    auto draw = [&draws](::qx::ui::Canvas&, ::qx::ui::DeviceCaps) { ++draws; };
    const ::qx::ui::Size pixels{100, 50};
    struct Case {
        std::string chosen;  // "" : Cancel
        bool written;
        std::string message;  // the output-file message's path, empty for none
    };
    const std::string volume = (dir.path() / "servers/ALPHA/volumes/SYS").string();
    // The names with ".." would climb out of the volume if followed. From
    // servers/ALPHA/volumes/SYS, three steps up lead to servers/escape.png and two lead to
    // servers/ALPHA/escape.png; the checks after the loop look there. The last two cases name the
    // same volume in its two forms, SYS: and \\ALPHA\SYS.
    const Case cases[] = {
        {"", false, ""},
        {(dir.path() / "missing" / "x.png").string(), false,
         (dir.path() / "missing" / "x.png").string()},
        {dir.path().string() + "/", false, dir.path().string() + "/"},  // a directory
        {"\\\\ALPHA\\SYS\\..\\..\\..\\escape.png", false, "\\\\ALPHA\\SYS\\..\\..\\..\\escape.png"},
        {"SYS:..\\..\\escape.png", false, "SYS:..\\..\\escape.png"},
        {"SYS:\\PICS\\DAY.PNG", true, ""},
        {"\\\\ALPHA\\SYS\\PICS\\NIGHT.png", true, ""},
    };
    for (const Case& c : cases) {
        host.ClearRecords();
        pictures.clear();
        host.AnswerSaveFileName(c.chosen);
        EXPECT_EQ(SaveGraphPicture(session, 7, "Save", "Graph", pixels, draw), c.written)
            << c.chosen;
        // Cancel and success are both silent; only the returned value tells them apart.
        if (c.message.empty()) {
            EXPECT_TRUE(host.MessageTexts().empty()) << c.chosen;
        } else {
            // The message repeats the name as it was chosen, not a path resolved from it.
            EXPECT_EQ(host.MessageTexts(),
                      (std::vector<std::string>{"Cannot open output file [" + c.message +
                                                "], unable to continue."}))
                << c.chosen;
            EXPECT_EQ(host.Beeps(), 1) << c.chosen;
        }
    }
    EXPECT_EQ(FileStart(volume + "/PICS/DAY.PNG", 8), kPngMagic);
    EXPECT_EQ(FileStart(volume + "/PICS/NIGHT.png", 8), kPngMagic);
    EXPECT_FALSE(fs::exists(dir.path() / "escape.png"));
    EXPECT_FALSE(fs::exists(dir.path() / "servers/escape.png"));
    EXPECT_FALSE(fs::exists(dir.path() / "servers/ALPHA/escape.png"));
    // Two of the seven cases are written, and each draws once.
    EXPECT_EQ(draws, 2) << "nothing is drawn for a name that is refused";
}

TEST_F(HistoryWindowTest, APictureThatCannotBeWrittenLeavesNoFileBehind) {
    // With no renderer the PNG cannot be produced although the path itself is writable, so this
    // reaches the failure that comes after the name has been accepted.
    host.SetImageRenderer({});  // SavePng fails
    host.AnswerSaveFileName((dir.path() / "lost.png").string());
    EXPECT_FALSE(SaveGraphPicture(session, 7, "Save", "Graph", {10, 10},
                                  [](::qx::ui::Canvas&, ::qx::ui::DeviceCaps) {}));
    EXPECT_TRUE(Showed("Cannot open output file ["));
    EXPECT_FALSE(fs::exists(dir.path() / "lost.png"));
}

TEST_F(HistoryWindowTest, TheGlobalModeSaysItsDrawingIsNotBuilt) {
    // A local of this test, while the host belongs to the fixture and lives longer. The window is
    // closed below, before its procedure goes out of scope.
    HistoryWindow global(session, history, HistoryViewMode::Global);
    ::qx::ui::Window* w = host.OpenWindow(HistoryWindowSpec(session), global);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(history.historyWindowOpen) << "the global graph does not take the local tables";
    const ChartReading painted = ChartReading::Of(*host.PaintWindow(*w));
    ASSERT_EQ(painted.texts.size(), 1u);
    EXPECT_EQ(painted.texts[0].text, kGlobalHistoryNotBuiltText);
    w->Close();
    // Closing the global window leaves the local history as it was.
    EXPECT_EQ(history.license, "WORDPERFECT");
}

}  // namespace
}  // namespace qx::graphs::ui
