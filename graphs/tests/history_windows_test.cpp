// SELECT_HLS, HISTORY_DATE_RANGE and the GatheringWindow on the headless host over the embedded
// demo network (ALPHA with its four months of METER.LOG, SUPERVISOR logged in), with the real
// service libraries: a gathering that finds activity and opens the history window,
// one that finds nothing, a cancelled one, the date rules with their messages and the value
// kept in MISC_ITEMS, the viewer-in-use refusal, and command 471's registration.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "admin/misc_items.h"
#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "console/startup/start_up.h"
#include "console/startup/window_system_hooks.h"
#include "gathering_support.h"
#include "graphs/history_texts.h"
#include "graphs/ui/daily_graph_names.h"
#include "graphs/ui/graph_windows.h"
#include "graphs/ui/history_date_range_dialog.h"
#include "graphs/ui/history_scale.h"
#include "graphs/ui/history_window_hook.h"
#include "graphs/ui/select_history_license_dialog.h"
#include "net/directory_types.h"
#include "testing/console_on_network.h"
#include "ui/headless/headless_host.h"

namespace qx::graphs::ui {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageAnswer;

// Fixture for the tests below. The member order matters: windowHooks is built on host, so host has
// to be declared first. The history sits in the fixture, not in a test's dialog, because the
// selection dialog and the history window both work on it and either may be the last to close.
class GraphsConsole : public qx::testing::ConsoleCoreOnNetwork {
protected:
    // Runs the demo command against the test's network directory; GraphsWithoutLogs replaces this
    // step to get a network on which the selection finds no log files.
    void CreateNetwork() override { Qxnet({"demo", network().string()}); }

    void SetUp() override {
        ConsoleCoreOnNetwork::SetUp();
        // A fatal failure inside StartCore returns from StartCore alone. Without this wrapper
        // SetUp would go on and dereference a context that may not exist.
        ASSERT_NO_FATAL_FAILURE(StartCore(/*nt=*/false, host, windowHooks));
        session = std::make_unique<console::ConsoleSession>(*context, host);
        // Command 471 and the exit sequence depend on this registration: RunRegisteredDialog finds
        // SELECT_HLS through it.
        RegisterGraphWindows(*session);
    }
    void TearDown() override {
        // The session was built on *context, so it goes before the base class takes the core down.
        session.reset();
        ConsoleCoreOnNetwork::TearDown();
    }

    // Matches a part of a message, so a test can look for the fixed words of a longer text, or
    // show that no message contained them.
    bool Showed(const std::string& text) const {
        for (const std::string& t : host.MessageTexts())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
    // The date range dialog's answer: "Report for past" with the edit as it is, or the dates.
    void AnswerPastDays(const std::string& days = "") {
        // This stores a script and returns; the dialog opens later, inside a click on OK. The
        // lambda therefore copies days, since the caller's string may be gone by the time it runs.
        host.AnswerDialog(HistoryDateRangeDialog::kTemplate, [days](Dialog& d) {
            if (!days.empty()) d.UserType(kPastDaysEdit, days);
            d.UserClick(1);
        });
    }
    void AnswerDates(const std::string& from, const std::string& to) {
        host.AnswerDialog(HistoryDateRangeDialog::kTemplate, [from, to](Dialog& d) {
            // The radio button comes first because the date edits are disabled while "Report for
            // past" is chosen.
            d.UserClick(kDateRangeRadio);
            d.UserType(kStartDateEdit, from);
            d.UserType(kEndDateEdit, to);
            d.UserClick(1);
        });
    }

    qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    console::startup::WindowSystemHooks windowHooks{host};
    std::unique_ptr<console::ConsoleSession> session;
    // Its half-hour table is shared: it is allocated when the selection opens and freed when both
    // the selection and the history window have closed.
    LocalHistory history;
};

// Follows one gathering from opening the selection to freeing the table, including the stretch in
// which the history window has outlived the selection.
TEST_F(GraphsConsole, GatheringWithActivityReachesTheHistoryWindowAndStaysOpen) {
    SelectHistoryLicenseDialog procedure(*session, history);
    auto d = host.Open(SelectHistoryLicenseDialog::kTemplate, procedure);
    ASSERT_FALSE(d->Ended()) << ::testing::PrintToString(host.MessageTexts());
    EXPECT_GT(d->ItemCount(kHistoryLogFileList), 1);
    ASSERT_GT(d->ItemCount(kHistoryLicenseList), 0);
    // The table is there as soon as the selection opens, before a date range has been asked for.
    ASSERT_TRUE(history.halfHours);
    const std::string license = d->ItemText(kHistoryLicenseList, 0);
    EXPECT_EQ(d->Text(kGraphMaximumEdit), std::to_string(DefaultGraphMaximum(c(), license)));

    AnswerPastDays();  // 45 days, as the new MISC_ITEMS holds
    // OK runs the date range dialog and the gathering to their end before it returns, so the
    // answer had to be stored beforehand and the results can be checked right after.
    d->UserClick(1);
    EXPECT_EQ(host.DialogsRun(),
              (std::vector<std::string>{"SELECT_HLS", "HISTORY_DATE_RANGE", "PRINT_RPT"}));
    EXPECT_FALSE(d->Ended()) << "the selection stays open for the next license";
    // A past-days entry N gives a range of N - 1 days, so 45 gives 44; the entry 1 is the
    // exception and stays 1.
    EXPECT_EQ(history.range.days, 44);
    // The setting keeps the number as entered, 45, not the 44 derived from it.
    EXPECT_EQ(admin::ReadMiscDays(c(), admin::MiscDaysField::History), 45);
    ASSERT_TRUE(history.HasActivity()) << ::testing::PrintToString(host.MessageTexts());
    EXPECT_TRUE(host.MessageTexts().empty()) << ::testing::PrintToString(host.MessageTexts());
    uint16_t highest = 0;
    for (uint16_t v : history.dayMaxima) highest = std::max(highest, v);
    EXPECT_GT(highest, 0);
    // Compares with a zeroed table of the same size: the scan must have filled the half-hour slots
    // as well as the daily maxima.
    EXPECT_NE(history.halfHours->Bytes(), std::vector<uint8_t>(kHalfHourTableBytes, 0));
    ::qx::ui::Window* window = host.FindWindow(kHistoryViewClass);
    ASSERT_NE(window, nullptr) << "the history window took the history";
    EXPECT_EQ(window->Caption(), "Local History for License " + license + " on Server ALPHA");
    EXPECT_EQ(history.license, license);

    // Cancel closes the selection, but the history window is still open, so the table and the
    // license name must survive.
    d->UserClick(2);
    host.Finish(*d);
    EXPECT_TRUE(history.halfHours) << "the history window still shows the half-hour table";
    // Command 521 closes the history window, here the last user of the history.
    window->UserCommand(521);
    EXPECT_EQ(host.FindWindow(kHistoryViewClass), nullptr);
    EXPECT_FALSE(history.halfHours) << "freed when the last of the two closes";
    EXPECT_TRUE(history.license.empty());
}

// Edit 802 follows the selected profile when the selection changes; a repaint of the selected
// item (the list redraws it whenever it is uncovered or loses the focus) keeps what was typed,
// and OK graphs with it.
TEST_F(GraphsConsole, ATypedGraphMaximumOutlivesRepaintsOfTheSelectedItem) {
    SelectHistoryLicenseDialog procedure(*session, history);
    auto d = host.Open(SelectHistoryLicenseDialog::kTemplate, procedure);
    ASSERT_FALSE(d->Ended()) << ::testing::PrintToString(host.MessageTexts());
    // The test selects the item at index 1, so at least two licenses are needed.
    ASSERT_GT(d->ItemCount(kHistoryLicenseList), 1);
    d->UserSelectItem(kHistoryLicenseList, 1);
    const std::string second = d->ItemText(kHistoryLicenseList, 1);
    EXPECT_EQ(d->Text(kGraphMaximumEdit), std::to_string(DefaultGraphMaximum(c(), second)));

    d->UserType(kGraphMaximumEdit, "77");
    // Draws the whole list, the selected item included. If drawing that item refilled the edit,
    // the typed 77 would be replaced by the profile's default.
    for (int i = 0; i < d->ItemCount(kHistoryLicenseList); ++i)
        host.DrawListItem(*d, kHistoryLicenseList, i);
    EXPECT_EQ(d->Text(kGraphMaximumEdit), "77");

    AnswerPastDays();
    d->UserClick(1);
    EXPECT_EQ(history.license, second);
    EXPECT_EQ(history.graphMaximum, 77);
    d->UserClick(2);
    host.Finish(*d);
}

// An empty result shows a message instead of a window and leaves the selection open for another
// try.
TEST_F(GraphsConsole, NothingFoundNamesTheRangeAndClearsTheLicense) {
    SelectHistoryLicenseDialog procedure(*session, history);
    auto d = host.Open(SelectHistoryLicenseDialog::kTemplate, procedure);
    ASSERT_FALSE(d->Ended());
    AnswerDates("1/1/90", "1/31/90");
    d->UserClick(1);
    // The first date named is the day before the one typed: Jan 31, 1990 less the range's 31 days
    // is Dec 31, 1989.
    EXPECT_TRUE(Showed("No activity found between Dec 31, 1989 and Jan 31, 1990 to Graph."))
        << ::testing::PrintToString(host.MessageTexts());
    EXPECT_EQ(history.range.days, 31);
    EXPECT_TRUE(history.license.empty());
    EXPECT_FALSE(history.HasActivity());
    EXPECT_EQ(host.FindWindow(kHistoryViewClass), nullptr);
    d->UserClick(2);
    host.Finish(*d);
}

// Presses Cancel in the progress window during the scan and confirms the question that follows.
TEST_F(GraphsConsole, CancelAskedAndConfirmedShowsNothing) {
    SelectHistoryLicenseDialog procedure(*session, history);
    auto d = host.Open(SelectHistoryLicenseDialog::kTemplate, procedure);
    ASSERT_FALSE(d->Ended());
    // 115 is the largest number of past days the dialog accepts; 116 is refused.
    AnswerPastDays("115");
    host.AnswerMessageBox("Do you wish to stop processing the report?", MessageAnswer::Ok);
    // Posted before OK is clicked, because that click does not return until the gathering has
    // ended. The lambda looks up the progress window when it runs, as the window is opened by the
    // gathering itself.
    host.Post([&] { procedure.Progress().window->UserClick(2); });
    d->UserClick(1);
    // GatheringWindow::Cancelled answers with the cancel flag of its progress state, which is how
    // the scan learns that it has to stop.
    EXPECT_TRUE(procedure.Progress().cancel);
    EXPECT_TRUE(history.license.empty());
    EXPECT_EQ(host.FindWindow(kHistoryViewClass), nullptr);
    // A cancelled gathering must not be reported as one that found nothing.
    EXPECT_FALSE(Showed("No activity found"));
    d->UserClick(2);
    host.Finish(*d);
}

TEST_F(GraphsConsole, CancelDeclinedGoesOnToTheEnd) {
    SelectHistoryLicenseDialog procedure(*session, history);
    auto d = host.Open(SelectHistoryLicenseDialog::kTemplate, procedure);
    ASSERT_FALSE(d->Ended());
    AnswerPastDays("115");
    // Answering Cancel here declines to stop: the flag stays false and the scan runs on to the
    // history window.
    host.AnswerMessageBox("Do you wish to stop processing the report?", MessageAnswer::Cancel);
    host.Post([&] { procedure.Progress().window->UserClick(2); });
    d->UserClick(1);
    EXPECT_FALSE(procedure.Progress().cancel);
    EXPECT_TRUE(Showed("Do you wish to stop processing the report?"));
    EXPECT_TRUE(history.HasActivity());
    ASSERT_NE(host.FindWindow(kHistoryViewClass), nullptr);
    d->UserClick(2);
    host.Finish(*d);
    // The history window does not close with the selection, so the test closes it while the
    // session and the history still exist.
    host.FindWindow(kHistoryViewClass)->Close();
}

TEST_F(GraphsConsole, OpenHistoryViewerRefusesANewGathering) {
    SelectHistoryLicenseDialog procedure(*session, history);
    auto d = host.Open(SelectHistoryLicenseDialog::kTemplate, procedure);
    ASSERT_FALSE(d->Ended());
    // Marks the history as in use without opening a real window; the refusal depends on this
    // state, not on a window being found.
    history.HistoryWindowOpened();
    d->UserClick(1);
    EXPECT_TRUE(Showed(kHistoryViewerInUseText));
    // The refusal comes before the date range is asked for, so SELECT_HLS is the sole dialog run.
    EXPECT_EQ(host.DialogsRun(), (std::vector<std::string>{"SELECT_HLS"}));
    d->UserClick(2);
    host.Finish(*d);
    EXPECT_TRUE(history.halfHours) << "the history window still holds the half-hour table";
    history.HistoryWindowClosed();
    EXPECT_FALSE(history.halfHours);
}

TEST_F(GraphsConsole, DateRangeDialogRulesAndMessages) {
    struct Case {
        std::function<void(Dialog&)> fill;
        std::string message;  // empty: accepted
        int days;
    };
    // Past days N count as N - 1, with 1 kept as 1; a date range counts both its ends. Both ways
    // stop at 114 days. The order matters for the check after the loop: the fifth case types 1,
    // and the later cases use dates and leave that value alone.
    const Case cases[] = {
        {[](Dialog& d) { d.UserType(kPastDaysEdit, ""); }, "You must enter the number of days.", 0},
        {[](Dialog& d) { d.UserType(kPastDaysEdit, "0"); },
         "Report period must be for at least 1 day.", 0},
        {[](Dialog& d) { d.UserType(kPastDaysEdit, "116"); }, kTooManyDaysText, 0},
        {[](Dialog& d) { d.UserType(kPastDaysEdit, "115"); }, "", 114},
        {[](Dialog& d) { d.UserType(kPastDaysEdit, "1"); }, "", 1},
        {[](Dialog& d) { d.UserClick(kDateRangeRadio); }, kMustEnterBothDatesText, 0},
        {[](Dialog& d) {
             // Counted with both ends: 31 days of March, 30 of April, 31 of May and 22 of June
             // make 114, the longest range allowed.
             d.UserClick(kDateRangeRadio);
             d.UserType(kStartDateEdit, "3/1/26");
             d.UserType(kEndDateEdit, "6/22/26");
         },
         "", 114},
        {[](Dialog& d) {
             // One day more than the case before, 115, is refused.
             d.UserClick(kDateRangeRadio);
             d.UserType(kStartDateEdit, "3/1/26");
             d.UserType(kEndDateEdit, "6/23/26");
         },
         kTooManyDaysText, 0},
        {[](Dialog& d) {
             d.UserClick(kDateRangeRadio);
             d.UserType(kStartDateEdit, "3/9/26");
             d.UserType(kEndDateEdit, "3/1/26");
         },
         "You must select an End Date that follows the Start Date.", 0},
        {[](Dialog& d) {
             d.UserClick(kDateRangeRadio);
             d.UserType(kStartDateEdit, "3/9/26");
             d.UserType(kEndDateEdit, "3/9");  // left for OK: checked as the focus moves
         },
         "End Date is not complete.", 0},
    };
    for (const Case& c : cases) {
        // Messages add up in the host; without this the check for exactly one message would also
        // count those of earlier cases.
        host.ClearRecords();
        HistoryDateRangeDialog procedure(*context);
        auto d = host.Open(HistoryDateRangeDialog::kTemplate, procedure);
        EXPECT_TRUE(d->IsChecked(kPastDaysRadio));
        EXPECT_TRUE(d->IsChecked(kMonthFirstRadio));
        EXPECT_FALSE(d->IsEnabled(kStartDateEdit));
        c.fill(*d);
        d->UserClick(1);
        if (c.message.empty()) {
            EXPECT_TRUE(d->Ended()) << ::testing::PrintToString(host.MessageTexts());
            EXPECT_EQ(procedure.Days(), c.days);
        } else {
            // A refused entry leaves the dialog open with its message shown. Cancelling it then
            // must yield no days and no range end, which a caller can tell from an accepted range.
            EXPECT_FALSE(d->Ended()) << c.message;
            ASSERT_EQ(host.MessageTexts().size(), 1u) << c.message;
            EXPECT_EQ(host.MessageTexts()[0], c.message);
            d->UserClick(2);
            EXPECT_EQ(procedure.Days(), 0);
            EXPECT_EQ(procedure.RangeEnd(), 0);
        }
        host.Finish(*d);
    }
    // The last "Report for past" value typed is kept, even a refused one.
    EXPECT_EQ(admin::ReadMiscDays(c(), admin::MiscDaysField::History), 1);
}

// Day-first dates, and the check made when the focus leaves a date edit.
TEST_F(GraphsConsole, IncompleteStartDateKeepsTheFocusAndDayFirstIsChosen) {
    HistoryDateRangeDialog procedure(c());
    auto d = host.Open(HistoryDateRangeDialog::kTemplate, procedure);
    d->UserClick(kDateRangeRadio);
    EXPECT_FALSE(d->IsEnabled(kPastDaysEdit));
    d->UserClick(kDayFirstRadio);
    EXPECT_FALSE(d->IsChecked(kMonthFirstRadio));
    // Month 13 does not exist in day-first order, and read month first the 31 would be no month
    // either.
    d->UserType(kStartDateEdit, "31/13/26");
    // Moving to the other edit triggers the check, which shows the message and puts the focus back
    // on the start date.
    d->UserFocus(kEndDateEdit);
    ASSERT_EQ(host.MessageTexts(), (std::vector<std::string>{"Start Date is not complete."}));
    EXPECT_EQ(d->Focus(), kStartDateEdit);
    // Dots are accepted as separators as well as slashes. Day first this is March 1 to March 10,
    // 10 days with both ends; month first it would run from January 3 to October 3, far over the
    // limit.
    d->UserType(kStartDateEdit, "1.3.26");
    d->UserType(kEndDateEdit, "10.3.26");
    d->UserClick(1);
    ASSERT_TRUE(d->Ended()) << ::testing::PrintToString(host.MessageTexts());
    EXPECT_EQ(procedure.Days(), 10);
    EXPECT_TRUE(procedure.DayFirst());
    host.Finish(*d);
}

TEST_F(GraphsConsole, Command471RunsTheRegisteredSelection) {
    // RunRegisteredDialog returns after the dialog has ended, so the click that closes it must be
    // stored in advance.
    host.AnswerDialog(SelectHistoryLicenseDialog::kTemplate, [](Dialog& d) { d.UserClick(2); });
    EXPECT_TRUE(session->RunRegisteredDialog(SelectHistoryLicenseDialog::kTemplate));
    EXPECT_EQ(host.DialogsRun(), (std::vector<std::string>{"SELECT_HLS"}));
}

TEST_F(GraphsConsole, TheExitSequenceClosesTheHistoryWindow) {
    AnswerPastDays();
    // The two answers nest: the OK in this script opens the date range dialog, which takes the
    // answer stored above, and the second click then closes the selection.
    host.AnswerDialog(SelectHistoryLicenseDialog::kTemplate, [](Dialog& d) {
        d.UserClick(1);
        d.UserClick(2);
    });
    EXPECT_TRUE(session->RunRegisteredDialog(SelectHistoryLicenseDialog::kTemplate));
    ::qx::ui::Window* window = host.FindWindow(kHistoryViewClass);
    ASSERT_NE(window, nullptr) << ::testing::PrintToString(host.MessageTexts());
    for (auto& step : session->exitSteps) step();
    // The host no longer finds the window by its class, yet the pointer taken earlier can still be
    // asked whether it closed.
    EXPECT_TRUE(window->Closed());
    EXPECT_EQ(host.FindWindow(kHistoryViewClass), nullptr);
}

// The two graph windows together: a click on a day of the history graph opens the daily graph
// on that day, a click on another day moves it there, closing the history graph closes it.
TEST_F(GraphsConsole, ADayClickedInTheHistoryOpensItsDailyGraph) {
    // Written with this-> because a local variable named history, the window, hides the fixture's
    // member further down.
    SelectHistoryLicenseDialog procedure(*session, this->history);
    auto selection = host.Open(SelectHistoryLicenseDialog::kTemplate, procedure);
    AnswerPastDays();
    selection->UserClick(1);
    selection->UserClick(2);
    host.Finish(*selection);
    ::qx::ui::Window* history = host.FindWindow(kHistoryViewClass);
    ASSERT_NE(history, nullptr) << ::testing::PrintToString(host.MessageTexts());
    host.PaintWindow(*history);
    // Lays out the columns from the gathered range's day count, so the click positions follow the
    // range instead of being fixed numbers.
    const BarLayout bars = LayOutBars(this->history.range.days);
    auto clickDay = [&](int day) {
        // Half a pitch right of a column's left edge lands inside that day's column.
        history->UserMouseDown({bars.Left(day) + bars.pitch / 2, 200});
    };

    clickDay(3);
    ::qx::ui::Window* daily = host.FindWindow(kGraph1ViewClass);
    ASSERT_NE(daily, nullptr) << ::testing::PrintToString(host.MessageTexts());
    const std::string third = daily->Caption();
    clickDay(10);
    EXPECT_EQ(host.FindWindow(kGraph1ViewClass), daily) << "one daily graph, moved to the day";
    EXPECT_NE(daily->Caption(), third) << "the caption names the new day";
    // Closing the history window also closes the daily graph, which reads the same half-hour
    // table.
    history->UserCommand(521);
    EXPECT_EQ(host.FindWindow(kGraph1ViewClass), nullptr);
    EXPECT_EQ(host.FindWindow(kHistoryViewClass), nullptr);
    EXPECT_FALSE(this->history.halfHours) << "both closed: the half-hour table is freed";
}

// The tally is in name order whatever order the directory lists the users in: two users with
// as many uses rank by name in the top five. ZOE is made before ABE, so the bindery lists her
// first.
TEST_F(GraphsConsole, EqualUsesRankByNameNotByTheDirectorysOrder) {
    Qxnet({"user", "add", "ALPHA", "ZOE"});
    Qxnet({"user", "add", "ALPHA", "ABE"});
    net::ConsoleContext& c = *context;
    const uint16_t conn = c.state().CurrentConnection;
    uint32_t license = 0, zoe = 0, abe = 0;
    ASSERT_EQ(c.store().GetObjectID(conn, "WORDPERFECT", net::kTypeLicenseProfile, &license), 0);
    ASSERT_EQ(c.store().GetObjectID(conn, "ZOE", net::kTypeUser, &zoe), 0);
    ASSERT_EQ(c.store().GetObjectID(conn, "ABE", net::kTypeUser, &abe), 0);
    // METER.LOG of ALPHA (NetWare 3: license IDs most significant byte first): two uses each,
    // yesterday.
    const std::time_t yesterday = std::time(nullptr) - 86400;
    std::tm day{};
    localtime_r(&yesterday, &day);
    // tm_mon counts from 0, so March is 2 and becomes 3; tm_year counts from 1900, which is added
    // back below.
    const int8_t month = static_cast<int8_t>(day.tm_mon + 1),
                 dom = static_cast<int8_t>(day.tm_mday);
    std::vector<loggen::MeterEvent> uses;
    // ZOE comes first in the log too, so neither the order of the log nor that of the directory
    // would put ABE on top. Each user gets two uses from 9:00 to 10:00.
    for (uint32_t user : {zoe, abe, zoe, abe})
        uses.push_back(graphs::testing::Event(1, license, user, day.tm_year + 1900,
                                              {month, dom, 9, 0}, {month, dom, 10, 0}, 1));
    graphs::testing::WriteLog(network() / "servers/ALPHA/volumes/SYS/SYSTEM/QXLOG/METER.LOG", uses,
                              loggen::IdOrder::MostSignificantFirst);

    SelectHistoryLicenseDialog procedure(*session, history);
    auto d = host.Open(SelectHistoryLicenseDialog::kTemplate, procedure);
    ASSERT_FALSE(d->Ended()) << ::testing::PrintToString(host.MessageTexts());
    // The start index -1 makes the search begin at the top of the list.
    d->UserSelectItem(kHistoryLicenseList, d->FindExact(kHistoryLicenseList, -1, "WORDPERFECT"));
    AnswerPastDays("5");
    d->UserClick(1);
    ASSERT_TRUE(history.HasActivity()) << ::testing::PrintToString(host.MessageTexts());
    // The entry holds more text after a tab; comparing the tab as well rules out a longer name
    // that merely begins with ABE.
    EXPECT_EQ(history.byUses[0].name.substr(0, 4), "ABE\t");
    EXPECT_EQ(history.byUses[1].name.substr(0, 4), "ZOE\t");
    EXPECT_EQ(history.byUses[0].value, 2u);
    EXPECT_EQ(history.byUses[1].value, 2u);
    // Two uses of one hour tie on time as well, so the ranking by time must also fall back on the
    // name.
    EXPECT_EQ(history.byTime[0].name.substr(0, 4), "ABE\t") << "two hours each";
    d->UserClick(2);
    host.Finish(*d);
    if (auto* window = host.FindWindow(kHistoryViewClass)) window->Close();
}

class GraphsWithoutLogs : public GraphsConsole {
protected:
    // Calls DemoNetwork's version directly and so skips the demo command that GraphsConsole runs.
    void CreateNetwork() override { DemoNetwork::CreateNetwork(); }
};

// Without log files the selection shows its message and ends while it is being opened, before a
// click is made.
TEST_F(GraphsWithoutLogs, NoLogFilesClosesTheSelection) {
    SelectHistoryLicenseDialog procedure(*session, history);
    auto d = host.Open(SelectHistoryLicenseDialog::kTemplate, procedure);
    EXPECT_TRUE(d->Ended());
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{"No METER.* log files found, unable to continue."}));
    host.Finish(*d);
    // A selection that ends itself this way must not leave the table allocated.
    EXPECT_FALSE(history.halfHours);
}

}  // namespace
}  // namespace qx::graphs::ui
