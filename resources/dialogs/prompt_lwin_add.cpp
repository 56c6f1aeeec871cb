// "PROMPT_LWIN_ADD": one local Windows program file to track (upper-case edit 101).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

// Describes a prompt that takes a single file name of up to 299 characters, as a constant that the
// extern line opens to other source files.
extern const DialogTemplate kPromptLwinAdd;
// With no search button, OK and Cancel move to the right: Cancel ends at 162 + 50 = 212, level
// with the edit.
const DialogTemplate kPromptLwinAdd{
    .name = "PROMPT_LWIN_ADD",
    .caption = "Local Windows File Add",
    .width = 220,
    .height = 66,
    .controls = {
        {.id = -1, .kind = ControlKind::Icon, .text = "DOGico", .x = 8, .y = 8, .width = 20, .height = 20},
        {.id = -1, .kind = ControlKind::Static, .text = "Enter Local Windows File To Track:", .x = 36, .y = 8,
         .width = 176, .height = 8},
        {.id = 101, .kind = ControlKind::Edit, .text = "", .x = 36, .y = 20, .width = 176, .height = 12,
         .style = kUpperCase, .maxLength = 299},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 100, .y = 44, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 162, .y = 44, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
