// "QLS_1": the License Registry. List 101 holds every license profile of the server, sorted,
// several may be selected, each drawn by the registry with its LicenseGlobal or LicenseSingle
// icon; the buttons work on the focused entry (Delete on every selected one).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kQls1;
const DialogTemplate kQls1{
    .name = "QLS_1",
    .caption = "Select License Profile",
    .width = 214,
    .height = 150,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "License Registry:", .x = 8, .y = 6, .width = 130, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .text = "", .x = 8, .y = 16, .width = 136, .height = 126,
         .style = kSorted | kMultipleSelection | kOwnerDrawText},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&Edit", .x = 154, .y = 16, .width = 52, .height = 14},
        {.id = 450, .kind = ControlKind::PushButton, .text = "&Add", .x = 154, .y = 36, .width = 52, .height = 14},
        {.id = 453, .kind = ControlKind::PushButton, .text = "Co&py", .x = 154, .y = 54, .width = 52, .height = 14},
        {.id = 452, .kind = ControlKind::PushButton, .text = "&Rename", .x = 154, .y = 72, .width = 52, .height = 14},
        {.id = 451, .kind = ControlKind::PushButton, .text = "&Delete", .x = 154, .y = 90, .width = 52, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 154, .y = 128, .width = 52, .height = 14},
    },
};

}  // namespace qx::res::dialogs
