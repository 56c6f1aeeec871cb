// "NLM_OPT_GRID": the metering server's switches (check boxes 101, 201 shown only, 532, 769,
// 770) and, on NT servers, the domains and workgroups that share global licenses (list 931
// drawn with the DomainGLS icon, Add 106, Delete 107).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kNlmOptGrid;
const DialogTemplate kNlmOptGrid{
    .name = "NLM_OPT_GRID",
    .caption = "Quorumix Server Options",
    .width = 290,
    .height = 190,
    .controls = {
        {.id = 101, .kind = ControlKind::CheckBox, .text = "Do Not Dispatch Global Licenses", .x = 8, .y = 8, .width = 274, .height = 10},
        {.id = 201, .kind = ControlKind::CheckBox, .text = "Do Not Display 'Quorumix Server Refreshed' Messages", .x = 8, .y = 22, .width = 274, .height = 10},
        {.id = 532, .kind = ControlKind::CheckBox, .text = "Do Not Ping NT Servers in Change Server ListBox", .x = 8, .y = 36, .width = 274, .height = 10},
        {.id = 769, .kind = ControlKind::CheckBox, .text = "Use QX_BLOC.EXE to prevent duplicate 'file not found' messages", .x = 8, .y = 50, .width = 274, .height = 10},
        {.id = 770, .kind = ControlKind::CheckBox, .text = "Record Uses of NonMetered Applications at Local Machines", .x = 8, .y = 64, .width = 274, .height = 10},
        {.id = -1, .kind = ControlKind::Static, .text = "Global License Domains and Workgroups:", .x = 8, .y = 82, .width = 200, .height = 8},
        {.id = 931, .kind = ControlKind::ListBox, .x = 8, .y = 92, .width = 200, .height = 72, .style = kOwnerDrawIcons},
        {.id = 106, .kind = ControlKind::PushButton, .text = "&Add", .x = 216, .y = 92, .width = 66, .height = 14},
        {.id = 107, .kind = ControlKind::PushButton, .text = "&Delete", .x = 216, .y = 110, .width = 66, .height = 14},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 8, .y = 170, .width = 56, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "Cancel", .x = 72, .y = 170, .width = 56, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 136, .y = 170, .width = 56, .height = 14},
    },
};

}  // namespace qx::res::dialogs
