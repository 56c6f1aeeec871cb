// ShowValueBox: a text in an information box captioned "Value", without owner.
#pragma once

#include <string>

#include "ui/message_box.h"

namespace qx::app::helpers {

inline constexpr const char* kValueBoxCaption = "Value";

void ShowValueBox(ui::MessageBoxes& boxes, const std::string& text);

}  // namespace qx::app::helpers
