// The main window on the screen: its caption names the current server, and every menu of its
// menu bar opens from the keyboard (Alt and the menu's access key) and closes with Escape.
#include <string>
#include <vector>

#include "acceptance/console_on_display.h"
#include "catalog/console_resources.h"
#include "ui/resource_catalog.h"

namespace qx::acceptance {
namespace {

class MainWindow : public ConsoleOnDisplay {};

TEST_F(MainWindow, OpensMappedWithTheCurrentServersCaption) {
    const auto now = screen().Refresh(mainWindow().id);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->caption, "Quorumix on Server ALPHA");
    EXPECT_TRUE(now->mapped);
    EXPECT_EQ(now->transientFor, 0u);
    EXPECT_GT(now->client.width, 200);
    EXPECT_GT(now->client.height, 100);
}

// A point of the main window's picture below the toolbar, where a click does nothing.
Point PictureArea(const WindowInfo& main) {
    return Point{main.client.x + main.client.width / 2, main.client.y + main.client.height - 12};
}

// Each menu of the bar, as the menu template lists them: Alt+its letter shows a pop-up menu
// over the main window (the picture there changes), Escape takes it away again (the picture
// under it is the main window's as before). The user has clicked into the window first.
TEST_F(MainWindow, EveryMenuOpensWithAltAndItsLetterAndEscapeClosesIt) {
    const ui::MenuTemplate* menu = res::ConsoleResources().FindMenu("QuorumixApp");
    ASSERT_TRUE(menu);
    ClickAt(PictureArea(mainWindow()));
    for (const ui::MenuItem& item : menu->bar) {
        SCOPED_TRACE(item.text);
        const char key = AccessKey(item.text);
        ASSERT_NE(key, '\0');
        MovePointerAway();
        ASSERT_TRUE(screen().WaitForNoPopupMenu(After(kReactionWait)));
        const Picture before = screen().CaptureScreen();

        ASSERT_TRUE(Key(std::string("alt+") + key));
        const auto popup = screen().WaitForPopupMenu(After(kReactionWait));
        ASSERT_TRUE(popup) << "no pop-up menu after Alt+" << key;
        EXPECT_TRUE(RegionChanged(before.Crop(popup->client), popup->client.width))
            << "the pop-up's region still shows what was there before";

        ASSERT_TRUE(Key("Escape"));
        EXPECT_TRUE(screen().WaitForNoPopupMenu(After(kReactionWait)))
            << "Escape did not close the menu";
        EXPECT_TRUE(RegionSame(before.Crop(popup->client)))
            << "the main window under the menu did not come back";
        // A second Escape leaves the menu bar's keyboard mode.
        Key("Escape");
    }
}

// Right after the start, before any click, Alt+letter opens its menu: the first window shown is
// the active one (without a window manager Qt did not take it as active, and Alt+letter only
// showed the access keys' underlines).
TEST_F(MainWindow, AltAndALetterOpensItsMenuRightAfterTheStart) {
    ASSERT_TRUE(Key("alt+s"));
    EXPECT_TRUE(screen().WaitForPopupMenu(After(kReactionWait)));
}

// F10, and Alt pressed alone, select the menu bar as on Windows: F10 opens the first menu, Alt
// selects the bar and Down then opens its menu; after a dialog has come and gone, too, as the
// keyboard is back in the main window. The menu is seen as the picture below the bar's left end
// changing (a pop-up shown a second time is not always told by its window type).
TEST_F(MainWindow, F10AndAltAloneSelectTheMenuBarAlsoAfterADialog) {
    ClickAt(PictureArea(mainWindow()));
    const Rect& main = mainWindow().client;
    const Rect underTheBar{main.x, main.y + main.height / 4, main.width / 4, main.height / 4};
    const std::vector<std::vector<std::string>> presses = {{"Alt_L", "Down"}, {"F10"}};
    for (const char* dialog : {"", "About Quorumix"}) {
        SCOPED_TRACE(*dialog ? "after a dialog" : "at the start");
        if (*dialog) {
            MovePointerAway();
            const Picture beforeTheDialog = Capture(underTheBar);
            ASSERT_TRUE(OpenMenu({"&Help", "&About Quorumix..."}));
            ASSERT_TRUE(WaitForWindow(dialog));
            ASSERT_TRUE(Key("Escape"));
            ASSERT_TRUE(WaitForNoWindow(dialog));
            // The dialog covered the region: it is painted again before it is looked at.
            ASSERT_TRUE(RegionSame(beforeTheDialog)) << "the main window was not painted again";
        }
        for (const auto& keys : presses) {
            SCOPED_TRACE(keys.front());
            MovePointerAway();
            ASSERT_TRUE(screen().WaitForPainted(main, After(kWindowWait)));  // steady again
            const Picture idle = Capture(underTheBar);
            for (const std::string& key : keys) ASSERT_TRUE(Key(key));
            EXPECT_TRUE(RegionChanged(idle)) << keys.front() << " did not select the menu bar";
            ClickAt(PictureArea(mainWindow()));  // away from the menu and the bar
            MovePointerAway();
            ASSERT_TRUE(RegionSame(idle)) << "the menu did not close";
        }
    }
}

}  // namespace
}  // namespace qx::acceptance
