// Applying the current-server set-up's decisions to the main window's menu: item 6211 moved
// before item 621 so that it stands there exactly once, every decided item enabled or grayed,
// the "&Administration" and "&Reports" pop-ups enabled or grayed whole.
#pragma once

#include "console/startup/server_setup.h"
#include "ui/menu.h"

namespace qx::console {

inline constexpr const char* kAdministrationMenu = "&Administration";
inline constexpr const char* kReportsMenu = "&Reports";

void ApplyMenuPlan(ui::Menu& menu, const startup::MenuPlan& plan);

}  // namespace qx::console
