// "SELECT_LOG": the log file reports read — one METER.* file of the log directory (list 101,
// name, last-write date and size after tabs) or all of them (check box 320).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kSelectLog;
const DialogTemplate kSelectLog{
    .name = "SELECT_LOG",
    .caption = "Select Log File For Reporting",
    .width = 214,
    .height = 132,
    .controls = {
        {.id = -1, .kind = ControlKind::Icon, .text = "LOGico", .x = 8, .y = 8, .width = 20, .height = 20},
        {.id = -1, .kind = ControlKind::Static, .text = "Log File Listbox", .x = 36, .y = 8, .width = 110, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .text = "", .x = 36, .y = 18, .width = 170, .height = 76,
         .style = kSorted | kTabStops},
        {.id = 320, .kind = ControlKind::CheckBox, .text = "Report from All METER.* files", .x = 36, .y = 98,
         .width = 170, .height = 10},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 36, .y = 112, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "Cancel", .x = 96, .y = 112, .width = 50, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 156, .y = 112, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
