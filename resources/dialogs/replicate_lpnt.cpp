// "REPLICATE_LPNT": the License Profile Replicator on a Windows NT server — REPLICATE_LP without
// the login fields. List 102 holds what the NT services library lists: domains and workgroups
// (opened into their servers when chosen) and NT servers; the copies are made by the NT service.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kReplicateLpnt;
const DialogTemplate kReplicateLpnt{
    .name = "REPLICATE_LPNT",
    .caption = "License Profile Replicator",
    .width = 330,
    .height = 188,
    .controls = {
        {.id = -1, .kind = ControlKind::Static, .text = "Select License Profiles To Replicate:", .x = 8, .y = 6, .width = 153, .height = 8},
        {.id = 101, .kind = ControlKind::ListBox, .x = 8, .y = 16, .width = 153, .height = 96,
         .style = kSorted | kMultipleSelection | kOwnerDrawText},
        {.id = -1, .kind = ControlKind::Static, .text = "Select Recipient Servers:", .x = 169, .y = 6, .width = 153, .height = 8},
        {.id = 102, .kind = ControlKind::ListBox, .x = 169, .y = 16, .width = 153, .height = 96,
         .style = kSorted | kMultipleSelection | kOwnerDrawText | kTabStops},
        {.id = 106, .kind = ControlKind::RadioButton, .text = "Only Replicate to Servers that already have same name License Profile", .x = 8, .y = 118, .width = 314, .height = 10},
        {.id = 105, .kind = ControlKind::RadioButton, .text = "Only Replicate to Servers that DO NOT already have same name License Profile", .x = 8, .y = 130, .width = 314, .height = 10},
        {.id = 103, .kind = ControlKind::CheckBox, .text = "Confirm before overwriting any same name License Profile", .x = 8, .y = 142, .width = 314, .height = 10},
        {.id = -1, .kind = ControlKind::Static, .text = "Default: Replicate to all selected Servers, overwriting any existing.", .x = 8, .y = 156, .width = 314, .height = 8},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 202, .y = 168, .width = 36, .height = 14,
         .style = kDisabled},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 244, .y = 168, .width = 36, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 286, .y = 168, .width = 36, .height = 14},
    },
};

}  // namespace qx::res::dialogs
