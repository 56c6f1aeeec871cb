/*
 * Gives the main window its behaviour. Creation ties the window to the session, fills the toolbar,
 * loads the shared pictures and starts IPX. After that, menu commands and toolbar clicks both end
 * in DispatchCommand, while painting draws the background, a picture and the toolbar from the
 * session's brushes and the toolbar's state. Destruction runs the exit sequence, which undoes the
 * set-up and ends with Quit.
 */
#include "app/main_window.h"

#include "app/command_dispatch.h"
#include "console/startup/start_up.h"
#include "menus/menus.h"

namespace qx::app {

// The list is built once, on the first call, and the returned reference stays valid for the rest
// of the program.
const std::vector<std::string>& SharedIconNames() {
    static const std::vector<std::string> names = {"UserSortDetail",
                                                   "UserSortSummary",
                                                   "LicenseSortDetail",
                                                   "LicenseSortSummary",
                                                   "SavingsSummary",
                                                   "NLMup",
                                                   "NLMdn",
                                                   "NTup",
                                                   "NTdn",
                                                   "NTno",
                                                   "NTico",
                                                   "NVico",
                                                   "WFWwg",
                                                   "NWserverR",
                                                   "LicenseGlobal",
                                                   "LicenseSingle",
                                                   "NDSorg",
                                                   "NDSsrv",
                                                   "ArrowUp",
                                                   "DomainGLS",
                                                   "FileServerOne",
                                                   "FileServerOneNT",
                                                   "HistoryGraph",
                                                   "GlobalGraph",
                                                   "Graph48",
                                                   "Clock1",
                                                   "SRVconico",
                                                   "SRVresico",
                                                   "SRVconNTico",
                                                   "SRVresNTico",
                                                   "PrintPreico",
                                                   "GreyOut",
                                                   "QuorumixBMP",
                                                   "PrydexBMP"};
    return names;
}

namespace {

void LoadSharedPictures(console::ConsoleSession& session) {
    console::SharedPictures& pictures = session.pictures;
    // Emptied first, so that loading again does not list a picture twice.
    pictures.icons.clear();
    // A name without a picture in the resources is left out, so a position in pictures.icons can
    // differ from the one in SharedIconNames.
    for (const std::string& name : SharedIconNames())
        if (session.system().Resources().FindPicture(name)) pictures.icons.push_back(name);
    const ui::DeviceCaps screen = session.system().ScreenCaps();
    pictures.pixelsPerInchX = screen.pixelsPerInchX;
    pictures.pixelsPerInchY = screen.pixelsPerInchY;
    pictures.systemIconWidth = session.system().SystemIconSize();
    const ui::Size baseUnits = session.system().DialogBaseUnits();
    const bool baseUnits8x16 = baseUnits.width == 8 && baseUnits.height == 16;
    // Both conditions must hold. A screen 800 wide at 96 pixels per inch passes the first by its
    // width, but passes the second only with 8 by 16 base units, since 800 is not above 800. A
    // screen 1024 wide passes both whatever its base units.
    pictures.largeDisplay = (screen.pixelsPerInchX > 110 || screen.width > 799) &&
                            (baseUnits8x16 || screen.width > 800);
}

void InitializeIpx(console::ConsoleSession& session, ui::Window& window, Toolbar& toolbar) {
    const uint16_t result =
        session.context().nw().IPX_Initialize(&session.ipxHandle, kIpxMaxEcbs, kIpxMaxPacket);
    // Only these two results count as failure; after any other the handle filled in by the call is
    // kept.
    if (result != 0xFFFF && result != 255) return;
    session.ipxHandle = console::kIpxUnavailableHandle;
    // Global licenses need IPX.
    for (int command : {res::kCmdOnlineGlobal, res::kCmdGlobalSummaries}) {
        // The menu item and the toolbar button are separate ways to the same command, so both are
        // switched off.
        window.MenuBar().EnableItem(command, false);
        toolbar.EnableButton(command, false);
    }
    window.MenuChanged();
}

}  // namespace

// The order matters: InitializeIpx may disable toolbar buttons, and EnableButton only changes
// buttons that have already been added.
void SetUpMainWindow(console::ConsoleSession& session, ui::Window& window, Toolbar& toolbar) {
    // 1.
    session.SetMainWindow(&window);
    session.LoadLogChoice();
    // 2.
    AddMainToolbarButtons(toolbar);
    // 3.
    LoadSharedPictures(session);
    // 4.
    InitializeIpx(session, window, toolbar);
}

// Undoes the set-up in a fixed order. Whatever needs the network entries or the context comes
// before ReleaseConsole, and the window pointer is cleared only near the end, so the exit steps
// can still reach the main window through the session.
void RunExitSequence(console::ConsoleSession& session) {
    state::AppState& state = session.state();
    const net::NetWareEntries& nw = session.context().nw();
    // The socket is closed while its handle is still initialized, then the handle is given up.
    // Clearing the flag keeps a second pass from closing it again.
    if (session.ipxSocketOpen) {
        nw.IPX_CloseSocket(session.ipxHandle, console::kGlobalLicenseSocket);
        nw.IPX_SPXDeinit(session.ipxHandle);
        session.ipxSocketOpen = false;
    }
    for (auto& step : session.exitSteps) step();
    session.exitSteps.clear();
    console::startup::ReleaseConsole(session.context());
    console::helpers::DeleteSharedBrushes(session.brushes);
    state.Ctl3dActive = false;
    state.MainWindow = 0;
    session.SetMainWindow(nullptr);
    session.system().Quit(0);
}

void MainWindow::OnCreate(ui::Window& window) { SetUpMainWindow(session_, window, toolbar_); }

void MainWindow::OnPaint(ui::Window& window, ui::Canvas& canvas) {
    const ui::Size client = window.ClientSize();
    canvas.FillRect({0, 0, client.width, client.height}, session_.brushes.darkGrey);
    canvas.DrawPicture(kMainPictureRect, kMainPicture);
    // The bar is painted at least as wide as the screen. With a client area of 640 and a screen of
    // 1024 it is 1024 wide.
    const int width = std::max(client.width, session_.system().ScreenCaps().width);
    toolbar_.Paint(canvas, {width, kToolbarHeight}, {0, 0, width, kToolbarHeight});
}

void MainWindow::OnCommand(ui::Window&, int id) { DispatchCommand(session_, id); }

// Toolbar::MouseDown returns a command only for a button that is not a push button; a push
// button's command comes from OnMouseUp. The repaint is requested before the command is
// dispatched, here and there.
void MainWindow::OnMouseDown(ui::Window& window, ui::Point at, ui::MouseButton button) {
    if (button != ui::MouseButton::Left || !InToolbar(at)) return;
    const std::optional<int> command = toolbar_.MouseDown(at);
    window.Invalidate();
    if (command) DispatchCommand(session_, *command);
}

void MainWindow::OnMouseMove(ui::Window& window, ui::Point at) {
    // The test is for capture and not for position, so a held button still follows the pointer
    // after it has left the toolbar.
    if (!toolbar_.Captured()) return;
    toolbar_.MouseMove(at);
    window.Invalidate();
}

void MainWindow::OnMouseUp(ui::Window& window, ui::Point at, ui::MouseButton) {
    if (!toolbar_.Captured()) return;
    const std::optional<int> command = toolbar_.MouseUp(at);
    window.Invalidate();
    if (command) DispatchCommand(session_, *command);
}

void MainWindow::OnSize(ui::Window& window, ui::Size) { window.Invalidate(); }

void MainWindow::OnFocus(ui::Window& window, bool gained) {
    if (!gained) {
        focusPainted_ = false;
        return;
    }
    // Repaints once for each gain of focus; further gains without a loss in between are ignored.
    if (focusPainted_) return;
    focusPainted_ = true;
    window.Invalidate();
}

void MainWindow::OnDestroy(ui::Window&) { RunExitSequence(session_); }

}  // namespace qx::app
