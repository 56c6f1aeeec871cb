// The two colour schemes of the console's dialogs, as the answers to the control-colour
// messages: DialogColors for almost every dialog, AlternateColors for the global summary status
// dialog. With the 3-D controls active, DialogColors leaves every control to their look (the
// system's colours).
#pragma once

#include "console/helpers/shared_brushes.h"
#include "ui/colors.h"

namespace qx::console::helpers {

ui::ColorScheme DialogColors(bool ctl3dActive, const SharedBrushes& brushes);
ui::ColorScheme AlternateColors(const SharedBrushes& brushes);

}  // namespace qx::console::helpers
