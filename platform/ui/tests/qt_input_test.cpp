// The Qt host under the keyboard and the mouse, offscreen: events go in through the window
// system (QTest on the QWindow), so Qt's modality and focus apply as on a desktop. A running
// dialog blocks its owner and not the windows opened while it runs, nor the help window;
// Enter in an edit lets the edit report its focus loss before the default button's command;
// Tab and Shift+Tab walk every control of the page and the frame and wrap; Ctrl+Tab,
// Ctrl+Shift+Tab and Ctrl+PgDn/PgUp change pages; F10 and Alt alone select the menu bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "catalog/console_resources.h"
#include "offscreen_application.h"
#include "test_catalog.h"
#include "ui/qt/qt_host.h"

namespace qx::ui::qt {
namespace {

class QtInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::UseOffscreenApplication(); }
};

// Once the dialog is on screen and active, runs the script; ends the dialog when the script
// has not. Records what the procedure is told.
struct Scripted : DialogProcedure {
    QtHost* host = nullptr;
    std::function<void(Dialog&, QWidget&)> script;
    std::function<void(Dialog&, int)> lost;  // a control's FocusLost, after it is recorded
    std::vector<std::string> seen;
    void OnOpen(Dialog& d) override {
        QTimer::singleShot(0, [this, &d] {
            QWidget* w = host->WidgetOf(d.Id());
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            if (script) script(d, *w);
            if (!d.Ended()) d.End(1);
        });
    }
    void OnCommand(Dialog& d, int id, Notify code) override {
        if (code == Notify::Clicked) seen.push_back("click " + std::to_string(id));
        if (code == Notify::FocusLost) {
            seen.push_back("lost " + std::to_string(id) + " " + d.Text(id));
            if (lost) lost(d, id);
        }
    }
};

// A window that records the mouse buttons pressed in it.
struct Clicks : WindowProcedure {
    int downs = 0;
    void OnMouseDown(Window&, Point, MouseButton) override { ++downs; }
};

// Presses the left button in the client area of a window, through the window system.
void ClickClient(QtHost& host, Window& window) {
    auto* w = static_cast<QMainWindow*>(host.WidgetOf(window.Id()));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QPoint at = w->centralWidget()->mapTo(w, QPoint(20, 20));
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
}

void Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

ControlTemplate Control(int id, ControlKind kind, int y, int page = 0, std::string text = "",
                        unsigned style = kStyleNone) {
    return {.id = id,
            .kind = kind,
            .text = std::move(text),
            .x = 16,
            .y = y,
            .width = 80,
            .height = kind == ControlKind::ListBox ? 30 : 12,
            .style = style,
            .page = page};
}

// Two date edits, OK (the default), Cancel and Help.
DialogTemplate Form() {
    return {.name = "FORM",
            .caption = "Dates",
            .width = 200,
            .height = 120,
            .controls = {Control(-1, ControlKind::Static, 8, 0, "&Start Date:"),
                         Control(150, ControlKind::Edit, 20),
                         Control(-1, ControlKind::Static, 36, 0, "&End Date:"),
                         Control(151, ControlKind::Edit, 48),
                         Control(1, ControlKind::DefPushButton, 70, 0, "OK"),
                         Control(2, ControlKind::PushButton, 84, 0, "Cancel"),
                         Control(3, ControlKind::PushButton, 98, 0, "&Help")}};
}

// Three pages (the third disabled by the tests), controls on the frame before and after them.
DialogTemplate Tabbed(int tabRows) {
    return {.name = "TABBED",
            .caption = "Pages",
            .width = 260,
            .height = 200,
            .controls = {Control(801, ControlKind::CheckBox, 4, 0, "&Global"),
                         Control(11, ControlKind::RadioButton, 60, 1, "One", kAutoRadio),
                         Control(12, ControlKind::Edit, 74, 1),
                         Control(13, ControlKind::ListBox, 90, 1),
                         Control(14, ControlKind::PushButton, 124, 1, "&Del"),
                         Control(21, ControlKind::Edit, 60, 2),
                         Control(22, ControlKind::ListBox, 76, 2),
                         Control(31, ControlKind::Edit, 60, 3),
                         Control(5, ControlKind::Edit, 150, 0, "", kNoTabStop),
                         Control(3, ControlKind::PushButton, 164, 0, "&Help"),
                         Control(1, ControlKind::DefPushButton, 178, 0, "OK"),
                         Control(2, ControlKind::PushButton, 178, 0, "Cancel")},
            .pages = {{"One"}, {"Two"}, {"Three"}},
            .tabX = 6,
            .tabY = 18,
            .tabWidth = 248,
            .tabHeight = 126,
            .tabRows = tabRows};
}

TEST_F(QtInputTest, ADialogBlocksItsOwnerButNotTheWindowsOpenedWhileItRuns) {
    testing::TestCatalog catalog;
    catalog.Add(Form());
    QtHost host(catalog);
    Clicks mainClicks, viewerClicks;
    Window* main = host.OpenWindow({.className = "Main", .x = 0, .y = 0}, mainClicks);
    ASSERT_NE(main, nullptr);
    ClickClient(host, *main);
    EXPECT_EQ(mainClicks.downs, 1);

    Scripted inner;
    inner.host = &host;
    inner.script = [&](Dialog&, QWidget&) {
        // Two dialogs deep: the viewer still takes input, their owners do not.
        Window* viewer = host.FindWindow("Viewer");
        ASSERT_NE(viewer, nullptr);
        ClickClient(host, *viewer);
        EXPECT_EQ(viewerClicks.downs, 3);
        ClickClient(host, *main);
        EXPECT_EQ(mainClicks.downs, 1);
    };
    Scripted outer;
    outer.host = &host;
    outer.script = [&](Dialog& d, QWidget&) {
        Window* viewer = host.OpenWindow({.className = "Viewer", .x = 300, .y = 300}, viewerClicks);
        ASSERT_NE(viewer, nullptr);
        ClickClient(host, *viewer);
        EXPECT_EQ(viewerClicks.downs, 1) << "a window opened from the dialog takes input";
        ClickClient(host, *main);
        EXPECT_EQ(mainClicks.downs, 1) << "the dialog's owner takes none";
        // A message box of the dialog that asks the user to exit the viewer: he can.
        QTimer::singleShot(0, [&] {
            ClickClient(host, *viewer);
            EXPECT_EQ(viewerClicks.downs, 2);
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->accept();
        });
        d.MessageBox("Please exit the viewer.", "Viewer in use");
        d.RunChild("FORM", inner);
        viewer->Close();
    };
    EXPECT_EQ(host.RunDialog("FORM", outer, main->Id()), 1);
    ClickClient(host, *main);
    EXPECT_EQ(mainClicks.downs, 2) << "the owner takes input again once the dialog has ended";
    main->Close();
}

// Enter in an edit presses the default button as a click would: the edit reports its focus
// loss first, and a procedure that keeps the focus there (a refused value) stops the press.
TEST_F(QtInputTest, EnterInAnEditReportsItsFocusLossBeforeTheDefaultButton) {
    testing::TestCatalog catalog;
    catalog.Add(Form());
    QtHost host(catalog);
    struct Case {
        const char* typed;
        std::vector<std::string> seen;
    } cases[] = {
        {"7/4/26", {"lost 150 7/4/26", "click 1"}},
        {"7/4", {"lost 150 7/4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Scripted p;
        p.host = &host;
        p.lost = [](Dialog& d, int id) {
            if (d.Text(id).size() < 6) d.SetFocus(id);  // incomplete: the focus goes back
        };
        int focusAfter = 0;
        p.script = [&](Dialog& d, QWidget& w) {
            EXPECT_EQ(d.Focus(), 150);
            for (const char ch : std::string(c.typed)) QTest::keyClick(w.windowHandle(), ch);
            EXPECT_EQ(d.Text(150), c.typed);
            Key(w, Qt::Key_Return);
            focusAfter = d.Focus();
        };
        host.RunDialog("FORM", p, 0);
        EXPECT_EQ(p.seen, c.seen);
        if (c.seen.size() == 1) {
            EXPECT_EQ(focusAfter, 150);
        }
    }
}

// Tab and Shift+Tab in a tabbed dialog, with the tabs in one row and in rows.
TEST_F(QtInputTest, TabReachesEveryControlOfThePageAndTheFrameAndWraps) {
    for (int rows : {1, 2}) {
        SCOPED_TRACE(rows);
        testing::TestCatalog catalog;
        catalog.Add(Tabbed(rows));
        QtHost host(catalog);
        Scripted p;
        p.host = &host;
        p.script = [](Dialog& d, QWidget& w) {
            auto walk = [&](Qt::KeyboardModifiers modifiers, int steps) {
                std::vector<int> reached;
                for (int i = 0; i < steps; ++i) {
                    Key(w, Qt::Key_Tab, modifiers);
                    reached.push_back(d.Focus());
                }
                return reached;
            };
            EXPECT_EQ(d.Focus(), 801);
            EXPECT_EQ(walk({}, 8), (std::vector<int>{11, 12, 13, 14, 3, 1, 2, 801}));
            EXPECT_EQ(walk(Qt::ShiftModifier, 3), (std::vector<int>{2, 1, 3}));
            d.ShowPage(2);
            d.SetFocus(2);
            EXPECT_EQ(walk({}, 4), (std::vector<int>{801, 21, 22, 3}));
        };
        host.RunDialog("TABBED", p, 0);
    }
}

// Ctrl+Tab / Ctrl+PgDn to the next page, Ctrl+Shift+Tab / Ctrl+PgUp to the one before, past
// disabled pages and round; from any control, a list's own keys included.
TEST_F(QtInputTest, ControlTabAndControlPageKeysChangePages) {
    testing::TestCatalog catalog;
    catalog.Add(Tabbed(3));
    QtHost host(catalog);
    Scripted p;
    p.host = &host;
    p.script = [](Dialog& d, QWidget& w) {
        d.EnablePage(3, false);
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
        } steps[] = {
            {Qt::Key_Tab, Qt::ControlModifier, 2},
            {Qt::Key_Tab, Qt::ControlModifier, 1},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
            {Qt::Key_PageUp, Qt::ControlModifier, 1},
            {Qt::Key_PageDown, Qt::ControlModifier, 2},
        };
        for (const Step& s : steps) {
            Key(w, s.key, s.modifiers);
            EXPECT_EQ(d.CurrentPage(), s.page) << s.key;
        }
        EXPECT_EQ(d.Focus(), 21) << "the focus goes to the first control of the page";
        Key(w, Qt::Key_Tab);
        EXPECT_EQ(d.Focus(), 22);
        Key(w, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(d.CurrentPage(), 1) << "a list does not keep Ctrl+PgDn";
        EXPECT_TRUE(w.findChild<QWidget*>("control-12")->isVisible());
    };
    host.RunDialog("TABBED", p, 0);
}

// The profile editor on the console's template: from OK, Tab walks the first page and the
// frame and comes back to OK.
TEST_F(QtInputTest, TabWrapsInTheProfileEditor) {
    QtHost host(res::ConsoleResources());
    Scripted p;
    p.host = &host;
    p.script = [](Dialog& d, QWidget& w) {
        d.SetFocus(420);
        std::vector<int> reached;
        for (int i = 0; i < 40 && (reached.empty() || reached.back() != 420); ++i) {
            Key(w, Qt::Key_Tab);
            reached.push_back(d.Focus());
        }
        ASSERT_FALSE(reached.empty());
        EXPECT_EQ(reached.back(), 420) << ::testing::PrintToString(reached);
        for (int id : {801, 802, 6102, 5108, 120, 121, 122, 5105, 5100})
            EXPECT_NE(std::find(reached.begin(), reached.end(), id), reached.end()) << id;
        Key(w, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(d.CurrentPage(), 2);
    };
    host.RunDialog("2101", p, 0);
}

// Help asked from a running dialog comes up active above it and takes the keyboard.
TEST_F(QtInputTest, HelpFromADialogComesUpAboveItAndTakesInput) {
    QtHost host(res::ConsoleResources());
    WindowProcedure mainProcedure;
    Window* main = host.OpenWindow({.className = "Main"}, mainProcedure);
    ASSERT_NE(main, nullptr);
    Scripted p;
    p.host = &host;
    p.script = [&](Dialog&, QWidget&) {
        ASSERT_TRUE(host.ShowHelp("QUORUMIX.HLP", 0));
        QTextBrowser* browser = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* b = top->findChild<QTextBrowser*>("help"); b && top->isVisible()) browser = b;
        ASSERT_NE(browser, nullptr);
        QWidget* viewer = browser->window();
        EXPECT_TRUE(QTest::qWaitForWindowActive(viewer));
        int keys = 0;
        struct Count : QObject {
            int& keys;
            explicit Count(int& k) : keys(k) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::KeyPress) ++keys;
                return false;
            }
        } count(keys);
        browser->installEventFilter(&count);
        browser->setFocus();
        QTest::keyClick(viewer->windowHandle(), Qt::Key_Down);
        browser->removeEventFilter(&count);
        EXPECT_EQ(keys, 1);
        viewer->close();
    };
    host.RunDialog("About", p, main->Id());
    main->Close();
}

// F10 and Alt pressed alone select the menu bar (its first menu), as on Windows; also after a
// dialog has run, once the keyboard is back in the window that owned it.
TEST_F(QtInputTest, F10AndAltAloneSelectTheMenuBar) {
    testing::TestCatalog catalog;
    catalog.Add(Form());
    catalog.Add(MenuTemplate{
        .name = "BAR",
        .bar = {{.text = "&Server", .children = {{.text = "E&xit", .id = 9, .children = {}}}},
                {.text = "&Help", .children = {{.text = "&About", .id = 8, .children = {}}}}}});
    QtHost host(catalog);
    WindowProcedure procedure;
    Window* window = host.OpenWindow({.className = "Main", .menuName = "BAR"}, procedure);
    ASSERT_NE(window, nullptr);
    auto* w = static_cast<QMainWindow*>(host.WidgetOf(window->Id()));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The keyboard goes to the client area, as in the console's main window.
    for (QWidget* child : w->centralWidget()->findChildren<QWidget*>())
        if (child->focusPolicy() == Qt::StrongFocus) child->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);

    const std::function<void()> presses[] = {
        [&] { Key(*w, Qt::Key_F10); },
        [&] {
            QTest::keyPress(w->windowHandle(), Qt::Key_Alt);
            QTest::keyRelease(w->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        },
    };
    auto selected = [&](const std::function<void()>& press) {
        press();
        QAction* active = w->menuBar()->activeAction();
        const std::string text = active ? active->text().toStdString() : std::string();
        for (int i = 0;
             i < 3 && (QApplication::activePopupWidget() || w->menuBar()->activeAction()); ++i)
            Key(*w, Qt::Key_Escape);
        return text;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "at start" : "after a dialog");
        for (size_t i = 0; i < std::size(presses); ++i)
            EXPECT_EQ(selected(presses[i]), "&Server") << (i == 0 ? "F10" : "Alt");
        Scripted dialog;
        dialog.host = &host;
        host.RunDialog("FORM", dialog, window->Id());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 1000));
    }
    window->Close();
}

}  // namespace
}  // namespace qx::ui::qt
