// ADD_NEW_LICENSE: the one-line name dialog of the License Registry's Add, Copy and Rename.
// Blanks become underscores. Add and Copy create the profile (Copy then copies the source onto
// it) and open it in the editor at once, closing when the editor closes; a taken name keeps the
// dialog open. Rename renames and closes whatever the outcome.
#pragma once

#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kLicenseNameEdit = 210;

class LicenseNameDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "ADD_NEW_LICENSE";
    enum class Purpose { Add, Copy, Rename };

    LicenseNameDialog(Session& session, RegistryState& work, Purpose purpose)
        : session_(session), work_(work), purpose_(purpose) {}

    // The profile the dialog created or renamed to; empty when it did neither.
    const std::string& madeName() const { return madeName_; }

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    void Accept(::qx::ui::Dialog& dialog);

    Session& session_;
    RegistryState& work_;
    Purpose purpose_;
    std::string madeName_;
};

}  // namespace qx::profiles::ui
