#include "console/startup/value_box.h"

namespace qx::console::startup {

void ShowValueBox(ui::MessageBoxes& boxes, const std::string& text) {
    boxes.Show({.owner = 0,
                .text = text,
                .caption = kValueBoxCaption,
                .icon = ui::MessageIcon::Information});
}

}  // namespace qx::console::startup
