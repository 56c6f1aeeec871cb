// "SELECT_HLS": the license whose history is graphed (list 101, owner-drawn with the single- or
// global-license icon) and the number of concurrent users drawn as 100% (edit 802). List 331
// is hidden: the log files of the current log choice in date order.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kSelectHls;
const DialogTemplate kSelectHls{
    .name = "SELECT_HLS",
    .caption = "Select License Profile For History Graph",
    .width = 200,
    .height = 150,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "License Registry:", .x = 8, .y = 6, .width = 120, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .text = "", .x = 8, .y = 16, .width = 126, .height = 98,
         .style = kSorted | kOwnerDrawText},
        {.id = -1, .kind = ControlKind::Static, .text = "100% Usage Represented By:", .x = 8, .y = 122, .width = 104, .height = 8},
        {.id = 802, .kind = ControlKind::Edit, .text = "40", .x = 114, .y = 120, .width = 20, .height = 12,
         .maxLength = 5},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 142, .y = 16, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "Cancel", .x = 142, .y = 34, .width = 50, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 142, .y = 52, .width = 50, .height = 14},
        {.id = 331, .kind = ControlKind::ListBox, .text = "", .x = 0, .y = 0, .width = 0, .height = 0,
         .style = kSorted | kHidden},
    },
};

}  // namespace qx::res::dialogs
