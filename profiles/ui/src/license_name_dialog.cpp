#include "profiles/ui/license_name_dialog.h"

#include <algorithm>

#include "profiles/profile_copy.h"
#include "profiles/profile_object.h"
#include "profiles/profile_record.h"
#include "profiles/ui/license_registry.h"
#include "profiles/ui/profile_window_texts.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::Notify;

// CreateProfile's answers.
constexpr int kCreated = 0;
constexpr int kNameExists = 1;

std::string WithUnderscores(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

}  // namespace

void LicenseNameDialog::OnOpen(Dialog& dialog) {
    switch (purpose_) {
        case Purpose::Add: dialog.SetCaption(kAddLicenseCaptionText); break;
        case Purpose::Copy: dialog.SetCaption(kCopyLicenseCaptionText); break;
        case Purpose::Rename:
            dialog.SetCaption(kRenameLicenseCaptionText);
            dialog.SetText(kLicenseNameEdit, work_.currentProfile);
            break;
    }
    dialog.SetFocus(kLicenseNameEdit);
}

void LicenseNameDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (id == 1 && code == Notify::Clicked)
        Accept(dialog);
    else
        DialogProcedure::OnCommand(dialog, id, code);
}

void LicenseNameDialog::Accept(Dialog& dialog) {
    const std::string typed = dialog.Text(kLicenseNameEdit);
    if (typed.empty()) {
        dialog.End(1);
        return;
    }
    const std::string name = WithUnderscores(typed);
    net::ConsoleContext& c = session_.context();
    if (purpose_ == Purpose::Rename) {
        const std::string old = work_.currentProfile;
        if (RenameProfile(c, name, old, dialog.Id()) == 0 && name != old) {
            madeName_ = name;
            work_.currentProfile = name;
        }
        dialog.End(1);
        return;
    }
    const int created = CreateProfile(c, name, dialog.Id());
    if (created == kNameExists) return;  // the message was shown; another name may be typed
    if (created == kCreated) {
        madeName_ = name;
        if (purpose_ == Purpose::Copy) CopyProfileProperties(c, work_.copySource, name);
        OpenProfile(session_, work_, dialog, name);
    }
    dialog.End(1);
}

}  // namespace qx::profiles::ui
