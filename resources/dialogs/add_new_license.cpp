// "ADD_NEW_LICENSE": the name of a new, copied or renamed license profile (edit 210, upper
// case, at most 20 characters). The registry changes the caption for a copy or a rename.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kAddNewLicense;
const DialogTemplate kAddNewLicense{
    .name = "ADD_NEW_LICENSE",
    .caption = "Add New License",
    .width = 170,
    .height = 62,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Enter New License Name:", .x = 8, .y = 8, .width = 150, .height = 8},
        {.id = 210, .kind = ControlKind::Edit, .text = "", .x = 8, .y = 20, .width = 154, .height = 12,
         .style = kUpperCase, .maxLength = 20},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 30, .y = 40, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 90, .y = 40, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
