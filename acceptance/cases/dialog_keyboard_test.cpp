// The keyboard in the console's dialogs: in the profile editor (nine pages in three rows of
// tabs) Tab goes on from the page's last control round to the frame's first, and Ctrl+Tab,
// Ctrl+Shift+Tab and Ctrl+PgDn/PgUp change pages; in the definition dialog Enter in a date
// edit runs OK on the date just typed.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "acceptance/console_on_display.h"

namespace qx::acceptance {
namespace {

// The demo network with its METER.LOG files; the user has clicked into the main window.
class DialogKeyboard : public ConsoleOnDemoNetwork {
protected:
    void SetUp() override {
        ConsoleOnDisplay::SetUp();
        if (HasFatalFailure()) return;
        ClickIntoMainWindow();
    }

    // The License Registry, then the editor of its first profile (Enter is Edit).
    std::optional<DialogOnScreen> OpenProfileEditor() {
        if (!OpenLicenseRegistry() || !Key("Return")) return std::nullopt;
        return WaitForDialog("2101", ".*'s License Profile");
    }

    int MappedWindows() {
        int count = 0;
        for (const WindowInfo& w : screen().Windows()) count += w.mapped;
        return count;
    }
    int MappedWindowsCaptioned(const std::string& caption) {
        int count = 0;
        for (const WindowInfo& w : screen().Windows()) count += w.mapped && w.caption == caption;
        return count;
    }
};

// One rectangle around two.
Rect Around(const Rect& a, const Rect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return Rect{left, top, right - left, bottom - top};
}

// From the page's "&Del" (the last control of the first page) Tab wraps round to the frame's
// first controls: two Tabs and a digit change "&Global License"'s neighbours, the maximum and
// minimum edits (which one depends on whether the check box takes the focus).
TEST_F(DialogKeyboard, TabGoesOnFromThePagesDelRoundToTheFrame) {
    const auto editor = OpenProfileEditor();
    ASSERT_TRUE(editor);
    Click(*editor, 122);  // &Del with nothing selected: the focus, nothing else
    MovePointerAway();
    const Rect edits = Around(editor->ControlRect(802), editor->ControlRect(803));
    const Picture before = Capture(edits);
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(Key("Tab"));
    Type("9");
    EXPECT_TRUE(RegionChanged(before)) << "Tab did not come round from \"&Del\" to the edits";
    Key("Escape");
}

TEST_F(DialogKeyboard, ControlTabAndControlPageKeysChangeTheProfileEditorsPages) {
    const auto editor = OpenProfileEditor();
    ASSERT_TRUE(editor);
    Click(*editor, 802);  // the keys work from an edit of the frame, too
    MovePointerAway();
    const Picture first = Capture(editor->TabRect());
    struct Step {
        const char* chord;
        bool backToTheFirst;
    } steps[] = {{"ctrl+Tab", false},    {"ctrl+shift+Tab", true},  {"ctrl+Page_Down", false},
                 {"ctrl+Page_Up", true}, {"ctrl+shift+Tab", false}, {"ctrl+Tab", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.chord);
        ASSERT_TRUE(Key(s.chord));
        if (s.backToTheFirst)
            EXPECT_TRUE(RegionSame(first)) << "not back on the first page";
        else
            EXPECT_TRUE(RegionChanged(first)) << "the page did not change";
    }
    Key("Escape");
}

// "M/D/YY" of a day `days` before today.
std::string DaysAgo(int days) {
    const std::time_t at = std::time(nullptr) - static_cast<std::time_t>(days) * 86400;
    std::tm tm{};
    localtime_r(&at, &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
    return text;
}

// The end date is first left at a day before the start (the dialog would refuse it), then
// typed anew as today and Enter pressed in the edit: the report runs on the new date and its
// preview comes up (after the message that this machine has no printer).
TEST_F(DialogKeyboard, EnterInTheDefinitionDialogsDateEditRunsOnTheDateJustTyped) {
    ASSERT_TRUE(OpenMenu({"&Reports", "&Printed Usage Reports"}));
    const auto dialog = WaitForDialog("300", "Define Usage Report.*");
    ASSERT_TRUE(dialog);
    MovePointerAway();
    const Picture typePage = Capture(dialog->TabRect());
    ASSERT_TRUE(Key("ctrl+Tab"));
    ASSERT_TRUE(Key("ctrl+Tab"));  // the Dates page
    ASSERT_TRUE(RegionChanged(typePage));
    // The new definition reports a date range; from the page's first control, the date format,
    // Tab goes past the second format and "Report for past" (its days are disabled) and the
    // range's radio button to the start date.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Key("Tab"));
    Type(DaysAgo(20));
    ASSERT_TRUE(Key("Tab"));
    Type(DaysAgo(30));
    ASSERT_TRUE(Key("shift+Tab"));  // the end date is left (and read) before the start
    ASSERT_TRUE(Key("Tab"));        // back in the end date, its text selected
    Type(DaysAgo(0));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(
        WaitUntil([&] { return MappedWindowsCaptioned(MainCaption()) == 2; }, After(kWindowWait)))
        << "no message";
    ASSERT_TRUE(Key("Return"));
    EXPECT_TRUE(WaitForWindow("Quorumix Print Preview", After(kWindowWait)))
        << "the report did not run on the end date typed before Enter";
}

}  // namespace
}  // namespace qx::acceptance
