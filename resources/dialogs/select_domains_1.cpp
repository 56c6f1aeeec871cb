// "SELECT_DOMAINS_1": the domains and workgroups of the Microsoft network (list 101, multiple
// selection) to add to the server options' list.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kSelectDomains1;
const DialogTemplate kSelectDomains1{
    .name = "SELECT_DOMAINS_1",
    .caption = "Select Domains and Workgroups",
    .width = 200,
    .height = 150,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Available Domains and Workgroups:", .x = 8, .y = 8, .width = 150, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 18, .width = 124, .height = 124,
         .style = kSorted | kMultipleSelection},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 140, .y = 18, .width = 52, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "Cancel", .x = 140, .y = 36, .width = 52, .height = 14},
    },
};

}  // namespace qx::res::dialogs
