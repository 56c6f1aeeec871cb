// "LNTC_DLG": the in-use connections of an NT server (list 101).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kLntcDlg;
const DialogTemplate kLntcDlg{
    .name = "LNTC_DLG",
    .caption = "Select User(s) to Check Out",
    .width = 230,
    .height = 150,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "In use Connections:", .x = 8, .y = 8, .width = 150, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 18, .width = 156, .height = 124, .style = kTabStops},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 172, .y = 18, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 172, .y = 36, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
