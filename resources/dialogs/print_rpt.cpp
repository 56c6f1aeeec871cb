// "PRINT_RPT" (dialog 33) and "PRINT_RPT_PP" (dialog 50): the progress windows of a report run
// and of printing. Text 1001 shows the elapsed time, 1006 the percentage done (reports only).
// The push buttons 1000 "Go" and 1 "ok" are hidden: the window sends itself the start command
// (1) and the work sends it the tick (1000). List 108 is the hidden working list of the history
// gathering.
#include <vector>

#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

namespace {

// The two progress windows differ only in their name, their icon and the percentage text 1006.
DialogTemplate ProgressWindow(const char* name, const char* icon, bool showsPercentage) {
    DialogTemplate t{
        .name = name,
        .caption = "Printing Report ... Please Wait",
        .width = 242,
        .height = 30,
        .controls = {
            {.id = -1, .kind = ControlKind::Icon, .text = icon, .x = 4, .y = 4, .width = 20, .height = 20},
            {.id = -1, .kind = ControlKind::Static, .text = "Elapsed Time:", .x = 30, .y = 4, .width = 50, .height = 8},
            {.id = 1001, .kind = ControlKind::Static, .text = "", .x = 30, .y = 14, .width = 150, .height = 8},
            {.id = 1006, .kind = ControlKind::Static, .text = "", .x = 82, .y = 4, .width = 60, .height = 8},
            {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 188, .y = 8, .width = 48, .height = 14},
            {.id = 108, .kind = ControlKind::ListBox, .text = "Users", .x = 0, .y = 0, .width = 0, .height = 0,
             .style = kHidden},
            {.id = 1000, .kind = ControlKind::PushButton, .text = "Go", .x = 0, .y = 28, .width = 1, .height = 2,
             .style = kHidden},
            {.id = 1, .kind = ControlKind::PushButton, .text = "ok", .x = 2, .y = 28, .width = 1, .height = 2,
             .style = kHidden},
        },
    };
    if (!showsPercentage) std::erase_if(t.controls, [](const ControlTemplate& c) { return c.id == 1006; });
    return t;
}

}  // namespace

extern const DialogTemplate kPrintRpt;
const DialogTemplate kPrintRpt = ProgressWindow("PRINT_RPT", "QuorumixApp", true);

extern const DialogTemplate kPrintRptPp;
const DialogTemplate kPrintRptPp = ProgressWindow("PRINT_RPT_PP", "PrintPreico", false);

}  // namespace qx::res::dialogs
