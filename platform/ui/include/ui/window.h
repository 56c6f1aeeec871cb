// Modeless windows: the print preview, the graph windows, the online view, the main window.
// A window has a caption, a size and position, a menu bar, an optional vertical scroll bar and
// child push buttons; its procedure paints it and answers commands, mouse, size, scroll and
// close. The state lives here for both hosts, as for dialogs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas.h"
#include "ui/dialog_procedure.h"
#include "ui/geometry.h"
#include "ui/menu.h"
#include "ui/message_box.h"

namespace qx::ui {

class Window;
class WindowSystem;

struct WindowSpec {
    std::string className{};  // "PrintPreviewClass"; at most one window of a class is open
    std::string caption{};
    int x = -1, y = -1;             // −1: placed by the window system
    int width = 640, height = 480;  // outer size in pixels
    std::string menuName{};         // the menu template of the bar ("" : none)
    std::string iconName{};
    bool verticalScrollBar = false;
    bool hidden = false;
    Color background = Rgb(255, 255, 255);
    WindowId owner = 0;
};

enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, ThumbPosition, Top, Bottom };

class WindowProcedure {
public:
    virtual ~WindowProcedure() = default;
    virtual void OnCreate(Window& window) { (void)window; }
    // Paints the client area (pixels, origin at its top left).
    virtual void OnPaint(Window& window, Canvas& canvas) {
        (void)window;
        (void)canvas;
    }
    // A menu item or a child button.
    virtual void OnCommand(Window& window, int id) {
        (void)window;
        (void)id;
    }
    virtual void OnMouseDown(Window& window, Point at, MouseButton button) {
        (void)window;
        (void)at;
        (void)button;
    }
    virtual void OnMouseMove(Window& window, Point at) {
        (void)window;
        (void)at;
    }
    virtual void OnMouseUp(Window& window, Point at, MouseButton button) {
        (void)window;
        (void)at;
        (void)button;
    }
    virtual void OnSize(Window& window, Size client) {
        (void)window;
        (void)client;
    }
    virtual void OnScroll(Window& window, ScrollAction action, int position) {
        (void)window;
        (void)action;
        (void)position;
    }
    virtual void OnFocus(Window& window, bool gained) {
        (void)window;
        (void)gained;
    }
    virtual void OnTimer(Window& window, int timerId) {
        (void)window;
        (void)timerId;
    }
    // The user asks to close; answer false to keep the window. The default closes it.
    virtual bool OnCloseRequest(Window& window) {
        (void)window;
        return true;
    }
    // The window is going away (WM_DESTROY); it is still readable.
    virtual void OnDestroy(Window& window) { (void)window; }
};

enum class WindowChange {
    Caption,
    Menu,
    Scroll,
    Buttons,
    Invalidate,
    Visible,
    Geometry,
    Closed,
    Activate,
    Update
};

class WindowView {
public:
    virtual ~WindowView() = default;
    virtual void Changed(WindowChange what) = 0;
};

struct ChildButton {
    int id = 0;
    std::string text;
    Rect rect;  // client pixels
    bool enabled = true;
    bool visible = true;
};

class Window {
public:
    Window(const WindowSpec& spec, WindowProcedure& procedure, WindowSystem& system, WindowId id,
           Menu menu);
    ~Window();  // stops the window's timers
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowId Id() const { return id_; }
    const std::string& ClassName() const { return spec_.className; }
    const WindowSpec& Spec() const { return spec_; }
    WindowSystem& System() { return *system_; }
    WindowProcedure& Procedure() { return *procedure_; }

    void SetCaption(std::string_view caption);
    const std::string& Caption() const { return caption_; }
    Size ClientSize() const { return client_; }
    void Invalidate();
    // Paints the window at once, before Update returns (UpdateWindow), for work that does not
    // let the message loop run.
    void Update();
    void Show(bool visible);
    bool IsVisible() const { return visible_; }
    void Activate();
    // Destroys the window: OnDestroy runs, the window system forgets it.
    void Close();
    bool Closed() const { return closed_; }

    // Menu bar: change items, then call MenuChanged (DrawMenuBar).
    Menu& MenuBar() { return menu_; }
    const Menu& MenuBar() const { return menu_; }
    void MenuChanged();

    // Vertical scroll bar
    void SetScrollRange(int minimum, int maximum);
    void SetScrollPosition(int position);
    void ShowScrollBar(bool visible);
    int ScrollMin() const { return scrollMin_; }
    int ScrollMax() const { return scrollMax_; }
    int ScrollPosition() const { return scrollPos_; }
    bool ScrollBarVisible() const { return scrollVisible_; }

    // Child push buttons
    void AddButton(int id, std::string text, Rect rect);
    void EnableButton(int id, bool enabled);
    void ShowButton(int id, bool visible);
    const std::vector<ChildButton>& Buttons() const { return buttons_; }

    bool SetTimer(int timerId, unsigned milliseconds);
    void KillTimer(int timerId);
    MessageAnswer MessageBox(const std::string& text, const std::string& caption,
                             MessageIcon icon = MessageIcon::None,
                             MessageButtons buttons = MessageButtons::Ok, bool systemModal = false);
    int RunDialog(const std::string& templateName, DialogProcedure& procedure);

    // ---- what a user (or the host) does
    void Create();  // runs OnCreate
    void Paint(Canvas& canvas);
    void UserCommand(int id);  // menu item or button; ignored when grayed/disabled
    void UserMouseDown(Point at, MouseButton button = MouseButton::Left);
    void UserMouseMove(Point at);
    void UserMouseUp(Point at, MouseButton button = MouseButton::Left);
    void UserResize(Size client);
    void UserScroll(ScrollAction action, int position = 0);
    void UserFocus(bool gained);
    void UserClose();

    void SetView(WindowView* view) { view_ = view; }

private:
    void Tell(WindowChange what);
    WindowSpec spec_;
    WindowProcedure* procedure_;
    WindowSystem* system_;
    WindowId id_;
    Menu menu_;
    WindowView* view_ = nullptr;
    std::string caption_;
    Size client_;
    bool visible_ = true;
    bool closed_ = false;
    int scrollMin_ = 0, scrollMax_ = 100, scrollPos_ = 0;
    bool scrollVisible_ = false;
    std::vector<ChildButton> buttons_;
};

}  // namespace qx::ui
