// Dialog templates: the data a dialog is built from. A template names the dialog ("QLS_1"),
// gives its caption and size and lists its controls, positioned in dialog units (a quarter of
// the font's average character width across, an eighth of its height down, as on Windows).
// Tabbed dialogs carry pages: each control belongs to the frame (page 0) or to one page.
//
// Templates are plain aggregates so that the console's resources read as tables of data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx::ui {

enum class ControlKind {
    Static,    // a label; "&" marks the mnemonic that focuses the next control
    GroupBox,  // a framed group with a title
    Edit,      // a one-line edit (MultiLine style for several lines)
    PushButton,
    DefPushButton,  // the push button that Enter presses
    CheckBox,
    RadioButton,
    ListBox,
    ComboBox,    // a drop-down list (Editable style for an edit with a list)
    Icon,        // shows the picture named by the control's text
    OwnerDrawn,  // an area the dialog procedure paints itself
};

// Styles of a control, or-ed together.
enum ControlStyle : std::uint32_t {
    kStyleNone = 0,
    kSorted = 1u << 0,             // list/combo: items are kept in case-insensitive order
    kMultipleSelection = 1u << 1,  // list: several items may be selected
    kOwnerDrawIcons = 1u << 2,     // list: each item drawn with its icon at the left
    kUpperCase = 1u << 3,          // edit: what is typed becomes upper case
    kPassword = 1u << 4,           // edit: characters hidden
    kReadOnly = 1u << 5,           // edit: cannot be changed by the user
    kHidden = 1u << 6,             // not visible at first
    kDisabled = 1u << 7,           // disabled at first
    kTabStops = 1u << 8,  // list: tab stops are honoured (text after a tab is placed at them)
    kHorizontalExtent = 1u << 9,  // list: has a horizontal scroll bar
    kMultiLine = 1u << 10,        // edit: several lines, wraps
    kEditable = 1u << 11,         // combo: the user can type
    kManualCheck = 1u << 12,      // check box: the procedure sets the check itself on a click
    kAutoRadio = 1u << 13,        // radio: a click sets it and clears the radios next to it
    kAlignRight = 1u << 14,       // static: right-aligned text
    kAlignCenter = 1u << 15,      // static: centred text
    kBorder = 1u << 16,           // static/owner-drawn: a thin sunken frame
    kNoTabStop = 1u << 17,        // skipped by the Tab key
    kOwnerDrawText = 1u << 18,    // list: items drawn by the procedure (OnDrawItem)
};

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    std::string text{};                       // label, initial text, or picture name for Icon
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    std::uint32_t style = kStyleNone;
    int maxLength = 0;  // edit: at most this many characters (0: no limit)
    int page = 0;       // 0: the frame; 1..n: the page of a tabbed dialog
};

struct PageTemplate {
    std::string title{};
};

struct DialogTemplate {
    std::string name{};         // resource name, "CSERVER"
    std::string caption{};      // window title
    int width = 0, height = 0;  // dialog units
    std::vector<ControlTemplate> controls{};
    // Tabbed dialogs: the pages in tab order, and the rectangle (dialog units) of the tab control.
    std::vector<PageTemplate> pages{};
    int tabX = 0, tabY = 0, tabWidth = 0, tabHeight = 0;
    // Rows of tabs (the pages split evenly, in order) when they do not fit in one.
    int tabRows = 1;
    std::string fontFace = "MS Sans Serif";
    int fontPoints = 8;

    const ControlTemplate* Find(int id) const {
        for (const auto& c : controls)
            if (c.id == id) return &c;
        return nullptr;
    }
};

}  // namespace qx::ui
