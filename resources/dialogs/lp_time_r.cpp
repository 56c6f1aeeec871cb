// "LP_TIME_R": the restricted hours of a license profile. The dialog procedure draws the grid
// of days and hours straight onto the dialog (in pixels, 60 × 11 or 80 × 13 cells from
// (55, 50)), so the template holds only its label and buttons, below the larger grid.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kLpTimeR;
const DialogTemplate kLpTimeR{
    .name = "LP_TIME_R",
    .caption = "Time Restrictions for License Profile",
    .width = 460,
    .height = 256,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Select Time Restictions:", .x = 8, .y = 6, .width = 150, .height = 8},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 268, .y = 236, .width = 56, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 332, .y = 236, .width = 56, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 396, .y = 236, .width = 56, .height = 14},
    },
};

}  // namespace qx::res::dialogs
