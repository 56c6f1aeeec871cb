// "300" ("Define Usage Report"): the tabbed report definition dialog. Five pages — Type,
// Output, Dates, Users, Licenses — and, on the frame, OK 420, Cancel, Save 114, Help and the
// two hidden sorted working lists 331 (the METER.* files) and 1301 (the sort list). The right
// column under the buttons is where the dialog paints the icon of the chosen report type
// (5.5 inches across, 2.68 down), so the tabs end before it. The pages' labels and group boxes
// carry ids of their own (165xx) so that each shows with its page only.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

// The extern declaration gives the const template external linkage for the table in
// dialog_templates.cpp. In the definition, C++ wants designated initializers in the order in which
// the members are declared, so a control that has them all gives .style, then .maxLength, then
// .page; a new field put in out of order does not compile.
extern const DialogTemplate kDefineUsageReport;
// Page numbers count from 1 in the order of .pages, so .page = 1 is "Type" and .page = 5 is
// "Licenses"; moving a tab means renumbering its controls. Frame controls name no page. Pages
// reuse the same area (16541, 16501 and 16511 all start at 12, 26), so a wrong number lays a
// control over another page. The tab area ends at 6 + 290 = 296, short of the buttons at 304.
// Nothing here separates the five report type radios from the six sort radios, and type 1082 lies
// outside the run 1504 to 1507, so an id range would miss it.
const DialogTemplate kDefineUsageReport{
    .name = "300",
    .caption = "Define Usage Report",
    .width = 362,
    .height = 196,
    .controls = {
        // Type (1654)
        {.id = 16541, .kind = ControlKind::GroupBox, .text = "Select Report Type:", .x = 12, .y = 26, .width = 172, .height = 74, .page = 1},
        {.id = 1504, .kind = ControlKind::RadioButton, .text = "Details of License use Report", .x = 18, .y = 38, .width = 164, .height = 10, .page = 1},
        {.id = 1505, .kind = ControlKind::RadioButton, .text = "Summary of License use Report", .x = 18, .y = 50, .width = 164, .height = 10, .page = 1},
        {.id = 1506, .kind = ControlKind::RadioButton, .text = "Summary of User License use Report", .x = 18, .y = 62, .width = 164, .height = 10, .page = 1},
        {.id = 1507, .kind = ControlKind::RadioButton, .text = "Summary of License use by User Report", .x = 18, .y = 74, .width = 164, .height = 10, .page = 1},
        {.id = 1082, .kind = ControlKind::RadioButton, .text = "Quorumix's Cost Savings Summary Report", .x = 18, .y = 86, .width = 164, .height = 10, .page = 1},
        {.id = 16542, .kind = ControlKind::GroupBox, .text = "Data to Include:", .x = 188, .y = 26, .width = 102, .height = 74, .page = 1},
        {.id = 135, .kind = ControlKind::CheckBox, .text = "Normal Access", .x = 194, .y = 38, .width = 90, .height = 10, .style = kManualCheck, .page = 1},
        {.id = 137, .kind = ControlKind::CheckBox, .text = "Rejected Access", .x = 194, .y = 52, .width = 90, .height = 10, .style = kManualCheck, .page = 1},
        {.id = 136, .kind = ControlKind::CheckBox, .text = "Queued Access", .x = 194, .y = 66, .width = 90, .height = 10, .style = kManualCheck, .page = 1},
        {.id = 138, .kind = ControlKind::CheckBox, .text = "Purged Access", .x = 194, .y = 80, .width = 90, .height = 10, .style = kManualCheck, .page = 1},
        {.id = 16543, .kind = ControlKind::GroupBox, .text = "Sort By:", .x = 12, .y = 106, .width = 278, .height = 44, .page = 1},
        {.id = 1200, .kind = ControlKind::RadioButton, .text = "Name", .x = 18, .y = 118, .width = 86, .height = 10, .page = 1},
        {.id = 1201, .kind = ControlKind::RadioButton, .text = "Elapsed Time", .x = 108, .y = 118, .width = 86, .height = 10, .page = 1},
        {.id = 1202, .kind = ControlKind::RadioButton, .text = "Executions", .x = 198, .y = 118, .width = 86, .height = 10, .page = 1},
        {.id = 1203, .kind = ControlKind::RadioButton, .text = "Queues/Rejects", .x = 18, .y = 132, .width = 86, .height = 10, .page = 1},
        {.id = 1204, .kind = ControlKind::RadioButton, .text = "Purges", .x = 108, .y = 132, .width = 86, .height = 10, .page = 1},
        {.id = 1205, .kind = ControlKind::RadioButton, .text = "Maximum", .x = 198, .y = 132, .width = 86, .height = 10, .page = 1},
        // Output (1650)
        {.id = 16501, .kind = ControlKind::GroupBox, .text = "Output Selection:", .x = 12, .y = 26, .width = 140, .height = 42, .page = 2},
        {.id = 101, .kind = ControlKind::RadioButton, .text = "Text", .x = 18, .y = 38, .width = 120, .height = 10, .page = 2},
        {.id = 102, .kind = ControlKind::RadioButton, .text = "Comma Delimited", .x = 18, .y = 52, .width = 120, .height = 10, .page = 2},
        {.id = 16502, .kind = ControlKind::Static, .text = "Lines Per Page:", .x = 162, .y = 40, .width = 60, .height = 8, .page = 2},
        {.id = 154, .kind = ControlKind::Edit, .text = "40", .x = 226, .y = 38, .width = 30, .height = 12, .maxLength = 5, .page = 2},
        {.id = 16503, .kind = ControlKind::GroupBox, .text = "Output Filename:", .x = 12, .y = 76, .width = 278, .height = 34, .page = 2},
        {.id = 703, .kind = ControlKind::Edit, .text = "SORTRPT.001", .x = 18, .y = 90, .width = 200, .height = 12, .maxLength = 40, .page = 2},
        {.id = 542, .kind = ControlKind::CheckBox, .text = "Preview Report ", .x = 18, .y = 118, .width = 120, .height = 10, .style = kManualCheck, .page = 2},
        // Dates (1651)
        {.id = 16511, .kind = ControlKind::GroupBox, .text = "Date Format:", .x = 12, .y = 26, .width = 140, .height = 42, .page = 3},
        {.id = 104, .kind = ControlKind::RadioButton, .text = "MM/DD/YY", .x = 18, .y = 38, .width = 120, .height = 10, .page = 3},
        {.id = 105, .kind = ControlKind::RadioButton, .text = "DD/MM/YY", .x = 18, .y = 52, .width = 120, .height = 10, .page = 3},
        {.id = 16512, .kind = ControlKind::GroupBox, .text = "Date Range:", .x = 12, .y = 76, .width = 278, .height = 74, .page = 3},
        {.id = 783, .kind = ControlKind::RadioButton, .text = "Report for past", .x = 18, .y = 90, .width = 66, .height = 10, .page = 3},
        {.id = 782, .kind = ControlKind::Edit, .text = "", .x = 90, .y = 88, .width = 30, .height = 12, .maxLength = 5, .page = 3},
        {.id = 16513, .kind = ControlKind::Static, .text = "days.", .x = 124, .y = 90, .width = 30, .height = 8, .page = 3},
        {.id = 1501, .kind = ControlKind::RadioButton, .text = "Report for selected date range:", .x = 18, .y = 108, .width = 150, .height = 10, .page = 3},
        {.id = 16514, .kind = ControlKind::Static, .text = "Start Date:", .x = 34, .y = 126, .width = 44, .height = 8, .page = 3},
        {.id = 150, .kind = ControlKind::Edit, .text = "", .x = 80, .y = 124, .width = 50, .height = 12, .maxLength = 8, .page = 3},
        {.id = 16515, .kind = ControlKind::Static, .text = "End Date:", .x = 148, .y = 126, .width = 40, .height = 8, .page = 3},
        {.id = 151, .kind = ControlKind::Edit, .text = "", .x = 190, .y = 124, .width = 50, .height = 12, .maxLength = 8, .page = 3},
        // Users (1652)
        {.id = 111, .kind = ControlKind::CheckBox, .text = "Select All Users", .x = 12, .y = 26, .width = 120, .height = 10, .style = kManualCheck, .page = 4},
        {.id = 16521, .kind = ControlKind::Static, .text = "Users", .x = 12, .y = 40, .width = 60, .height = 8, .page = 4},
        {.id = 108, .kind = ControlKind::ListBox, .text = "", .x = 12, .y = 50, .width = 278, .height = 104,
         .style = kMultipleSelection | kTabStops | kOwnerDrawText, .page = 4},
        // Licenses (1653)
        {.id = 115, .kind = ControlKind::CheckBox, .text = "Select All Licenses", .x = 12, .y = 26, .width = 120, .height = 10, .style = kManualCheck, .page = 5},
        {.id = 16531, .kind = ControlKind::Static, .text = "Licenses", .x = 12, .y = 40, .width = 60, .height = 8, .page = 5},
        {.id = 107, .kind = ControlKind::ListBox, .text = "", .x = 12, .y = 50, .width = 278, .height = 104,
         .style = kSorted | kMultipleSelection | kTabStops, .page = 5},
        // The frame
        {.id = 420, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 304, .y = 12, .width = 50, .height = 14},
        {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 304, .y = 30, .width = 50, .height = 14},
        {.id = 114, .kind = ControlKind::PushButton, .text = "&Save", .x = 304, .y = 48, .width = 50, .height = 14},
        {.id = 199, .kind = ControlKind::PushButton, .text = "&Help", .x = 304, .y = 66, .width = 50, .height = 14},
        {.id = 331, .kind = ControlKind::ListBox, .text = "", .x = 304, .y = 90, .width = 40, .height = 20, .style = kSorted | kHidden},
        {.id = 1301, .kind = ControlKind::ListBox, .text = "", .x = 304, .y = 112, .width = 40, .height = 20, .style = kSorted | kHidden},
    },
    .pages = {{"Type"}, {"Output"}, {"Dates"}, {"Users"}, {"Licenses"}},
    .tabX = 6,
    .tabY = 6,
    .tabWidth = 290,
    .tabHeight = 184,
};

}  // namespace qx::res::dialogs
