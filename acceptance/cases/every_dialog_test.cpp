// Every dialog a user opens from the main window, walked from its template (DialogWalk): each
// row names the dialog and how a user opens it (the menu by its access keys, then the buttons
// of the dialogs on the way). In each: Tab and Shift+Tab go round the controls in template order
// and wrap; a tabbed dialog changes pages with Ctrl+Tab / Ctrl+Shift+Tab and Ctrl+PgDn/PgUp;
// Escape closes it; opened again, every check box and radio button reacts to a click and every
// edit takes what is typed; Escape closes it, and opened once more it shows as at first (Cancel
// kept nothing); Enter presses the default button where that only closes the dialog.
#include <cctype>
#include <string>
#include <vector>

#include "acceptance/dialog_walk.h"
#include "catalog/console_resources.h"
#include "ui/resource_catalog.h"

namespace qx::acceptance {
namespace {

// A dialog on the way, and the button of it the user clicks to go on.
struct Through {
    const char* dialog;
    const char* caption;  // a regular expression; empty: the template's caption
    int button;
};

// The checks of a row, in the order they run.
enum class Check { TabOrder, Clicks, CancelKeepsNothing, Enter };

// A fault of the console a row found: the row runs up to that check and is skipped there.
struct Fault {
    Check at;
    const char* what = nullptr;
};

struct DialogRow {
    const char* name;               // the template
    const char* caption;            // a regular expression; empty: the template's caption
    std::vector<std::string> menu;  // the main window's menu and item, by their access keys
    const char* keyAfterMenu;       // a key that chooses the item (an access key shared), or ""
    std::vector<Through> through;   // the dialogs opened on the way
    std::vector<int> notStops;      // controls the dialog's procedure disables or hides
    bool enterOnlyCloses;           // Enter (the default button) closes it and does nothing else
    std::vector<int> clicks = {};   // the controls clicked, in order (empty: every tab stop)
    Fault fault = {};
    bool refreshMessage = false;     // closing it shows the server's "Refreshed" message
    bool cancelKeepsNothing = true;  // false: it stores each field as the user leaves it
};

void PrintTo(const DialogRow& row, std::ostream* out) { *out << row.name; }

// The test's name: the template's, "Dialog" before one that is a number.
std::string Name(const DialogRow& row) {
    std::string out = std::isdigit(static_cast<unsigned char>(row.name[0])) ? "Dialog" : "";
    for (const char* c = row.name; *c; ++c)
        out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return out;
}

// Not walked yet: CSERVER (the first Tab from its server list changes more than one other
// control's picture; to be looked into, walker or console).
const DialogRow kDialogs[] = {
    // ---- Administration
    // A character typed into the first message only: the others are long enough that one more
    // character brings up the (intended) warning that the message may be cut off.
    {"CUSTOMIZE_USER_MSGS",
     "Customize User License Messages on Server ALPHA",
     {"&Administration", "&Customize License Messages"},
     "",
     {},
     {},
     true,
     {560}},
    {"DEF_METER_PATH", "", {"&Administration", "Set METER.LOG &Path"}, "", {}, {}, true},
    // "Never" is chosen: the day count and the hour combos are disabled.
    {"LOG_ARCHIVE_OPT",
     "",
     {"&Administration", "Set METER.LOG &Archive Rate"},
     "",
     {},
     {102, 105, 104, 107, 108, 109, 110, 111, 127, 128, 129, 120, 121},
     true},
    {"LP_MGRS", "", {"&Administration", "&License Managers"}, "", {}, {}, true},
    {"NOTIFY_U",
     "",
     {"&Administration", "&Users to Notify of Significant License Usage"},
     "",
     {},
     {},
     true},
    {"LOCALMUSTLOAD",
     "",
     {"&Administration", "Users Required to Load Local &Windows Metering Module"},
     "",
     {},
     {},
     true},
    {"DONT_METER_U", "", {"&Administration", "Users to Exclude from &Metering"}, "", {}, {}, true},
    // ---- Server
    // The server options of a NetWare server: the refresh messages' and the local record's
    // check boxes, the domains' list and its Add and Delete are disabled.
    {"NLM_OPT_GRID",
     "Quorumix on Server ALPHA Options",
     {"&Server", "Quorumix Server &Options"},
     "",
     {},
     {201, 770, 931, 106, 107},
     true},
    {"TZ_DLG",
     "Quorumix on Server ALPHA Timezone",
     {"&Server", "Quorumix Server Time&zone"},
     "",
     {},
     {},
     true},
    // ---- Reports
    // The report types first ("Details", which takes the sort keys away, not last), the data
    // check boxes, then the sort keys, "Name" (the one chosen) last.
    {"300",
     "Define Usage Report.*",
     {"&Reports", "&Printed Usage Reports"},
     "",
     {},
     {},
     false,
     {1504, 1506, 1507, 1082, 1505, 135, 137, 136, 138, 1201, 1202, 1203, 1204, 1205, 1200}},
    {"SELECT_LOG", "", {"&Reports", "&Current log file: METER.LOG"}, "", {}, {}, true},
    {"SELECT_HLS", "", {"&Reports", "&Graph History Of License"}, "", {}, {}, false},
    // ---- Help
    {"About", "", {"&Help", "&About Quorumix..."}, "", {}, {}, true},
    // ---- Licenses ("&Licenses" is the menu's first item and shares its letter: Enter takes it)
    {"QLS_1", "Select License Profile.*", {"&Licenses"}, "Return", {}, {}, false},
    {"ADD_NEW_LICENSE",
     "",
     {"&Licenses"},
     "Return",
     {{"QLS_1", "Select License Profile.*", 450}},
     {},
     false},
    // The first profile (AUTOCAD) is not global: its minimum and its alert count are disabled.
    // The editor stores each field as the user leaves it: Escape closes it, it undoes nothing.
    {"2100",
     ".*'s License Profile",
     {"&Licenses"},
     "Return",
     {{"QLS_1", "Select License Profile.*", 1}},
     {803, 6104},
     false,
     // The maximum and queue hold edits and the boundaries' check boxes ("Global License"
     // asks a question, the profile editor's cases cover it).
     {802, 804, 6102, 6501, 6103},
     {},
     true,
     false},
};

class EveryDialog : public DialogWalk, public ::testing::WithParamInterface<DialogRow> {
protected:
    void SetUp() override {
        ConsoleOnDisplay::SetUp();
        if (HasFailure()) return;
        ClickIntoMainWindow();
    }

    // Opens the row's dialog as a user does: the dialogs on the way that are not open yet
    // first (a dialog left open is used as it is).
    std::optional<DialogOnScreen> Open(const DialogRow& row) {
        size_t from = row.through.size();
        while (from > 0 && !Shown(row.through[from - 1].dialog, row.through[from - 1].caption))
            --from;
        if (from == 0) {
            if (!OpenMenu(row.menu)) {
                ADD_FAILURE() << "the menu did not open";
                return std::nullopt;
            }
            if (*row.keyAfterMenu) Key(row.keyAfterMenu);
        }
        for (size_t i = from == 0 ? 0 : from - 1; i < row.through.size(); ++i) {
            const Through& step = row.through[i];
            const auto dialog = WaitForDialog(step.dialog, step.caption);
            if (!dialog) return std::nullopt;
            Click(*dialog, step.button);
        }
        return WaitForDialog(row.name, row.caption);
    }

    bool Shown(const std::string& name, const std::string& caption) {
        const ui::DialogTemplate* layout = res::ConsoleResources().FindDialog(name);
        return layout && screen().FindWindow(caption.empty() ? layout->caption : caption);
    }

    bool WaitGone(unsigned long window) {
        return WaitUntil(
            [&] {
                const auto now = screen().Refresh(window);
                return !now || !now->mapped;
            },
            After(kReactionWait));
    }

    // The dialog closed (by Escape or Enter): it goes, and the refresh message that follows
    // some is answered with Enter.
    bool Closes(const DialogRow& row, const DialogOnScreen& dialog) {
        if (!WaitGone(dialog.window.id)) return false;
        if (!row.refreshMessage) return true;
        unsigned long box = 0;
        WaitUntil(
            [&] {
                for (const WindowInfo& w : screen().Windows())
                    if (w.mapped && w.caption == MainCaption() && w.id != mainWindow().id)
                        box = w.id;
                return box != 0;
            },
            After(kWindowWait));
        if (!box) return false;
        Key("Return");
        return WaitGone(box);
    }
};

TEST_P(EveryDialog, KeysAndClicksReachEveryControl) {
    const DialogRow& row = GetParam();
    auto faultAt = [&](Check check) { return row.fault.what && row.fault.at == check; };

    auto dialog = Open(row);
    ASSERT_TRUE(dialog) << row.name << " did not open";
    std::cout << "PLACED " << dialog->window.client.x << "," << dialog->window.client.y << " "
              << dialog->window.client.width << "x" << dialog->window.client.height << "\n";
    MovePointerAway();
    const Picture first = Capture(dialog->window.client);
    const std::vector<int> stops = TemplateTabStops(*dialog, 1, row.notStops);
    {
        SCOPED_TRACE("the keyboard");
        if (faultAt(Check::TabOrder)) GTEST_SKIP() << row.fault.what;
        ExpectTabOrder(*dialog, stops);
        if (!dialog->layout->pages.empty()) ExpectPageKeys(*dialog);
        ASSERT_TRUE(Key("Escape"));
        ASSERT_TRUE(Closes(row, *dialog)) << "Escape did not close the dialog";
    }
    {
        SCOPED_TRACE("the mouse");
        dialog = Open(row);
        ASSERT_TRUE(dialog) << row.name << " did not open again";
        if (faultAt(Check::Clicks)) GTEST_SKIP() << row.fault.what;
        ExpectControlsReact(*dialog, row.clicks.empty() ? stops : row.clicks);
        ASSERT_TRUE(Key("Escape"));
        ASSERT_TRUE(Closes(row, *dialog)) << "Escape did not close the dialog";
    }
    dialog = Open(row);
    ASSERT_TRUE(dialog) << row.name << " did not open once more";
    MovePointerAway();
    if (faultAt(Check::CancelKeepsNothing)) GTEST_SKIP() << row.fault.what;
    const Picture again = Capture(dialog->window.client);
    if (row.cancelKeepsNothing && !SameButForACaret(*dialog, first, again)) {
        first.SavePng(SaveScreen("again").replace_extension(".first.png"));
        ADD_FAILURE() << "after Escape the dialog does not show as at first ("
                      << first.DifferingPixels(again) << " pixels differ)";
    }
    if (faultAt(Check::Enter)) GTEST_SKIP() << row.fault.what;
    if (row.enterOnlyCloses) {
        SCOPED_TRACE("Enter");
        ASSERT_TRUE(Key("Return"));
        EXPECT_TRUE(Closes(row, *dialog)) << "Enter did not close the dialog";
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialog, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogRow>& p) {
                             return Name(p.param);
                         });

}  // namespace
}  // namespace qx::acceptance
