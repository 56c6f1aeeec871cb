// Where a dialog's controls are on the screen: the template's rectangles in dialog units, turned
// into pixels as the Qt host turns them (x·baseX/4, y·baseY/8, truncated; the base units are
// the dialog font's average character width and height), offset by the dialog window's client
// origin. The base units are read back from the window itself: the host makes the client area
// exactly the template's size, so the window's width and height give them whatever font the
// machine has.
#pragma once

#include <optional>

#include "acceptance/screen.h"
#include "ui/dialog_template.h"

namespace qx::acceptance {

struct DialogOnScreen {
    WindowInfo window;
    const ui::DialogTemplate* layout = nullptr;
    int baseX = 0, baseY = 0;

    const ui::ControlTemplate& Control(int id) const;  // the test fails at an unknown id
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

// The dialog `layout` in `window`, or none when the window's size is not the template's in
// any whole number of base units.
std::optional<DialogOnScreen> PlaceDialog(const WindowInfo& window,
                                          const ui::DialogTemplate& layout);

}  // namespace qx::acceptance
