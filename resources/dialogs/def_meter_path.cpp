// "DEF_METER_PATH": where the metering server writes METER.LOG — the path edit (101, upper case,
// at most 127 characters) and the volume browser's volumes (102) and directories (103) lists.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

// Gives the const template external linkage, which the table in dialog_templates.cpp needs in
// order to take its address.
extern const DialogTemplate kDefMeterPath;
// Control ids count only within their own dialog: 101 is the path edit here but a list box in
// ACTIVE_USERS, and 103 is a list here but an edit there. Neither list carries kSorted, so the
// template asks for no ordering of volumes or directories. The columns keep gaps of 8 units: the
// volumes end at 36 + 70 = 106, the directories run from 114 to 204, and the buttons start at 212
// and end at 262, level with the path edit.
const DialogTemplate kDefMeterPath{
    .name = "DEF_METER_PATH",
    .caption = "Set METER.LOG Path",
    .width = 270,
    .height = 134,
    .controls = {
        {.id = -1, .kind = ControlKind::Icon, .text = "LOGico", .x = 8, .y = 8, .width = 20, .height = 20},
        {.id = -1, .kind = ControlKind::Static, .text = "&Path for METER.LOG:", .x = 36, .y = 8, .width = 120, .height = 8},
        {.id = 101, .kind = ControlKind::Edit, .text = "", .x = 36, .y = 18, .width = 226, .height = 12,
         .style = kUpperCase, .maxLength = 127},
        {.id = -1, .kind = ControlKind::Static, .text = "&Volumes:", .x = 36, .y = 38, .width = 60, .height = 8},
        {.id = 102, .kind = ControlKind::ListBox, .text = "", .x = 36, .y = 48, .width = 70, .height = 76},
        {.id = -1, .kind = ControlKind::Static, .text = "&Directories:", .x = 114, .y = 38, .width = 90, .height = 8},
        {.id = 103, .kind = ControlKind::ListBox, .text = "", .x = 114, .y = 48, .width = 90, .height = 76},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 212, .y = 48, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 212, .y = 66, .width = 50, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 212, .y = 84, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
