// Windows opened from a dialog that stays open take input at once: a modal dialog blocks its
// owner, not the windows it opens. The print preview of a report run from the definition
// dialog opens its menu and exits while the dialog is still there; the help window of the
// profile editor comes up over the editor and takes the keyboard.
#include "acceptance/console_on_display.h"

namespace qx::acceptance {
namespace {

// The demo network with its METER.LOG files, so that a report finds something to show.
class WindowsOverDialogs : public ConsoleOnDemoNetwork {
protected:
    // The user clicks into the main window's picture first, below the toolbar.
    void SetUp() override {
        ConsoleOnDisplay::SetUp();
        if (HasFatalFailure()) return;
        ClickIntoMainWindow();
    }

    int MappedWindowsCaptioned(const std::string& caption) {
        int count = 0;
        for (const WindowInfo& w : screen().Windows()) count += w.mapped && w.caption == caption;
        return count;
    }
};

constexpr const char* kPreviewCaption = "Quorumix Print Preview";

// A point inside a window's client area, below its menu bar.
Point InsideClient(const WindowInfo& window) {
    return Point{window.client.x + window.client.width / 2,
                 window.client.y + window.client.height / 2};
}

TEST_F(WindowsOverDialogs, ThePreviewOfAReportTakesInputWhileTheDefinitionDialogIsOpen) {
    ASSERT_TRUE(OpenMenu({"&Reports", "&Printed Usage Reports"}));
    const auto dialog = WaitForDialog("300", "Define Usage Report.*");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Key("Return"));  // OK: the default report of the past days, previewed
    // The preview first says that this machine has no printer (a box over the main window's
    // caption); OK to it.
    ASSERT_TRUE(
        WaitUntil([&] { return MappedWindowsCaptioned(MainCaption()) == 2; }, After(kWindowWait)))
        << "no message about the printer";
    ASSERT_TRUE(Key("Return"));
    const auto preview = WaitForWindow(kPreviewCaption);
    ASSERT_TRUE(preview) << "no print preview";
    ASSERT_TRUE(screen().WaitForPainted(preview->client, After(kWindowWait)));
    ASSERT_TRUE(screen().Refresh(dialog->window.id)) << "the definition dialog stays open";

    ClickAt(InsideClient(*preview));
    ASSERT_TRUE(Key("alt+f"));
    EXPECT_TRUE(screen().WaitForPopupMenu(After(kReactionWait)))
        << "the preview's File menu does not open";
    ASSERT_TRUE(Key("x"));  // E&xit
    EXPECT_TRUE(WaitForNoWindow(kPreviewCaption, After(kReactionWait)))
        << "the preview cannot be exited";
    ASSERT_TRUE(screen().Refresh(dialog->window.id));
}

TEST_F(WindowsOverDialogs, TheProfileEditorsHelpComesUpOverItAndTakesTheKeyboard) {
    ASSERT_TRUE(OpenLicenseRegistry());
    ASSERT_TRUE(Key("Return"));  // Edit the first profile
    const auto editor = WaitForDialog("2101", ".*'s License Profile");
    ASSERT_TRUE(editor);
    Click(*editor, 5100);  // &Help
    const auto help = WaitForWindow("Quorumix Help - .*");
    ASSERT_TRUE(help) << "no help window";
    ASSERT_TRUE(screen().WaitForPainted(help->client, After(kWindowWait)));

    // Tab moves the help page's focus to its first link: the page's picture changes.
    MovePointerAway();
    const Picture before = Capture(help->client);
    ClickAt(Point{help->client.x + help->client.width - 20, help->client.y + 10});
    ASSERT_TRUE(Key("Tab"));
    MovePointerAway();
    EXPECT_TRUE(RegionChanged(before)) << "the help window does not take the keyboard";
}

}  // namespace
}  // namespace qx::acceptance
