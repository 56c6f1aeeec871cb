// "Define Usage Report" (template "300"), opened as a user opens it: menu Reports → Printed
// Usage Reports (command 887). Every control of its Type, Output and Dates pages reacts to the
// mouse (most of them sit inside a group box); the keyboard walks the first page in the
// template's order, Escape cancels, and Ctrl+Tab / Ctrl+PgDn change the page.
#include <algorithm>
#include <set>

#include "acceptance/console_on_display.h"

namespace qx::acceptance {
namespace {

using ui::ControlKind;

class DefineUsageReport : public ConsoleOnDemoNetwork {
protected:
    void SetUp() override {
        ConsoleOnDisplay::SetUp();
        if (HasFailure()) return;
        // The user clicks into the main window's picture, then opens the menu.
        ClickIntoMainWindow();
        ASSERT_TRUE(OpenMenu({"&Reports", "&Printed Usage Reports"}));
        dialog_ = WaitForDialog("300", "Define Usage Report \\[ALPHA\\]");
        ASSERT_TRUE(dialog_) << "Define Usage Report did not open";
    }

    const DialogOnScreen& dialog() const { return *dialog_; }

    std::optional<DialogOnScreen> dialog_;
};

// ---- the mouse ------------------------------------------------------------------------------

enum class Reaction {
    Checks,          // a radio button: its box shows it chosen
    TogglesAndBack,  // a check box: a click changes its box, a second click brings it back
    Toggles,         // a check box clicked once (it enables what the next rows use)
    TakesText,       // an edit: a click puts the caret there, and what is typed shows
};

struct ControlCase {
    int page;
    int id;
    Reaction reaction;
    const char* text = "";  // what is typed into an edit (after End)
};

// In the order a user clicks them: each radio button starts unchosen (the report type is the
// license summary, sorted by name, as text, by MM/DD/YY, for a date range), the summary and
// "Name" last again; "Preview Report" off enables the output file, "Report for past" its days.
const ControlCase kControls[] = {
    {1, 1504, Reaction::Checks},
    {1, 1506, Reaction::Checks},
    {1, 1507, Reaction::Checks},
    {1, 1082, Reaction::Checks},
    {1, 1505, Reaction::Checks},
    {1, 135, Reaction::TogglesAndBack},
    {1, 137, Reaction::TogglesAndBack},
    {1, 136, Reaction::TogglesAndBack},
    {1, 138, Reaction::TogglesAndBack},
    {1, 1201, Reaction::Checks},
    {1, 1202, Reaction::Checks},
    {1, 1203, Reaction::Checks},
    {1, 1204, Reaction::Checks},
    {1, 1205, Reaction::Checks},
    {1, 1200, Reaction::Checks},
    {2, 102, Reaction::Checks},
    {2, 101, Reaction::Checks},
    {2, 154, Reaction::TakesText, "00"},
    {2, 542, Reaction::Toggles},
    {2, 703, Reaction::TakesText, "X1"},
    {3, 105, Reaction::Checks},
    {3, 104, Reaction::Checks},
    {3, 783, Reaction::Checks},
    {3, 782, Reaction::TakesText, "14"},
    {3, 1501, Reaction::Checks},
    {3, 150, Reaction::TakesText, "01/02/26"},
    {3, 151, Reaction::TakesText, "01/31/26"},
};

class DefineUsageReportMouse : public DefineUsageReport,
                               public ::testing::WithParamInterface<int> {};

// A click's repaint is quick; a control that ignores the click costs only this much.
constexpr std::chrono::milliseconds kClickWait{3000};

TEST_P(DefineUsageReportMouse, EveryControlOfThePageReactsToTheMouse) {
    const int page = GetParam();
    if (page != 1) {
        ASSERT_TRUE(ClickTab(dialog(), page));
    }
    for (const ControlCase& c : kControls) {
        if (c.page != page) continue;
        SCOPED_TRACE("control " + std::to_string(c.id) + " \"" + dialog().Control(c.id).text +
                     "\"");
        MovePointerAway();
        // What the last step changed (a radio button it cleared) is on the screen first.
        ASSERT_TRUE(screen().WaitForPainted(dialog().ClientRect(), After(kClickWait)));
        Picture before = Capture(dialog().IndicatorRect(c.id));
        Click(dialog(), c.id);
        MovePointerAway();
        if (c.reaction == Reaction::TakesText) {
            // The edit after the click (its caret, its focus frame), then what is typed.
            const Rect edit = dialog().ControlRect(c.id);
            ASSERT_TRUE(screen().WaitForPainted(edit, After(kClickWait)));
            before = Capture(edit);
            Key("End");
            Type(c.text);
        }
        switch (c.reaction) {
            case Reaction::Checks:
            case Reaction::Toggles:
                EXPECT_TRUE(RegionChanged(before, 0, After(kClickWait)))
                    << "its box did not change on a click";
                break;
            case Reaction::TogglesAndBack:
                EXPECT_TRUE(RegionChanged(before, 0, After(kClickWait)))
                    << "its box did not change on a click";
                Click(dialog(), c.id);
                MovePointerAway();
                EXPECT_TRUE(RegionSame(before, After(kClickWait)))
                    << "a second click did not bring its box back";
                break;
            case Reaction::TakesText:
                // More than a caret's column: the typed characters.
                EXPECT_TRUE(RegionChanged(before, 3 * dialog().baseY, After(kClickWait)))
                    << "\"" << c.text << "\" typed after a click does not show";
                break;
        }
    }
    // Nothing else came up on the way (no message box).
    const Rect all = screen().Bounds();
    for (const WindowInfo& w : screen().Windows()) {
        const bool onScreen =
            w.client.x + w.client.width > all.x && w.client.y + w.client.height > all.y;
        if (w.mapped && onScreen && w.id != mainWindow().id && w.id != dialog().window.id)
            ADD_FAILURE() << "a window \"" << w.caption << "\" came up";
    }
}

INSTANTIATE_TEST_SUITE_P(TypeOutputDates, DefineUsageReportMouse, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::string("Page") + std::to_string(p.param);
                         });

// ---- the keyboard ---------------------------------------------------------------------------

class DefineUsageReportKeys : public DefineUsageReport {
protected:
    // The controls of the page and of the frame that take the focus, in template order.
    std::vector<int> TabStops(int page) const {
        std::vector<int> stops;
        for (const ui::ControlTemplate& c : dialog().layout->controls) {
            if (c.page != 0 && c.page != page) continue;
            if (c.id == -1 || (c.style & (ui::kHidden | ui::kDisabled | ui::kNoTabStop))) continue;
            if (c.kind == ControlKind::Static || c.kind == ControlKind::GroupBox ||
                c.kind == ControlKind::Icon)
                continue;
            stops.push_back(c.id);
        }
        return stops;
    }

    int DefaultButton() const {
        for (const ui::ControlTemplate& c : dialog().layout->controls)
            if (c.kind == ControlKind::DefPushButton) return c.id;
        return -1;
    }

    // Presses the key and answers which control took the focus: the one whose picture changed
    // that is not the one that had it (its focus frame went away); 0 when the tab bar took it;
    // -1 when nothing changed or more than one other control did.
    int FocusAfter(const std::string& key, int had) {
        const Rect whole = dialog().ClientRect();
        MovePointerAway();
        const Picture before = Capture(whole);
        Key(key);
        if (!RegionChanged(before) || !screen().WaitForPainted(whole, After(kReactionWait)))
            return -1;
        const Picture after = Capture(whole);
        std::vector<int> changed;
        for (int id : TabStops(1)) {
            if (id == had) continue;
            const Rect r = dialog().ControlRect(id);
            if (after.Crop(r) != before.Crop(r)) changed.push_back(id);
        }
        if (changed.size() == 1) return changed.front();
        if (!changed.empty()) return -1;
        const Rect bar = TabBarStrip(dialog());
        if (after.Crop(bar) != before.Crop(bar)) return 0;
        // Only the control that had the focus changed: the style draws the focus on the
        // default button as it draws it being the default, so the focus went there.
        return DefaultButton();
    }

    // The focus stops met by pressing `key` until a control comes round again, the tab bar
    // left out; `had` is the control that has the focus (-1: not known), and then the last met.
    std::vector<int> Walk(const std::string& key, size_t most, int& had) {
        std::vector<int> met;
        for (size_t i = 0; i < most; ++i) {
            const int now = FocusAfter(key, had);
            if (now < 0) {
                ADD_FAILURE() << key << " number " << i + 1 << " after control " << had
                              << ": no one control took the focus";
                break;
            }
            had = now;
            if (now == 0) continue;
            met.push_back(now);
            if (std::count(met.begin(), met.end(), now) == 2) break;
        }
        return met;
    }
};

// Tab from wherever the focus starts walks every control of the Type page and of the frame in
// template order and wraps to the first; Shift+Tab walks them backwards.
TEST_F(DefineUsageReportKeys, TabAndShiftTabReachEveryControlOfThePageInOrderAndWrap) {
    const std::vector<int> stops = TabStops(1);
    int had = -1;
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
        std::vector<int> expected = stops;
        if (backwards) std::reverse(expected.begin(), expected.end());
        const std::vector<int> met =
            Walk(backwards ? "shift+Tab" : "Tab", 2 * stops.size() + 4, had);
        ASSERT_GE(met.size(), 2u);
        // Once round, from where the walk entered the ring back to that control.
        const auto start = std::find(expected.begin(), expected.end(), met.front());
        ASSERT_NE(start, expected.end()) << "the focus went to " << met.front();
        std::rotate(expected.begin(), start, expected.end());
        expected.push_back(expected.front());
        EXPECT_EQ(met, expected);
    }
}

TEST_F(DefineUsageReportKeys, EscapeCancelsTheDialog) {
    ASSERT_TRUE(Key("Escape"));
    EXPECT_TRUE(WaitForNoWindow("Define Usage Report.*", After(kReactionWait)));
    EXPECT_TRUE(screen().Refresh(mainWindow().id)->mapped);
}

// Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the one before:
// the tab bar shows another tab chosen, and back again. (Found by this suite: none of them
// changed the page, as the pages' controls are the dialog's, not the tab widget's, so Qt's own
// Ctrl+Tab of the tab widget never saw the keys; the dialog handles them now.)
TEST_F(DefineUsageReportKeys, CtrlTabAndCtrlPageDownChangeThePage) {
    const std::pair<const char*, const char*> kPairs[] = {{"ctrl+Tab", "ctrl+shift+Tab"},
                                                          {"ctrl+Page_Down", "ctrl+Page_Up"}};
    for (const auto& [next, previous] : kPairs) {
        SCOPED_TRACE(next);
        MovePointerAway();
        const Picture first = Capture(TabBarStrip(dialog()));
        ASSERT_TRUE(Key(next));
        EXPECT_TRUE(RegionChanged(first)) << next << " did not change the page";
        ASSERT_TRUE(Key(previous));
        EXPECT_TRUE(RegionSame(first)) << previous << " did not come back to the first page";
    }
}

}  // namespace
}  // namespace qx::acceptance
