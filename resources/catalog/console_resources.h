// The console's resources as the window system looks them up: dialog templates, menus,
// pictures and the help folder.
#pragma once

#include "ui/resource_catalog.h"

namespace qx::res {

// The help folder is, in this order: $QX_HELP_DIR; "help" beside the executable; the
// help folder of the source tree the console was built from.
const ui::ResourceCatalog& ConsoleResources();

}  // namespace qx::res
