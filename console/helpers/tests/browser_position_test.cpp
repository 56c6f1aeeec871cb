// The volume browser's position: the paths it composes (DOS form, the Macintosh form with long
// names), the double clicks on volumes and directories, and its limits (47 characters a level,
// 38 levels, nothing above the volume root).
#include <gtest/gtest.h>

#include <string>

#include "console/helpers/volume_browser.h"

namespace qx::console::helpers {
namespace {

BrowserPosition At(BrowserKind kind, const std::string& volume) {
    BrowserPosition p;
    p.kind = kind;
    p.volume = volume;
    return p;
}

TEST(BrowserPosition, ComposesTheDosAndTheMacintoshForms) {
    BrowserPosition dos = At(BrowserKind::DosWindows, "SYS:");
    ChooseBrowserDirectory(dos, 0, "APPS");
    ChooseBrowserDirectory(dos, 3, "WP");
    dos.SetCurrentLevel("WP.EXE");
    EXPECT_EQ(ComposeBrowserPath(dos), "SYS:\\APPS\\WP\\WP.EXE");
    EXPECT_EQ(ComposeDirectoryPath(dos), "SYS:\\APPS\\WP");
    dos.SetCurrentLevel(kMultipleSelections);
    EXPECT_EQ(ComposeBrowserPath(dos), "SYS:\\APPS\\WP\\*MULTIPLE_SELECTIONS*");

    BrowserPosition mac = At(BrowserKind::Macintosh, "VOL1:");
    ChooseBrowserDirectory(mac, 0, "MACAPPS");
    ChooseBrowserDirectory(mac, 1, "Microsoft Word\tWORD" + std::string(kMacintoshEntryMark));
    mac.SetCurrentLevel("Microsoft Word 5.1");
    EXPECT_EQ(ComposeBrowserPath(mac), "VOL1:MACAPPS:Microsoft Word:Microsoft Word 5.1");
    // The server is asked by the DOS names.
    EXPECT_EQ(ComposeDirectoryPath(mac), "VOL1:\\MACAPPS\\WORD");
}

TEST(BrowserPosition, UpAVolumeAndTheRememberedIndex) {
    BrowserPosition p = At(BrowserKind::Tracked, "SYS:");
    ChooseBrowserDirectory(p, 2, "APPS");
    ChooseBrowserDirectory(p, 1, "LOTUS");
    p.SetCurrentLevel("123.EXE");
    EXPECT_EQ(p.depth, 3);
    ChooseBrowserDirectory(p, 4, kParentDirectoryEntry);
    EXPECT_EQ(p.depth, 2);
    EXPECT_EQ(ComposeBrowserPath(p), "SYS:\\APPS");
    EXPECT_EQ(p.chosen[2], 1);  // LOTUS is selected again at this depth
    ChooseBrowserDirectory(p, 3, kParentDirectoryEntry);
    ChooseBrowserDirectory(p, 0, kParentDirectoryEntry);  // nothing above the root
    EXPECT_EQ(p.depth, 1);
    EXPECT_EQ(ComposeBrowserPath(p), "SYS:");

    ChooseBrowserDirectory(p, 0, "APPS");
    EXPECT_FALSE(ChooseBrowserVolume(p, "SYS:"));  // the current one: nothing changes
    EXPECT_EQ(p.depth, 2);
    EXPECT_TRUE(ChooseBrowserVolume(p, "VOL1:"));
    EXPECT_EQ(p.depth, 1);
    EXPECT_EQ(p.chosen[1], 0);
    EXPECT_EQ(ComposeBrowserPath(p), "VOL1:");
}

TEST(BrowserPosition, KeepsToItsLimits) {
    BrowserPosition p = At(BrowserKind::DosWindows, "SYS:");
    ChooseBrowserDirectory(p, 0, std::string(60, 'D'));
    EXPECT_EQ(p.levels[1].size(), kBrowserLevelChars);
    for (int i = 0; i < 50; ++i) ChooseBrowserDirectory(p, 0, "X");
    EXPECT_EQ(p.depth, kBrowserMaxLevels + 1);
    const std::string path = ComposeBrowserPath(p);
    EXPECT_EQ(
        path, "SYS:\\" + std::string(47, 'D') + [] {
            std::string rest;
            for (int i = 2; i <= kBrowserMaxLevels; ++i) rest += "\\X";
            return rest;
        }());
}

}  // namespace
}  // namespace qx::console::helpers
