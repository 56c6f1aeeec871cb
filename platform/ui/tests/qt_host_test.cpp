// The Qt host offscreen: every dialog template of the console, a window with the main menu,
// a message box, the pictures and the canvas are drawn and saved as PNG files in the build
// directory (ui-snapshots/) for a person to look at; the checks below catch what can be
// checked by machine.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "catalog/console_resources.h"
#include "dialogs/dialog_templates.h"
#include "offscreen_application.h"
#include "pictures/pictures.h"
#include "strings/string_table.h"
#include "test_catalog.h"
#include "ui/headless/headless_host.h"
#include "ui/qt/picture_image.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_host.h"
#include "ui/recording_canvas.h"

namespace qx::ui::qt {
namespace {

// The build supplies QX_SNAPSHOT_DIR as a string. The paths below put their own slash after it, so
// it needs none at its end.
const std::string kSnapshots = QX_SNAPSHOT_DIR;

// Takes a bare name and gives the full path, so "canvas" becomes canvas.png in the snapshot
// directory. The directory is made on each call, which lets a test run by itself still save;
// create_directories accepts one that is already there. Qt picks the PNG format from the extension
// added here.
std::string SnapshotPath(const std::string& name) {
    std::filesystem::create_directories(kSnapshots);
    return kSnapshots + "/" + name + ".png";
}

class QtHostTest : public ::testing::Test {
protected:
    // gtest calls this before it builds the first fixture of the suite, so the application already
    // stands when the host member is constructed. Qt widgets cannot be created without it.
    static void SetUpTestSuite() { testing::UseOffscreenApplication(); }
    // gtest builds a new fixture for each test, so each one starts with its own host on the
    // console's resources. The host outlives the test body, and therefore the procedures declared
    // as locals there.
    QtHost host{res::ConsoleResources()};
};

// Shows the dialog, lets the test look at it once it is on screen, then ends it.
struct Snapshot : DialogProcedure {
    // Has to be set before RunDialog: the timer started on opening goes through it to find the
    // dialog's widget.
    QtHost* host = nullptr;
    // Runs inside OnOpen, before the picture is taken, so what it puts into the controls appears
    // in the snapshot.
    std::function<void(Dialog&)> fill;
    // Runs after the picture is saved and may end the dialog itself. An ASSERT that fails in it
    // returns from this function alone, so the dialog is still ended afterwards and the modal loop
    // does not hang.
    std::function<void(Dialog&, QWidget&)> look;
    // Called on each paint of the dialog, the one for the grab included, so it must draw the same
    // thing each time.
    std::function<void(Dialog&, Canvas&)> paint;
    void OnOpen(Dialog& d) override {
        if (fill) fill(d);
        // During OnOpen the dialog is not yet on screen. A zero timer waits for the next turn of
        // the event loop, which is the dialog's modal loop once RunDialog gets that far. The
        // lambda keeps references to this object and to the dialog; both live on because RunDialog
        // does not return to the test until the dialog has ended.
        QTimer::singleShot(0, [this, &d] {
            QWidget* w = host->WidgetOf(d.Id());
            ASSERT_NE(w, nullptr);
            w->grab().save(QString::fromStdString(SnapshotPath("dialog_" + d.Name())));
            if (look) look(d, *w);
            // A look that ended the dialog keeps its own result: the Escape test ends with 2 and
            // must get 2 back. Otherwise the result is 1, the value the tests compare RunDialog
            // with.
            if (!d.Ended()) d.End(1);
        });
    }
    void OnPaint(Dialog& d, Canvas& c) override {
        // fill, look and paint are optional, and calling an empty std::function throws, hence the
        // test before each call.
        if (paint) paint(d, c);
    }
};

// Fills the lists and the name field of the CSERVER template, so it can serve only a dialog that
// has controls 210, 211 and 223. The lines of list 210 carry a number behind a tab; those of 211
// have no second column.
void FillServerLists(Dialog& d) {
    struct Entry {
        int list;
        const char* text;
        const char* icon;
    } entries[] = {
        {210, "ALPHA\t0001", "NLMup"},        {210, "BRAVO\t0002", "NLMdn"},
        {210, "zSNTONE:NTONE\t0000", "NTup"}, {211, "CHARLIE", "NWserverR"},
        {211, "DELTA", "NWserverR"},          {211, "zWWORKGROUP", "WFWwg"},
        {211, "zSNTTWO:NTTWO", "NTno"},
    };
    // As the server dialog does: one tab stop past the list's width hides the connection IDs.
    d.SetTabStops(210, {d.PixelsToUnitsX(d.ControlPixelSize(210).width) + 4});
    // AddItem's result goes straight to SetItemIcon as the item's index, so the icon lands on the
    // line just added and nothing here has to count lines per list.
    for (const auto& e : entries) d.SetItemIcon(e.list, d.AddItem(e.list, e.text), e.icon);
    d.SelectItem(210, 0);
    d.SetText(223, "SUPERVISOR");
}

// Runs each template through a real modal loop and compares the widgets with the template they
// were made from. A control that is missing, misplaced or sticking out of its dialog fails here
// under the template's name, which SCOPED_TRACE adds to the message.
TEST_F(QtHostTest, EveryTemplateOpensWithItsControlsInsideTheDialog) {
    for (const DialogTemplate* t : res::AllDialogTemplates()) {
        SCOPED_TRACE(t->name);
        Snapshot p;
        p.host = &host;
        if (t->name == "CSERVER") p.fill = FillServerLists;
        if (t->name == "About")
            p.paint = [](Dialog&, Canvas& c) {
                // 3.053 inches from the left, in pixels: at 96 pixels an inch, 96 * 3053 / 1000
                // gives 293, and the picture runs from 293 to 535. Multiplying before dividing
                // keeps the fraction of an inch that integer division would drop.
                const int x = c.Caps().pixelsPerInchX * 3053 / 1000;
                c.DrawPicture(Rect{x, 0, x + 242, 68}, "PrydexBMP");
            };
        p.look = [t](Dialog& d, QWidget& w) {
            for (const auto& c : t->controls) {
                // Several controls may share the id -1, so it does not name one widget that could
                // be looked up.
                if (c.id == -1) continue;
                // The host names each control's widget "control-" and its id; the tests in this
                // suite find their widgets by that name.
                auto* child = w.findChild<QWidget*>(QString("control-%1").arg(c.id));
                ASSERT_NE(child, nullptr) << c.id;
                // Template positions are in dialog units, so they go through the dialog's own
                // conversion before they are compared. geometry() is relative to the parent
                // widget, which makes this a comparison within the dialog.
                EXPECT_EQ(child->geometry().topLeft(),
                          QPoint(d.UnitsToPixelsX(c.x), d.UnitsToPixelsY(c.y)))
                    << c.id;
                // A control without width or height covers no area that could stick out, so just
                // its position is checked.
                if (c.width > 0 && c.height > 0) {
                    EXPECT_TRUE(w.rect().contains(child->geometry())) << c.id;
                }
            }
        };
        EXPECT_EQ(host.RunDialog(t->name, p, 0), 1);
        EXPECT_TRUE(std::filesystem::exists(SnapshotPath("dialog_" + t->name)));
    }
}

// On every page of every template, the widget under the middle of each control that takes
// input is that control: no label or group box lies over it (the pages' labels and group boxes
// are raised with their page, above the controls they frame), so a click there reaches it.
TEST_F(QtHostTest, TheWidgetUnderEveryControlIsTheControl) {
    for (const DialogTemplate* t : res::AllDialogTemplates()) {
        SCOPED_TRACE(t->name);
        Snapshot p;
        p.host = &host;
        p.look = [t](Dialog& d, QWidget& w) {
            // A template without pages gets one round with page 0. One with three pages gets
            // rounds 1, 2 and 3, since page numbers start at 1.
            for (int page = t->pages.empty() ? 0 : 1; page <= static_cast<int>(t->pages.size());
                 ++page) {
                if (page > 0) d.ShowPage(page);
                for (const auto& c : t->controls) {
                    // Page 0 marks a control that belongs to no page and shows on all of them, so
                    // on page 2 the controls of pages 0 and 2 are looked at. Hidden ones are left
                    // out because childAt does not find hidden widgets.
                    if (c.id == -1 || (c.page != 0 && c.page != page) || !d.IsVisible(c.id))
                        continue;
                    // Labels, group boxes and icons take no input, so it does not matter if
                    // something covers them.
                    if (c.kind == ControlKind::Static || c.kind == ControlKind::GroupBox ||
                        c.kind == ControlKind::Icon)
                        continue;
                    auto* control = w.findChild<QWidget*>(QString("control-%1").arg(c.id));
                    ASSERT_NE(control, nullptr) << c.id;
                    // childAt gives the innermost visible widget at the point, which may be a part
                    // of the control, such as the viewport of a list. That is why a descendant of
                    // the control counts as well as the control itself. Where no widget lies there
                    // it gives null, which fails the check and is reported as "nothing".
                    QWidget* under = w.childAt(control->geometry().center());
                    EXPECT_TRUE(under == control || control->isAncestorOf(under))
                        << "page " << page << ": control " << c.id << " lies under "
                        << (under ? under->objectName().toStdString() + " (" +
                                        under->metaObject()->className() + ")"
                                  : std::string("nothing"));
                }
            }
        };
        EXPECT_EQ(host.RunDialog(t->name, p, 0), 1);
    }
}

// Follows a colour scheme from the dialog to the Qt palettes: the dialog's background arrives in
// the Window role, an edit field's text colour in Text, and a list's background in Base.
TEST_F(QtHostTest, ControlColoursBecomePalettes) {
    Snapshot p;
    p.host = &host;
    p.fill = [](Dialog& d) {
        FillServerLists(d);
        ColorScheme scheme;  // the console's scheme without the 3-D controls
        const Color grey = Rgb(192, 192, 192), dialog = Rgb(223, 223, 223);
        scheme.dialog = ControlColors{.background = dialog};
        scheme.staticText =
            ControlColors{.text = Rgb(0, 0, 112), .background = dialog, .transparentText = true};
        // Buttons take the same colours as the labels: dark blue text on the dialog's grey.
        scheme.button = scheme.staticText;
        scheme.edit =
            ControlColors{.text = Rgb(0, 0, 255), .background = grey, .transparentText = true};
        scheme.listBox =
            ControlColors{.text = Rgb(0, 0, 255), .background = grey, .textBackground = grey};
        d.SetColorScheme(scheme);
    };
    p.look = [](Dialog&, QWidget& w) {
        // The Snapshot has already saved this dialog as dialog_CSERVER, a name that other tests on
        // the template use too. The coloured version gets a name of its own so that it is not
        // overwritten.
        w.grab().save(QString::fromStdString(SnapshotPath("dialog_CSERVER_colours")));
        EXPECT_EQ(w.palette().color(QPalette::Window), QColor(223, 223, 223));
        EXPECT_EQ(w.findChild<QWidget*>("control-223")->palette().color(QPalette::Text),
                  QColor(0, 0, 255));
        EXPECT_EQ(w.findChild<QWidget*>("control-210")->palette().color(QPalette::Base),
                  QColor(192, 192, 192));
    };
    EXPECT_EQ(host.RunDialog("CSERVER", p, 0), 1);
}

// Covers a dialog that does its work and ends without its modal loop having run. RunDialog must
// still return the value given to End, and the window must have been visible during the work.
TEST_F(QtHostTest, WorkStartedOnOpeningRunsInAVisibleDialog) {
    // A progress window: its start command shows the dialog, works while dispatching pending
    // messages, and ends the dialog before the modal loop ever starts.
    struct Work : DialogProcedure {
        QtHost* host = nullptr;
        bool visibleWhileWorking = false;
        void OnOpen(Dialog& d) override { d.SendCommand(1); }
        void OnCommand(Dialog& d, int id, Notify) override {
            if (id != 1) return;
            // The modal loop would normally bring the dialog on screen, but here it has not
            // started, so the procedure has to ask for it.
            d.ShowNow();
            // Gives the host three chances to handle waiting messages, as a long job does between
            // its steps.
            for (int i = 0; i < 3; ++i) host->DispatchOnePending();
            // Noted before End, while the dialog still has its widget, and checked by the test
            // after RunDialog has returned.
            visibleWhileWorking = host->WidgetOf(d.Id())->isVisible();
            d.End(7);
        }
    } work;
    work.host = &host;
    // 7 differs from the 1 that a Snapshot ends with, so it can come only from this procedure's
    // End.
    EXPECT_EQ(host.RunDialog("About", work, 0), 7);
    EXPECT_TRUE(work.visibleWhileWorking);
}

// Sends real key and mouse events to the widgets and checks that they come out on the other side
// as dialog text, focus and commands. The recorder is a Snapshot, so it takes over the timing of
// fill and look and adds only the handling of commands.
TEST_F(QtHostTest, TypingClickingAndEscapeReachTheProcedure) {
    struct Recorder : Snapshot {
        std::vector<std::string> seen;
        void OnCommand(Dialog& d, int id, Notify code) override {
            // Other notifications, such as those of the edit field while it is typed into, would
            // disturb the exact list compared at the end.
            if (code == Notify::Clicked) seen.push_back("click " + std::to_string(id));
            // Escape arrives as a click of control 2, and the dialog ends through this line.
            if (id == 2) d.End(2);
        }
    } p;
    p.host = &host;
    p.fill = FillServerLists;
    p.look = [&](Dialog& d, QWidget& w) {
        auto* name = w.findChild<QLineEdit*>("control-223");
        ASSERT_NE(name, nullptr);
        // fill left SUPERVISOR in the field. Both the widget and the dialog's text are emptied, so
        // what is read back comes from the typed keys alone.
        name->clear();
        d.SetText(223, "");
        QTest::keyClicks(name, "guest");
        // Typed in small letters, the name must be in capitals on both sides: in the text the
        // procedure reads from the dialog and in the widget the user sees.
        EXPECT_EQ(d.Text(223), "GUEST");
        EXPECT_EQ(name->text(), "GUEST");
        QTest::mouseClick(w.findChild<QPushButton*>("control-220"), Qt::LeftButton);
        EXPECT_EQ(d.Focus(), 220);
        // This goes to the dialog's widget and not to a control. It ends the dialog with 2 while
        // look is still running, so the Snapshot finds it ended and leaves the result alone.
        QTest::keyClick(&w, Qt::Key_Escape);
    };
    EXPECT_EQ(host.RunDialog("CSERVER", p, 0), 2);
    EXPECT_EQ(p.seen, (std::vector<std::string>{"click 220", "click 2"}));
}

// What a check box or radio button shows while the procedure handles its click (and, say, asks
// for a confirmation): an automatic one already its new state, one the procedure sets itself
// (kManualCheck, a radio without kAutoRadio) still its old one.
TEST_F(QtHostTest, AButtonShowsItsModelsCheckWhileTheProcedureHandlesTheClick) {
    // Holds this test's own template. It is declared before the host that uses it, so it is
    // destroyed after it.
    testing::TestCatalog catalog;
    DialogTemplate t{.name = "CHECKS", .caption = "Checks", .width = 200, .height = 100};
    // Two traces: 101 is a manual box that is checked, and a click must leave it looking checked
    // while the procedure hears of it. 103 is an automatic one that is clear, and it must already
    // look checked at that moment.
    const struct {
        int id;
        ControlKind kind;
        std::uint32_t style;
        bool checked;  // before the click
        bool shown;    // while the procedure hears of the click
    } cases[] = {
        {101, ControlKind::CheckBox, kManualCheck, true, true},
        {102, ControlKind::CheckBox, kManualCheck, false, false},
        {103, ControlKind::CheckBox, kStyleNone, false, true},
        {104, ControlKind::CheckBox, kStyleNone, true, false},
        {105, ControlKind::RadioButton, kAutoRadio, false, true},
        {106, ControlKind::CheckBox, kStyleNone, false, false},  // keeps 105 and 107 apart
        {107, ControlKind::RadioButton, kStyleNone, false, false},
    };
    // Each control is 10 units high and the next starts 12 further down, so the seven lie at 4, 16
    // and so on to 76. The last ends at 86, inside the dialog's 100.
    int y = 4;
    for (const auto& c : cases) {
        t.controls.push_back({.id = c.id,
                              .kind = c.kind,
                              .text = "Box",
                              .x = 4,
                              .y = y,
                              .width = 80,
                              .height = 10,
                              .style = c.style});
        y += 12;
    }
    catalog.Add(t);
    QtHost checks(catalog);
    struct Recorder : Snapshot {
        // The check mark as the widget showed it at the moment of the click, by control id.
        std::map<int, bool> shown;
        void OnCommand(Dialog& d, int id, Notify code) override {
            if (code != Notify::Clicked) return;
            // Asks the widget and not the dialog, because the point is what the user sees while
            // the procedure is busy.
            auto* b =
                host->WidgetOf(d.Id())->findChild<QAbstractButton*>(QString("control-%1").arg(id));
            shown[id] = b->isChecked();
        }
    } p;
    p.host = &checks;
    // Sets all starting states before the first click, 106 included, although that box is never
    // clicked.
    p.fill = [&](Dialog& d) {
        for (const auto& c : cases) d.SetCheck(c.id, c.checked);
    };
    p.look = [&](Dialog&, QWidget& w) {
        // The click goes near the left edge, onto the mark. Qt's check boxes and radio buttons
        // react only over the mark and its label, and the middle of a control 80 units wide may
        // lie beyond the short text "Box".
        for (const auto& c : cases)
            if (c.id != 106)
                QTest::mouseClick(w.findChild<QWidget*>(QString("control-%1").arg(c.id)),
                                  Qt::LeftButton, {}, QPoint(6, 6));
    };
    EXPECT_EQ(checks.RunDialog("CHECKS", p, 0), 1);
    for (const auto& c : cases) {
        if (c.id != 106) {
            EXPECT_EQ(p.shown[c.id], c.shown) << c.id;
        }
    }
}

// A drop-down combo's template height takes in its list: closed, the combo is one edit line
// high, and its list drops down below it (dialog_2101_suite.png shows the closed Suite combo).
TEST_F(QtHostTest, AComboIsOneLineHighAndItsListDropsDown) {
    Snapshot p;
    p.host = &host;
    // The combo sits on page 7, which has to be chosen before the combo can be seen, measured or
    // dropped down.
    p.fill = [](Dialog& d) {
        for (const char* suite : {"OFFICE", "SMARTSUITE", "WORKS"}) d.AddItem(6576, suite);
        d.UserChoosePage(7);
    };
    p.look = [](Dialog& d, QWidget& w) {
        auto* combo = w.findChild<QComboBox*>("control-6576");
        ASSERT_NE(combo, nullptr);
        // The template gives 80 units of height, yet the closed widget must be as high as its own
        // size hint and lower than 20 units. Checking the 80 first makes sure the template still
        // describes a combo with its list, without which the rest would show little. The width is
        // taken over unchanged.
        const ControlTemplate* c = d.Template().Find(6576);
        EXPECT_EQ(c->height, 80);
        EXPECT_EQ(combo->height(), combo->sizeHint().height());
        EXPECT_LT(combo->height(), d.UnitsToPixelsY(20));
        EXPECT_EQ(combo->width(), d.UnitsToPixelsX(c->width));
        w.grab().save(QString::fromStdString(SnapshotPath("dialog_2101_suite")));
        combo->showPopup();
        // Lets Qt put the list on screen before its visibility is read. The list lives in a
        // top-level window of its own, which view()->window() reaches.
        QApplication::processEvents();
        QWidget* popup = combo->view()->window();
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(combo->view()->model()->rowCount(), 3);
        // Closes the list before the dialog ends, so that no popup is left holding the mouse and
        // keyboard.
        combo->hidePopup();
    };
    EXPECT_EQ(host.RunDialog("2101", p, 0), 1);
}

// Paints from back to front: the grey ground, the lighter strip along the top, the framed buttons
// on it, then the large picture below. Each step draws over the one before, so the order matters.
struct MainPicture : WindowProcedure {
    void OnPaint(Window&, Canvas& c) override {
        c.FillRect(Rect{0, 0, 550, 250}, Brush::Solid(Rgb(128, 128, 128)));
        c.FillRect(Rect{0, 0, 550, 44}, Brush::Solid(Rgb(192, 192, 192)));
        const char* buttons[] = {"BExit",        "BLicenses",  "BReplicate",  "BChangeServer",
                                 "BReports",     "BRecallRpt", "BHistoryRpt", "BGLSView",
                                 "BGHistoryRpt", "BNLMUpdate"};
        // Frames are 45 wide, and buttons of one group start 44 apart, so neighbours share a
        // one-pixel line: the frame from 63 ends on pixel 107, where the next begins. Larger
        // steps, such as 151 to 215, separate the groups. The first starts at -1, as all do
        // vertically, which puts its outer lines outside the window.
        const int lefts[] = {-1, 63, 107, 151, 215, 259, 303, 367, 411, 475};
        // The count must match both arrays above, which are read in step.
        for (int i = 0; i < 10; ++i) {
            c.SetPen(Pen::Solid(1, Rgb(0, 0, 0)));
            // With a null brush the rectangle draws its outline alone and the light strip stays
            // visible inside it.
            c.SetBrush(Brush::Null());
            c.Rectangle(Rect{lefts[i], -1, lefts[i] + 45, 44});
            c.DrawPicture(Rect{lefts[i] + 2, 1, lefts[i] + 42, 41}, buttons[i]);
        }
        c.DrawPicture(Rect{0, 45, 534, 206}, "QuorumixBMP");
    }
};

TEST_F(QtHostTest, AWindowWithTheMainMenuAndAMessageBox) {
    MainPicture p;
    WindowSpec spec{.className = "QuorumixApp",
                    .caption = "Quorumix on Server ALPHA",
                    .x = 0,
                    .y = 0,
                    .width = 550,
                    .height = 250,
                    .menuName = "QuorumixApp",
                    .iconName = "QuorumixApp"};
    Window* w = host.OpenWindow(spec, p);
    ASSERT_NE(w, nullptr);
    // While a window of the class is open, a second request for the same class gets null, not
    // another window.
    EXPECT_EQ(host.OpenWindow(spec, p), nullptr) << "one window of a class";
    w->MenuBar().EnablePopup("&Administration", false);
    w->MenuBar().SetItemText(799, "&Current log file: METER.001");
    // Called once after both edits, so the host takes them over together before the picture is
    // made.
    w->MenuChanged();
    QWidget* widget = host.WidgetOf(w->Id());
    ASSERT_NE(widget, nullptr);
    // Lets the pending show, layout and paint events run, so the grab shows the finished window.
    QApplication::processEvents();
    EXPECT_TRUE(widget->grab().save(QString::fromStdString(SnapshotPath("window_main"))));

    // Show blocks until the box is answered, so the answer is queued before the call. The timer
    // fires inside the box's own modal loop, finds the box as the active modal widget and presses
    // Escape, which must count as Cancel.
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        box->grab().save(QString::fromStdString(SnapshotPath("message_box")));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    MessageBoxRequest r{w->Id(),
                        "Confirm Disabling of Global License?",
                        "Quorumix on Server ALPHA",
                        MessageIcon::Question,
                        MessageButtons::OkCancel,
                        false};
    EXPECT_EQ(host.Show(r), MessageAnswer::Cancel);
    w->Close();
    // Closing may leave work in the event queue. Once it has run, the class must no longer be
    // found. It also ends the window before its procedure, a local of this test, goes away.
    QApplication::processEvents();
    EXPECT_EQ(host.FindWindow("QuorumixApp"), nullptr);
}

// A closed combo shows the whole of its widest item: the hours and days of LOG_ARCHIVE_OPT in
// its narrowest combos (44 dialog units) fit their edit fields (dialog_LOG_ARCHIVE_OPT_filled).
TEST_F(QtHostTest, AComboShowsTheWholeOfItsWidestItem) {
    const struct {
        int combo;
        const char* widest;
    } cases[] = {{105, "Wednesday"}, {104, "midnight"}, {107, "n/a"},
                 {127, "midnight"},  {121, "11 pm"},    {120, "noon"}};
    Snapshot p;
    p.host = &host;
    // Each combo gets just its widest text, selected so that it appears in the closed field.
    p.fill = [&](Dialog& d) {
        for (const auto& c : cases) {
            d.AddItem(c.combo, c.widest);
            d.SelectItem(c.combo, 0);
        }
    };
    p.look = [&](Dialog&, QWidget& w) {
        w.grab().save(QString::fromStdString(SnapshotPath("dialog_LOG_ARCHIVE_OPT_filled")));
        for (const auto& c : cases) {
            auto* combo = w.findChild<QComboBox*>(QString("control-%1").arg(c.combo));
            ASSERT_NE(combo, nullptr) << c.combo;
            // QComboBox keeps its own way of filling in a style option protected, so the option is
            // put together here. The style needs the rectangle and the frame flag to work out
            // where the edit field lies; the field's width less two pixels must hold the text.
            QStyleOptionComboBox o;
            o.initFrom(combo);
            o.rect = combo->rect();
            o.frame = true;
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &o,
                                                               QStyle::SC_ComboBoxEditField, combo);
            // The label is drawn a pixel inside the field at either side.
            EXPECT_GE(field.width() - 2, combo->fontMetrics().horizontalAdvance(c.widest))
                << c.widest;
            EXPECT_EQ(combo->currentText(), c.widest);
        }
    };
    EXPECT_EQ(host.RunDialog("LOG_ARCHIVE_OPT", p, 0), 1);
}

// A list with a horizontal extent scrolls to the end of its longest line, the parts at its tab
// stops included: QLS_CHECKOUT with a long NDS name (dialog_QLS_CHECKOUT_scrolled.png shows
// it scrolled to the end); short lines need no scroll bar.
TEST_F(QtHostTest, AListWithAHorizontalExtentScrollsToTheEndOfItsLines) {
    const std::string longName = "CN=ADMINISTRATOR.OU=ACCOUNTING.OU=HEADQUARTERS.O=QUORUMIX";
    // The run with the short line alone shows that the scroll bar appears because of the long line
    // and not in any case.
    for (bool longLine : {true, false}) {
        Snapshot p;
        p.host = &host;
        p.fill = [&](Dialog& d) {
            // The stop lies at 10 dialog units, so the name starts there and its width comes on
            // top of the first column.
            d.SetTabStops(101, {10});  // as the check-out dialog sets them
            d.AddItem(101, "   1\tSUPERVISOR");
            if (longLine) d.AddItem(101, "  12\t" + longName);
        };
        p.look = [&](Dialog&, QWidget& w) {
            auto* list = w.findChild<QAbstractItemView*>("control-101");
            ASSERT_NE(list, nullptr);
            // The scroll bar's range and visibility depend on the final layout, which is complete
            // only after the pending events.
            QApplication::processEvents();
            QScrollBar* bar = list->horizontalScrollBar();
            EXPECT_EQ(bar->isVisible(), longLine);
            if (!longLine) return;
            const int text =
                list->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
            // The furthest scroll position plus the visible width is how far the list reaches: a
            // maximum of 150 with a viewport of 200 shows 350 pixels of a line. That must at least
            // cover the name itself.
            EXPECT_GE(bar->maximum() + list->viewport()->width(), text);
            bar->setValue(bar->maximum());
            w.grab().save(QString::fromStdString(SnapshotPath("dialog_QLS_CHECKOUT_scrolled")));
        };
        EXPECT_EQ(host.RunDialog("QLS_CHECKOUT", p, 0), 1);
    }
}

// A message box is wide enough for its whole caption in the title bar's bold face, with room
// for the title bar's icon and buttons, whatever its text (message_box_caption.png).
TEST_F(QtHostTest, AMessageBoxIsAsWideAsItsCaptionNeeds) {
    const std::string caption = "Quorumix on NT Server ACCOUNTING_AND_PAYROLL_DEPARTMENT_SERVER";
    // "Value" is far shorter than the caption, so there the caption alone has to make the box
    // wide. The second text comes from the string table.
    for (const std::string& text :
         {std::string("Value"),
          std::string(res::LoadText(res::IDS_QUORUMIX_UNABLE_INITIALIZE_QXNWDLL))}) {
        // Filled in by the timer while the box is open and read after Show has returned, when the
        // box can no longer be measured.
        int width = 0, needed = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QFont title = box->font();
            title.setBold(true);
            // The caption's width in bold plus three title bar heights for the icon and buttons.
            // With a caption of 480 pixels and a title bar of 20, for instance, the box must be at
            // least 540 wide.
            needed = QFontMetrics(title).horizontalAdvance(QString::fromStdString(caption)) +
                     3 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            width = box->width();
            if (text == "Value")
                box->grab().save(QString::fromStdString(SnapshotPath("message_box_caption")));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        host.Show({0, text, caption, MessageIcon::Error});
        EXPECT_GE(width, needed) << text;
    }
}

// Goes from page 1 to page 2 and checks that the controls of the page left disappear and those of
// the new page appear.
TEST_F(QtHostTest, ATabbedDialogShowsOnePageAtATime) {
    testing::TestCatalog catalog;
    DialogTemplate t;
    t.name = "TABS";
    t.caption = "Define Usage Report";
    t.width = 260;
    t.height = 150;
    // The order gives the numbers: "Type" is page 1, "Output" 2 and "Dates" 3. Controls without a
    // page, here the two buttons, belong to the dialog as a whole and lie at 130, below the tab
    // area that ends at 122.
    t.pages = {{"Type"}, {"Output"}, {"Dates"}};
    t.tabX = 6, t.tabY = 6, t.tabWidth = 248, t.tabHeight = 116;
    t.controls = {
        {.id = 1504,
         .kind = ControlKind::RadioButton,
         .text = "Details of License use Report",
         .x = 16,
         .y = 28,
         .width = 150,
         .height = 10,
         .style = kAutoRadio,
         .page = 1},
        {.id = 1505,
         .kind = ControlKind::RadioButton,
         .text = "Summary of License use Report",
         .x = 16,
         .y = 40,
         .width = 150,
         .height = 10,
         .style = kAutoRadio,
         .page = 1},
        {.id = -1,
         .kind = ControlKind::Static,
         .text = "Lines per page:",
         .x = 16,
         .y = 30,
         .width = 60,
         .height = 8,
         .page = 2},
        {.id = 154,
         .kind = ControlKind::Edit,
         .text = "40",
         .x = 80,
         .y = 28,
         .width = 40,
         .height = 12,
         .page = 2},
        {.id = 420,
         .kind = ControlKind::DefPushButton,
         .text = "&OK",
         .x = 146,
         .y = 130,
         .width = 50,
         .height = 14},
        {.id = 2,
         .kind = ControlKind::PushButton,
         .text = "&Cancel",
         .x = 204,
         .y = 130,
         .width = 50,
         .height = 14},
    };
    catalog.Add(t);
    QtHost tabbed(catalog);
    Snapshot p;
    p.host = &tabbed;
    p.fill = [](Dialog& d) {
        d.SetCheck(1505, true);
        d.EnablePage(3, false);
    };
    p.look = [](Dialog& d, QWidget& w) {
        // The label nobody addresses shows with its page too.
        auto label = [&w] {
            // The label's id is -1, so it has no name of its own to be found by and is looked up
            // by its text.
            for (QLabel* l : w.findChildren<QLabel*>())
                if (l->text() == "Lines per page:") return l;
            return static_cast<QLabel*>(nullptr);
        };
        ASSERT_NE(label(), nullptr);
        // Page 1 is current on opening, without any call to choose it.
        EXPECT_TRUE(w.findChild<QWidget*>("control-1504")->isVisible());
        EXPECT_FALSE(w.findChild<QWidget*>("control-154")->isVisible());
        EXPECT_FALSE(label()->isVisible());
        d.ShowPage(2);
        EXPECT_FALSE(w.findChild<QWidget*>("control-1504")->isVisible());
        EXPECT_TRUE(w.findChild<QWidget*>("control-154")->isVisible());
        EXPECT_TRUE(label()->isVisible());
        d.ShowPage(1);
    };
    EXPECT_EQ(tabbed.RunDialog("TABS", p, 0), 1);
}

// Nine pages in three rows: the tabs are drawn in rows over the page (its own bar hidden), the
// current tab's row next to the page; a click on a tab chooses its page, one on a disabled tab
// nothing.
TEST_F(QtHostTest, TabsInRowsChooseTheirPages) {
    testing::TestCatalog catalog;
    DialogTemplate t;
    t.name = "ROWS";
    t.caption = "Rows of tabs";
    t.width = 300;
    t.height = 160;
    // Each page has one edit field, 101 to 109, all at the same place. Which of them is visible
    // therefore tells which page is shown.
    for (int p = 1; p <= 9; ++p) {
        t.pages.push_back({"Page " + std::to_string(p)});
        t.controls.push_back({.id = 100 + p,
                              .kind = ControlKind::Edit,
                              .text = std::to_string(p),
                              .x = 20,
                              .y = 80,
                              .width = 40,
                              .height = 12,
                              .page = p});
    }
    t.tabX = 6, t.tabY = 6, t.tabWidth = 288, t.tabHeight = 130, t.tabRows = 3;
    t.controls.push_back({.id = 1,
                          .kind = ControlKind::DefPushButton,
                          .text = "&OK",
                          .x = 240,
                          .y = 140,
                          .width = 50,
                          .height = 14});
    catalog.Add(t);
    QtHost rows(catalog);
    Snapshot p;
    p.host = &rows;
    p.fill = [](Dialog& d) { d.EnablePage(6, false); };
    p.look = [](Dialog& d, QWidget& w) {
        QWidget* tabs = w.findChild<QWidget*>("tab-rows");
        ASSERT_NE(tabs, nullptr);
        EXPECT_TRUE(tabs->isVisible());
        EXPECT_FALSE(w.findChild<QTabBar*>()->isVisible());
        // Row by row: page 5 is the middle of the second row, page 6 its disabled end.
        auto click = [tabs](int page) {
            // The width of one tab, three to a row. Page 5 gives row (5 - 1) / 3 = 1 and column (5
            // - 1) % 3 = 1; page 6 has the same row and column 2.
            const int perRow = tabs->width() / 3;
            const int row = (page - 1) / 3, column = (page - 1) % 3;
            // The row of the current page is drawn last; before a click page 1's row is.
            const int rowHeight = tabs->height() / 3;
            // With page 1 current, its row 0 moves to the bottom and rows 1 and 2 move up to 0 and
            // 1. Pages 5 and 6 are then clicked in the top row. The sum holds only while the
            // current page is in the first row.
            const int drawnRow = row == 0 ? 2 : row - 1;
            QTest::mouseClick(
                tabs, Qt::LeftButton, {},
                QPoint(column * perRow + perRow / 2, drawnRow * rowHeight + rowHeight / 2));
        };
        click(5);
        EXPECT_EQ(d.CurrentPage(), 5);
        EXPECT_TRUE(w.findChild<QWidget*>("control-105")->isVisible());
        // After page 5 was chosen, its row is the one next to the page. Going back to page 1
        // restores the order that click counts on, and gives the disabled tab a current page it
        // must leave unchanged.
        d.ShowPage(1);
        click(6);
        EXPECT_EQ(d.CurrentPage(), 1);
        w.grab().save(QString::fromStdString(SnapshotPath("dialog_ROWS_page1")));
    };
    EXPECT_EQ(rows.RunDialog("ROWS", p, 0), 1);
}

// Draws a framed title strip and thirty bars. The strip is coloured by flood fills that stop at
// black, so the frame and the dividing line must be drawn before them. The icon and the text come
// after, or their black pixels would stop the fill.
struct Graph : WindowProcedure {
    void OnPaint(Window& w, Canvas& c) override {
        c.SetPen(Pen::Solid(3, Rgb(0, 0, 0)));
        c.SetBrush(Brush::Null());
        c.Rectangle(Rect{0, 0, w.ClientSize().width, 41});
        c.SetBrush(Brush::Solid(Rgb(255, 255, 0)));
        c.Line(0, 15, w.ClientSize().width, 15);
        // The line at height 15 splits the strip. Starting at 25, this fill colours the lower part
        // yellow; the one that starts at 5 below turns the upper part black.
        c.FloodFill(5, 25, Rgb(0, 0, 0));
        c.SetBrush(Brush::Solid(Rgb(0, 0, 0)));
        c.FloodFill(5, 5, Rgb(0, 0, 0));
        c.DrawIcon(10, 16, "HistoryGraph");
        // Keeps the text from painting a box of background colour over the yellow.
        c.SetBackgroundMode(BackgroundMode::Transparent);
        c.SetFont(Font{"Arial", 16, 0, 700});
        c.TextOut(
            44, 21,
            "History from Jan 1, 1996 through Jan 31, 1996; 100% Usage = 40 Concurrent Users");
        for (int i = 0; i < 30; ++i) {
            c.SetBrush(Brush::Solid(Rgb(0, 0, 255)));
            c.SetPen(Pen::Solid(1, Rgb(0, 0, 0)));
            // Bars are 14 wide and start every 18 pixels, so 4 stay free between them. (i * 37) %
            // 240 gives uneven heights below 240: bar 1 is 37 high, bar 7 is 259 % 240 = 19, and
            // bar 0 has no height.
            c.Rectangle(Rect{30 + i * 18, 305 - (i * 37) % 240, 30 + i * 18 + 14, 305});
        }
    }
};

TEST_F(QtHostTest, AGraphWindowWithRightAlignedMenuItemsAndAScrollBar) {
    Graph g;
    WindowSpec spec{.className = "HistoryViewClass",
                    .caption = "Local History for License WORD on Server ALPHA",
                    .width = 700,
                    .height = 515,
                    .menuName = "HistoryGraphMenu",
                    .iconName = "HistoryGraph",
                    .verticalScrollBar = true};
    Window* w = host.OpenWindow(spec, g);
    ASSERT_NE(w, nullptr);
    w->SetScrollRange(0, 10000);
    // A quarter of the range, so that the picture shows the scroll bar's slider away from both
    // ends.
    w->SetScrollPosition(2500);
    QApplication::processEvents();
    EXPECT_TRUE(
        host.WidgetOf(w->Id())->grab().save(QString::fromStdString(SnapshotPath("window_graph"))));
    // The window paints through g, a local of this test, while the host lives longer. Closing here
    // and running the events ends the window while g still exists.
    w->Close();
    QApplication::processEvents();
}

// A graph window grays a right-aligned item and redraws its menu bar on every change of day:
// each rebuild leaves one bar of right-aligned items, in the corner, with the new state.
TEST_F(QtHostTest, RebuildingAMenuBarKeepsOneBarOfRightAlignedItems) {
    WindowProcedure plain;
    WindowSpec spec{.className = "Graph1ViewClass", .menuName = "Graph1ViewMenu"};
    Window* w = host.OpenWindow(spec, plain);
    ASSERT_NE(w, nullptr);
    // The bars must be rebuilt on a window already on screen, as a widget added to a visible
    // parent stays hidden until it is shown.
    w->Show(true);
    QApplication::processEvents();
    // Three rebuilds leave three chances for an old bar to stay behind. The last state differs
    // from the one before, so the check below also shows that the newest bar is the one kept.
    for (bool enabled : {false, true, false}) {
        w->MenuBar().EnableItem(801, enabled);
        w->MenuChanged();
    }
    // processEvents called from outside an event loop leaves deleteLater requests waiting. Sending
    // them here removes the replaced bars, which would otherwise still be counted among the
    // children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    auto* main = qobject_cast<QMainWindow*>(host.WidgetOf(w->Id()));
    ASSERT_NE(main, nullptr);
    // The search looks below the window's menu bar and does not return that bar itself, so what it
    // finds is the bar of right-aligned items.
    const QList<QMenuBar*> bars = main->menuBar()->findChildren<QMenuBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(main->menuBar()->cornerWidget(Qt::TopRightCorner), bars[0]);
    EXPECT_TRUE(bars[0]->isVisible()) << "rebuilt while the window is on screen";
    // The right-aligned items are in the corner bar and "&Done" stays first in the main one, so no
    // item has changed sides.
    ASSERT_EQ(bars[0]->actions().size(), 2);
    EXPECT_EQ(bars[0]->actions()[0]->text().toStdString(), "P&revious Day");
    EXPECT_FALSE(bars[0]->actions()[0]->isEnabled());
    EXPECT_EQ(main->menuBar()->actions()[0]->text().toStdString(), "&Done");
    w->Close();
    QApplication::processEvents();
}

// A font asked with a character width is that wide (the face stretched until its Windows
// average width is the one asked): the daily graph's "MS Sans Serif" bold 14 x 6 fits its text
// boxes of 6 pixels a character.
TEST_F(QtHostTest, AFontOfAGivenWidthKeepsToIt) {
    QImage image(700, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    // Nothing is drawn here, the text is just measured, so the canvas gets no catalog of pictures.
    QtCanvas canvas(painter, DeviceCaps{700, 40, 96, 96}, nullptr, &image);
    for (const Font& font : {Font{"MS Sans Serif", 14, 6, 700}, Font{"Arial", 11, 5, 400},
                             Font{"Swiss", 16, 8, 700}}) {
        canvas.SetFont(font);
        const std::string text = "Today's Maximum In-Use:    8";
        // The text has 28 characters, so at a width of 6 it should take about 168 pixels. The
        // tolerance of 0.6 a character allows 151 to 185, since the letters themselves differ in
        // width.
        const double perCharacter =
            static_cast<double>(canvas.TextExtent(text).width) / static_cast<double>(text.size());
        EXPECT_NEAR(perCharacter, font.width, 0.6) << font.face << " " << font.width;
    }
}

TEST_F(QtHostTest, EveryPictureRendersOnASheet) {
    const auto& pictures = res::AllPictures();
    const int cell = 80, columns = 8;
    // Rounds up so that a last row that is not full still gets its place: 17 pictures need (17 +
    // 7) / 8 = 3 rows.
    const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * cell, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    QtCanvas canvas(p, DeviceCaps{sheet.width(), sheet.height(), 96, 96}, &res::ConsoleResources(),
                    &sheet);
    canvas.SetFont(Font{"Arial", -9, 0, 400});
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Left to right, then down: picture 10 goes to column 2 of row 1, at 160, 80.
        const int x = static_cast<int>(i % columns) * cell,
                  y = static_cast<int>(i / columns) * cell;
        const auto& pic = pictures[i];
        // Wide pictures shrink to 72 pixels and keep their proportions, while narrow ones keep
        // their size: 242 x 68 becomes 72 x 20. The lower limit of 1 prevents a division by zero
        // for a picture without width.
        const int w = std::min(pic.width, cell - 8), h = pic.height * w / std::max(1, pic.width);
        canvas.DrawPicture(Rect{x + 4, y + 4, x + 4 + w, y + 4 + h}, pic.name);
        canvas.TextOut(x + 4, y + cell - 14, pic.name);
        // The sheet is opaque, so an empty picture could not be told from its ground there.
        // Rendered alone, the picture keeps its transparency, and one pixel that is not fully
        // transparent proves that something was drawn.
        const QImage one = PictureImage(pic, QSize(32, 32));
        bool drawn = false;
        for (int py = 0; py < one.height() && !drawn; ++py)
            for (int px = 0; px < one.width() && !drawn; ++px)
                drawn = qAlpha(one.pixel(px, py)) != 0;
        EXPECT_TRUE(drawn) << pic.name;
    }
    // The painter must be finished with the image before the image is saved.
    p.end();
    EXPECT_TRUE(sheet.save(QString::fromStdString(SnapshotPath("pictures"))));
}

// Draws through the host's own image, saves it and reads the file back, so the pixels checked have
// passed through both the canvas and SavePng.
TEST_F(QtHostTest, TheCanvasFillsPiesHatchesAndFloodFillsLikeGdi) {
    auto image = host.CreateImage(Size{200, 120});
    Canvas& c = image->Surface();
    c.SetPen(Pen::Solid(1, Rgb(0, 0, 0)));
    c.SetBrush(Brush::Solid(Rgb(255, 0, 0)));
    // Half a pie: from 3 o'clock counter-clockwise to 9 o'clock is the upper half.
    c.Pie(Rect{10, 10, 90, 90}, Point{90, 50}, Point{10, 50});
    // The frame is drawn empty so that the yellow inside it can come only from the flood fill.
    c.SetBrush(Brush::Null());
    c.Rectangle(Rect{120, 20, 160, 60});
    c.SetBrush(Brush::Solid(Rgb(255, 255, 0)));
    c.FloodFill(140, 40, Rgb(0, 0, 0));
    c.FillRect(Rect{120, 70, 180, 110},
               Brush::Hatched(Rgb(0, 0, 255), HatchStyle::BackwardDiagonal));
    c.SetFont(Font{"Arial", -12, 0, 700});
    c.SetTextColor(Rgb(0, 0, 123));
    c.SetBackgroundMode(BackgroundMode::Transparent);
    c.TextOut(10, 95, "Top 5 Users");
    const std::string path = SnapshotPath("canvas");
    // The checks below read this file, so there is no point in going on without it.
    ASSERT_TRUE(image->SavePng(path));
    QImage saved(QString::fromStdString(path));
    // The pie's circle has its centre at 50, 50 and a radius of 40, so 25 above and 25 below the
    // centre lie well inside it. Red above and white below shows that the arc runs in the right
    // direction.
    EXPECT_EQ(saved.pixelColor(50, 25), QColor(255, 0, 0)) << "upper half of the pie";
    EXPECT_EQ(saved.pixelColor(50, 75), QColor(255, 255, 255)) << "lower half stays empty";
    EXPECT_EQ(saved.pixelColor(140, 40), QColor(255, 255, 0)) << "flood fill inside the frame";
    EXPECT_EQ(saved.pixelColor(170, 40), QColor(255, 255, 255)) << "nothing outside it";
    // Counts the pure blue pixels among the 60 of one row. A solid fill would give 60 and a
    // missing hatch none.
    int blue = 0;
    for (int x = 120; x < 180; ++x) blue += saved.pixelColor(x, 90) == QColor(0, 0, 255);
    EXPECT_GT(blue, 3);
    EXPECT_LT(blue, 40) << "a hatch, not a solid fill";
}

TEST_F(QtHostTest, AFloodFillFindsItsAreaOnAScaledDownRaster) {
    // A printer page of 200 x 200 device pixels drawn on a raster of half the resolution.
    QImage image(100, 100, QImage::Format_RGB32);
    // A new QImage has undefined contents; the check outside the frame needs a known white.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        QtCanvas c(p, DeviceCaps{200, 200, 600, 600}, nullptr, &image,
                   QTransform::fromScale(0.5, 0.5));
        // Four device pixels become two on the raster, so the frame stays closed and the fill
        // cannot leak through it.
        c.SetPen(Pen::Solid(4, Rgb(0, 0, 0)));
        c.SetBrush(Brush::Null());
        c.Rectangle(Rect{20, 20, 120, 120});
        c.SetBrush(Brush::Solid(Rgb(0, 255, 0)));
        // The starting point is in device pixels and has to be scaled like the drawing: 70, 70 is
        // 35, 35 on the raster. Taken unscaled, 70, 70 would lie outside the frame, which ends at
        // 60 there.
        c.FloodFill(70, 70, Rgb(0, 0, 0));
    }
    EXPECT_EQ(image.pixelColor(35, 35), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(80, 80), QColor(255, 255, 255));
}

// The canvas only notes the calls; RenderRecordingToPng replays them with Qt. The pixel checked
// lies far from the icon in the upper left corner, so it must show the fill's colour.
TEST_F(QtHostTest, ARecordingRendersThroughTheQtPainter) {
    RecordingCanvas r(DeviceCaps{120, 60, 96, 96});
    r.FillRect(Rect{0, 0, 120, 60}, Brush::Solid(Rgb(0, 0, 128)));
    r.DrawIcon(4, 4, "NLMup");
    const std::string path = SnapshotPath("recording");
    ASSERT_TRUE(RenderRecordingToPng(r, Size{120, 60}, &res::ConsoleResources(), path));
    EXPECT_EQ(QImage(QString::fromStdString(path)).pixelColor(100, 50), QColor(0, 0, 128));
}

TEST_F(QtHostTest, TheHeadlessHostSavesImagesThroughTheQtPainter) {
    headless::HeadlessHost headless(res::ConsoleResources());
    // Without a renderer the headless host has no means of making a PNG, and SavePng must say so
    // by returning false.
    auto unrendered = headless.CreateImage(Size{40, 40});
    EXPECT_FALSE(unrendered->SavePng(SnapshotPath("unrendered"))) << "no renderer, no picture";
    // The renderer gets the recorded calls, the size and the path. The catalog is added here
    // because the icon's name has to be turned into a picture.
    headless.SetImageRenderer([](const RecordingCanvas& r, Size size, const std::string& path) {
        return RenderRecordingToPng(r, size, &res::ConsoleResources(), path);
    });
    auto image = headless.CreateImage(Size{64, 64});
    image->Surface().FillRect(Rect{0, 0, 64, 64}, Brush::Solid(Rgb(255, 255, 115)));
    image->Surface().DrawIcon(16, 16, "GROUPico");
    const std::string path = SnapshotPath("headless_image");
    ASSERT_TRUE(image->SavePng(path));
    EXPECT_EQ(QImage(QString::fromStdString(path)).pixelColor(2, 2), QColor(255, 255, 115));
}

TEST_F(QtHostTest, PrintingIntoAPdfFile) {
    const std::string path = kSnapshots + "/printed.pdf";
    // Removes what an earlier run left, so the file read at the end is from this one. It is no
    // error if there is none.
    std::filesystem::remove(path);
    auto job = host.OpenPdfPrinter(path);
    ASSERT_TRUE(job->StartDocument("QUORUMIX Local History document"));
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(job->StartPage());
        // The canvas is fetched anew after each StartPage, and mapping and font are set again on
        // it, so no page relies on the state of the one before.
        Canvas& c = job->PageCanvas();
        // 600 x 460 logical units are spread over 7.5 x 10 inches, so a unit is 0.0125 inch across
        // and about 0.022 inch down.
        c.SetMapping(Mapping::PageOntoInches(600, 460, 7.5, 10, job->Caps()));
        c.SetFont(Font{"Courier New", -9, 0, 400});
        c.TextOut(44, 4, "Page " + std::to_string(page + 1));
        EXPECT_GT(c.TextExtent("Page 1").width, 0) << "measured with the printer's font";
        c.Line(30, 55, 605, 55);
        // The first page does without a flood fill, so both ways of producing a page end up in the
        // same document.
        if (page == 1) {  // the graph's title strip: a page that flood-fills goes through a raster
            c.SetPen(Pen::Solid(3, Rgb(0, 0, 0)));
            c.SetBrush(Brush::Null());
            c.Rectangle(Rect{0, 0, 605, 41});
            c.SetBrush(Brush::Solid(Rgb(255, 255, 0)));
            c.FloodFill(300, 30, Rgb(0, 0, 0));
        }
        ASSERT_TRUE(job->EndPage());
    }
    // The document is complete only after this, so the file is opened afterwards. A PDF file
    // begins with the four characters compared below.
    ASSERT_TRUE(job->EndDocument());
    QFile pdf(QString::fromStdString(path));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
}

// The save-file question is Qt's file dialog: the name chosen there comes back (with the chosen
// filter's extension when it has none), Cancel gives an empty name. The dialog is grabbed to
// <build>/ui-snapshots/save_file_question.png.
TEST_F(QtHostTest, TheSaveFileQuestionAnswersTheChosenNameOrNothing) {
    const std::string chosen = kSnapshots + "/chosen_picture.png";
    bool grabbed = false;
    // Arranges the answer to the next question and must be called before AskSaveFileName, which
    // blocks until its dialog closes. accept, typed and filter are copied into the timer because
    // this call has returned by the time it fires; chosen and grabbed belong to the test and
    // outlive it.
    auto answer = [&](bool accept, const std::string& typed = {}, const char* filter = nullptr) {
        QTimer::singleShot(50, [&, accept, typed, filter] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Save Graph As Picture");
            // One picture is enough. The flag stays false if saving failed, so the next question
            // tries again and the last check reports it.
            if (!grabbed)
                grabbed =
                    dialog->grab().save(QString::fromStdString(SnapshotPath("save_file_question")));
            if (!accept) {
                dialog->reject();
                return;
            }
            // Typed into the dialog's file name field, as a user does.
            if (filter) dialog->selectNameFilter(filter);
            // The name goes in after the filter, because Qt's dialog may rewrite the extension in
            // this field when the filter changes. The field has this object name in Qt's own
            // dialog.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(typed.empty() ? chosen : typed));
            // accept is protected in QFileDialog, but as a slot it can be called by name.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    const std::vector<std::string> filters = {"PNG picture (*.png)", "PDF document (*.pdf)"};
    answer(true);
    // The name chosen already ends in .png and differs from the one proposed, so it must come back
    // exactly as typed.
    EXPECT_EQ(host.AskSaveFileName(0, "Save Graph As Picture", kSnapshots + "/graph.png", filters),
              chosen);
    answer(false);
    EXPECT_EQ(host.AskSaveFileName(0, "Save Graph As Picture", "graph.png", filters), "");
    // Without an extension the name takes the chosen filter's.
    answer(true, kSnapshots + "/chosen_page", "PDF document (*.pdf)");
    // The typed name has no extension and the proposed one ends in .png, so .pdf can come only
    // from the chosen filter.
    EXPECT_EQ(host.AskSaveFileName(0, "Save Graph As Picture", "graph.png", filters),
              kSnapshots + "/chosen_page.pdf");
    EXPECT_TRUE(grabbed);
}

// Context 0 and a context the help file has must succeed; a number it lacks and a file that does
// not exist must give false.
TEST_F(QtHostTest, HelpOpensItsPagesAndFailsForAnUnknownContext) {
    EXPECT_TRUE(host.ShowHelp("QUORUMIX.HLP", 0));
    EXPECT_TRUE(host.ShowHelp("QUORUMIX.HLP", 121));
    EXPECT_FALSE(host.ShowHelp("QUORUMIX.HLP", 4242));
    EXPECT_FALSE(host.ShowHelp("NOSUCH.HLP", 0));
}

}  // namespace
}  // namespace qx::ui::qt
