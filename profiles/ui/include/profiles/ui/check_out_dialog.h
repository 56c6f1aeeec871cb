// QLS_CHECKOUT: every logged-in connection of the server; "&OK" checks the license out to the
// user of each selected connection (request 50), stopping at the first refusal with "The
// ability to Check Out/In Licenses is NOT supported by the current server.".
#pragma once

#include <string>

#include "profiles/connections.h"
#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kCheckOutList = 101;
inline constexpr int kCheckOutHelp = 199;

class CheckOutDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "QLS_CHECKOUT";

    CheckOutDialog(Session& session, std::string profile, NtUserNames ntNames)
        : session_(session), profile_(std::move(profile)), ntNames_(std::move(ntNames)) {}

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    void CheckOutSelected(::qx::ui::Dialog& dialog);

    Session& session_;
    std::string profile_;
    NtUserNames ntNames_;
};

}  // namespace qx::profiles::ui
