// SELECT_LICENSE_PASSWORD: the editor's "&Password". OK changes the license password from the
// one the profile was opened with to the typed text (which then becomes the current one); the
// dialog closes whatever the outcome (the record shows any error).
#pragma once

#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kLicensePasswordEdit = 991;

class LicensePasswordDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "SELECT_LICENSE_PASSWORD";

    LicensePasswordDialog(Session& session, RegistryState& work) : session_(session), work_(work) {}

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    Session& session_;
    RegistryState& work_;
};

}  // namespace qx::profiles::ui
