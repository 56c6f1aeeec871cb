/*
 * Drives dialogs, windows, timers, printing and help on HeadlessHost, with calls such as UserType
 * and UserClick in the place of a user. The fixture puts the templates FORM and TABBED in a
 * catalog and gives it to the host, and a test opens them by name. Recorder turns what a dialog
 * reports into lines of text, so that a test can compare the order of events as well as their
 * content. Modal dialogs and message boxes get their answers from scripts registered on the host
 * beforehand, and timer tests install a clock that they move themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "qxclock.h"
#include "test_catalog.h"
#include "ui/headless/headless_host.h"
#include "ui/list_window.h"

namespace qx::ui {
namespace {

using headless::HeadlessHost;

// A dialog with one control for each behaviour under test, reached by its id. Edit 10 folds to
// upper case and holds five characters while 11 is plain; check box 20 toggles itself while 21
// leaves that to the procedure; 30 and 31 exclude each other; list 40 sorts and 41 takes several
// selections. The lists share one rectangle, which is harmless because the tests address them by
// id. Buttons 1 and 2 end the dialog under the default handling, 3 does not.
DialogTemplate Form() {
    DialogTemplate t;
    t.name = "FORM";
    t.caption = "Form";
    t.width = 200;
    t.height = 120;
    t.controls = {
        {.id = 10,
         .kind = ControlKind::Edit,
         .x = 4,
         .y = 4,
         .width = 80,
         .height = 12,
         .style = kUpperCase,
         .maxLength = 5},
        {.id = 11, .kind = ControlKind::Edit, .x = 4, .y = 20, .width = 80, .height = 12},
        {.id = 20,
         .kind = ControlKind::CheckBox,
         .text = "&Auto",
         .x = 4,
         .y = 36,
         .width = 80,
         .height = 10},
        {.id = 21,
         .kind = ControlKind::CheckBox,
         .text = "&Manual",
         .x = 4,
         .y = 48,
         .width = 80,
         .height = 10,
         .style = kManualCheck},
        {.id = 30,
         .kind = ControlKind::RadioButton,
         .text = "One",
         .x = 100,
         .y = 4,
         .width = 60,
         .height = 10,
         .style = kAutoRadio},
        {.id = 31,
         .kind = ControlKind::RadioButton,
         .text = "Two",
         .x = 100,
         .y = 16,
         .width = 60,
         .height = 10,
         .style = kAutoRadio},
        {.id = 40,
         .kind = ControlKind::ListBox,
         .x = 100,
         .y = 30,
         .width = 90,
         .height = 50,
         .style = kSorted},
        {.id = 41,
         .kind = ControlKind::ListBox,
         .x = 100,
         .y = 30,
         .width = 90,
         .height = 50,
         .style = kMultipleSelection},
        {.id = 1,
         .kind = ControlKind::DefPushButton,
         .text = "OK",
         .x = 100,
         .y = 100,
         .width = 40,
         .height = 14},
        {.id = 2,
         .kind = ControlKind::PushButton,
         .text = "Cancel",
         .x = 150,
         .y = 100,
         .width = 40,
         .height = 14},
        {.id = 3,
         .kind = ControlKind::PushButton,
         .text = "&Child",
         .x = 4,
         .y = 100,
         .width = 40,
         .height = 14},
    };
    return t;
}

// Pages count from 1. Button 1 names no page and so shows whichever page is chosen, while edits
// 100 and 200 take the same place on pages 1 and 2. The third page has no controls; it is there to
// be disabled.
DialogTemplate Tabbed() {
    DialogTemplate t;
    t.name = "TABBED";
    t.width = 200;
    t.height = 120;
    t.pages = {{"First"}, {"Second"}, {"Third"}};
    t.controls = {
        {.id = 1,
         .kind = ControlKind::DefPushButton,
         .text = "OK",
         .x = 4,
         .y = 100,
         .width = 40,
         .height = 14},
        {.id = 100,
         .kind = ControlKind::Edit,
         .x = 10,
         .y = 20,
         .width = 80,
         .height = 12,
         .page = 1},
        {.id = 200,
         .kind = ControlKind::Edit,
         .x = 10,
         .y = 20,
         .width = 80,
         .height = 12,
         .page = 2},
    };
    return t;
}

// Records what the dialog procedure is told.
struct Recorder : DialogProcedure {
    std::vector<std::string> events;
    // When set, this takes the place of the default handling, so buttons 1 and 2 no longer end the
    // dialog unless the function does it itself.
    std::function<void(Dialog&, int, Notify)> onCommand;
    void OnOpen(Dialog&) override { events.push_back("open"); }
    void OnCommand(Dialog& d, int id, Notify code) override {
        // Indexed by the numeric value of Notify, so the names must stand in the order of its
        // enumerators, and a new code needs its name here.
        static const char* names[] = {"clicked",  "dblclk",    "selchange",
                                      "setfocus", "killfocus", "change"};
        // Recorded before the command is handled, so that events caused by the handling come after
        // the one that caused them.
        events.push_back(std::to_string(id) + " " + names[static_cast<int>(code)]);
        if (onCommand)
            onCommand(d, id, code);
        else
            DialogProcedure::OnCommand(d, id, code);
    }
    void OnTimer(Dialog&, int id) override { events.push_back("timer " + std::to_string(id)); }
    void OnDestroy(Dialog&) override { events.push_back("destroy"); }
};

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest() {
        catalog.Add(Form());
        catalog.Add(Tabbed());
    }
    // Declared before the host, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the catalog is there for the host's whole life.
    testing::TestCatalog catalog;
    HeadlessHost host{catalog};
};

TEST_F(HeadlessTest, TypingFollowsTheEditsStylesAndReportsTheChange) {
    Recorder p;
    auto d = host.Open("FORM", p);
    // Eight letters are cut to the limit of five and folded to upper case. Typing replaces what
    // the edit held, which is why nothing of ABCDE is left after the next call.
    d->UserType(10, "abcdefgh");
    EXPECT_EQ(d->Text(10), "ABCDE");
    EXPECT_EQ(p.events.back(), "10 change");
    // The limit counts characters, as the Qt host's edits do: never half of one.
    d->UserType(10, "\u00e9\u00e9\u00e9\u20ac\u00e9\u00e9");
    // Five of the six characters stay, 11 bytes in UTF-8 (four of 2 bytes and one of 3); a limit
    // of five bytes would have split the third character.
    EXPECT_EQ(d->Text(10), "\u00e9\u00e9\u00e9\u20ac\u00e9");
    d->Enable(11, false);
    d->UserType(11, "x");
    EXPECT_EQ(d->Text(11), "");
}

TEST_F(HeadlessTest, LeavingAnEditForAButtonReportsFocusLostBeforeTheClick) {
    Recorder p;
    auto d = host.Open("FORM", p);
    d->UserType(11, "12a");
    // Typing has already reported events of its own; dropping them leaves only what the click
    // causes.
    p.events.clear();
    d->UserClick(3);
    EXPECT_EQ(p.events, (std::vector<std::string>{"11 killfocus", "3 clicked"}));
}

TEST_F(HeadlessTest, AFieldCanTakeTheFocusBackWhenItIsLeft) {
    Recorder p;
    p.onCommand = [](Dialog& d, int id, Notify code) {
        // Edit 10 is never typed into here, so it is still empty when it loses the focus. SetFocus
        // is called while the move to 11 is under way, and it must win over that move.
        if (id == 10 && code == Notify::FocusLost && d.Text(10).empty()) d.SetFocus(10);
    };
    auto d = host.Open("FORM", p);
    d->UserFocus(10);
    d->UserFocus(11);
    EXPECT_EQ(d->Focus(), 10);
}

TEST_F(HeadlessTest, CheckBoxesAndRadioButtonsOnAClick) {
    Recorder p;
    auto d = host.Open("FORM", p);
    d->UserClick(20);
    EXPECT_TRUE(d->IsChecked(20));
    d->UserClick(21);
    EXPECT_FALSE(d->IsChecked(21)) << "a manual check box waits for its procedure";
    // Choosing the second radio button clears the first without any help from the procedure.
    d->UserClick(30);
    d->UserClick(31);
    EXPECT_FALSE(d->IsChecked(30));
    EXPECT_TRUE(d->IsChecked(31));
}

TEST_F(HeadlessTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    Recorder p;
    auto d = host.Open("FORM", p);
    // Enter counts as a click on button 1, and the default handling ends the dialog with the id of
    // the button as its result.
    d->UserEnter();
    EXPECT_TRUE(d->Ended());
    EXPECT_EQ(d->Result(), 1);
    Recorder q;
    auto e = host.Open("FORM", q);
    // Enter now goes to button 3, which the default handling does not treat as an end, so the
    // dialog stays open until Escape gives the result 2, the id of Cancel.
    e->SetDefaultButton(3);
    e->UserEnter();
    EXPECT_FALSE(e->Ended());
    EXPECT_EQ(q.events.back(), "3 clicked");
    e->UserEscape();
    EXPECT_EQ(e->Result(), 2);
    // Ending a dialog only fixes its result. Finish hands that result back and destroys the
    // dialog, which is when the procedure hears of it.
    EXPECT_EQ(host.Finish(*e), 2);
    EXPECT_EQ(q.events.back(), "destroy");
}

TEST_F(HeadlessTest, ListSelectionByTheUser) {
    Recorder p;
    auto d = host.Open("FORM", p);
    for (const char* s : {"beta", "Alpha", "gamma"}) d->AddItem(40, s);
    d->UserSelectItem(40, 2);
    EXPECT_EQ(d->ItemText(40, d->SelectedIndex(40)), "gamma");
    EXPECT_EQ(p.events.back(), "40 selchange");
    // Item 0 is Alpha although beta was added first, which shows the sorting. A double click also
    // moves the selection to its item.
    d->UserDoubleClickItem(40, 0);
    EXPECT_EQ(p.events.back(), "40 dblclk");
    EXPECT_EQ(d->ItemText(40, d->SelectedIndex(40)), "Alpha");

    for (const char* s : {"a", "b", "c"}) d->AddItem(41, s);
    d->UserSelectItem(41, 0);
    d->UserSelectItem(41, 2);
    EXPECT_EQ(d->SelectedIndexes(41), (std::vector<int>{0, 2}));
    // In a multiple selection list a click toggles its item: 0 and 2 are selected, and a second
    // click on 0 leaves 2 alone.
    d->UserSelectItem(41, 0);
    EXPECT_EQ(d->SelectedIndexes(41), std::vector<int>{2});
}

TEST_F(HeadlessTest, PagesShowTheirOwnControlsAndDisabledTabsCannotBeChosen) {
    Recorder p;
    auto d = host.Open("TABBED", p);
    EXPECT_EQ(d->CurrentPage(), 1);
    EXPECT_TRUE(d->IsVisible(100));
    EXPECT_FALSE(d->IsVisible(200));
    EXPECT_TRUE(d->IsVisible(1));
    d->UserChoosePage(2);
    EXPECT_FALSE(d->IsVisible(100));
    EXPECT_TRUE(d->IsVisible(200));
    d->EnablePage(3, false);
    d->SetPageTitle(3, "");
    // Choosing a disabled page changes nothing, so page 2 stays current and edit 100 of page 1
    // stays hidden for the typing below.
    d->UserChoosePage(3);
    EXPECT_EQ(d->CurrentPage(), 2);
    EXPECT_EQ(d->PageTitle(3), "");
    d->UserType(100, "hidden");
    EXPECT_EQ(d->Text(100), "") << "controls of a hidden page take no input";
}

TEST_F(HeadlessTest, ModalChildrenAndMessageBoxesAreAnsweredFromTheScript) {
    struct Parent : Recorder {
        int childResult = 0;
        MessageAnswer answer = MessageAnswer::Ok;
        void OnCommand(Dialog& d, int id, Notify code) override {
            if (id == 3 && code == Notify::Clicked) {
                Recorder child;
                // RunChild returns only when the child has ended, so the child's procedure can
                // live on the stack here.
                childResult = d.RunChild("FORM", child);
                answer = d.MessageBox("Confirm Disabling of Global License?", "Caption",
                                      MessageIcon::Question, MessageButtons::OkCancel);
                // Leaves before Recorder sees the command, so this click is neither recorded nor
                // given to the default handling.
                return;
            }
            Recorder::OnCommand(d, id, code);
        }
    } parent;
    // Plays the user in the child when RunChild opens it, so it must be registered before the
    // command is sent. The click on 2 ends the child with the result 2 that the parent receives.
    host.AnswerDialog("FORM", [](Dialog& child) {
        child.UserType(10, "pw");
        child.UserClick(2);
    });
    // Matched by a part of the message's text: "Disabling" is found in "Confirm Disabling of
    // Global License?".
    host.AnswerMessageBox("Disabling", MessageAnswer::Cancel);
    auto d = host.Open("TABBED", parent);
    // TABBED has no control 3 to click, so the command is sent straight to the procedure, where it
    // arrives as a click.
    d->SendCommand(3);
    EXPECT_EQ(parent.childResult, 2);
    EXPECT_EQ(parent.answer, MessageAnswer::Cancel);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.owner, d->Id());
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, MessageIcon::Question);
    EXPECT_EQ(host.DialogsRun(), (std::vector<std::string>{"TABBED", "FORM"}));
}

TEST_F(HeadlessTest, ADialogWithoutAnAnswerIsAnError) {
    Recorder p;
    EXPECT_THROW(host.RunDialog("FORM", p, 0), headless::Unanswered);
    // A script that returns without ending the dialog counts as no answer, since a real modal
    // dialog would go on waiting.
    host.AnswerDialog("FORM", [](Dialog&) {});
    EXPECT_THROW(host.RunDialog("FORM", p, 0), headless::Unanswered);
    // From here a dialog that no script ends returns 2 instead of throwing. A name that is not in
    // the catalog still gives -1.
    host.SetUnscriptedDialogResult(2);
    EXPECT_EQ(host.RunDialog("FORM", p, 0), 2);
    EXPECT_EQ(host.RunDialog("NO_SUCH", p, 0), -1);
}

// A clock the test moves by hand.
struct ManualClock {
    std::uint32_t ticks = 1000;
    // The source carries a pointer to this object as its context, so the clock must stay where it
    // was built. The function without captures gets that pointer back and reads the current ticks
    // through it.
    QxClockSource source{this, [](void* c) { return static_cast<ManualClock*>(c)->ticks; },
                         [](void*) -> std::int64_t { return 0; }, nullptr};
    ManualClock() { QxClock_Install(&source); }
    // Takes the source out again, because it and its context live no longer than this object.
    ~ManualClock() { QxClock_Install(nullptr); }
};

TEST_F(HeadlessTest, TimersFireOnThePlatformClockAndTheThirtyThirdIsRefused) {
    ManualClock clock;
    Recorder p;
    auto d = host.Open("FORM", p);
    // Fills the table, with timer i due i × 1000 ticks from now, so that the timers fall due one
    // at a time.
    for (int i = 1; i <= TimerTable::kMaxTimers; ++i) ASSERT_TRUE(d->SetTimer(i, 1000 * i)) << i;
    EXPECT_FALSE(d->SetTimer(33, 1000));
    EXPECT_TRUE(d->SetTimer(1, 1000)) << "restarting a running timer needs no new one";
    p.events.clear();
    // Timer 1 was restarted at tick 1000 and is due at 2000. At 1999 nothing fires; one tick later
    // timer 1 fires alone, as timer 2 waits until 3000.
    clock.ticks += 999;
    EXPECT_EQ(host.RunDueTimers(), 0);
    clock.ticks += 1;
    EXPECT_EQ(host.RunDueTimers(), 1);
    EXPECT_EQ(p.events, std::vector<std::string>{"timer 1"});
    // Stopping one timer frees its place, and the timer refused before now fits.
    d->KillTimer(32);
    EXPECT_TRUE(d->SetTimer(33, 10));
    host.Finish(*d);
    EXPECT_EQ(host.Timers().Count(), 0) << "a destroyed dialog's timers stop";
}

TEST_F(HeadlessTest, TimersSurviveTheWrapOfTheTickCount) {
    ManualClock clock;
    // The timer is due at 0xFFFFFF00 + 0x200, which wraps to 0x100. Only the unsigned difference
    // from the start tells the time passed: 0x100 ticks at the first check, 0x200 at the second.
    // Comparing the tick values themselves would find it due at once.
    clock.ticks = 0xFFFFFF00u;
    int fired = 0;
    ASSERT_TRUE(host.SetTimer(1, 1, 0x200, [&] { ++fired; }));
    clock.ticks += 0x100;  // wraps to 0
    EXPECT_EQ(host.RunDueTimers(), 0);
    clock.ticks += 0x100;
    EXPECT_EQ(host.RunDueTimers(), 1);
}

struct Viewer : WindowProcedure {
    std::vector<int> commands;
    void OnPaint(Window&, Canvas& c) override {
        c.SetPen(Pen::Solid(3, Rgb(0, 0, 0)));
        c.Line(30, 55, 605, 55);
        c.TextOut(44, 55, "No License Activity Found To Graph");
    }
    void OnCommand(Window& w, int id) override {
        commands.push_back(id);
        // The window is closed from inside its own command, and its class is free again once
        // UserCommand returns.
        if (id == 521) w.Close();
    }
};

TEST_F(HeadlessTest, ModelessWindowsOneOfEachClassWithTheirMenusAndPaint) {
    catalog.Add(MenuTemplate{"HistoryGraphMenu",
                             {{"&Done", 521, kMenuNone, {}},
                              {"&Print", 800, kMenuGrayed, {}},
                              {"&Change Graphing Maximum", 788, kMenuRightAligned, {}}}});
    Viewer v;
    WindowSpec spec{.className = "HistoryViewClass",
                    .caption = "Quorumix History",
                    .width = 700,
                    .height = 515,
                    .menuName = "HistoryGraphMenu"};
    Window* w = host.OpenWindow(spec, v);
    ASSERT_NE(w, nullptr);
    // A class has at most one open window: a second is refused with null until the first is
    // closed.
    EXPECT_EQ(host.OpenWindow(spec, v), nullptr);
    EXPECT_EQ(host.FindWindow("HistoryViewClass"), w);
    w->UserCommand(800);
    EXPECT_TRUE(v.commands.empty()) << "a grayed item sends nothing";
    w->MenuBar().EnableItem(800, true);
    w->UserCommand(800);
    EXPECT_EQ(v.commands, std::vector<int>{800});
    auto paint = host.PaintWindow(*w);
    // The canvas records a line as a move and a draw, so three calls in OnPaint make four entries.
    EXPECT_EQ(paint->Lines(),
              (std::vector<std::string>{"SetPen 3 #000000", "MoveTo 30 55", "LineTo 605 55",
                                        "TextOut 44 55 No License Activity Found To Graph"}));
    w->UserCommand(521);
    EXPECT_EQ(host.FindWindow("HistoryViewClass"), nullptr);
    EXPECT_NE(host.OpenWindow(spec, v), nullptr);
}

TEST_F(HeadlessTest, PrintingRecordsPagesOrAnswersThatThereIsNoPrinter) {
    auto job = host.OpenDefaultPrinter();
    ASSERT_TRUE(job);
    ASSERT_TRUE(job->StartDocument("QUORUMIX Print document"));
    job->StartPage();
    job->PageCanvas().TextOut(200, 150, "line one");
    job->EndPage();
    job->EndDocument();
    ASSERT_EQ(host.Printed().size(), 1u);
    EXPECT_EQ(host.Printed()[0].name, "QUORUMIX Print document");
    EXPECT_EQ(host.Printed()[0].pages.at(0)->Texts(), std::vector<std::string>{"line one"});

    int asked = 0;
    auto second = host.OpenDefaultPrinter();
    // Answers true the first time and false from the second, so the job starts its page and is
    // stopped by the time the page ends.
    second->SetAbortCheck([&] { return ++asked < 2; });
    second->StartDocument("doc");
    EXPECT_TRUE(second->StartPage());
    EXPECT_FALSE(second->EndPage()) << "the abort check stops the job";

    host.SetPrinter(std::nullopt);
    EXPECT_FALSE(host.OpenDefaultPrinter());
}

TEST_F(HeadlessTest, HelpFailsWithoutItsFileAndRecordsEveryRequest) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("qxui_help_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    catalog.helpDirectory = dir.string();
    EXPECT_FALSE(host.ShowHelp("QUORUMIX.HLP", 0));
    // A line of the index gives the topic number, its page and its title. The unnamed stream is
    // closed at the end of the statement, so the file is complete before ShowHelp reads it.
    std::ofstream(dir / "QUORUMIX.HLP")
        << "# index\n0 contents.html Contents\n121 missing.html Reports\n";
    std::ofstream(dir / "contents.html") << "<html></html>";
    EXPECT_TRUE(host.ShowHelp("QUORUMIX.HLP", 0));
    EXPECT_FALSE(host.ShowHelp("QUORUMIX.HLP", 121)) << "a topic whose page is missing";
    EXPECT_FALSE(host.ShowHelp("QUORUMIX.HLP", 7));
    // The three failed requests are recorded along with the one that succeeded.
    EXPECT_EQ(host.HelpRequests().size(), 4u);
    std::filesystem::remove_all(dir);
}

TEST_F(HeadlessTest, ALibraryFillsAListThroughTheListWindowHandle) {
    Recorder p;
    auto d = host.Open("FORM", p);
    ListWindowAdapter adapter(*d, 40);
    QxListWindow* handle = adapter.Handle();
    ASSERT_EQ(handle->magic, QXLIST_MAGIC);
    // The result is the index where the string landed. Each later name sorts before those already
    // there, so it is 0 three times and the first name ends at index 2.
    EXPECT_EQ(handle->addString(handle->context, "zWWORKGROUP"), 0);
    EXPECT_EQ(handle->addString(handle->context, "zSNTONE"), 0) << "the sorted list places it";
    EXPECT_EQ(handle->addString(handle->context, "zSALPHA"), 0);
    // A null string gives a negative result and is not counted as added.
    EXPECT_LT(handle->addString(handle->context, nullptr), 0);
    EXPECT_EQ(adapter.Added(), 3);
    EXPECT_EQ(d->ItemText(40, 2), "zWWORKGROUP");
}

TEST_F(HeadlessTest, HourglassAndBeepAreCounted) {
    {
        // The hourglass lasts as long as this object: the depth goes up when it is built and down
        // when the block ends.
        HourglassCursor wait(host);
        EXPECT_EQ(host.HourglassDepth(), 1);
    }
    EXPECT_EQ(host.HourglassDepth(), 0);
    host.Beep();
    EXPECT_EQ(host.Beeps(), 1);
}

TEST_F(HeadlessTest, DialogPaintsAndOwnerDrawnItemsAreRecorded) {
    struct Painter : Recorder {
        void OnPaint(Dialog&, Canvas& c) override {
            c.DrawPicture(Rect{290, 0, 532, 68}, "PrydexBMP");
        }
        bool OnDrawItem(Dialog& d, Canvas& c, const ListItemDraw& item) override {
            // Returning false says that this procedure does not draw the item.
            if (item.listId != 40) return false;
            c.FillRect(item.rect, Brush::Solid(item.selected ? Rgb(0, 0, 0) : Rgb(255, 255, 255)));
            c.TextOut(item.rect.left + 19, item.rect.top + 2,
                      std::string(ListModel::VisiblePart(d.ItemText(40, item.index))));
            return true;
        }
    } p;
    auto d = host.Open("FORM", p);
    d->AddItem(40, "ALPHA\t0001");
    // Selected before it is drawn, which is why the background comes out black. The item's
    // rectangle starts at 0 0, so the text lands at 19 2.
    d->SelectItem(40, 0);
    EXPECT_EQ(host.PaintDialog(*d)->Lines(),
              std::vector<std::string>{"DrawPicture 290 0 532 68 PrydexBMP"});
    auto item = host.DrawListItem(*d, 40, 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Lines(), (std::vector<std::string>{"FillRect 0 0 135 20 solid #000000",
                                                       "TextOut 19 2 ALPHA"}));
    // List 41 holds no item and the procedure would decline it anyway, so there is no canvas to
    // return.
    EXPECT_EQ(host.DrawListItem(*d, 41, 0), nullptr);
}

TEST_F(HeadlessTest, DispatchOnePendingHandlesOneMessage) {
    int handled = 0;
    host.Post([&] { ++handled; });
    host.Post([&] { ++handled; });
    // Runs one posted call and returns, leaving the second in the queue instead of emptying it.
    host.DispatchOnePending();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(host.PendingCount(), 1u);
}

}  // namespace
}  // namespace qx::ui
