// "CSERVER": choosing the current server. List 210 holds the attached NetWare servers and the
// connected NT servers, list 211 the servers, workgroups and domains one can still reach; both
// draw an icon before each entry and keep the connection ID after a tab as hidden data.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kCServer;
const DialogTemplate kCServer{
    .name = "CSERVER",
    .caption = "Change Current Server",
    .width = 286,
    .height = 176,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Connected &Servers:", .x = 8, .y = 7, .width = 130, .height = 8},
        {.id = 210, .kind = ControlKind::ListBox, .text = "", .x = 8, .y = 18, .width = 130, .height = 98,
         .style = kSorted | kOwnerDrawIcons | kOwnerDrawText | kTabStops},
        {.id = -1, .kind = ControlKind::Static, .text = "&Resources:", .x = 148, .y = 7, .width = 130, .height = 8},
        {.id = 211, .kind = ControlKind::ListBox, .text = "", .x = 148, .y = 18, .width = 130, .height = 98,
         .style = kSorted | kOwnerDrawIcons | kOwnerDrawText | kTabStops},
        {.id = -1, .kind = ControlKind::Static, .text = "Login &Name:", .x = 8, .y = 126, .width = 50, .height = 8},
        {.id = 223, .kind = ControlKind::Edit, .text = "", .x = 60, .y = 124, .width = 78, .height = 12,
         .style = kUpperCase, .maxLength = 47},
        {.id = -1, .kind = ControlKind::Static, .text = "&Password:", .x = 8, .y = 144, .width = 50, .height = 8},
        {.id = 224, .kind = ControlKind::Edit, .text = "", .x = 60, .y = 142, .width = 78, .height = 12,
         .style = kUpperCase | kPassword, .maxLength = 127},
        {.id = 220, .kind = ControlKind::PushButton, .text = "&Login", .x = 148, .y = 123, .width = 62, .height = 14},
        {.id = 221, .kind = ControlKind::PushButton, .text = "Logou&t", .x = 216, .y = 123, .width = 62, .height = 14},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 148, .y = 154, .width = 62, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "Cancel", .x = 216, .y = 154, .width = 62, .height = 14},
    },
};

}  // namespace qx::res::dialogs
