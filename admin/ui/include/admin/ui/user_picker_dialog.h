// "SELECT_USERS_1": the users that may be added to the list of the dialog that opened it, in
// the variant of that dialog — which users are offered, which are left out, and whether the
// picker closes when there is nobody to offer (text 625). "&OK" adds the selected entries, as
// they stand, to the owner's list 101.
#pragma once

#include <string>

#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::admin::ui {

inline constexpr int kUserList = 101;  // the owner's list and the picker's
inline constexpr const char* kRootContext = "[Root]";

enum class PickerVariant { LocalMustLoad, DontMeter, LicenseManagers };

class UserPickerDialog : public qx::ui::DialogProcedure {
public:
    UserPickerDialog(net::ConsoleContext& context, PickerVariant variant, qx::ui::Dialog& owner)
        : context_(context), variant_(variant), owner_(owner) {}

    static constexpr const char* kTemplate = "SELECT_USERS_1";

    void OnOpen(qx::ui::Dialog& dialog) override;
    void OnCommand(qx::ui::Dialog& dialog, int id, qx::ui::Notify code) override;

private:
    void FillFromNtDomain(qx::ui::Dialog& dialog);
    void FillFromNtUsers(qx::ui::Dialog& dialog);
    void FillFromNetWare(qx::ui::Dialog& dialog);
    bool InOwnersList(const std::string& name) const;
    bool IsSupervisorEquivalent(const std::string& name);
    bool LeftOut(const std::string& name);

    net::ConsoleContext& context_;
    PickerVariant variant_;
    qx::ui::Dialog& owner_;
};

// The NDS name context the user lists are filled from: BASE_CONTEXT_FOR_UG, or "[Root]".
std::string ListContext(const state::AppState& state);

// Runs the picker over `owner` (a dialog with list 101).
void PickUsers(net::ConsoleContext& context, PickerVariant variant, qx::ui::Dialog& owner);

}  // namespace qx::admin::ui
