// A dialog procedure: the console's code behind one dialog. The window system calls its
// handlers; the handlers work on the dialog's controls by id through Dialog.
#pragma once

#include <string>

#include "ui/canvas.h"
#include "ui/geometry.h"

namespace qx::ui {

class Dialog;

// What happened to a control (the notification code of WM_COMMAND).
enum class Notify {
    Clicked,           // button pressed; also a menu-like command sent by program
    DoubleClicked,     // list item double-clicked
    SelectionChanged,  // list/combo selection changed by the user
    FocusGained,
    FocusLost,    // edit or list lost the keyboard focus
    EditChanged,  // edit text changed by the user
};

// How to draw one item of an owner-drawn list (kOwnerDrawText).
struct ListItemDraw {
    int listId = 0;
    int index = 0;
    std::string text;  // whole item text
    Rect rect;         // pixels within the list
    bool selected = false;
    bool focused = false;
};

enum class MouseButton { Left, Right };

class DialogProcedure {
public:
    virtual ~DialogProcedure() = default;

    // The dialog has been built from its template and is about to show (WM_INITDIALOG).
    virtual void OnOpen(Dialog& dialog) { (void)dialog; }
    // A control reports something. The default ends the dialog for a click on 1 (OK) with 1 and
    // on 2 (Cancel) with 2.
    virtual void OnCommand(Dialog& dialog, int id, Notify code);
    virtual void OnTimer(Dialog& dialog, int timerId) {
        (void)dialog;
        (void)timerId;
    }
    // Paints over the dialog's background (pixels of the client area), under its controls.
    virtual void OnPaint(Dialog& dialog, Canvas& canvas) {
        (void)dialog;
        (void)canvas;
    }
    // Paints the owner-drawn area id (pixels within the area).
    virtual void OnPaintArea(Dialog& dialog, int id, Canvas& canvas) {
        (void)dialog;
        (void)id;
        (void)canvas;
    }
    // Draws an item of a list with kOwnerDrawText; answer false to get the host's drawing.
    virtual bool OnDrawItem(Dialog& dialog, Canvas& canvas, const ListItemDraw& item) {
        (void)dialog;
        (void)canvas;
        (void)item;
        return false;
    }
    // The picture drawn left of an item of a list with kOwnerDrawIcons, asked each time the item
    // is drawn. The default is the icon stored with the item (Dialog::SetItemIcon).
    virtual std::string ItemIcon(Dialog& dialog, int listId, int index, const std::string& text);
    // A mouse button went down on the dialog's client area (pixels).
    virtual void OnMouseDown(Dialog& dialog, Point at, MouseButton button) {
        (void)dialog;
        (void)at;
        (void)button;
    }
    // Escape was pressed. The default sends command 2 (Cancel), as Windows does.
    virtual void OnEscape(Dialog& dialog);
    // The user closed the window (title bar). The default sends command 2, as Windows does.
    virtual void OnCloseRequest(Dialog& dialog);
    // A tabbed dialog changed page (pages from 1).
    virtual void OnPageChange(Dialog& dialog, int page) {
        (void)dialog;
        (void)page;
    }
    // The dialog is being destroyed after it ended (WM_DESTROY); controls are still readable.
    virtual void OnDestroy(Dialog& dialog) { (void)dialog; }
};

}  // namespace qx::ui
