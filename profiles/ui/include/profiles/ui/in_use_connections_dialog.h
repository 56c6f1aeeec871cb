// LNTC_DLG: the in-use connections of the current NT server (request 84 says how many; the
// connection query answers each), "%s...\t%d" — workstation and connection. The dispatcher runs
// it after the server version on NT servers.
#pragma once

#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kInUseList = 101;

class InUseConnectionsDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "LNTC_DLG";
    explicit InUseConnectionsDialog(Session& session) : session_(session) {}
    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    Session& session_;
};

}  // namespace qx::profiles::ui
