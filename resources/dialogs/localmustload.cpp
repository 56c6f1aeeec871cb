// "LOCALMUSTLOAD": the users who must load the local Windows metering module (list 101), the
// grace period (edit 102) and the violation actions (check boxes 104, 106, 105).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kLocalMustLoad;
const DialogTemplate kLocalMustLoad{
    .name = "LOCALMUSTLOAD",
    .caption = "Users Required to Load Local Windows Metering Module",
    .width = 280,
    .height = 196,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "&Users:", .x = 8, .y = 8, .width = 120, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 18, .width = 190, .height = 72, .style = kTabStops},
        {.id = 450, .kind = ControlKind::PushButton, .text = "&Insert", .x = 206, .y = 18, .width = 66, .height = 14},
        {.id = 451, .kind = ControlKind::PushButton, .text = "&Delete", .x = 206, .y = 36, .width = 66, .height = 14},
        {.id = -1, .kind = ControlKind::GroupBox, .text = "Violation", .x = 8, .y = 96, .width = 264, .height = 72},
        {.id = -1, .kind = ControlKind::Static, .text = "&Grace period (minutes):", .x = 16, .y = 110, .width = 90, .height = 8},
        {.id = 102, .kind = ControlKind::Edit, .x = 108, .y = 108, .width = 30, .height = 12, .maxLength = 47},
        {.id = 104, .kind = ControlKind::CheckBox, .text = "Notify Users defined under Significant License Usage", .x = 16, .y = 126, .width = 250, .height = 10},
        {.id = 106, .kind = ControlKind::CheckBox, .text = "Warn User of Violation", .x = 16, .y = 140, .width = 250, .height = 10},
        {.id = 105, .kind = ControlKind::CheckBox, .text = "Disconnect User from Server", .x = 16, .y = 154, .width = 250, .height = 10},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 8, .y = 176, .width = 56, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 72, .y = 176, .width = 56, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 136, .y = 176, .width = 56, .height = 14},
    },
};

}  // namespace qx::res::dialogs
