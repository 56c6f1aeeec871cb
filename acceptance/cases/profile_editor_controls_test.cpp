// The profile editor's controls under the mouse (template "2101", opened as a user opens it:
// Licenses → Licenses, "&Add", a new profile's name, Enter): a click on the selected entry of a
// file list keeps it selected, so "&Del" asks to remove that entry; the Suite combo is one edit
// line high when closed; "&Global License" still shows ticked while its confirmation asks
// whether to switch it off; the time restrictions' hour labels end before the grid.
#include <cstdint>
#include <set>

#include "acceptance/console_on_display.h"
#include "testing/run_program.h"

namespace qx::acceptance {
namespace {

constexpr int kDosWindowsList = 120, kDosWindowsAdd = 121, kDosWindowsDel = 122;
constexpr int kBrowserFileEdit = 101;
constexpr int kGlobalLicense = 801;
constexpr int kSuiteCombo = 6576, kTimeRestrictions = 6505;
constexpr int kSuiteTimePage = 7;

class ProfileEditorControls : public ConsoleOnDisplay {
protected:
    void SetUp() override {
        ConsoleOnDisplay::SetUp();
        if (HasFailure()) return;
        ClickIntoMainWindow();
        const auto registry = OpenLicenseRegistry();
        ASSERT_TRUE(registry) << "the License Registry did not open";
        Click(*registry, 450);  // "&Add"
        ASSERT_TRUE(WaitForDialog("ADD_NEW_LICENSE")) << "Add New License did not open";
        Type("WORD");
        Key("Return");
        editor_ = WaitForDialog("2101", "WORD's License Profile");
        ASSERT_TRUE(editor_) << "the new profile's editor did not open";
    }

    const DialogOnScreen& editor() const { return *editor_; }

    // A file typed into the DOS/Windows browser ("&Add" of the first page) and taken with Enter.
    void AddDosWindowsFile(const std::string& name) {
        Click(editor(), kDosWindowsAdd);
        const auto browser = WaitForDialog("SELECT_LICENSE_FILE", "Select DOS/Windows File\\(s\\)");
        ASSERT_TRUE(browser) << "the browser did not open";
        Click(*browser, kBrowserFileEdit);
        Key("ctrl+a");
        Type(name);
        Key("Return");
        ASSERT_TRUE(WaitForNoWindow("Select DOS/Windows File\\(s\\)"));
    }

    // Where a user clicks item `index` of a list: the middle of its row (rows are a line of
    // the dialog's font and 4 pixels high, below the list's frame).
    Point ItemPoint(int list, int index) const {
        const Rect r = editor().ControlRect(list);
        const int row = editor().baseY + 4;
        return Point{r.x + r.width / 3, r.y + 2 + index * row + row / 2};
    }

    // The tab of a page of the editor's three rows of tabs, three tabs a row, while `current`
    // shows: the current page's row is drawn next to the page, the others above it in order.
    Point PageTab(int page, int current) const {
        const Rect tabs = editor().TabRect();
        const int rowHeight = editor().baseY + 10;
        const int row = (page - 1) / 3, currentRow = (current - 1) / 3;
        const int drawn = row == currentRow ? 2 : row < currentRow ? row : row - 1;
        const int column = (page - 1) % 3;
        return Point{tabs.x + column * tabs.width / 3 + tabs.width / 6,
                     tabs.y + drawn * rowHeight + rowHeight / 2};
    }

    // Another mapped window with the main window's caption: the message boxes of the editor.
    bool WaitForSecondWindowCaptioned(const std::string& caption) {
        return WaitUntil(
            [&] {
                int n = 0;
                for (const WindowInfo& w : screen().Windows())
                    n += w.mapped && w.caption == caption;
                return n >= 2;
            },
            After(kReactionWait));
    }

    // The stored bytes of the profile as `qxnet bindery dump` shows them.
    std::string ProfileDump() {
        const qx::testing::ProgramResult dump = qx::testing::RunProgram(
            {(qx::testing::BinDirectory() / "qxnet").string(), "bindery", "dump", "ALPHA", "WORD"});
        EXPECT_EQ(dump.exitCode, 0) << dump.errors;
        return dump.output;
    }

    std::optional<DialogOnScreen> editor_;
};

// Three files, C.EXE added last and so selected; a click on it keeps it selected, and "&Del"
// asks to remove it (its name is the confirmation's caption); OK removes it from the server.
TEST_F(ProfileEditorControls, DelRemovesTheSelectedEntryAfterAClickOnIt) {
    for (const char* name : {"A.EXE", "B.EXE", "C.EXE"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(AddDosWindowsFile(name));
    }
    ASSERT_NE(ProfileDump().find("C.EXE"), std::string::npos) << ProfileDump();
    ClickAt(ItemPoint(kDosWindowsList, 2));
    Click(editor(), kDosWindowsDel);
    ASSERT_TRUE(WaitForWindow("C\\.EXE", After(kReactionWait)))
        << "Del asked no confirmation: the click deselected the entry";
    Key("Return");
    ASSERT_TRUE(WaitForNoWindow("C\\.EXE"));
    EXPECT_TRUE(WaitUntil([&] { return ProfileDump().find("C.EXE") == std::string::npos; },
                          After(kReactionWait)))
        << ProfileDump();
    const std::string dump = ProfileDump();
    EXPECT_NE(dump.find("A.EXE"), std::string::npos) << dump;
    EXPECT_NE(dump.find("B.EXE"), std::string::npos) << dump;
}

// The Suite combo's template is 80 dialog units high, its list included: closed, it is one
// edit line, and the page below that line shows nothing but the page's ground.
TEST_F(ProfileEditorControls, TheSuiteComboIsOneLineHighWhenClosed) {
    const Rect combo = editor().ControlRect(kSuiteCombo);
    const Rect below{combo.x, combo.y + 3 * editor().baseY, combo.width,
                     combo.height - 3 * editor().baseY};
    const auto plain = [&] {
        const Picture area = Capture(below);
        return std::set<std::uint32_t>(area.pixels.begin(), area.pixels.end()).size() == 1;
    };
    ASSERT_FALSE(plain()) << "the first page shows its list and buttons there";
    ClickAt(PageTab(kSuiteTimePage, 1));
    MovePointerAway();
    EXPECT_TRUE(WaitUntil(plain, After(kReactionWait)))
        << "the closed combo reaches " << combo.height << " pixels down over the page";
    SaveScreen("suite-page");
}

// Switching the profile to global needs no confirmation; switching it off does, and while
// that question is open the box still shows ticked. Cancel leaves it ticked.
TEST_F(ProfileEditorControls, GlobalShowsTickedWhileItsConfirmationIsOpen) {
    MovePointerAway();
    const Rect box = editor().IndicatorRect(kGlobalLicense);
    const Picture unticked = Capture(box);
    Click(editor(), kGlobalLicense);
    MovePointerAway();
    ASSERT_TRUE(RegionChanged(unticked)) << "a click did not tick Global License";
    // Where the box ends, not its pressed look before the button's release is handled.
    const Picture ticked = Capture(box);

    Click(editor(), kGlobalLicense);
    ASSERT_TRUE(WaitForSecondWindowCaptioned(MainCaption()))
        << "no confirmation of switching Global License off";
    MovePointerAway();
    EXPECT_TRUE(RegionSame(ticked))
        << "Global License shows unticked while its confirmation is open";
    SaveScreen("global-confirmation");
    Key("Escape");
    MovePointerAway();
    EXPECT_TRUE(RegionSame(ticked)) << "Cancel did not leave Global License ticked";
}

// LP_TIME_R draws its grid from x = 55 (dialog pixels), its hour labels at the left in yellow
// ("midnight") and light grey: none of the label runs into the grid's left edge.
TEST_F(ProfileEditorControls, TheHourLabelsOfTheTimeRestrictionsEndBeforeTheGrid) {
    ClickAt(PageTab(kSuiteTimePage, 1));
    Click(editor(), kTimeRestrictions);
    const auto times = WaitForDialog("LP_TIME_R", "Time Restrictions for License Profile WORD");
    ASSERT_TRUE(times) << "LP_TIME_R did not open";
    MovePointerAway();
    const Rect client = times->window.client;
    constexpr int kGridLeft = 55, kFirstRow = 50, kRowHeight = 11;
    const auto yellow = [&](int fromX, int toX) {
        const Rect r{client.x + fromX, client.y + kFirstRow, toX - fromX, kRowHeight};
        const Picture p = Capture(r);
        int n = 0;
        for (std::uint32_t c : p.pixels)
            n += (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) < 100;
        return n;
    };
    ASSERT_TRUE(WaitUntil([&] { return yellow(0, kGridLeft - 5) > 0; }, After(kReactionWait)))
        << "no \"midnight\" at the left of the grid";
    EXPECT_EQ(yellow(kGridLeft - 5, kGridLeft + 10), 0) << "\"midnight\" runs into the grid";
    SaveScreen("time-restrictions");
    Key("Escape");
}

}  // namespace
}  // namespace qx::acceptance
