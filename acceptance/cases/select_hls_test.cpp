// SELECT_HLS, the license selection of the history graph: the "100% Usage Represented By" the
// user typed is the one the graph is drawn with, whatever the list repainted meanwhile.
#include "acceptance/console_on_display.h"

#include <filesystem>

#include "testing/run_program.h"

namespace qx::acceptance {
namespace {

// The demo network with its METER.LOG files (SELECT_HLS needs a log file to open).
class SelectHls : public ConsoleOnDemoNetwork {
protected:
    // The history graph of the last profile (WORDPERFECT) over the past 45 days, as a user
    // opens it: Reports → Graph History Of License, End, OK, OK; painted, or none.
    std::optional<WindowInfo> OpenHistoryGraph() {
        ClickIntoMainWindow();
        if (!OpenMenu({"&Reports", "&Graph History Of License"})) return std::nullopt;
        if (!WaitForDialog("SELECT_HLS", "Select License Profile For History Graph.*") ||
            !Key("End") || !Key("Return"))
            return std::nullopt;
        if (!WaitForDialog("HISTORY_DATE_RANGE") || !Key("Return")) return std::nullopt;
        const auto history = WaitForWindow(kHistoryCaption);
        if (!history || !screen().WaitForPainted(history->client, After(kWindowWait)))
            return std::nullopt;
        return history;
    }
    static constexpr const char* kHistoryCaption =
        "Local History for License WORDPERFECT on Server ALPHA";
};

// The maximum typed in SELECT_HLS is the graph's: SELECT_GRAPH_MAX of the history window shows
// it. Its edit is compared with the same edit once "77" is typed there by hand.
TEST_F(SelectHls, TheTypedGraphMaximumIsTheGraphs) {
    ClickAt(Point{mainWindow().client.x + mainWindow().client.width / 2,
                  mainWindow().client.y + mainWindow().client.height - 12});
    ASSERT_TRUE(OpenMenu({"&Reports", "&Graph History Of License"}));
    const auto dialog = WaitForDialog("SELECT_HLS", "Select License Profile For History Graph.*");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Key("End"));  // the list has the focus: its last profile, WORDPERFECT
    Click(*dialog, 802);
    ASSERT_TRUE(Key("ctrl+a"));
    Type("77");
    // Back to the list and on to OK: the list draws its selected item again as it takes the
    // focus and as it loses it.
    MovePointerAway();
    const Rect list = dialog->ControlRect(101);
    const Picture before = Capture(list);
    ASSERT_TRUE(Key("shift+Tab"));
    ASSERT_TRUE(RegionChanged(before)) << "the list shows no focus";
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(Key("Return"));  // OK: the date range
    ASSERT_TRUE(WaitForDialog("HISTORY_DATE_RANGE"));
    ASSERT_TRUE(Key("Return"));  // the past 45 days
    const auto history = WaitForWindow("Local History for License .* on Server ALPHA");
    ASSERT_TRUE(history) << "no history graph";
    ASSERT_TRUE(screen().WaitForPainted(history->client, After(kWindowWait)));

    // Into the history window, left of the plot (a click on a day opens that day's graph).
    ClickAt(Point{history->client.x + 10, history->client.y + history->client.height / 2});
    ASSERT_TRUE(Key("alt+c"));  // &Change Graphing Maximum
    const auto maximum = WaitForDialog("SELECT_GRAPH_MAX");
    ASSERT_TRUE(maximum);
    const Rect edit = maximum->ControlRect(802);
    ASSERT_TRUE(Key("Tab"));  // to OK: the edit shows no caret
    MovePointerAway();
    ASSERT_TRUE(screen().WaitForPainted(edit, After(kReactionWait)));
    const Picture shown = Capture(edit);
    // Typed there by hand: another number changes the edit, 77 shows it as it was.
    ASSERT_TRUE(Key("shift+Tab"));  // back in the edit, its text selected
    Type("5");
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(RegionChanged(shown)) << "the edit does not take what is typed";
    ASSERT_TRUE(Key("shift+Tab"));
    Type("77");
    ASSERT_TRUE(Key("Tab"));
    EXPECT_TRUE(RegionSame(shown)) << "the graph's maximum is not the 77 typed in SELECT_HLS";
    Key("Escape");
}

// Save As Picture writes the graph as a PDF of the workstation under the name typed into the
// file dialog, titled with the graph's caption (it carried the question's, "Save Graph As
// Picture"); pdfinfo reads the title from the file.
TEST_F(SelectHls, TheGraphSavedAsAPdfCarriesTheGraphsCaption) {
    const auto history = OpenHistoryGraph();
    ASSERT_TRUE(history) << "no history graph";
    ClickAt(Point{history->client.x + 10, history->client.y + history->client.height / 2});
    ASSERT_TRUE(Key("alt+a"));  // Save &As Picture...
    ASSERT_TRUE(WaitForWindow("Save Graph As Picture")) << "no file dialog";
    const std::filesystem::path target = root / "history graph.pdf";
    ASSERT_TRUE(Key("ctrl+a"));
    Type(target.string());
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(WaitForNoWindow("Save Graph As Picture"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::error_code e;
            return std::filesystem::file_size(target, e) > 0 && !e;
        },
        After(kWindowWait)))
        << "no PDF written";
    ASSERT_TRUE(WaitUntil(
        [&] {
            const qx::testing::ProgramResult info =
                qx::testing::RunProgram({"/usr/bin/pdfinfo", target.string()});
            return info.exitCode == 0 && info.output.find("Title:") != std::string::npos;
        },
        After(kWindowWait)))
        << "the PDF is not whole";
    const qx::testing::ProgramResult info =
        qx::testing::RunProgram({"/usr/bin/pdfinfo", target.string()});
    const std::size_t title = info.output.find("Title:");
    ASSERT_NE(title, std::string::npos) << info.output;
    const std::size_t value = info.output.find_first_not_of(' ', title + 6);
    EXPECT_EQ(info.output.substr(value, info.output.find('\n', value) - value), kHistoryCaption)
        << info.output;
}

}  // namespace
}  // namespace qx::acceptance
