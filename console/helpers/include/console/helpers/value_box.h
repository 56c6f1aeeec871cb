// ShowValueBox: a text in an information box captioned "Value", without owner (the console
// core's own, console/startup/value_box.h, offered here with the other window helpers).
#pragma once

#include "console/startup/value_box.h"

namespace qx::app::helpers {

using app::kValueBoxCaption;
using app::ShowValueBox;

}  // namespace qx::app::helpers
