// "QLS_CHECKOUT": the logged-in connections of the server to check a license out to — list 101
// (sorted, multiple selection, tab stops, a horizontal scroll bar for the long NDS names and
// NT workstation names).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kQlsCheckout;
const DialogTemplate kQlsCheckout{
    .name = "QLS_CHECKOUT",
    .caption = "Select User(s) to Check Out",
    .width = 230,
    .height = 150,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Active Users:", .x = 8, .y = 8, .width = 150, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 18, .width = 156, .height = 124,
         .style = kSorted | kMultipleSelection | kTabStops | kHorizontalExtent},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 172, .y = 18, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 172, .y = 36, .width = 50, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 172, .y = 128, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
