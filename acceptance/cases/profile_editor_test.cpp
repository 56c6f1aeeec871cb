// The profile editor ("%s's License Profile", template 2100 on this display), opened as a user
// opens it: menu Licenses → Licenses, then "&Edit" on the License Registry's first profile
// (AUTOCAD of the demo network). The limits on the editor's frame: a maximum typed after
// unblocking is the one stored at OK, and switching Global off above 1000 users shows the 1000
// it stores; on the Notes/Costs page, a note keeps whole characters and a cost above 65535 is
// refused; a NetWare path of exactly the limit typed into the file browser is refused whole.
// What is stored is read from outside, in `qxnet bindery dump`.
#include <cstdint>
#include <sstream>
#include <vector>

#include "acceptance/console_on_display.h"
#include "testing/run_program.h"

namespace qx::acceptance {
namespace {

constexpr int kRegistryEdit = 1;
constexpr int kGlobalLicense = 801, kMaximumEdit = 802, kQueueHoldEdit = 804;
constexpr int kBlockLicense = 6102, kEditorOk = 420;
constexpr int kNote1Edit = 815, kNote2Edit = 816, kCostEdit = 3321;
constexpr int kDosWindowsAdd = 121, kBrowserFile = 101, kBrowserOk = 1;
constexpr const char* kProfile = "AUTOCAD";

class ProfileEditor : public ConsoleOnDemoNetwork {
protected:
    void SetUp() override {
        ConsoleOnDisplay::SetUp();
        if (HasFailure()) return;
        ClickIntoMainWindow();
        registry_ = OpenLicenseRegistry();
        ASSERT_TRUE(registry_) << "the License Registry did not open";
    }

    // "&Edit" on the registry's current profile (the first): the editor, placed.
    std::optional<DialogOnScreen> OpenEditor() {
        Click(*registry_, kRegistryEdit);
        return WaitForDialog("2100", std::string(kProfile) + "'s License Profile");
    }

    // "&OK" closes the editor; its "Quorumix License Server Refreshed." (a message box with
    // the main window's caption) is answered with Enter.
    void CloseEditor(const DialogOnScreen& editor) {
        Click(editor, kEditorOk);
        ASSERT_TRUE(WaitForSecondWindow(MainCaption())) << "no refresh message";
        Key("Enter");
        ASSERT_TRUE(WaitForNoWindow(std::string(kProfile) + "'s License Profile"));
        ASSERT_TRUE(
            WaitUntil([&] { return WindowsCaptioned(MainCaption()) == 1; }, After(kReactionWait)));
    }

    // The "Notes/Costs" tab: the middle one of the tab strip's middle row while the first page
    // shows (three rows of three, the chosen page's row at the bottom; a row is about 1.55
    // base units high). Answers false when the page did not come.
    bool ChooseNotesPage(const DialogOnScreen& editor) {
        const Rect tabs = editor.TabRect();
        const Picture note = Capture(editor.ControlRect(kNote1Edit));
        ClickAt(Point{tabs.x + tabs.width / 2, tabs.y + editor.baseY * 155 * 3 / 200});
        MovePointerAway();
        return RegionChanged(note);
    }

    // Replaces the text of an edit as a user does: a click into it, Ctrl+A, the new text.
    void Retype(const DialogOnScreen& dialog, int id, const std::string& text) {
        Click(dialog, id);
        Key("ctrl+a");
        Type(text);
    }

    int WindowsCaptioned(const std::string& caption) {
        int n = 0;
        for (const WindowInfo& w : screen().Windows()) n += w.mapped && w.caption == caption;
        return n;
    }
    bool WaitForSecondWindow(const std::string& caption) {
        return WaitUntil([&] { return WindowsCaptioned(caption) >= 2; }, After(kWindowWait));
    }
    // A message box with the main window's caption, answered with Enter: waits until that box
    // is gone (by its window, not by the count of such windows: the next question may come up
    // before the count is seen to drop).
    bool AnswerMessageBoxWithEnter() {
        unsigned long box = 0;
        if (!WaitUntil(
                [&] {
                    for (const WindowInfo& w : screen().Windows())
                        if (w.mapped && w.caption == MainCaption() && w.id != mainWindow().id)
                            box = w.id;
                    return box != 0;
                },
                After(kWindowWait)))
            return false;
        Key("Enter");
        return WaitUntil(
            [&] {
                const auto now = screen().Refresh(box);
                return !now || !now->mapped;
            },
            After(kReactionWait));
    }

    // Segment 1 of a property of the profile as `qxnet bindery dump` shows it.
    std::vector<uint8_t> Stored(const std::string& property) {
        const qx::testing::ProgramResult dump =
            qx::testing::RunProgram({(qx::testing::BinDirectory() / "qxnet").string(), "bindery",
                                     "dump", "ALPHA", kProfile});
        EXPECT_EQ(dump.exitCode, 0) << dump.output << dump.errors;
        std::istringstream lines(dump.output);
        std::string line;
        bool inProperty = false, inSegment = false;
        std::vector<uint8_t> bytes;
        while (std::getline(lines, line) && bytes.size() < 128) {
            if (line.find("property ") != std::string::npos) {
                std::istringstream words(line);
                std::string word, name;
                words >> word >> name;
                inProperty = name == property;
                inSegment = false;
            } else if (inProperty && line.find("segment 1 ") != std::string::npos) {
                inSegment = true;
            } else if (inSegment && line.size() > 12 && line[10] == ':') {
                std::istringstream hex(line.substr(11, 48));
                unsigned value = 0;
                while (hex >> std::hex >> value) bytes.push_back(static_cast<uint8_t>(value));
            }
        }
        EXPECT_EQ(bytes.size(), 128u) << property << " in\n" << dump.output;
        return bytes;
    }
    uint16_t StoredWord(const std::string& property, std::size_t at) {
        const std::vector<uint8_t> bytes = Stored(property);
        return bytes.size() > at + 1 ? static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8) : 0;
    }

    std::optional<DialogOnScreen> registry_;
};

// Blocked on one visit, unblocked on the next and given 40 users: OK stores 40 (the maximum
// saved while blocked no longer comes back over it) and the profile is no longer blocked.
TEST_F(ProfileEditor, AMaximumTypedAfterUnblockingIsStored) {
    auto editor = OpenEditor();
    ASSERT_TRUE(editor);
    Click(*editor, kBlockLicense);
    ASSERT_NO_FATAL_FAILURE(CloseEditor(*editor));
    ASSERT_EQ(StoredWord("IDENTIFICATION", 0), 0) << "blocked";
    ASSERT_NE(StoredWord("OPTIONS", 0), 0) << "the maximum saved while blocked";

    editor = OpenEditor();
    ASSERT_TRUE(editor);
    Click(*editor, kBlockLicense);
    Retype(*editor, kMaximumEdit, "40");
    ASSERT_NO_FATAL_FAILURE(CloseEditor(*editor));
    EXPECT_EQ(StoredWord("IDENTIFICATION", 0), 40);
    EXPECT_EQ(StoredWord("OPTIONS", 0), 0) << "not blocked";
}

// Typed into note 1, 70 "é" (two bytes each in the console's UTF-8) store the 59 whole ones
// its 119 bytes hold, followed by zeros: never the first byte of a character.
TEST_F(ProfileEditor, ANoteKeepsWholeCharacters) {
    auto editor = OpenEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(ChooseNotesPage(*editor));
    Click(*editor, kNote1Edit);
    std::string accents;
    for (int i = 0; i < 70; ++i) accents += "\xC3\xA9";
    Type(accents);
    Key("Tab");
    std::vector<uint8_t> identification;
    ASSERT_TRUE(WaitUntil(
        [&] {
            identification = Stored("IDENTIFICATION");
            return identification.size() == 128 && identification[3] != 0;
        },
        After(kWindowWait)))
        << "the note was not written";
    const std::string note(identification.begin() + 3, identification.begin() + 3 + 119);
    EXPECT_EQ(note, accents.substr(0, 2 * 59) + '\0') << "59 whole characters, then the zero";
    Key("Escape");
    EXPECT_TRUE(WaitForNoWindow(std::string(kProfile) + "'s License Profile"));
}

// A cost of 70000 does not fit the 16 bits it is stored in: leaving the field says so (the
// range message, captioned with the field's name), and the cost stored stays as it was
// instead of 4464.
TEST_F(ProfileEditor, ACostAbove65535IsRefused) {
    auto editor = OpenEditor();
    ASSERT_TRUE(editor);
    const uint16_t cost = StoredWord("OPTIONS", 62);  // OPTIONS exists once the editor is open
    ASSERT_TRUE(ChooseNotesPage(*editor));
    Retype(*editor, kCostEdit, "70000");
    Click(*editor, kNote2Edit);  // the cost is left
    ASSERT_TRUE(WaitForWindow("Average Cost per License \\(\\$\\)", After(kReactionWait)))
        << "no message";
    Key("Enter");
    ASSERT_TRUE(WaitForNoWindow("Average Cost per License \\(\\$\\)"));
    Key("Escape");
    ASSERT_TRUE(WaitForNoWindow(std::string(kProfile) + "'s License Profile"));
    EXPECT_EQ(StoredWord("OPTIONS", 62), cost) << "70000 stored as " << (70000 & 0xFFFF);
}

// A NetWare path of exactly 127 characters typed into the browser's "&File:" gets the backslash
// after the volume's colon as it is stored: 128 characters, refused with the too-long message
// (captioned "!ERROR!") before anything is looked up, instead of being stored without its
// last character.
TEST_F(ProfileEditor, ANetWarePathOfTheLimitIsRefusedWhole) {
    auto editor = OpenEditor();
    ASSERT_TRUE(editor);
    Click(*editor, kDosWindowsAdd);
    const auto browser = WaitForDialog("SELECT_LICENSE_FILE", "Select DOS/Windows File\\(s\\)");
    ASSERT_TRUE(browser) << "the browser did not open";
    Retype(*browser, kBrowserFile, "SYS:APPS\\" + std::string(111, 'W') + "\\WP.EXE");
    Click(*browser, kBrowserOk);
    EXPECT_TRUE(WaitForWindow("!ERROR!", After(kReactionWait))) << "no too-long message";
    EXPECT_FALSE(screen().FindWindow("Selected File does not exist\\.")) << "it was looked up";
    Key("Enter");
    EXPECT_TRUE(WaitForNoWindow("!ERROR!|Selected File does not exist\\."));
}

// Global on, 1200 users, Global off (both questions answered OK): 1000 is stored and the
// maximum field shows it — typing 1000 there changes nothing on the screen.
TEST_F(ProfileEditor, SwitchingGlobalOffAbove1000ShowsTheStored1000) {
    auto editor = OpenEditor();
    ASSERT_TRUE(editor);
    Click(*editor, kGlobalLicense);
    Retype(*editor, kMaximumEdit, "1200");
    Key("Tab");
    ASSERT_TRUE(
        WaitUntil([&] { return StoredWord("IDENTIFICATION", 0) == 1200; }, After(kReactionWait)));
    Click(*editor, kGlobalLicense);
    ASSERT_TRUE(AnswerMessageBoxWithEnter()) << "no \"Confirm Disabling\" question";
    ASSERT_TRUE(WaitForSecondWindow(MainCaption())) << "no question about the 1000 users";
    Key("Enter");
    ASSERT_TRUE(
        WaitUntil([&] { return StoredWord("IDENTIFICATION", 0) == 1000; }, After(kWindowWait)));
    ASSERT_TRUE(
        WaitUntil([&] { return WindowsCaptioned(MainCaption()) == 1; }, After(kReactionWait)));

    MovePointerAway();
    const Picture shown = Capture(editor->ControlRect(kMaximumEdit));
    const Picture queueHold = Capture(editor->ControlRect(kQueueHoldEdit));
    Retype(*editor, kMaximumEdit, "1000");
    // Then the queue hold time: once it shows its new text, the typing before it was handled
    // too, and the caret has left the maximum.
    Retype(*editor, kQueueHoldEdit, "5");
    MovePointerAway();
    ASSERT_TRUE(RegionChanged(queueHold));
    EXPECT_TRUE(Capture(editor->ControlRect(kMaximumEdit)) == shown)
        << "the field did not show 1000 before it was typed";
    ASSERT_NO_FATAL_FAILURE(CloseEditor(*editor));
    EXPECT_EQ(StoredWord("IDENTIFICATION", 0), 1000);
}

}  // namespace
}  // namespace qx::acceptance
