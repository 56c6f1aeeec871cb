// ShowValueBox: a text in an information box captioned "Value", without owner (the console
// core's own, console/startup/value_box.h, offered here with the other window helpers).
#pragma once

#include "console/startup/value_box.h"

namespace qx::console::helpers {

using console::startup::kValueBoxCaption;
using console::startup::ShowValueBox;

}  // namespace qx::console::helpers
