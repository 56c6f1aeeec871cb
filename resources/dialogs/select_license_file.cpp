// "SELECT_LICENSE_FILE": the server volume browser — the File edit (101, upper case), the
// volumes (102), directories (103, a tab stop for the Macintosh long-name form) and files
// (104, sorted, several may be selected) lists, the kind's two icons (777, 778). "QUICK_FN" is
// the same dialog for a path to save to, whose File edit keeps the case typed: the path may be
// a file of the workstation, whose names are not upper case.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

namespace {

const std::vector<ControlTemplate> kBrowserControls = {
    {.id = -1, .kind = ControlKind::Static, .text = "&File:", .x = 8, .y = 9, .width = 30, .height = 8},
    {.id = 101, .kind = ControlKind::Edit, .text = "", .x = 40, .y = 7, .width = 264, .height = 12,
     .style = kUpperCase, .maxLength = 299},
    {.id = -1, .kind = ControlKind::Static, .text = "&Volumes:", .x = 8, .y = 26, .width = 60, .height = 8},
    {.id = 102, .kind = ControlKind::ListBox, .text = "", .x = 8, .y = 36, .width = 60, .height = 92},
    {.id = -1, .kind = ControlKind::Static, .text = "&Directories:", .x = 74, .y = 26, .width = 120, .height = 8},
    {.id = 103, .kind = ControlKind::ListBox, .text = "", .x = 74, .y = 36, .width = 128, .height = 92,
     .style = kTabStops},
    {.id = -1, .kind = ControlKind::Static, .text = "F&iles:", .x = 208, .y = 26, .width = 90, .height = 8},
    {.id = 104, .kind = ControlKind::ListBox, .text = "", .x = 208, .y = 36, .width = 96, .height = 92,
     .style = kSorted | kMultipleSelection},
    {.id = 777, .kind = ControlKind::Icon, .text = "DOSico", .x = 8, .y = 134, .width = 20, .height = 20},
    {.id = 778, .kind = ControlKind::Icon, .text = "WINico", .x = 32, .y = 134, .width = 20, .height = 20},
    {.id = 1, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 192, .y = 138, .width = 50, .height = 14},
    {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 254, .y = 138, .width = 50, .height = 14},
};

// The browser's controls with a File edit that keeps what is typed as typed.
std::vector<ControlTemplate> SavePathControls() {
    std::vector<ControlTemplate> controls = kBrowserControls;
    for (ControlTemplate& c : controls)
        if (c.id == 101) c.style &= ~kUpperCase;
    return controls;
}

}  // namespace

extern const DialogTemplate kSelectLicenseFile;
const DialogTemplate kSelectLicenseFile{
    .name = "SELECT_LICENSE_FILE",
    .caption = "Select A License File",
    .width = 312,
    .height = 160,
    .controls = kBrowserControls,
};

extern const DialogTemplate kQuickFn;
const DialogTemplate kQuickFn{
    .name = "QUICK_FN",
    .caption = "Select A License File",
    .width = 312,
    .height = 160,
    .controls = SavePathControls(),
};

}  // namespace qx::res::dialogs
