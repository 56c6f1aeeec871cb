// "HISTORY_DATE_RANGE": the days of a history graph — the past N days (1112) or a range of
// dates (150 to 151) in the chosen format (104 MM/DD/YY, 105 DD/MM/YY). The radios are set by
// the procedure, which keeps each pair exclusive.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

// Makes the const template visible to other files; a const object at namespace scope would
// otherwise have internal linkage.
extern const DialogTemplate kHistoryDateRange;
// The format radios 104 and 105 and the date edits 150 and 151 have the same ids as on the Dates
// page of the usage report dialog, but the range choice does not: 1111, 1112 and 1113 here stand
// against 783, 782 and 1501 there. Eight characters hold a date such as 12/31/96 exactly; a
// four-digit year would need ten. The days edit starts at 45 and takes four characters, so 9999 is
// the largest number that can be typed, against five characters in the report dialog.
const DialogTemplate kHistoryDateRange{
    .name = "HISTORY_DATE_RANGE",
    .caption = "History Graph Date Range",
    .width = 214,
    .height = 118,
    .controls = {
        {.id = 1111, .kind = ControlKind::RadioButton, .text = "Report for past ", .x = 8, .y = 8, .width = 66, .height = 10},
        {.id = 1112, .kind = ControlKind::Edit, .text = "45", .x = 76, .y = 7, .width = 24, .height = 12, .maxLength = 4},
        {.id = -1, .kind = ControlKind::Static, .text = "days.", .x = 104, .y = 9, .width = 30, .height = 8},
        {.id = 1113, .kind = ControlKind::RadioButton, .text = "Report for selected date range:", .x = 8, .y = 26, .width = 130, .height = 10},
        {.id = -1, .kind = ControlKind::GroupBox, .text = "Date Format:", .x = 18, .y = 40, .width = 70, .height = 40},
        {.id = 104, .kind = ControlKind::RadioButton, .text = "MM/DD/YY", .x = 24, .y = 52, .width = 58, .height = 10},
        {.id = 105, .kind = ControlKind::RadioButton, .text = "DD/MM/YY", .x = 24, .y = 64, .width = 58, .height = 10},
        {.id = -1, .kind = ControlKind::Static, .text = "Start Date:", .x = 96, .y = 46, .width = 44, .height = 8},
        {.id = 150, .kind = ControlKind::Edit, .text = "", .x = 142, .y = 44, .width = 44, .height = 12, .maxLength = 8},
        {.id = -1, .kind = ControlKind::Static, .text = "End Date:", .x = 96, .y = 64, .width = 44, .height = 8},
        {.id = 151, .kind = ControlKind::Edit, .text = "", .x = 142, .y = 62, .width = 44, .height = 12, .maxLength = 8},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 50, .y = 94, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "Cancel", .x = 114, .y = 94, .width = 50, .height = 14},
    },
};

}  // namespace qx::res::dialogs
