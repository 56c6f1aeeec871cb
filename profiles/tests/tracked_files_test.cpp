// The tracked files of a profile on the demo network: the rules a name must meet (length, the
// program extensions, 8.3, the NetWare path form and a path the server lacks), the entry already
// listed, the segments an addition reuses, and the browser that picks the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The record's headers first: inside qx::profiles, "ui::" names qx::profiles::ui once that is
// declared.
#include "tracked_on_network.h"

#include "console/helpers/volume_browser.h"
#include "profiles/tracked_files.h"
#include "profiles/ui/tracked_lists.h"

namespace qx::profiles::ui::testing {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageAnswer;
using ::qx::ui::MessageIcon;
namespace helpers = console::helpers;

class TrackedFiles : public TrackedOnNetwork {};

TEST_F(TrackedFiles, NamesMeetTheRulesOfTheirKind) {
    Start();
    struct Case {
        FileKind kind;
        std::string name;
        const char* stored;   // nullptr: refused
        const char* message;  // the text (or caption) of the one message, "" for none
        MessageIcon icon;
    };
    const std::string longName = std::string(124, 'A') + ".EXE";  // 128 characters
    // Paths of exactly 127 characters whose stored form adds one: the Macintosh entry's leading
    // blank, the backslash after a NetWare volume's colon. One shorter, the blank still fits.
    const std::string macPath = "VOL1:MACAPPS:" + std::string(114, 'W');
    const std::string shorterMacPath = macPath.substr(0, 126);
    const std::string shorterMacEntry = " " + shorterMacPath;
    const std::string netWarePath = "SYS:APPS\\" + std::string(111, 'W') + "\\WP.EXE";
    const std::string tooLong =
        "Selected Filename is too long (over 127 characters), Report this to Tech Support.";
    const Case cases[] = {
        {FileKind::DosWindows, "WINWORD.EXE", "WINWORD.EXE", "", MessageIcon::None},
        {FileKind::DosWindows, "LONGFILENAME.EXE", nullptr,
         "Filename entered does not conform to the DOS 8.3 format, unable to add.",
         MessageIcon::Error},
        {FileKind::DosWindows, "README.TXT", nullptr,
         "Selected File [README.TXT] MUST either have a '.EXE', '.COM' or '.DLL' extension.",
         MessageIcon::Error},
        {FileKind::Os2Gui, ".EXE", nullptr,
         "Selected File [.EXE] MUST either have a '.EXE', '.COM' or '.DLL' extension.",
         MessageIcon::Error},
        {FileKind::Tracked, "README.TXT", "README.TXT", "", MessageIcon::None},
        {FileKind::Tracked, longName, nullptr, tooLong.c_str(), MessageIcon::Error},
        {FileKind::Macintosh, macPath, nullptr, tooLong.c_str(), MessageIcon::Error},
        {FileKind::DosWindows, netWarePath, nullptr, tooLong.c_str(), MessageIcon::Error},
        {FileKind::Tracked, longName.substr(1), nullptr,
         "Filename entered does not conform to the DOS 8.3 format, unable to add.",
         MessageIcon::Error},
        // A NetWare path gets its backslash after the volume's colon.
        {FileKind::DosWindows, "SYS:APPS\\WP\\WP.EXE", "SYS:\\APPS\\WP\\WP.EXE", "",
         MessageIcon::None},
        {FileKind::LocalWindows, "SYS:PUBLIC\\DOS\\COMMAND.COM", "SYS:\\PUBLIC\\DOS\\COMMAND.COM",
         "", MessageIcon::None},
        // A Macintosh entry with a path is stored with a leading blank (see below), a long name
        // without one as it is.
        {FileKind::Macintosh, "Microsoft Word 5.1", "Microsoft Word 5.1", "", MessageIcon::None},
        {FileKind::Macintosh, shorterMacPath, shorterMacEntry.c_str(), "", MessageIcon::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.ClearRecords();
        const unsigned before = changes();
        EXPECT_EQ(AddFileEntry(*session, *editor, name, c.name, c.kind), c.stored ? 1 : 0);
        if (*c.message) {
            ASSERT_EQ(host.MessageBoxes().size(), 1u);
            const auto& box = host.MessageBoxes()[0].request;
            EXPECT_TRUE(box.text == c.message || box.caption == c.message) << box.text;
            EXPECT_EQ(box.icon, c.icon);
            if (box.text == c.message && c.name.size() <= 127 &&
                std::string(c.message).find("8.3") != std::string::npos) {
                EXPECT_EQ(box.caption, c.name);
            }
            if (std::string(c.message).find("MUST") != std::string::npos ||
                std::string(c.message).find("too long") != std::string::npos) {
                EXPECT_EQ(box.caption, "!ERROR!");
            }
        } else {
            EXPECT_TRUE(host.MessageBoxes().empty()) << host.MessageTexts()[0];
        }
        if (!c.stored) {
            EXPECT_EQ(changes(), before);
            continue;
        }
        const char* property = FileListProperty(static_cast<FileListKind>(c.kind));
        const std::vector<std::string> stored = Stored(property);
        EXPECT_NE(std::find(stored.begin(), stored.end(), c.stored), stored.end());
    }
    FillFileList(*session, *editor, 120, name, FileKind::DosWindows);
    EXPECT_EQ(Items(120), (std::vector<std::string>{"WINWORD.EXE", "SYS:\\APPS\\WP\\WP.EXE"}));
    EXPECT_EQ(editor->SelectedIndex(120), 0);
}

TEST_F(TrackedFiles, AMacintoshPathIsStoredWithALeadingBlankAndListedWithout) {
    Start();
    const std::string path = "VOL1:MACAPPS:Microsoft Word:Microsoft Word 5.1";
    ASSERT_EQ(AddFileEntry(*session, *editor, name, path, FileKind::Macintosh), 1);
    EXPECT_EQ(Stored("FN_MAC").back(), " " + path);
    FillFileList(*session, *editor, 130, name, FileKind::Macintosh);
    EXPECT_EQ(Items(130), std::vector<std::string>{path});
    // Removal finds the stored form too.
    host.AnswerMessageBox("Confirm Selected File Removal?", MessageAnswer::Ok);
    RemoveProfileFile(*session, *editor, 130, name, FileKind::Macintosh);
    EXPECT_EQ(Items(130), std::vector<std::string>{});
    EXPECT_EQ(Stored("FN_MAC").back(), "");
}

TEST_F(TrackedFiles, APathTheServerLacksMayStillBeAdded) {
    Start();
    for (MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        SCOPED_TRACE(answer == MessageAnswer::Ok ? "Continue" : "Cancel");
        host.ClearRecords();
        host.AnswerMessageBox("Continue with Selected Filed Addition?", answer);
        const int added =
            AddFileEntry(*session, *editor, name, "SYS:APPS\\GONE.EXE", FileKind::DosWindows);
        EXPECT_EQ(added, answer == MessageAnswer::Ok ? 1 : 0);
        ASSERT_EQ(host.MessageBoxes().size(), 2u);
        EXPECT_EQ(host.MessageBoxes()[0].request.text, "SYS:\\APPS\\GONE.EXE");
        EXPECT_EQ(host.MessageBoxes()[0].request.caption, "Selected File does not exist.");
        EXPECT_EQ(host.MessageBoxes()[0].request.icon, MessageIcon::Error);
        EXPECT_EQ(host.MessageBoxes()[1].request.icon, MessageIcon::Question);
        const std::vector<std::string> stored = Stored("FN");
        EXPECT_EQ(std::count(stored.begin(), stored.end(), "SYS:\\APPS\\GONE.EXE"), added);
    }
}

TEST_F(TrackedFiles, AnEntryAlreadyListedWritesNothing) {
    Start();
    ASSERT_EQ(AddFileEntry(*session, *editor, name, "WINWORD.EXE", FileKind::DosWindows), 1);
    const std::vector<std::string> stored = Stored("FN");
    const unsigned before = changes();
    host.ClearRecords();
    EXPECT_EQ(AddFileEntry(*session, *editor, name, "WINWORD.EXE", FileKind::DosWindows), 0);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Selected File is already listed."});
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, MessageIcon::Error);
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(Stored("FN"), stored);
}

// Picks SYS:\APPS\LOTUS in the browser and selects every file listed there.
void PickAllLotusFiles(Dialog& browser) {
    browser.UserDoubleClickItem(helpers::kBrowserDirectories,
                                browser.FindExact(helpers::kBrowserDirectories, -1, "APPS"));
    browser.UserDoubleClickItem(helpers::kBrowserDirectories,
                                browser.FindExact(helpers::kBrowserDirectories, -1, "LOTUS"));
    for (int i = 0; i < browser.ItemCount(helpers::kBrowserFiles); ++i)
        browser.UserSelectItem(helpers::kBrowserFiles, i);
    browser.UserClick(1);
}

TEST_F(TrackedFiles, ThreeFilesFromTheBrowserFillTheSegmentsAndAFreedOneIsReused) {
    Start();
    const std::vector<std::string> before = Stored("FN");
    host.AnswerDialog("SELECT_LICENSE_FILE", PickAllLotusFiles);
    AddProfileFile(*session, *editor, name, FileKind::DosWindows);
    const std::vector<std::string> three = {
        "SYS:\\APPS\\LOTUS\\123.COM", "SYS:\\APPS\\LOTUS\\123.EXE", "SYS:\\APPS\\LOTUS\\LOTUS.DLL"};
    EXPECT_EQ(Items(120), three);
    EXPECT_EQ(editor->SelectedIndex(120), 2);  // the entry added last
    std::vector<std::string> stored = Stored("FN");
    // A new profile's FN holds one empty segment: the first file takes it.
    ASSERT_EQ(before, std::vector<std::string>{""});
    EXPECT_EQ(stored, three);
    EXPECT_EQ(Flags("FN"), (std::vector<uint8_t>{0xFF, 0xFF, 0x00}));

    // The middle entry leaves an empty slot (its flag kept); the next file takes it.
    editor->SelectItem(120, 1);
    host.AnswerMessageBox("Confirm Selected File Removal?", MessageAnswer::Ok);
    RemoveProfileFile(*session, *editor, 120, name, FileKind::DosWindows);
    EXPECT_EQ(Stored("FN"), (std::vector<std::string>{three[0], "", three[2]}));
    EXPECT_EQ(editor->SelectedIndex(120), 0);
    ASSERT_EQ(AddFileEntry(*session, *editor, name, "WP.EXE", FileKind::DosWindows), 1);
    EXPECT_EQ(Stored("FN"), (std::vector<std::string>{three[0], "WP.EXE", three[2]}));
    EXPECT_EQ(Flags("FN"), (std::vector<uint8_t>{0xFF, 0xFF, 0x00}));

    // A cancelled removal changes nothing.
    const unsigned count = changes();
    host.AnswerMessageBox("Confirm Selected File Removal?", MessageAnswer::Cancel);
    RemoveProfileFile(*session, *editor, 120, name, FileKind::DosWindows);
    EXPECT_EQ(changes(), count);
    EXPECT_EQ(Items(120).size(), 2u);  // the list still shows what it showed
}

TEST_F(TrackedFiles, TheBrowserWalksDirectoriesAndComposesThePath) {
    Start();
    host.AnswerDialog("SELECT_LICENSE_FILE", [](Dialog& b) {
        EXPECT_EQ(b.Caption(), "Select DOS/Windows File(s)");
        EXPECT_EQ(ItemsOf(b, helpers::kBrowserVolumes),
                  (std::vector<std::string>{"SYS:", "VOL1:"}));
        EXPECT_EQ(b.Text(helpers::kBrowserFileEdit), "SYS:");
        std::vector<std::string> root = ItemsOf(b, helpers::kBrowserDirectories);
        std::sort(root.begin(), root.end());
        EXPECT_EQ(root, (std::vector<std::string>{"APPS", "PUBLIC", "SYSTEM"}));  // no " [..]"
        b.UserDoubleClickItem(helpers::kBrowserDirectories,
                              b.FindExact(helpers::kBrowserDirectories, -1, "APPS"));
        EXPECT_EQ(b.Text(helpers::kBrowserFileEdit), "SYS:\\APPS");
        const std::vector<std::string> apps = ItemsOf(b, helpers::kBrowserDirectories);
        ASSERT_FALSE(apps.empty());
        EXPECT_EQ(apps.back(), " [..]");
        const int wp = b.FindExact(helpers::kBrowserDirectories, -1, "WP");
        ASSERT_GE(wp, 0);
        b.UserDoubleClickItem(helpers::kBrowserDirectories, wp);
        EXPECT_EQ(b.Text(helpers::kBrowserFileEdit), "SYS:\\APPS\\WP");
        // DOS/Windows: programs and libraries only, sorted.
        EXPECT_EQ(ItemsOf(b, helpers::kBrowserFiles),
                  (std::vector<std::string>{"WP.EXE", "WPHELP.DLL"}));
        b.UserSelectItem(helpers::kBrowserFiles, 0);
        EXPECT_EQ(b.Text(helpers::kBrowserFileEdit), "SYS:\\APPS\\WP\\WP.EXE");
        b.UserSelectItem(helpers::kBrowserFiles, 1);
        EXPECT_EQ(b.Text(helpers::kBrowserFileEdit), "SYS:\\APPS\\WP\\*MULTIPLE_SELECTIONS*");
        // Up again: the directory chosen at this depth is selected.
        b.UserDoubleClickItem(helpers::kBrowserDirectories,
                              b.ItemCount(helpers::kBrowserDirectories) - 1);
        EXPECT_EQ(b.Text(helpers::kBrowserFileEdit), "SYS:\\APPS");
        EXPECT_EQ(b.SelectedIndex(helpers::kBrowserDirectories), wp);
        // Another volume starts at its root.
        b.UserDoubleClickItem(helpers::kBrowserVolumes, 1);
        EXPECT_EQ(b.Text(helpers::kBrowserFileEdit), "VOL1:");
        b.UserClick(2);
    });
    AddProfileFile(*session, *editor, name, FileKind::DosWindows);
    EXPECT_EQ(host.DialogsRun(), std::vector<std::string>{"SELECT_LICENSE_FILE"});
    EXPECT_EQ(Stored("FN"), std::vector<std::string>{""});
}

TEST_F(TrackedFiles, TheMacintoshBrowserListsApplicationsByLongName) {
    Start();
    host.AnswerDialog("SELECT_LICENSE_FILE", [](Dialog& b) {
        EXPECT_EQ(b.Caption(), "Select Macintosh File(s)");
        EXPECT_EQ(ItemsOf(b, helpers::kBrowserVolumes), std::vector<std::string>{"VOL1:"});
        b.UserDoubleClickItem(helpers::kBrowserDirectories,
                              b.FindExact(helpers::kBrowserDirectories, -1, "MACAPPS"));
        const int word =
            b.FindExact(helpers::kBrowserDirectories, -1, "Microsoft Word\tWORD\u00DB");
        ASSERT_GE(word, 0) << ItemsOf(b, helpers::kBrowserDirectories)[0];
        b.UserDoubleClickItem(helpers::kBrowserDirectories, word);
        EXPECT_EQ(b.Text(helpers::kBrowserFileEdit), "VOL1:MACAPPS:Microsoft Word");
        // README's Finder type is TEXT: only the application is offered.
        EXPECT_EQ(ItemsOf(b, helpers::kBrowserFiles),
                  std::vector<std::string>{"Microsoft Word 5.1"});
        b.UserSelectItem(helpers::kBrowserFiles, 0);
        b.UserClick(1);
    });
    AddProfileFile(*session, *editor, name, FileKind::Macintosh);
    EXPECT_EQ(Items(130),
              std::vector<std::string>{"VOL1:MACAPPS:Microsoft Word:Microsoft Word 5.1"});
    EXPECT_EQ(Stored("FN_MAC").back(), " VOL1:MACAPPS:Microsoft Word:Microsoft Word 5.1");
}

TEST_F(TrackedFiles, LocalWindowsFilesAreTypedInTheirPrompt) {
    Start();
    host.AnswerDialog("PROMPT_LWIN_ADD", [](Dialog& d) {
        d.UserType(101, "notepad.exe");
        d.UserClick(1);
    });
    AddProfileFile(*session, *editor, name, FileKind::LocalWindows);
    EXPECT_EQ(Items(4120), std::vector<std::string>{"NOTEPAD.EXE"});
    EXPECT_EQ(host.DialogsRun(), std::vector<std::string>{"PROMPT_LWIN_ADD"});
}

class TrackedFilesOnDelta : public TrackedOnNetwork {
protected:
    void LogInAtStart() override { Login("DELTA", "SUPERVISOR"); }
};

TEST_F(TrackedFilesOnDelta, TheMacintoshBrowserClosesWithoutTheNameSpace) {
    Start();
    ASSERT_EQ(context->state().ServerName, "DELTA");
    host.AnswerDialog("SELECT_LICENSE_FILE", [](Dialog& b) {
        EXPECT_TRUE(b.Ended());
        b.UserClick(2);
    });
    AddProfileFile(*session, *editor, name, FileKind::Macintosh);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"No Macintosh Name Space Support Found."});
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, MessageIcon::Error);
    EXPECT_TRUE(Items(130).empty());
}

}  // namespace
}  // namespace qx::profiles::ui::testing
