// "SHOW_SEND_ALL": the result of the message to all, one line a recipient (list 101).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kShowSendAll;
const DialogTemplate kShowSendAll{
    .name = "SHOW_SEND_ALL",
    .caption = "Active Users",
    .width = 260,
    .height = 150,
    .controls = {
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 8, .width = 244, .height = 110, .style = kTabStops},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 105, .y = 128, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
