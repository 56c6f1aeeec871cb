// "SELECT_GROUP_TO_TRACK": the server's groups not yet tracked by the profile (list 101).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

// Describes a plain pick list with OK and Cancel, shared with other source files through the
// extern line.
extern const DialogTemplate kSelectGroupToTrack;
// The list sets no .style, so unlike the file lists it asks for neither sorting nor multiple
// selection.
const DialogTemplate kSelectGroupToTrack{
    .name = "SELECT_GROUP_TO_TRACK",
    .caption = "Select Group To Track",
    .width = 180,
    .height = 130,
    .controls = {
        {.id = 101, .kind = ControlKind::ListBox, .text = "", .x = 8, .y = 8, .width = 164, .height = 94},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 60, .y = 108, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 122, .y = 108, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
