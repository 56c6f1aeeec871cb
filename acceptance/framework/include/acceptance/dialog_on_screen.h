// Where a dialog's controls are on the screen: the template's rectangles in dialog units, turned
// into pixels as the Qt host turns them (x·baseX/4, y·baseY/8, truncated; the base units are
// the dialog font's average character width and height), offset by the dialog window's client
// origin (asked of the X server each time, so a dialog a window manager or the user moved is
// followed). The base units are read back from the window itself: the host makes the client area
// exactly the template's size, so the window's width and height give them whatever font the
// machine has.
#pragma once

#include <optional>
#include <vector>

#include "acceptance/screen.h"
#include "ui/dialog_template.h"

namespace qx::acceptance {

struct DialogOnScreen {
    WindowInfo window;
    const ui::DialogTemplate* layout = nullptr;
    int baseX = 0, baseY = 0;
    Screen* screen = nullptr;  // where the window's origin is asked (none: window.client's)

    const ui::ControlTemplate& Control(int id) const;  // the test fails at an unknown id
    // The dialog's client area on the screen now.
    Rect ClientRect() const;
    // The control's rectangle on the screen.
    Rect ControlRect(int id) const;
    // Where a user clicks the control: a check box or a radio button on its box, anything
    // else in its middle.
    Point ClickPoint(int id) const;
    // The box of a check box or a radio button (what changes when it is ticked, apart from
    // the focus frame around its text).
    Rect IndicatorRect(int id) const;
    // The tab control's rectangle of a tabbed dialog.
    Rect TabRect() const;
    Rect ToScreen(int x, int y, int width, int height) const;
};

// The tabs of a tabbed dialog as the picture of its tab bar shows them, left to right: the
// host lays the tabs out by their titles' widths, which the template does not give, so they
// are found as the eye finds them — between the vertical lines that run through the whole
// height of the bar, where no letter does. Empty when the count is not the template's.
std::vector<Rect> FindTabs(const DialogOnScreen& dialog, const Picture& tabBar);
// The strip of the screen that holds a tabbed dialog's tab bar.
Rect TabBarStrip(const DialogOnScreen& dialog);

// The dialog `layout` in `window`, or none when the window's size is not the template's in
// any whole number of base units.
std::optional<DialogOnScreen> PlaceDialog(const WindowInfo& window,
                                          const ui::DialogTemplate& layout,
                                          Screen* screen = nullptr);

}  // namespace qx::acceptance
