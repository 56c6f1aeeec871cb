// "DONT_METER_U": the users excluded from metering — list 101 (multiple selection, sorted), Insert 450, Delete 451.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

// Without this extern declaration the const definition below would be local to the file, out of
// reach of the table in dialog_templates.cpp.
extern const DialogTemplate kDontMeterU;
// Insert and Delete are 450 and 451 here but 411 and 410 in ACTIVE_USERS, so code written for one
// dialog's buttons does not fit the other. The list and the Help button both end at y 142 (18 +
// 124 and 128 + 14), 8 units above the bottom edge; a change of height has to move both.
const DialogTemplate kDontMeterU{
    .name = "DONT_METER_U",
    .caption = "Select Users To Exclude From Metering",
    .width = 220,
    .height = 150,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "&Users:", .x = 8, .y = 8, .width = 120, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 18, .width = 140, .height = 124,
         .style = kSorted | kMultipleSelection | kTabStops},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 156, .y = 18, .width = 56, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 156, .y = 36, .width = 56, .height = 14},
        {.id = 450, .kind = ControlKind::PushButton, .text = "&Insert", .x = 156, .y = 62, .width = 56, .height = 14},
        {.id = 451, .kind = ControlKind::PushButton, .text = "&Delete", .x = 156, .y = 80, .width = 56, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 156, .y = 128, .width = 56, .height = 14},
    },
};

}  // namespace qx::res::dialogs
