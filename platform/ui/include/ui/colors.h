// Control colours of a dialog: what the console's DialogColors / AlternateColors answer to the
// control-colour messages, as data. A host paints each kind of control with its entry.
#pragma once

#include <optional>

#include "ui/canvas.h"

namespace qx::ui {

enum class ControlClass { Dialog, Static, Button, Edit, ListBox, MessageBox, ScrollBar, Other };

struct ControlColors {
    std::optional<Color> text{};            // text colour (none: the system's)
    std::optional<Color> background{};      // brush behind the control (none: the system's)
    bool transparentText = false;           // text drawn without its own background
    std::optional<Color> textBackground{};  // background behind text in opaque mode
};

struct ColorScheme {
    ControlColors dialog, staticText, button, edit, listBox, messageBox, scrollBar, other;
    const ControlColors& For(ControlClass c) const;
};

}  // namespace qx::ui
