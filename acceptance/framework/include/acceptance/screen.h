// The test's view of an X display from outside, as a user and a screen reader see it: the
// top-level windows (caption, map state, client rectangle on the screen, transient-for, window
// type), pictures of regions of the screen, and input through the XTest extension only — real
// pointer motion, button and key events at screen coordinates, as a mouse and a keyboard make
// them. Nothing here calls into the program under test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "acceptance/wait.h"

struct _XDisplay;  // Xlib's Display

namespace qx::acceptance {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point& other) const = default;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    Point Center() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const Rect& other) const = default;
    bool Contains(Point p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

// A top-level window as the X server knows it.
struct WindowInfo {
    unsigned long id = 0;
    std::string caption;  // _NET_WM_NAME, else WM_NAME
    Rect client;          // the client area in screen coordinates
    bool mapped = false;  // map state viewable
    bool overrideRedirect = false;
    unsigned long transientFor = 0;  // WM_TRANSIENT_FOR (0: none)
    std::vector<std::string> types;  // _NET_WM_WINDOW_TYPE atoms' names
    bool Is(const std::string& type) const;
};

// A picture of a region of the screen, 0xRRGGBB per pixel.
struct Picture {
    Rect where;
    std::vector<std::uint32_t> pixels;
    bool operator==(const Picture& other) const = default;
    // How many pixels differ (every pixel when the sizes differ).
    int DifferingPixels(const Picture& other) const;
    // The part of it inside `region` (screen coordinates).
    Picture Crop(Rect region) const;
    // Saves it as PNG.
    bool SavePng(const std::filesystem::path& file) const;
};

class Screen {
public:
    // Connects to the display (":N"); Connected() is false when it cannot.
    explicit Screen(const std::string& displayName);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool Connected() const { return display_ != nullptr; }
    Rect Bounds() const;

    // ---- windows
    // Waits until a window manager runs on the display (the root names its check window,
    // _NET_SUPPORTING_WM_CHECK).
    bool WaitForWindowManager(Deadline deadline);
    // Every top-level client window (with a window manager: the client inside each frame).
    std::vector<WindowInfo> Windows();
    // The first mapped window whose caption matches the regular expression (ECMAScript, whole
    // caption), or none.
    std::optional<WindowInfo> FindWindow(const std::string& captionRegex);
    std::optional<WindowInfo> WaitForWindow(const std::string& captionRegex, Deadline deadline);
    // True when no mapped window's caption matches by the deadline.
    bool WaitForNoWindow(const std::string& captionRegex, Deadline deadline);
    // Where the window's client area starts on the screen now.
    Point ClientOrigin(unsigned long id);
    // The window as it is now (none when it is gone).
    std::optional<WindowInfo> Refresh(unsigned long id);
    // A mapped pop-up menu (a drop-down menu of a menu bar or a context menu), or none.
    std::optional<WindowInfo> FindPopupMenu();
    std::optional<WindowInfo> WaitForPopupMenu(Deadline deadline);
    bool WaitForNoPopupMenu(Deadline deadline);

    // ---- input (XTest)
    // Without a window manager nobody moves the X input focus but the program itself, and it
    // does so a little after the event that calls for it; until then keys go elsewhere (the
    // focus starts as PointerRoot: to the window under the pointer, which after a
    // MovePointerAway is the root). So every input waits, with a deadline, until the focus is
    // where the user sees it going: before a key, a dialog or message box shown since the
    // previous input has it (the program gives it to a modal window as it shows it), and a key
    // would reach some window at all; after a click (not the wheel) into a window that had not
    // the focus, that window has it (or another it opened or activated), unless it is gone.
    // Where the program moves no focus (a window blocked by a modal dialog) the wait ends at
    // its deadline, never in a failure: the input goes on as before.
    void MoveTo(Point at);
    // Moves there, presses and releases the button (1 left, 2 middle, 3 right, 4/5 the wheel).
    void ClickAt(Point at, int button = 1);
    void DoubleClickAt(Point at);
    // A key chord by keysym names joined with '+': "Escape", "ctrl+Tab", "ctrl+shift+Tab",
    // "alt+r", "ctrl+Page_Down" ("PgDn", "PgUp", "Enter", "Esc", "Del" are accepted too).
    // Modifiers: ctrl, shift, alt. Answers false for a name X does not know.
    bool Key(const std::string& chord);
    // Types UTF-8 text character by character (Shift where the keyboard needs it; characters
    // the keyboard has no key for are given a spare key code first). '\n' is Return, '\t' Tab.
    void Type(const std::string& text);
    // The top-level window (or a window manager's frame) that holds the X input focus, or 0
    // when the focus is None, PointerRoot (keys go to whatever window is under the pointer) or
    // the root window. Read only (XGetInputFocus).
    unsigned long FocusedTopLevel();

    // ---- pictures
    Picture Capture(Rect region);
    Picture CaptureScreen() { return Capture(Bounds()); }
    // Waits until the region's picture differs from `before` by more than `pixels` pixels.
    bool WaitForChange(const Picture& before, Deadline deadline, int pixels = 0);
    // Waits until the region's picture is `before` again.
    bool WaitForSame(const Picture& before, Deadline deadline);
    // The region's picture once it holds still: the same over kSteadyPolls polls in a row
    // (about 100 ms), so a control's passing states — a button's pressed look between the press
    // and the release of a click — are not taken for where it ends; the last picture at the
    // deadline.
    static constexpr int kSteadyPolls = 5;
    Picture CaptureSteady(Rect region, Deadline deadline);
    // Waits until a window just mapped is painted: its picture is not of one colour (an
    // unpainted window shows the black of the screen behind it) and three polls in a row agree.
    bool WaitForPainted(Rect region, Deadline deadline);

private:
    std::optional<WindowInfo> Describe(unsigned long id);
    // The top-level window (or frame) at a point of the screen, 0 over the root window.
    unsigned long TopLevelAt(Point at);
    // Whether the focus is in the window `id` (it or a window inside it, at any depth).
    bool FocusWithin(unsigned long id);
    bool Viewable(unsigned long id);
    // The mapped windows that are not pop-ups (override-redirect), bottom to top.
    std::vector<unsigned long> MappedWindows();
    // Before a key: waits until a transient window (dialog, message box) mapped since the
    // previous input has the focus, or else until a key would reach some window; then notes
    // the windows for the next input.
    void SettleFocusForKeys();
    // Whether a key pressed now goes to a window: the focus is in one, or it follows the
    // pointer (PointerRoot, the root window) and the pointer is over one.
    bool KeysReachAWindow();
    // After a click into `clicked` (a top-level or frame; the focus was on `focusBefore`): waits
    // until the focus is in it or has moved to another window, or it is gone (not for a pop-up,
    // which takes no focus).
    void AwaitFocusAfterClick(unsigned long clicked, unsigned long focusBefore);
    unsigned int KeycodeFor(unsigned long keysym, bool& shift);
    void PressKeysym(unsigned long keysym, bool press);
    void Flush();

    ::_XDisplay* display_ = nullptr;
    unsigned long root_ = 0;
    // What the previous input saw at the previous input: the mapped windows, the focused top-level.
    std::vector<unsigned long> mappedAtLastInput_;
};

}  // namespace qx::acceptance
