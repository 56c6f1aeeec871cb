// "PROMPT_GROUP_4X": the group to track on a NetWare 4 server, typed (upper-case edit 991) or
// picked through "&Search" (420).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

// Describes a small prompt for one group name, with a search button beside OK and Cancel for
// finding it instead; the extern line makes the constant visible to other source files.
extern const DialogTemplate kPromptGroup4x;
// The three buttons start at 36, 99 and 162, so the last ends at 212, level with the edit's right
// edge at 36 + 176.
const DialogTemplate kPromptGroup4x{
    .name = "PROMPT_GROUP_4X",
    .caption = "Select Group to Track",
    .width = 220,
    .height = 66,
    .controls = {
        {.id = -1, .kind = ControlKind::Icon, .text = "GROUPico", .x = 8, .y = 8, .width = 20, .height = 20},
        {.id = -1, .kind = ControlKind::Static, .text = "Enter Group To Track:", .x = 36, .y = 8, .width = 176,
         .height = 8},
        {.id = 991, .kind = ControlKind::Edit, .text = "", .x = 36, .y = 20, .width = 176, .height = 12,
         .style = kUpperCase, .maxLength = 255},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 36, .y = 44, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 99, .y = 44, .width = 50, .height = 14},
        {.id = 420, .kind = ControlKind::PushButton, .text = "&Search", .x = 162, .y = 44, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
