// The main window (class "QuorumixApp"): a small fixed picture under the toolbar, the menu
// "QuorumixApp", and the dispatcher behind both. Creating it runs SetUpMainWindow; destroying
// it runs the exit sequence of the console.
#pragma once

#include "app/toolbar.h"
#include "console/console_session.h"
#include "ui/window.h"

namespace qx::app {

inline constexpr int kMainWindowWidth = 550;
inline constexpr int kMainWindowHeight = 250;
inline constexpr const char* kMainPicture = "QuorumixBMP";
inline constexpr ui::Rect kMainPictureRect{0, 45, 534, 45 + 161};
inline constexpr int kIpxMaxEcbs = 10;
inline constexpr int kIpxMaxPacket = 576;

// The icons and bitmaps loaded for the whole run.
const std::vector<std::string>& SharedIconNames();

class MainWindow final : public ui::WindowProcedure {
public:
    explicit MainWindow(console::ConsoleSession& session) : session_(session) {}

    void OnCreate(ui::Window& window) override;
    void OnPaint(ui::Window& window, ui::Canvas& canvas) override;
    void OnCommand(ui::Window& window, int id) override;
    void OnMouseDown(ui::Window& window, ui::Point at, ui::MouseButton button) override;
    void OnMouseMove(ui::Window& window, ui::Point at) override;
    void OnMouseUp(ui::Window& window, ui::Point at, ui::MouseButton button) override;
    void OnSize(ui::Window& window, ui::Size client) override;
    void OnFocus(ui::Window& window, bool gained) override;
    void OnDestroy(ui::Window& window) override;

    Toolbar& toolbar() { return toolbar_; }

private:
    bool InToolbar(ui::Point at) const { return at.y >= 0 && at.y < kToolbarHeight; }

    console::ConsoleSession& session_;
    Toolbar toolbar_;
    bool focusPainted_ = false;
};

// The creation-time set-up: the message-box owner, the log choice in menu item 799, the
// toolbar's ten buttons, the shared pictures and the display, IPX (unavailable: 432 and 472
// grayed for the run).
void SetUpMainWindow(console::ConsoleSession& session, ui::Window& window, Toolbar& toolbar);

// The exit sequence: the global-license socket, the releases of the later parts, the NDS
// context, the registry connection, the libraries, the brushes, the 3-D controls; then the
// message loop ends.
void RunExitSequence(console::ConsoleSession& session);

}  // namespace qx::app
