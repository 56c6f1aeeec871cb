/*
 * Picks a control class's colours from a scheme; the result refers into the scheme, so it must not
 * outlive it, and an unlisted class gets the general colours.
 */
#include "ui/colors.h"

namespace qx::ui {

const ControlColors& ColorScheme::For(ControlClass c) const {
    switch (c) {
        case ControlClass::Dialog: return dialog;
        case ControlClass::Static: return staticText;
        case ControlClass::Button: return button;
        case ControlClass::Edit: return edit;
        case ControlClass::ListBox: return listBox;
        case ControlClass::MessageBox: return messageBox;
        case ControlClass::ScrollBar: return scrollBar;
        case ControlClass::Other: break;
    }
    return other;
}

}  // namespace qx::ui
