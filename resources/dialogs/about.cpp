// "About": the About box of the main window's Help menu. The procedure fills 931 (the WIN-OS/2
// note) and 425 (the version), blanks 2313/2314 and removes icons 1883/1884 for a missing
// service library, and paints the PrydexBMP picture at the top right.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

extern const DialogTemplate kAbout;
const DialogTemplate kAbout{
    .name = "About",
    .caption = "About Quorumix",
    .width = 372,
    .height = 150,
    .controls = {
        {.id = -1, .kind = ControlKind::Icon, .text = "QuorumixApp", .x = 12, .y = 12, .width = 21, .height = 20},
        {.id = -1, .kind = ControlKind::Static, .text = "Quorumix Administrator", .x = 42, .y = 12, .width = 150, .height = 10},
        {.id = 425, .kind = ControlKind::Static, .text = "Version 3.1b", .x = 42, .y = 24, .width = 150, .height = 8},
        {.id = 931, .kind = ControlKind::Static, .text = "", .x = 42, .y = 34, .width = 150, .height = 8},
        {.id = -1, .kind = ControlKind::Static,
         .text = "Software metering for NetWare and Windows NT networks: license profiles, live use, usage reports and history.",
         .x = 42, .y = 48, .width = 150, .height = 26},
        {.id = -1, .kind = ControlKind::GroupBox, .text = "Network services", .x = 12, .y = 80, .width = 264, .height = 58},
        {.id = 1883, .kind = ControlKind::Icon, .text = "NVico", .x = 20, .y = 92, .width = 21, .height = 20},
        {.id = 2313, .kind = ControlKind::Static, .text = "NetWare services library QXNWDLL.DLL", .x = 48, .y = 98, .width = 220, .height = 8},
        {.id = 1884, .kind = ControlKind::Icon, .text = "NTico", .x = 20, .y = 114, .width = 21, .height = 20},
        {.id = 2314, .kind = ControlKind::Static, .text = "Microsoft network services library QXDLL16.DLL", .x = 48, .y = 120, .width = 220, .height = 8},
        {.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .x = 308, .y = 124, .width = 52, .height = 14},
    },
};

}  // namespace qx::res::dialogs
