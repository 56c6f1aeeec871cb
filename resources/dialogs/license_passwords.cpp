// The three license-password dialogs, alike but for their names, edits and OK buttons:
// "PROMPT_PWD" (the registry asks for a profile's password, edit 991), "SELECT_LICENSE_PASSWORD"
// (the editor sets a new one, edit 991) and "SELECT_LICENSE_PASSWORD_AND_GLPWD" (the editor's
// global password, edit 992, OK 5383). Each is captioned with the profile name when it opens;
// the edits are masked, upper case, at most 127 characters.
#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

namespace {

DialogTemplate PasswordDialog(const char* name, const char* label, int edit, int ok) {
    return DialogTemplate{
        .name = name,
        .caption = "",
        .width = 170,
        .height = 62,
        .controls = {
            {.id = -1, .kind = ControlKind::Static, .text = label, .x = 8, .y = 8, .width = 150, .height = 8},
            {.id = edit, .kind = ControlKind::Edit, .text = "", .x = 8, .y = 20, .width = 154, .height = 12,
             .style = kUpperCase | kPassword, .maxLength = 127},
            {.id = ok, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 30, .y = 40, .width = 50, .height = 14},
            {.id = 2, .kind = ControlKind::PushButton, .text = "&Cancel", .x = 90, .y = 40, .width = 50, .height = 14},
        },
    };
}

}  // namespace

extern const DialogTemplate kPromptPwd;
const DialogTemplate kPromptPwd = PasswordDialog("PROMPT_PWD", "Enter License Password:", 991, 1);

extern const DialogTemplate kSelectLicensePassword;
const DialogTemplate kSelectLicensePassword =
    PasswordDialog("SELECT_LICENSE_PASSWORD", "Enter License Password:", 991, 1);

extern const DialogTemplate kSelectLicensePasswordAndGlpwd;
const DialogTemplate kSelectLicensePasswordAndGlpwd =
    PasswordDialog("SELECT_LICENSE_PASSWORD_AND_GLPWD", "Enter Global Password:", 992, 5383);

}  // namespace qx::res::dialogs
