// ShowValueBox: a text in an information box captioned "Value", without owner. The start-up uses
// it before any window exists; the window helpers offer it to the dialogs
// (console/helpers/value_box.h).
#pragma once

#include <string>

#include "ui/message_box.h"

namespace qx::console::startup {

inline constexpr const char* kValueBoxCaption = "Value";

void ShowValueBox(ui::MessageBoxes& boxes, const std::string& text);

}  // namespace qx::console::startup
