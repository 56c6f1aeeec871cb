// "REPLICATE_LP": the License Profile Replicator on a NetWare server. List 101 holds the license
// profiles of the current server, list 102 the servers to copy them to (both sorted, several may
// be selected, drawn by the replicator with their icons); the two radio buttons are the policy
// (the replicator sets and clears them itself), the check box asks before every overwrite, and
// the login name and password are used on the recipients the console is not attached to.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kReplicateLp;
const DialogTemplate kReplicateLp{
    .name = "REPLICATE_LP",
    .caption = "License Profile Replicator",
    .width = 330,
    .height = 212,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Select License Profiles To Replicate:", .x = 8, .y = 6, .width = 153, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 16, .width = 153, .height = 96,
         .style = kSorted | kMultipleSelection | kOwnerDrawText},
        {.id = -1, .kind = ControlKind::Static, .text = "Select Recipient Servers:", .x = 169, .y = 6, .width = 153, .height = 8},
        {.id = 102, .kind = ControlKind::ListBox, .x = 169, .y = 16, .width = 153, .height = 96,
         .style = kSorted | kMultipleSelection | kOwnerDrawText},
        {.id = 106, .kind = ControlKind::RadioButton, .text = "Only Replicate to Servers that already have same name License Profile", .x = 8, .y = 118, .width = 314, .height = 10},
        {.id = 105, .kind = ControlKind::RadioButton, .text = "Only Replicate to Servers that DO NOT already have same name License Profile", .x = 8, .y = 130, .width = 314, .height = 10},
        {.id = 103, .kind = ControlKind::CheckBox, .text = "Confirm before overwriting any same name License Profile", .x = 8, .y = 142, .width = 314, .height = 10},
        {.id = -1, .kind = ControlKind::Static, .text = "Default: Replicate to all selected Servers, overwriting any existing.", .x = 8, .y = 156, .width = 314, .height = 8},
        {.id = -1, .kind = ControlKind::Static, .text = "Login &Name:", .x = 8, .y = 174, .width = 50, .height = 8},
        {.id = 223, .kind = ControlKind::Edit, .x = 60, .y = 172, .width = 100, .height = 12,
         .style = kUpperCase, .maxLength = 63},
        {.id = -1, .kind = ControlKind::Static, .text = "&Password:", .x = 8, .y = 192, .width = 50, .height = 8},
        {.id = 224, .kind = ControlKind::Edit, .x = 60, .y = 190, .width = 100, .height = 12,
         .style = kUpperCase | kPassword, .maxLength = 127},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 202, .y = 190, .width = 36, .height = 14,
         .style = kDisabled},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 244, .y = 190, .width = 36, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 286, .y = 190, .width = 36, .height = 14},
    },
};

}  // namespace qx::res::dialogs
