// What the user-list dialogs LOCALMUSTLOAD, DONT_METER_U and LP_MGRS share: list 101 filled from
// their set property, "&Insert" (450) through the user picker in the dialog's variant,
// "&Delete" (451) of the selected entries, "&OK" storing the whole list (the property deleted
// and written again; an empty list leaves none), "&Cancel" and "&Help".
#pragma once

#include <string>
#include <vector>

#include "admin/ui/user_picker_dialog.h"
#include "admin/user_sets.h"
#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::admin::ui {

inline constexpr int kInsertButton = 450;
inline constexpr int kDeleteButton = 451;

// One tab stop beyond the list's visible width, so that what follows a tab stays out of sight:
// (horizontal base unit × client width in pixels) ÷ 4, in 16 bits.
void SetHiddenTabStop(qx::ui::Dialog& dialog, int listId);

// The texts of every entry of a list, in list order.
std::vector<std::string> ListEntries(const qx::ui::Dialog& dialog, int listId);

class UserListDialog : public qx::ui::DialogProcedure {
public:
    UserListDialog(net::ConsoleContext& context, const UserSetKind& kind, PickerVariant variant,
                   unsigned helpContext)
        : context_(context), kind_(kind), variant_(variant), helpContext_(helpContext) {}

    void OnOpen(qx::ui::Dialog& dialog) override;
    void OnCommand(qx::ui::Dialog& dialog, int id, qx::ui::Notify code) override;

protected:
    // Fills list 101 (the default: the members of the set property).
    virtual void Fill(qx::ui::Dialog& dialog);
    // Stores on "&OK" (the default: the list as the set property).
    virtual void Save(qx::ui::Dialog& dialog);
    void AddNames(qx::ui::Dialog& dialog, const std::vector<std::string>& names);

    net::ConsoleContext& context_;
    const UserSetKind& kind_;

private:
    void DeleteSelected(qx::ui::Dialog& dialog);

    PickerVariant variant_;
    unsigned helpContext_;
};

}  // namespace qx::admin::ui
