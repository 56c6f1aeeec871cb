// The print preview on the screen, opened as a user opens it: "Print &License Profiles" of the
// Licenses menu, "&Print" in PRT_LIC_DEF, and the listing shows in the preview. Its File menu's
// "&Save To..." (QUICK_FN) writes the listing to a file of the workstation under the name as
// typed: a Linux path keeps its case.
#include <filesystem>
#include <string>

#include "acceptance/console_on_display.h"

namespace qx::acceptance {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPreviewCaption = "Quorumix Print Preview";

class PrintPreview : public ConsoleOnDisplay {
protected:
    // A mapped window besides the main window: a message box or the preview.
    bool OtherWindowThanTheMain() {
        for (const WindowInfo& w : screen().Windows())
            if (w.mapped && w.id != mainWindow().id) return true;
        return false;
    }

    // The preview on the listing of the server's license profiles; false when it did not open.
    bool OpenOnTheLicenseListing() {
        // A click into the main window first: it takes the keyboard then.
        const WindowInfo& main = mainWindow();
        ClickAt(
            Point{main.client.x + main.client.width / 2, main.client.y + main.client.height - 12});
        MovePointerAway();
        if (!screen().WaitForNoPopupMenu(After(kReactionWait))) return false;
        if (!Key("alt+l") || !screen().WaitForPopupMenu(After(kReactionWait))) {
            ADD_FAILURE() << "no Licenses menu";
            return false;
        }
        // "&Licenses" and "Print &License Profiles" share their letter: the third item, by the
        // arrow keys.
        Key("Down");
        Key("Down");
        Key("Return");
        if (!WaitForDialog("PRT_LIC_DEF")) {
            ADD_FAILURE() << "no PRT_LIC_DEF";
            return false;
        }
        Key("Return");  // "&Print", the default button
        if (!WaitForNoWindow("Print License Definitions")) return false;
        // The virtual display has no printer: the preview says so, over the main window, before
        // it shows; OK goes on.
        if (!WaitUntil([&] { return OtherWindowThanTheMain(); }, After(kWindowWait))) return false;
        if (!screen().FindWindow(kPreviewCaption)) Key("Return");
        const bool opened = WaitForWindow(kPreviewCaption).has_value();
        if (!opened) ADD_FAILURE() << "no preview; console running: " << ConsoleRunning();
        return opened;
    }
};

TEST_F(PrintPreview, SaveToWritesAFileOfTheWorkstationUnderTheNameAsTyped) {
    const fs::path folder = root / "Workstation Files";
    fs::create_directories(folder);
    const fs::path target = folder / "March Profiles.txt";
    ASSERT_TRUE(OpenOnTheLicenseListing());

    // A click into the preview's page first: it takes the keyboard then.
    const auto preview = screen().FindWindow(kPreviewCaption);
    ASSERT_TRUE(preview);
    ClickAt(Point{preview->client.x + preview->client.width / 2,
                  preview->client.y + preview->client.height / 2});
    MovePointerAway();
    ASSERT_TRUE(OpenMenu({"&File", "&Save To..."}));
    const auto browser = WaitForDialog("QUICK_FN", "Select Path and Filename to Save To:");
    ASSERT_TRUE(browser);
    Click(*browser, 101);  // the File edit
    Key("ctrl+a");
    Type(target.string());
    Key("Return");  // OK, the default button

    EXPECT_TRUE(WaitUntil([&] { return fs::exists(target); }, After(kWindowWait)))
        << "nothing written under the name typed; in " << folder << ":" << [&] {
               std::string names;
               for (const auto& e : fs::directory_iterator(folder))
                   names += " " + e.path().filename().string();
               return names;
           }();
}

}  // namespace
}  // namespace qx::acceptance
