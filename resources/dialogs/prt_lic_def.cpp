// "PRT_LIC_DEF": the license profile listing — the output file name (edit 703), the lines per
// page (edit 154), the progress text 1001, and list 353 that holds the profiles' names out of
// sight (hidden).
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kPrtLicDef;
const DialogTemplate kPrtLicDef{
    .name = "PRT_LIC_DEF",
    .caption = "Print License Definitions",
    .width = 200,
    .height = 104,
    .controls = {
        {.id = -1, .kind = ControlKind::GroupBox, .text = "Output Filename:", .x = 8, .y = 6, .width = 120, .height = 28},
        {.id = 703, .kind = ControlKind::Edit, .text = "LICDEF.001", .x = 16, .y = 17, .width = 104, .height = 12,
         .maxLength = 127},
        {.id = -1, .kind = ControlKind::GroupBox, .text = "Detail Lines Per Page:", .x = 8, .y = 40, .width = 120, .height = 28},
        {.id = 154, .kind = ControlKind::Edit, .text = "40", .x = 16, .y = 51, .width = 32, .height = 12,
         .maxLength = 3},
        {.id = 1001, .kind = ControlKind::Static, .text = "", .x = 8, .y = 76, .width = 184, .height = 8},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "&Print", .x = 140, .y = 10, .width = 52, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 140, .y = 30, .width = 52, .height = 14},
        {.id = 353, .kind = ControlKind::ListBox, .text = "", .x = 140, .y = 50, .width = 52, .height = 20,
         .style = kSorted | kHidden},
    },
};

}  // namespace qx::res::dialogs
