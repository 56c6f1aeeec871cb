// "SELECT_USERS_1": the users that may be added to a user list (list 101, multiple selection,
// sorted).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kSelectUsers1;
const DialogTemplate kSelectUsers1{
    .name = "SELECT_USERS_1",
    .caption = "Select Users",
    .width = 200,
    .height = 150,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Available Users:", .x = 8, .y = 8, .width = 120, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 18, .width = 124, .height = 124,
         .style = kSorted | kMultipleSelection},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 140, .y = 18, .width = 52, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 140, .y = 36, .width = 52, .height = 14},
    },
};

}  // namespace qx::res::dialogs
