// "SAVED_RPTS" ("Select A Saved Report Definition"): the saved definitions of the server, each
// drawn with the icon of its report type (list 271), and Delete 451 / Rename 452.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kSavedRpts;
const DialogTemplate kSavedRpts{
    .name = "SAVED_RPTS",
    .caption = "Select A Saved Report Definition",
    .width = 232,
    .height = 150,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Saved Report Definitions:", .x = 8, .y = 8, .width = 160, .height = 8},
        {.id = 271, .kind = ControlKind::ListBox, .text = "", .x = 8, .y = 18, .width = 160, .height = 124,
         .style = kSorted | kTabStops | kOwnerDrawIcons},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 176, .y = 18, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "Cancel", .x = 176, .y = 36, .width = 50, .height = 14},
        {.id = 451, .kind = ControlKind::PushButton, .text = "&Delete", .x = 176, .y = 62, .width = 50, .height = 14},
        {.id = 452, .kind = ControlKind::PushButton, .text = "&Rename", .x = 176, .y = 80, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
