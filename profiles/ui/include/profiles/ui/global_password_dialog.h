// SELECT_LICENSE_PASSWORD_AND_GLPWD: the editor's "Global &Password", filled with the stored
// global password; OK (5383) stores the typed text as GL_PASSWORD.
#pragma once

#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kGlobalPasswordEdit = 992;
inline constexpr int kGlobalPasswordOk = 5383;

class GlobalPasswordDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "SELECT_LICENSE_PASSWORD_AND_GLPWD";

    GlobalPasswordDialog(Session& session, RegistryState& work) : session_(session), work_(work) {}

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    Session& session_;
    RegistryState& work_;
};

}  // namespace qx::profiles::ui
