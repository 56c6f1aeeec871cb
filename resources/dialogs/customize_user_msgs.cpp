// "CUSTOMIZE_USER_MSGS": the five license messages of the server, fields 560-564 (on screen in
// the order 560, 561, 562, 564, 563), OK 420, Restore Default 559.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

// A const object at namespace scope is private to its file unless a declaration says extern.
// Without this line the template table in dialog_templates.cpp could not link to the definition
// below.
extern const DialogTemplate kCustomizeUserMsgs;
// Each message takes a label and an edit 10 units below it, and the pairs repeat every 26 units:
// labels at y 8, 34, 60, 86 and 112. A sixth pair would start at 138 and run into the buttons at
// 146, so the buttons and the height of 170 would have to move with it. The nine mnemonics U, Q,
// A, S, B, O, C, R and H are all different; "C&annot" marks its second letter because C belongs to
// Cancel. The default button is 420, not the 1 that many other dialogs here use, while Cancel
// keeps 2.
const DialogTemplate kCustomizeUserMsgs{
    .name = "CUSTOMIZE_USER_MSGS",
    .caption = "Customize User License Messages",
    .width = 300,
    .height = 170,
    .controls = {
        {.id = -1, .kind = ControlKind::Icon, .text = "QuorumixApp", .x = 8, .y = 8, .width = 20, .height = 20},
        {.id = -1, .kind = ControlKind::Static, .text = "License &Unavailable Message:", .x = 36, .y = 8, .width = 256, .height = 8},
        {.id = 560, .kind = ControlKind::Edit, .x = 36, .y = 18, .width = 256, .height = 12, .maxLength = 58},
        {.id = -1, .kind = ControlKind::Static, .text = "License Unavailable, &Queued Message:", .x = 36, .y = 34, .width = 256, .height = 8},
        {.id = 561, .kind = ControlKind::Edit, .x = 36, .y = 44, .width = 256, .height = 12, .maxLength = 58},
        {.id = -1, .kind = ControlKind::Static, .text = "License Unavailable, C&annot Queue Message:", .x = 36, .y = 60, .width = 256, .height = 8},
        {.id = 562, .kind = ControlKind::Edit, .x = 36, .y = 70, .width = 256, .height = 12, .maxLength = 58},
        {.id = -1, .kind = ControlKind::Static, .text = "License Use Request Is &Still Queued Message:", .x = 36, .y = 86, .width = 256, .height = 8},
        {.id = 564, .kind = ControlKind::Edit, .x = 36, .y = 96, .width = 256, .height = 12, .maxLength = 58},
        {.id = -1, .kind = ControlKind::Static, .text = "License Is &Being Held Message:", .x = 36, .y = 112, .width = 256, .height = 8},
        {.id = 563, .kind = ControlKind::Edit, .x = 36, .y = 122, .width = 256, .height = 12, .maxLength = 58},
        {.id = 420, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 36, .y = 146, .width = 56, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 102, .y = 146, .width = 56, .height = 14},
        {.id = 559, .kind = ControlKind::PushButton, .text = "&Restore Default", .x = 168, .y = 146, .width = 64, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 242, .y = 146, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
