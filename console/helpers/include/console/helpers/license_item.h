// One entry of an owner-drawn list of license profiles (the License Registry, SELECT_HLS): the
// profile's icon at the left edge (LicenseGlobal for a global profile, else LicenseSingle), its
// name 3 pixels right of the icon, both centred in the item, a selected entry in the highlight
// colours and the focus rectangle on the focused one.
#pragma once

#include <string>

#include "ui/canvas.h"
#include "ui/dialog.h"

namespace qx::console::helpers {

void DrawLicenseItem(ui::Dialog& dialog, ui::Canvas& canvas, const ui::ListItemDraw& item,
                     bool global);

// The same drawing with any icon and text (the replicator's server entries).
void DrawIconItem(ui::Dialog& dialog, ui::Canvas& canvas, const ui::ListItemDraw& item,
                  const std::string& icon, const std::string& text);

}  // namespace qx::console::helpers
