/*
 * Drives an X display as a user would and looks at the result: it lists windows, sends pointer and
 * key events through XTest and captures pictures of the root window. Windows() is the base of the
 * searches for windows and menus, and the waits poll those searches or fresh captures. Clicks and
 * keys share mappedAtLastInput_: each input notes which windows were there, so that the next key
 * can recognise a new dialog and wait for it to get the focus. A failed connection leaves display_
 * null, so callers check Connected() before they use the rest.
 */
#include "acceptance/screen.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <regex>

namespace qx::acceptance {
namespace {

// Windows come and go while they are looked at: a BadWindow of a vanished window is no error.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The length is counted in units of four bytes, so up to 16384 bytes are read. A property that is
// missing or of another type gives an empty string.
std::string Property(Display* d, Window w, Atom name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, name, 0, 4096, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (actual == type && format == 8) out.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return out;
}

// Xlib hands out items of format 32 as longs, whatever the size of a long is, so they must be read
// as unsigned long and not as 32-bit integers.
std::vector<Atom> AtomList(Display* d, Window w, Atom name) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> out;
    if (XGetWindowProperty(d, w, name, 0, 64, False, XA_ATOM, &actual, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (actual == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const unsigned long*>(data);
            out.assign(atoms, atoms + count);
        }
        XFree(data);
    }
    return out;
}

bool HasProperty(Display* d, Window w, Atom name) {
    int count = 0;
    Atom* list = XListProperties(d, w, &count);
    bool found = false;
    for (int i = 0; i < count; ++i) found = found || list[i] == name;
    if (list) XFree(list);
    return found;
}

// UTF-8 → code points (invalid bytes are taken as Latin-1).
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The first byte tells how many bytes follow, and its marker bits are masked off: for C3
        // A9 one byte follows, C3 gives 3, and 3 << 6 with 0x29 makes 0xE9.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (i + extra >= text.size()) extra = 0;  // a sequence cut short
        char32_t cp = extra ? (c & (0x3F >> extra)) : c;
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// The control characters come first, as the Latin-1 rule would catch them too. Beyond Latin-1 the
// code point is marked as Unicode: U+20AC becomes 0x010020AC.
unsigned long KeysymOf(char32_t c) {
    if (c == '\n') return XK_Return;
    if (c == '\t') return XK_Tab;
    if (c == '\b') return XK_BackSpace;
    if (c < 0x100) return c;  // Latin-1 keysyms are the code points
    return 0x01000000 | c;
}

// The window's parent (0 at the root or when the window is gone).
Window ParentOf(Display* d, Window w) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return w == root ? 0 : parent;
}

// PointerRoot is a mode and not a window, so it is answered as None and no caller climbs the
// window tree from it.
Window FocusWindowOf(Display* d) {
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(d, &focus, &revertTo);
    return focus == PointerRoot ? None : focus;
}

}  // namespace

bool WindowInfo::Is(const std::string& type) const {
    return std::find(types.begin(), types.end(), type) != types.end();
}

Screen::Screen(const std::string& displayName) {
    // The handler holds for the whole process. Xlib's default one would end the test program at
    // the first such error.
    XSetErrorHandler(IgnoreErrors);
    display_ = XOpenDisplay(displayName.c_str());
    if (!display_) return;
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTest no input can be sent, so this is treated like a failed connection.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return;
    }
    root_ = DefaultRootWindow(display_);
    // Our own events must not wait behind another client's grab of the server.
    XTestGrabControl(display_, True);
}

Screen::~Screen() {
    if (display_) XCloseDisplay(display_);
}

// XSync waits until the server has handled the requests, where XFlush would merely send them; a
// query or capture that follows sees their effect.
void Screen::Flush() { XSync(display_, False); }

Rect Screen::Bounds() const {
    if (!display_) return {};
    const int s = DefaultScreen(display_);
    return Rect{0, 0, DisplayWidth(display_, s), DisplayHeight(display_, s)};
}

// ---- windows ------------------------------------------------------------------------------

std::optional<WindowInfo> Screen::Describe(unsigned long id) {
    XWindowAttributes a;
    // A window that vanished since it was listed gives nullopt, which callers skip.
    if (!XGetWindowAttributes(display_, id, &a)) return std::nullopt;
    WindowInfo w;
    w.id = id;
    // IsViewable asks for the window and all its ancestors to be mapped, which is more than being
    // mapped itself.
    w.mapped = a.map_state == IsViewable;
    w.overrideRedirect = a.override_redirect;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a frame, so the window's
    // own corner is translated to the root.
    XTranslateCoordinates(display_, id, root_, 0, 0, &w.client.x, &w.client.y, &child);
    w.client.width = a.width;
    w.client.height = a.height;
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    w.caption = Property(display_, id, XInternAtom(display_, "_NET_WM_NAME", False), utf8);
    // Clients that do not set the UTF-8 name may still have the older WM_NAME.
    if (w.caption.empty()) w.caption = Property(display_, id, XA_WM_NAME, XA_STRING);
    Window owner = 0;
    if (XGetTransientForHint(display_, id, &owner)) w.transientFor = owner;
    for (Atom t : AtomList(display_, id, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False))) {
        char* name = XGetAtomName(display_, t);
        if (name) {
            w.types.emplace_back(name);
            XFree(name);
        }
    }
    return w;
}

// A window manager that follows the EWMH standard puts this property on the root window once it is
// in charge.
bool Screen::WaitForWindowManager(Deadline deadline) {
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    return WaitUntil([&] { return HasProperty(display_, root_, check); }, deadline);
}

// The server lists the children of the root from the bottom of the stack to the top, and that
// order is kept here. SettleFocusForKeys depends on it.
std::vector<WindowInfo> Screen::Windows() {
    std::vector<WindowInfo> out;
    if (!display_) return out;
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, root_, &root, &parent, &children, &count)) return out;
    for (unsigned int i = 0; i < count; ++i) {
        Window client = children[i];
        // A window manager's frame holds the client (the window with WM_STATE) one level down.
        Window r = 0, p = 0, *inner = nullptr;
        unsigned int n = 0;
        // A child of the root without WM_STATE may be a frame, so its own children are looked at.
        // If none of them has the property either, as without a window manager, the child itself
        // is taken.
        if (!HasProperty(display_, client, wmState) &&
            XQueryTree(display_, client, &r, &p, &inner, &n)) {
            for (unsigned int k = 0; k < n; ++k)
                if (HasProperty(display_, inner[k], wmState)) client = inner[k];
        }
        if (inner) XFree(inner);
        if (auto w = Describe(client)) {
            // A framed client is viewable only when its frame is.
            if (client != children[i])
                if (auto frame = Describe(children[i])) w->mapped = w->mapped && frame->mapped;
            out.push_back(*w);
        }
    }
    if (children) XFree(children);
    return out;
}

// The pattern must cover the whole caption: "Select" does not match "Select License Profile", but
// "Select.*" does. If several windows match, the lowest in the stack is returned.
std::optional<WindowInfo> Screen::FindWindow(const std::string& captionRegex) {
    const std::regex pattern(captionRegex);
    for (const WindowInfo& w : Windows())
        if (w.mapped && std::regex_match(w.caption, pattern)) return w;
    return std::nullopt;
}

std::optional<WindowInfo> Screen::WaitForWindow(const std::string& captionRegex,
                                                Deadline deadline) {
    std::optional<WindowInfo> found;
    WaitUntil([&] { return (found = FindWindow(captionRegex)).has_value(); }, deadline);
    return found;
}

bool Screen::WaitForNoWindow(const std::string& captionRegex, Deadline deadline) {
    return WaitUntil([&] { return !FindWindow(captionRegex); }, deadline);
}

Point Screen::ClientOrigin(unsigned long id) {
    Point at;
    Window child = 0;
    XTranslateCoordinates(display_, id, root_, 0, 0, &at.x, &at.y, &child);
    return at;
}

// Searches the current list, so it finds a top-level window or a framed client by its id, but not
// a control inside one.
std::optional<WindowInfo> Screen::Refresh(unsigned long id) {
    for (const WindowInfo& w : Windows())
        if (w.id == id) return w;
    return std::nullopt;
}

// Goes by the window types first. The override-redirect flag serves as the second sign, for a menu
// that does not carry a menu type at the moment.
std::optional<WindowInfo> Screen::FindPopupMenu() {
    for (const WindowInfo& w : Windows()) {
        if (!w.mapped) continue;
        if (w.Is("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU") || w.Is("_NET_WM_WINDOW_TYPE_POPUP_MENU"))
            return w;
        // Qt shows a menu's window a second time with the type _NET_WM_WINDOW_TYPE_NORMAL:
        // an override-redirect window of no other type is that menu (tool tips and a combo's
        // list have types of their own).
        const bool typedOtherwise = std::any_of(w.types.begin(), w.types.end(), [](const auto& t) {
            return t != "_NET_WM_WINDOW_TYPE_NORMAL";
        });
        if (w.overrideRedirect && !typedOtherwise) return w;
    }
    return std::nullopt;
}

std::optional<WindowInfo> Screen::WaitForPopupMenu(Deadline deadline) {
    std::optional<WindowInfo> found;
    WaitUntil([&] { return (found = FindPopupMenu()).has_value(); }, deadline);
    return found;
}

bool Screen::WaitForNoPopupMenu(Deadline deadline) {
    return WaitUntil([&] { return !FindPopupMenu(); }, deadline);
}

// ---- input --------------------------------------------------------------------------------

unsigned long Screen::TopLevelAt(Point at) {
    // Translating from the root to the root leaves the point as it is, but also answers which
    // child of the root contains it. Under a window manager that is the frame, not the client;
    // over the bare root it is 0.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, root_, root_, at.x, at.y, &x, &y, &child);
    return child;
}

unsigned long Screen::FocusedTopLevel() {
    // Climbs from the focused window, often a child deep inside, to the one directly below the
    // root. That is the same level TopLevelAt answers, so the two ids can be compared. No focus,
    // or a window that vanishes on the way, gives 0.
    for (Window w = FocusWindowOf(display_); w && w != root_;) {
        const Window parent = ParentOf(display_, w);
        if (parent == root_) return w;
        w = parent;
    }
    return 0;
}

// The focus may sit on a child window of the dialog, so each ancestor of the focused window is
// compared with id.
bool Screen::FocusWithin(unsigned long id) {
    for (Window w = FocusWindowOf(display_); w && w != root_; w = ParentOf(display_, w))
        if (w == id) return true;
    return false;
}

bool Screen::Viewable(unsigned long id) {
    XWindowAttributes a;
    return XGetWindowAttributes(display_, id, &a) && a.map_state == IsViewable;
}

// Override-redirect windows such as menus and tool tips are left out, as they are not managed and
// are not expected to take the focus.
std::vector<unsigned long> Screen::MappedWindows() {
    std::vector<unsigned long> out;
    for (const WindowInfo& w : Windows())
        if (w.mapped && !w.overrideRedirect) out.push_back(w.id);
    return out;
}

void Screen::SettleFocusForKeys() {
    // The topmost dialog or message box that came up since the previous input (Windows() lists
    // them bottom to top).
    unsigned long shown = 0;
    // The loop does not stop at the first match, so the last one, the topmost, wins. Only windows
    // that are transient for another count, so a new main window is not waited for here.
    for (const WindowInfo& w : Windows())
        if (w.mapped && !w.overrideRedirect && w.transientFor &&
            std::find(mappedAtLastInput_.begin(), mappedAtLastInput_.end(), w.id) ==
                mappedAtLastInput_.end())
            shown = w.id;
    // A key sent before a new dialog has the focus would go to the window behind it. The wait also
    // ends when the dialog vanishes, and at the latest after kReactionWait; then the key is sent
    // all the same.
    if (shown)
        WaitUntil([&] { return FocusWithin(shown) || !Viewable(shown); }, After(kReactionWait));
    else
        WaitUntil([&] { return KeysReachAWindow(); }, After(kReactionWait));
    // Renewed after the wait, so the same dialog is not taken as new again at the next key.
    mappedAtLastInput_ = MappedWindows();
}

bool Screen::KeysReachAWindow() {
    if (FocusedTopLevel()) return true;
    // The focus is None (keys are dropped), or PointerRoot or the root window: keys go to the
    // window under the pointer.
    Window focus = 0;
    // The focus is read again directly, because FocusWindowOf answers None for PointerRoot as
    // well, and the two cases differ here.
    int revertTo = 0;
    XGetInputFocus(display_, &focus, &revertTo);
    if (focus == None) return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    XQueryPointer(display_, root_, &root, &child, &rootX, &rootY, &x, &y, &buttons);
    // With the pointer over the bare root there is no window that would get the keys.
    return child != 0;
}

void Screen::AwaitFocusAfterClick(unsigned long clicked, unsigned long focusBefore) {
    // Nothing is awaited when the click hit no window or the one that already had the focus, nor
    // for an override-redirect window such as a menu, which takes no focus from a click.
    if (clicked && clicked != focusBefore &&
        !Describe(clicked).value_or(WindowInfo{}).overrideRedirect)
        WaitUntil(
            [&] {
                // The wait ends in three cases: the clicked window has the focus, another window
                // got it, for instance a dialog the click opened, or the clicked window is gone.
                const unsigned long now = FocusedTopLevel();
                return now == clicked || (now && now != focusBefore) || !Viewable(clicked);
            },
            After(kReactionWait));
}

void Screen::MoveTo(Point at) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), at.x, at.y, CurrentTime);
    Flush();
}

// A button is held down as long as in a quick user's click: a press and a release in the same
// instant can be lost when a window manager replays the press to the window (openbox does).
// This is part of the gesture, not a wait for the program.
constexpr auto kButtonHeld = std::chrono::milliseconds(15);

void Screen::ClickAt(Point at, int button) {
    // The windows before the click: one it opens is new to the next key.
    mappedAtLastInput_ = MappedWindows();
    MoveTo(at);
    // Both are read before the press, since the click itself may close the window or move the
    // focus.
    const unsigned long clicked = TopLevelAt(at), focusBefore = FocusedTopLevel();
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    // The last argument is a delay in milliseconds, so the server holds the release back;
    // CurrentTime is 0 and means no delay.
    XTestFakeButtonEvent(display_, button, False, kButtonHeld.count());
    Flush();
    // The wheel moves no focus.
    if (button < 4 || button > 7) AwaitFocusAfterClick(clicked, focusBefore);
}

void Screen::DoubleClickAt(Point at) {
    // The windows before the click: one it opens is new to the next key.
    mappedAtLastInput_ = MappedWindows();
    MoveTo(at);
    const unsigned long clicked = TopLevelAt(at), focusBefore = FocusedTopLevel();
    // Each event after the first comes 15 ms after the one before, so the gesture takes about 45
    // ms from the first press to the last release, short enough to count as a double click.
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(display_, 1, True, i == 0 ? CurrentTime : kButtonHeld.count());
        XTestFakeButtonEvent(display_, 1, False, kButtonHeld.count());
    }
    Flush();
    AwaitFocusAfterClick(clicked, focusBefore);
}

// Answers the key code for a keysym and sets shift when the key yields it on its second level
// alone, as for 'A' on the key of 'a'. 0 means that no key has it and none is free; Key then
// returns false and Type leaves the character out.
unsigned int Screen::KeycodeFor(unsigned long keysym, bool& shift) {
    shift = false;
    KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code != 0) {
        shift = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym &&
                XkbKeycodeToKeysym(display_, code, 0, 1) == keysym;
        return code;
    }
    // No key has it: the highest key code without symbols gets it (on both levels), for the
    // rest of the test — a mapping changed back at once could be read late by the program.
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(display_, &low, &high);
    KeySym* map = XGetKeyboardMapping(display_, low, high - low + 1, &perCode);
    int spare = 0;
    for (int c = high; c >= low && !spare; --c) {
        bool empty = true;
        // Each key has perCode entries in a row, so those of code c start at (c - low) * perCode.
        // A key counts as free only if all of them are empty.
        for (int k = 0; k < perCode; ++k) empty = empty && map[(c - low) * perCode + k] == NoSymbol;
        if (empty) spare = c;
    }
    XFree(map);
    if (!spare) return 0;
    // With the same symbol on both levels, the state of Shift does not matter for this key.
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(display_, spare, 2, both, 1);
    Flush();
    return spare;
}

void Screen::PressKeysym(unsigned long keysym, bool press) {
    bool shift = false;
    const unsigned int code = KeycodeFor(keysym, shift);
    if (!code) return;
    XTestFakeKeyEvent(display_, code, press, CurrentTime);
}

// Splits a chord such as "ctrl+shift+Tab" into modifiers and a last key, then presses and releases
// them. Everything that can fail is settled before the first event: an unknown modifier or key
// returns false with nothing sent, so no modifier is left held down.
bool Screen::Key(const std::string& chord) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        // "ctrl++" names the plus key: an empty part after a '+' is the '+' itself.
        size_t plus = chord.find('+', start);
        // For "ctrl++" the first part ends at position 4; the next search finds the '+' at
        // position 5, where the part starts and the text ends, so that '+' becomes the last part.
        if (plus == start && plus + 1 == chord.size()) plus = std::string::npos;
        parts.push_back(chord.substr(start, plus == std::string::npos ? plus : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    std::vector<unsigned long> modifiers;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string m = parts[i];
        std::transform(m.begin(), m.end(), m.begin(), ::tolower);
        if (m == "ctrl" || m == "control")
            modifiers.push_back(XK_Control_L);
        else if (m == "shift")
            modifiers.push_back(XK_Shift_L);
        else if (m == "alt")
            modifiers.push_back(XK_Alt_L);
        else
            return false;
    }
    std::string name = parts.back();
    static const std::pair<const char*, const char*> kAliases[] = {
        {"PgDn", "Next"},  {"PgUp", "Prior"},     {"Enter", "Return"}, {"Esc", "Escape"},
        {"Del", "Delete"}, {"Page_Down", "Next"}, {"Page_Up", "Prior"}};
    for (const auto& [alias, real] : kAliases)
        if (name == alias) name = real;
    unsigned long keysym = XStringToKeysym(name.c_str());
    // A character such as "+" is no keysym name (that would be "plus"), so a name of one character
    // is taken as the character itself.
    if (keysym == NoSymbol && CodePoints(name).size() == 1) keysym = KeysymOf(CodePoints(name)[0]);
    if (keysym == NoSymbol) return false;
    bool shift = false;
    const unsigned int code = KeycodeFor(keysym, shift);
    if (!code) return false;
    // Done before the modifiers go down, so the whole chord reaches one window and nothing is held
    // during the wait.
    SettleFocusForKeys();
    for (unsigned long m : modifiers) PressKeysym(m, true);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    // The modifiers are released in the reverse order, as nested keys are on a real keyboard.
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) PressKeysym(*m, false);
    Flush();
    return true;
}

void Screen::Type(const std::string& text) {
    // The focus is settled once for the whole text, so a text should not open a dialog in its
    // middle and expect the rest to go there.
    SettleFocusForKeys();
    for (char32_t c : CodePoints(text)) {
        bool shift = false;
        const unsigned int code = KeycodeFor(KeysymOf(c), shift);
        if (!code) continue;
        // Shift is pressed for each character that needs it and released right after, so it does
        // not reach the next one.
        if (shift) PressKeysym(XK_Shift_L, true);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (shift) PressKeysym(XK_Shift_L, false);
    }
    Flush();
}

// ---- pictures -----------------------------------------------------------------------------

Picture Screen::Capture(Rect region) {
    const Rect all = Bounds();
    Picture p;
    // The region is cut to the screen, because the server refuses an image that reaches beyond it.
    // A region at x -10, 50 wide, becomes x 0 and width 40, so the picture can be smaller than
    // what was asked for.
    p.where.x = std::clamp(region.x, 0, all.width);
    p.where.y = std::clamp(region.y, 0, all.height);
    p.where.width = std::clamp(region.x + region.width, 0, all.width) - p.where.x;
    p.where.height = std::clamp(region.y + region.height, 0, all.height) - p.where.y;
    if (p.where.width <= 0 || p.where.height <= 0) return p;
    XImage* image = XGetImage(display_, root_, p.where.x, p.where.y, p.where.width, p.where.height,
                              AllPlanes, ZPixmap);
    if (!image) return p;
    p.pixels.resize(static_cast<size_t>(p.where.width) * p.where.height);
    // Only the 24 colour bits are kept, so unused bits of a pixel cannot make two equal pictures
    // differ.
    for (int y = 0; y < p.where.height; ++y)
        for (int x = 0; x < p.where.width; ++x)
            p.pixels[static_cast<size_t>(y) * p.where.width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return p;
}

// More than the given number of pixels must differ, so a caller can let a small change such as a
// blinking caret pass.
bool Screen::WaitForChange(const Picture& before, Deadline deadline, int pixels) {
    return WaitUntil([&] { return Capture(before.where).DifferingPixels(before) > pixels; },
                     deadline);
}

// Painted means not of one single colour and equal in three captures in a row, the first and two
// that agree with it. A region wholly off the screen gives no pixels, counts as uniform and so
// never as painted.
bool Screen::WaitForPainted(Rect region, Deadline deadline) {
    Picture last;
    int agreeing = 0;
    return WaitUntil(
        [&] {
            Picture now = Capture(region);
            const bool uniform =
                std::all_of(now.pixels.begin(), now.pixels.end(),
                            [&](std::uint32_t p) { return p == now.pixels.front(); });
            agreeing = !uniform && now == last ? agreeing + 1 : 0;
            last = std::move(now);
            return agreeing >= 2;
        },
        deadline);
}

// Any change sets the count back to 0. If the region keeps changing until the deadline, the last
// picture is returned all the same, so the caller always gets one to compare.
Picture Screen::CaptureSteady(Rect region, Deadline deadline) {
    Picture last = Capture(region);
    int agreeing = 0;
    WaitUntil(
        [&] {
            Picture now = Capture(region);
            agreeing = now == last ? agreeing + 1 : 0;
            last = std::move(now);
            return agreeing >= kSteadyPolls;
        },
        deadline);
    return last;
}

// Every pixel must be equal here, with no allowance as in WaitForChange, so a caret within the
// region can hold this up.
bool Screen::WaitForSame(const Picture& before, Deadline deadline) {
    return WaitUntil([&] { return Capture(before.where) == before; }, deadline);
}

}  // namespace qx::acceptance
