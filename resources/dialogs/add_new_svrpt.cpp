// "ADD_NEW_SVRPT" ("Save Report Definition"): the display name of a report definition being
// saved or renamed (edit 210, 64 characters).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kAddNewSvrpt;
const DialogTemplate kAddNewSvrpt{
    .name = "ADD_NEW_SVRPT",
    .caption = "Save Report Definition",
    .width = 220,
    .height = 64,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Enter Name For Report Defintion:", .x = 8, .y = 8, .width = 204, .height = 8},
        {.id = 210, .kind = ControlKind::Edit, .text = "", .x = 8, .y = 20, .width = 204, .height = 12, .maxLength = 64},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 102, .y = 42, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "Cancel", .x = 162, .y = 42, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
