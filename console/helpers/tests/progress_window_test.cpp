#include "console/helpers/progress_window.h"

#include <gtest/gtest.h>

#include "catalog/console_resources.h"
#include "net/testing/fake_clock.h"
#include "ui/headless/headless_host.h"

namespace qx::console::helpers {
namespace {

using ui::MessageAnswer;

struct ProgressFixture : ::testing::Test {
    net::testing::FakeClock clock{5000, 1000000};
    ui::headless::HeadlessHost host{res::ConsoleResources()};
    ProgressState state;
    int aborted = 0;
    bool singleFile = true;

    int Run(ProgressWindow::Kind kind, ProgressWindow::Work work) {
        ProgressWindow window(
            kind, state, std::move(work), "Quorumix on Server ALPHA", [this] { return singleFile; },
            [this] { ++aborted; });
        return host.RunDialog(ProgressWindow::TemplateName(kind), window, 0);
    }
    std::string Elapsed() const { return state.window->Text(kProgressElapsedText); }
};

TEST_F(ProgressFixture, ElapsedTimeRefreshesAtOnceThenEveryFourSeconds) {
    int runs = 0;
    Run(ProgressWindow::Kind::Report, [&](ProgressWindow& p) {
        ++runs;
        EXPECT_EQ(state.runState, kRunRunning);
        EXPECT_EQ(Elapsed(), "") << "nothing shown before the first tick";
        p.Tick();
        EXPECT_EQ(Elapsed(), "[ 0 hours   0 minutes  0 seconds ]     ");
        clock.now += 5;
        clock.Advance(4000);  // exactly at the next refresh time: not yet beyond it
        p.Tick();
        EXPECT_EQ(Elapsed(), "[ 0 hours   0 minutes  0 seconds ]     ");
        clock.Advance(1);
        p.Tick();
        EXPECT_EQ(Elapsed(), "[ 0 hours   0 minutes  5 seconds ]     ");
        clock.now = state.startTime + 3661;
        clock.Advance(4001);
        p.Tick();
        EXPECT_EQ(Elapsed(), "[ 1 hour   1 minute  1 second ]     ");
        clock.now = state.startTime + 86400 + 7200;
        clock.Advance(4001);
        p.Tick();
        EXPECT_EQ(Elapsed(), "[ 2 hours   0 minutes  0 seconds ]     ") << "days are dropped";
        state.window->SendCommand(kProgressStartCommand);  // a second start does not nest
    });
    EXPECT_EQ(runs, 1);
}

// Counts how often the dialog asked its host to show and paint it at once.
struct ShowCounter : ui::DialogView {
    int shown = 0;
    void Changed(int, ui::Change what, int) override { shown += what == ui::Change::ShownNow; }
    ui::Size BaseUnits() const override { return {8, 16}; }
};

TEST_F(ProgressFixture, ShownInItsColoursBeforeTheWorkAndRepaintedAtEachRefresh) {
    // The work runs inside the opening, before any modal loop would show the window.
    for (auto kind : {ProgressWindow::Kind::Report, ProgressWindow::Kind::Print}) {
        state.ResetForRun();
        Run(kind, [&](ProgressWindow& p) {
            ASSERT_NE(state.window, nullptr);
            EXPECT_TRUE(state.window->ShownNow()) << "shown before the first tick";
            ASSERT_NE(state.window->Colors(), nullptr);
            EXPECT_EQ(state.window->Colors()->dialog.background,
                      kind == ProgressWindow::Kind::Report ? ui::Rgb(129, 0, 255)
                                                           : ui::Rgb(128, 128, 128));
            EXPECT_EQ(state.window->Colors()->staticText.text, ui::Rgb(255, 255, 255));
            ShowCounter view;
            state.window->SetView(&view);
            p.Tick();
            EXPECT_EQ(view.shown, 1) << "the first tick refreshes and paints";
            clock.Advance(1000);
            p.Tick();
            EXPECT_EQ(view.shown, 1) << "no refresh, no paint";
            clock.Advance(3001);
            p.Tick();
            EXPECT_EQ(view.shown, 2);
            state.window->SetView(nullptr);
        });
    }
}

TEST_F(ProgressFixture, PercentageOnlyForASingleFile) {
    for (bool single : {true, false}) {
        singleFile = single;
        state.ResetForRun();
        Run(ProgressWindow::Kind::Report, [&](ProgressWindow& p) {
            p.SetPercentage(42);
            p.Tick();
            EXPECT_EQ(state.window->Text(kProgressPercentText), single ? "42 % done" : "");
        });
    }
}

TEST_F(ProgressFixture, CancelAsksFirstAndOnlyOkStops) {
    int result = Run(ProgressWindow::Kind::Report, [&](ProgressWindow& p) {
        host.AnswerMessageBox("Do you wish to stop processing the report?", MessageAnswer::Cancel);
        host.Post([&] { state.window->UserClick(2); });
        p.Tick();
        EXPECT_FALSE(p.Cancelled());
        EXPECT_EQ(state.runState, kRunRunning);
        EXPECT_EQ(aborted, 0);

        host.AnswerMessageBox("Do you wish to stop processing the report?", MessageAnswer::Ok);
        host.Post([&] { state.window->UserClick(2); });
        p.Tick();
        EXPECT_TRUE(p.Cancelled());
        EXPECT_EQ(aborted, 1);
    });
    EXPECT_EQ(result, 2);
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_TRUE(host.MessageBoxes()[0].request.systemModal);
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ui::MessageIcon::Question);
}

TEST_F(ProgressFixture, TicksDoNotNestAndPauseWhileTheQuestionShows) {
    Run(ProgressWindow::Kind::Print, [&](ProgressWindow& p) {
        int marker = 0;
        host.Post([&] { p.Tick(); });  // a dispatched message that ticks again
        host.Post([&] { ++marker; });
        p.Tick();
        EXPECT_EQ(marker, 0) << "the nested tick dispatched nothing";
        EXPECT_EQ(host.PendingCount(), 1u);
        state.runState = kRunAskingCancel;
        p.Tick();
        EXPECT_EQ(host.PendingCount(), 1u) << "no dispatch while the Cancel question shows";
        state.runState = kRunRunning;
        p.Tick();
        EXPECT_EQ(marker, 1);
        EXPECT_EQ(host.HourglassDepth(), 1) << "the print window shows the hourglass";
    });
    EXPECT_EQ(host.HourglassDepth(), 0);
}

}  // namespace
}  // namespace qx::console::helpers
