// ConsoleOnDisplay: the fixture of every acceptance case. Each test gets a fresh demo network
// (testing/'s DemoNetwork: SUPERVISOR logged in on ALPHA), an Xvfb display of its own and the
// real console, build/bin/quorumix, on it (Qt's xcb platform; no window manager unless
// $QX_ACCEPTANCE_WM names one), and waits for its main window. The test then drives it only through
// XTest input at screen coordinates and reads results from outside (captions, map state, geometry,
// pictures of regions, files, the network's stored bytes). A failing test leaves a picture of the
// whole screen in <build>/acceptance-screens/<Suite>.<Test>.png and prints the console's output.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acceptance/child_process.h"
#include "acceptance/dialog_on_screen.h"
#include "acceptance/screen.h"
#include "acceptance/virtual_display.h"
#include "acceptance/wait.h"
#include "testing/demo_network.h"

namespace qx::acceptance {

class ConsoleOnDisplay : public qx::testing::DemoNetwork {
protected:
    void SetUp() override;
    void TearDown() override;

    // The console's command line after the program's name (none unless a fixture says so).
    virtual std::vector<std::string> ConsoleArguments() const { return {}; }
    // The main window's caption the fixture waits for.
    virtual std::string MainCaption() const { return "Quorumix on Server ALPHA"; }

    Screen& screen() { return *screen_; }
    const WindowInfo& mainWindow() const { return main_; }
    bool ConsoleRunning() { return console_ && console_->Running(); }

    // ---- windows
    // A mapped window whose whole caption matches; none by the deadline (or when the console
    // ended first).
    std::optional<WindowInfo> WaitForWindow(const std::string& captionRegex,
                                            Deadline deadline = After(kWindowWait));
    bool WaitForNoWindow(const std::string& captionRegex, Deadline deadline = After(kWindowWait));
    // The dialog of the console's template `name` ("300", "CSERVER"), found by the template's
    // caption (or `caption`, a regular expression, when the dialog sets its own), with its
    // controls placed on the screen.
    std::optional<DialogOnScreen> WaitForDialog(const std::string& name,
                                                const std::string& caption = {},
                                                Deadline deadline = After(kWindowWait));

    // ---- input
    void Click(const DialogOnScreen& dialog, int controlId);
    void ClickAt(Point at, int button = 1) { screen_->ClickAt(at, button); }
    void Type(const std::string& text) { screen_->Type(text); }
    bool Key(const std::string& chord) { return screen_->Key(chord); }
    // The user clicks into the main window's picture, below its toolbar, so that the window has
    // the keyboard (its menus' access keys) before he types.
    void ClickIntoMainWindow() {
        ClickAt(Point{main_.client.x + main_.client.width / 2,
                      main_.client.y + main_.client.height - 12});
    }
    // The pointer out of every window (the screen's bottom-right corner), so that no control
    // shows the pointer's hover while it is looked at.
    void MovePointerAway();
    // Clicks the tab of page `page` (1 = the first) of a tabbed dialog and waits for the tab
    // bar's picture to change; false when the tabs are not found or nothing changed.
    bool ClickTab(const DialogOnScreen& dialog, int page);
    // Opens a menu of the main window's menu bar as a user does with the keyboard: Alt and the
    // menu's access key, then each item's access key ("&Reports", "&Printed Usage Reports").
    // Answers false when a pop-up did not appear.
    bool OpenMenu(const std::vector<std::string>& path);
    // The License Registry (QLS_1) as a user opens it: the Licenses menu, Enter on its first
    // item ("&Licenses", whose letter "Print &License Profiles" shares); none when it did not
    // open.
    std::optional<DialogOnScreen> OpenLicenseRegistry();

    // ---- pictures
    // The region's picture once it holds still (Screen::CaptureSteady: a control repaints in
    // steps, and a picture taken between two of them is no reference to compare with);
    // CaptureNow takes it as it is this instant.
    Picture Capture(Rect region, Deadline deadline = After(kReactionWait)) {
        return screen_->CaptureSteady(region, deadline);
    }
    Picture CaptureNow(Rect region) { return screen_->Capture(region); }
    // Waits until the region's picture differs from `before` in more than `pixels` pixels.
    bool RegionChanged(const Picture& before, int pixels = 0,
                       Deadline deadline = After(kReactionWait)) {
        return screen_->WaitForChange(before, deadline, pixels);
    }
    bool RegionSame(const Picture& before, Deadline deadline = After(kReactionWait)) {
        return screen_->WaitForSame(before, deadline);
    }
    // Saves the whole screen as <build>/acceptance-screens/<Suite>.<Test>-<name>.png.
    std::filesystem::path SaveScreen(const std::string& name);

private:
    void RemoveStalePictures();  // of an earlier run of this test
    void StartDisplay();
    void StartWindowManager();
    void StartConsole();  // and waits for its main window, painted

    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::unique_ptr<ChildProcess> console_;
    WindowInfo main_;
};

// The console program under test: $QX_ACCEPTANCE_CONSOLE when set (to run the cases against
// another build, e.g. one from before a fix), else the quorumix beside the test program.
std::filesystem::path ConsoleProgram();

// The console on the whole demo network, with its license profiles and METER.LOG files (the
// plain fixture's network has no logs).
class ConsoleOnDemoNetwork : public ConsoleOnDisplay {
protected:
    void CreateNetwork() override { Qxnet({"demo", network().string()}); }
};

// The access key of a menu or label text: the letter after '&', lower case ('\0' when none).
char AccessKey(const std::string& text);

}  // namespace qx::acceptance
