// The shared brushes of the console: created once at start-up, deleted at exit, and drawn with
// by name by the dialogs, the busy bar, the toolbar and the graph windows.
#pragma once

#include "ui/canvas.h"

namespace qx::console::helpers {

struct SharedBrushes {
    ui::Brush dialogBackground;  // (0, 255, 255) under OS/2, else (223, 223, 223)
    ui::Brush black, lightGrey1, lightGrey2, darkGrey, paleYellow, white1, white2;
    ui::Brush violet, yellow, red, blue, green, orange;
    ui::Brush hatchedViolet, hatchedYellow, hatchedRed, hatchedBlue, hatchedGreen, hatchedOrange;
    ui::Brush navy, darkGreen;
    bool created = false;  // between CreateSharedBrushes and DeleteSharedBrushes
};

// The brushes of the run; the dialog background depends on RunningUnderOS2.
SharedBrushes CreateSharedBrushes(bool runningUnderOs2);
// Forgets the brushes (the exit sequence).
void DeleteSharedBrushes(SharedBrushes& brushes);

}  // namespace qx::console::helpers
