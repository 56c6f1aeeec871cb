// "SELECT_GRAPH_MAX": the number of concurrent users the history graph draws as 100% (edit
// 802), asked by the history graph's "&Change Graphing Maximum".
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kSelectGraphMax;
const DialogTemplate kSelectGraphMax{
    .name = "SELECT_GRAPH_MAX",
    .caption = "Select New Graph Maximum",
    .width = 170,
    .height = 56,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "100% Usage Represented By:", .x = 8, .y = 12, .width = 104, .height = 8},
        {.id = 802, .kind = ControlKind::Edit, .text = "40", .x = 114, .y = 10, .width = 28, .height = 12,
         .maxLength = 5},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 8, .y = 34, .width = 46, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "Cancel", .x = 62, .y = 34, .width = 46, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 116, .y = 34, .width = 46, .height = 14},
    },
};

}  // namespace qx::res::dialogs
