/*
 * Drives the progress dialogs for reports and printing on a headless host, with a clock that the
 * tests move by hand. The work given to a window runs while the dialog opens, so the checks sit
 * mainly inside that callback, where the shared state points at the live window. There a tick does
 * two jobs: it refreshes the texts once the refresh time has passed, and it dispatches posted
 * messages, which is how a test delivers a click during the work. The state outlives a run, so a
 * test that opens several windows resets it first.
 */
#include "reports/ui/progress_window.h"

#include <gtest/gtest.h>

#include "catalog/console_resources.h"
#include "net/testing/fake_clock.h"
#include "ui/headless/headless_host.h"

namespace qx::reports {
namespace {

using ::qx::ui::MessageAnswer;

struct ProgressFixture : ::testing::Test {
    net::testing::FakeClock clock{5000, 1000000};
    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    ui::ProgressState state;
    int aborted = 0;
    bool singleFile = true;

    // Returns the dialog's result once it has closed, 2 after a confirmed Cancel. The window lives
    // in this frame, so nothing may keep a pointer to it afterwards. singleFile is read when the
    // window asks, not when it is built.
    int Run(ui::ProgressWindow::Kind kind, ui::ProgressWindow::Work work) {
        ui::ProgressWindow window(
            kind, state, std::move(work), "Quorumix on Server ALPHA", [this] { return singleFile; },
            [this] { ++aborted; });
        return host.RunDialog(ui::ProgressWindow::TemplateName(kind), window, 0);
    }
    // Follows state.window without a check, so it belongs inside the work, while the dialog is
    // open.
    std::string Elapsed() const { return state.window->Text(ui::kProgressElapsedText); }
};

TEST_F(ProgressFixture, ElapsedTimeRefreshesAtOnceThenEveryFourSeconds) {
    int runs = 0;
    Run(ui::ProgressWindow::Kind::Report, [&](ui::ProgressWindow& p) {
        ++runs;
        EXPECT_EQ(state.runState, ui::kRunRunning);
        EXPECT_EQ(Elapsed(), "") << "nothing shown before the first tick";
        p.Tick();
        EXPECT_EQ(Elapsed(), "[ 0 hours   0 minutes  0 seconds ]     ");
        // Two times run apart: now feeds the seconds shown, Advance decides when a refresh is due.
        // Had Advance moved now as well, the next new text would say 9 seconds, not 5.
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
        // 26 hours after the start: 24 are dropped and 2 stay.
        clock.now = state.startTime + 86400 + 7200;
        clock.Advance(4001);
        p.Tick();
        EXPECT_EQ(Elapsed(), "[ 2 hours   0 minutes  0 seconds ]     ") << "days are dropped";
        state.window->SendCommand(ui::kProgressStartCommand);  // a second start does not nest
    });
    EXPECT_EQ(runs, 1);
}

// Counts how often the dialog asked its host to show and paint it at once.
struct ShowCounter : ::qx::ui::DialogView {
    int shown = 0;
    void Changed(int, ::qx::ui::Change what, int) override {
        shown += what == ::qx::ui::Change::ShownNow;
    }
    ::qx::ui::Size BaseUnits() const override { return {8, 16}; }
};

TEST_F(ProgressFixture, ShownInItsColoursBeforeTheWorkAndRepaintedAtEachRefresh) {
    // The work runs inside the opening, before any modal loop would show the window.
    for (auto kind : {ui::ProgressWindow::Kind::Report, ui::ProgressWindow::Kind::Print}) {
        state.ResetForRun();
        Run(kind, [&](ui::ProgressWindow& p) {
            // A failed ASSERT leaves just this lambda, not the test, but that keeps a null window
            // from being followed below.
            ASSERT_NE(state.window, nullptr);
            EXPECT_TRUE(state.window->ShownNow()) << "shown before the first tick";
            ASSERT_NE(state.window->Colors(), nullptr);
            EXPECT_EQ(state.window->Colors()->dialog.background,
                      kind == ui::ProgressWindow::Kind::Report ? ::qx::ui::Rgb(129, 0, 255)
                                                               : ::qx::ui::Rgb(128, 128, 128));
            EXPECT_EQ(state.window->Colors()->staticText.text, ::qx::ui::Rgb(255, 255, 255));
            // The view lives in this callback's frame, so it is taken off the window before the
            // callback ends.
            ShowCounter view;
            state.window->SetView(&view);
            p.Tick();
            EXPECT_EQ(view.shown, 1) << "the first tick refreshes and paints";
            clock.Advance(1000);
            p.Tick();
            EXPECT_EQ(view.shown, 1) << "no refresh, no paint";
            // 1000 + 3001 makes 4001 ms since the last refresh, the first moment past the four
            // seconds.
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
        Run(ui::ProgressWindow::Kind::Report, [&](ui::ProgressWindow& p) {
            p.SetPercentage(42);
            p.Tick();
            EXPECT_EQ(state.window->Text(ui::kProgressPercentText), single ? "42 % done" : "");
        });
    }
}

TEST_F(ProgressFixture, CancelAsksFirstAndOnlyOkStops) {
    int result = Run(ui::ProgressWindow::Kind::Report, [&](ui::ProgressWindow& p) {
        // The answer is laid ready before the click is dispatched, because the question opens and
        // closes inside Tick.
        host.AnswerMessageBox("Do you wish to stop processing the report?", MessageAnswer::Cancel);
        host.Post([&] { state.window->UserClick(2); });
        p.Tick();
        EXPECT_FALSE(p.Cancelled());
        EXPECT_EQ(state.runState, ui::kRunRunning);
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
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ::qx::ui::MessageIcon::Question);
}

TEST_F(ProgressFixture, TicksDoNotNestAndPauseWhileTheQuestionShows) {
    Run(ui::ProgressWindow::Kind::Print, [&](ui::ProgressWindow& p) {
        int marker = 0;
        host.Post([&] { p.Tick(); });  // a dispatched message that ticks again
        host.Post([&] { ++marker; });
        p.Tick();
        EXPECT_EQ(marker, 0) << "the nested tick dispatched nothing";
        // Two messages were posted and one is left: the outer tick took the first, and the tick
        // nested in it did not touch the second.
        EXPECT_EQ(host.PendingCount(), 1u);
        state.runState = ui::kRunAskingCancel;
        p.Tick();
        EXPECT_EQ(host.PendingCount(), 1u) << "no dispatch while the Cancel question shows";
        state.runState = ui::kRunRunning;
        p.Tick();
        EXPECT_EQ(marker, 1);
        EXPECT_EQ(host.HourglassDepth(), 1) << "the print window shows the hourglass";
    });
    EXPECT_EQ(host.HourglassDepth(), 0);
}

}  // namespace
}  // namespace qx::reports
