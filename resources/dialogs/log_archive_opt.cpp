// "LOG_ARCHIVE_OPT": how often METER.LOG is archived — every N days (radio 101, edit 102),
// weekly on a day at an hour (103; combos 105, 104), on up to five days of the month at an hour
// each (106; day combos 107-111, hour combos 127, 128, 129, 120, 121), or never (123).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kLogArchiveOpt;
const DialogTemplate kLogArchiveOpt{
    .name = "LOG_ARCHIVE_OPT",
    .caption = "Set METER.LOG Archive Rate",
    .width = 300,
    .height = 150,
    .controls = {
        {.id = -1, .kind = ControlKind::Icon, .text = "LOGico", .x = 8, .y = 8, .width = 20, .height = 20},
        {.id = 101, .kind = ControlKind::RadioButton, .text = "Archive METER.LOG every", .x = 36, .y = 10, .width = 108, .height = 10},
        {.id = 102, .kind = ControlKind::Edit, .x = 146, .y = 9, .width = 24, .height = 12, .maxLength = 5},
        {.id = -1, .kind = ControlKind::Static, .text = "days.", .x = 174, .y = 11, .width = 30, .height = 8},
        {.id = 103, .kind = ControlKind::RadioButton, .text = "Archive METER.LOG every", .x = 36, .y = 30, .width = 108, .height = 10},
        {.id = 105, .kind = ControlKind::ComboBox, .x = 146, .y = 29, .width = 60, .height = 12},
        {.id = -1, .kind = ControlKind::Static, .text = "at", .x = 210, .y = 31, .width = 10, .height = 8},
        {.id = 104, .kind = ControlKind::ComboBox, .x = 222, .y = 29, .width = 56, .height = 12},
        {.id = 106, .kind = ControlKind::RadioButton, .text = "Archive METER.LOG on the following days of the month:", .x = 36, .y = 50, .width = 220, .height = 10},
        {.id = 107, .kind = ControlKind::ComboBox, .x = 48, .y = 64, .width = 44, .height = 12},
        {.id = 108, .kind = ControlKind::ComboBox, .x = 96, .y = 64, .width = 44, .height = 12},
        {.id = 109, .kind = ControlKind::ComboBox, .x = 144, .y = 64, .width = 44, .height = 12},
        {.id = 110, .kind = ControlKind::ComboBox, .x = 192, .y = 64, .width = 44, .height = 12},
        {.id = 111, .kind = ControlKind::ComboBox, .x = 240, .y = 64, .width = 44, .height = 12},
        {.id = 127, .kind = ControlKind::ComboBox, .x = 48, .y = 80, .width = 44, .height = 12},
        {.id = 128, .kind = ControlKind::ComboBox, .x = 96, .y = 80, .width = 44, .height = 12},
        {.id = 129, .kind = ControlKind::ComboBox, .x = 144, .y = 80, .width = 44, .height = 12},
        {.id = 120, .kind = ControlKind::ComboBox, .x = 192, .y = 80, .width = 44, .height = 12},
        {.id = 121, .kind = ControlKind::ComboBox, .x = 240, .y = 80, .width = 44, .height = 12},
        {.id = 123, .kind = ControlKind::RadioButton, .text = "Never Archive METER.LOG", .x = 36, .y = 102, .width = 150, .height = 10},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 36, .y = 126, .width = 56, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 102, .y = 126, .width = 56, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 168, .y = 126, .width = 56, .height = 14},
    },
};

}  // namespace qx::res::dialogs
