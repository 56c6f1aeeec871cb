// "TZ_DLG": the server's time zone — a predefined zone (radio 104, combo 105) or a custom offset
// (radio 106, combo 101) ahead of (102) or behind (103) UTC.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

// A const at namespace scope has internal linkage in C++ unless it was first declared extern;
// without this line code in other source files could not link to the template.
extern const DialogTemplate kTzDlg;
// Ids must be unique here, and controls must end inside 300 by 120 units. The widest ones reach x
// = 292 (20 + 272 for combo 105, 100 + 192 for radios 102 and 103), and the button row ends at y =
// 98 + 14 = 112. A wider text or an added row has to fit in what is left.
const DialogTemplate kTzDlg{
    .name = "TZ_DLG",
    .caption = "Quorumix Server Timezone",
    .width = 300,
    .height = 120,
    .controls = {
        {.id = 104, .kind = ControlKind::RadioButton, .text = "Use Predefined Time Zone", .x = 8, .y = 8, .width = 200, .height = 10},
        {.id = 105, .kind = ControlKind::ComboBox, .x = 20, .y = 22, .width = 272, .height = 12},
        {.id = 106, .kind = ControlKind::RadioButton, .text = "Customize Time Zone", .x = 8, .y = 44, .width = 200, .height = 10},
        {.id = 101, .kind = ControlKind::ComboBox, .x = 20, .y = 58, .width = 70, .height = 12},
        {.id = 102, .kind = ControlKind::RadioButton, .text = "Time is Ahead of UTC (East of 0 Longitude)", .x = 100, .y = 58, .width = 192, .height = 10},
        {.id = 103, .kind = ControlKind::RadioButton, .text = "Time is Behind UTC (West of 0 Longitude)", .x = 100, .y = 72, .width = 192, .height = 10},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 8, .y = 98, .width = 56, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "Cancel", .x = 72, .y = 98, .width = 56, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 136, .y = 98, .width = 56, .height = 14},
    },
};

}  // namespace qx::res::dialogs
