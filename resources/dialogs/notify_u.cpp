// "NOTIFY_U": the users notified of significant license usage (list 101, multiple selection,
// sorted; the selected users are notified), the levels 102 (100%), 103 (90%), 104 (overflow)
// with their notice prefixes 154, 155, 153.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kNotifyU;
const DialogTemplate kNotifyU{
    .name = "NOTIFY_U",
    .caption = "Select Users To Notify",
    .width = 290,
    .height = 170,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "&Users:", .x = 8, .y = 8, .width = 120, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 18, .width = 130, .height = 144,
         .style = kSorted | kMultipleSelection | kTabStops},
        {.id = -1, .kind = ControlKind::GroupBox, .text = "Notification", .x = 146, .y = 14, .width = 136, .height = 96},
        {.id = 102, .kind = ControlKind::CheckBox, .text = "Notify at 100%", .x = 152, .y = 28, .width = 120, .height = 10},
        {.id = -1, .kind = ControlKind::Static, .text = "Prefix:", .x = 162, .y = 42, .width = 26, .height = 8},
        {.id = 154, .kind = ControlKind::Edit, .x = 190, .y = 40, .width = 86, .height = 12, .maxLength = 47},
        {.id = 103, .kind = ControlKind::CheckBox, .text = "Notify at 90%", .x = 152, .y = 56, .width = 120, .height = 10},
        {.id = -1, .kind = ControlKind::Static, .text = "Prefix:", .x = 162, .y = 70, .width = 26, .height = 8},
        {.id = 155, .kind = ControlKind::Edit, .x = 190, .y = 68, .width = 86, .height = 12, .maxLength = 47},
        {.id = 104, .kind = ControlKind::CheckBox, .text = "Notify at Overflow", .x = 152, .y = 84, .width = 120, .height = 10},
        {.id = -1, .kind = ControlKind::Static, .text = "Prefix:", .x = 162, .y = 96, .width = 26, .height = 8},
        {.id = 153, .kind = ControlKind::Edit, .x = 190, .y = 94, .width = 86, .height = 12, .maxLength = 47},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 146, .y = 148, .width = 42, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 193, .y = 148, .width = 42, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 240, .y = 148, .width = 42, .height = 14},
    },
};

}  // namespace qx::res::dialogs
