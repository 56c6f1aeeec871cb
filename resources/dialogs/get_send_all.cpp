// "GET_SEND_ALL": the message to every active user of a license profile (edit 105, at most 58
// characters).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kGetSendAll;
const DialogTemplate kGetSendAll{
    .name = "GET_SEND_ALL",
    .caption = "Enter Message To Send",
    .width = 260,
    .height = 64,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Enter Message To Send To All Active Users:", .x = 8, .y = 8, .width = 244, .height = 8},
        {.id = 105, .kind = ControlKind::Edit, .x = 8, .y = 20, .width = 244, .height = 12, .maxLength = 58},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 74, .y = 42, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 136, .y = 42, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
