// "ACTIVE_USERS": the active (or queued) users of a license profile — list 101 (sorted, tab
// stops), the selected user's full name (or computer) 102, login time 103 and start or queued
// time 104 (read-only edits, which the labels' mnemonics reach), the message edit 112 with "&Send" 122, and the check-out buttons "&Insert" 411 and
// "&Delete" 410; the hidden NT user list 331.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kActiveUsers;
const DialogTemplate kActiveUsers{
    .name = "ACTIVE_USERS",
    .caption = "Active Users",
    .width = 300,
    .height = 196,
    .controls = {
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 8, .width = 226, .height = 98,
         .style = kSorted | kTabStops},
        {.id = 883, .kind = ControlKind::Static, .text = "&Full Name:", .x = 8, .y = 115, .width = 58, .height = 8},
        {.id = 102, .kind = ControlKind::Edit, .x = 68, .y = 113, .width = 166, .height = 12, .style = kReadOnly},
        {.id = -1, .kind = ControlKind::Static, .text = "Login Time:", .x = 8, .y = 129, .width = 58, .height = 8},
        {.id = 103, .kind = ControlKind::Edit, .x = 68, .y = 127, .width = 166, .height = 12, .style = kReadOnly},
        {.id = 425, .kind = ControlKind::Static, .text = "     &Start Time:", .x = 8, .y = 143, .width = 58, .height = 8},
        {.id = 104, .kind = ControlKind::Edit, .x = 68, .y = 141, .width = 166, .height = 12, .style = kReadOnly},
        {.id = -1, .kind = ControlKind::Static, .text = "&Message:", .x = 8, .y = 160, .width = 50, .height = 8},
        {.id = 112, .kind = ControlKind::Edit, .x = 8, .y = 170, .width = 226, .height = 12, .maxLength = 55},
        {.id = 1, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 242, .y = 8, .width = 50, .height = 14},
        {.id = 122, .kind = ControlKind::DefPushButton, .text = "&Send", .x = 242, .y = 169, .width = 50, .height = 14},
        {.id = -1, .kind = ControlKind::Static, .text = "Check", .x = 242, .y = 60, .width = 50, .height = 8, .style = kAlignCenter},
        {.id = -1, .kind = ControlKind::Static, .text = "Out", .x = 242, .y = 68, .width = 50, .height = 8, .style = kAlignCenter},
        {.id = -1, .kind = ControlKind::Static, .text = "Users:", .x = 242, .y = 76, .width = 50, .height = 8, .style = kAlignCenter},
        {.id = 411, .kind = ControlKind::PushButton, .text = "&Insert", .x = 242, .y = 86, .width = 50, .height = 14},
        {.id = 410, .kind = ControlKind::PushButton, .text = "&Delete", .x = 242, .y = 104, .width = 50, .height = 14},
        {.id = 331, .kind = ControlKind::ListBox, .x = 242, .y = 130, .width = 50, .height = 24,
         .style = kSorted | kHidden},
    },
};

}  // namespace qx::res::dialogs
