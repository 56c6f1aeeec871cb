// "SAVED_RPTS" ("Select A Saved Report Definition", menu command 883): the saved definitions of
// the current server, each with its report type's icon. OK (or a double click) opens the
// definition dialog with the chosen one; Delete asks and removes it; Rename gives it a new
// display name.
#pragma once

#include "console/console_session.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::reports::ui {

inline constexpr int kSavedList = 271, kSavedDelete = 451, kSavedRename = 452;

class SavedReportsDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "SAVED_RPTS";

    explicit SavedReportsDialog(console::ConsoleSession& console) : console_(console) {}

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;
    std::string ItemIcon(::qx::ui::Dialog& dialog, int listId, int index,
                         const std::string& text) override;

private:
    // ListDefinitions into the list; false when there is none.
    bool Refill(::qx::ui::Dialog& dialog);
    void Reselect(::qx::ui::Dialog& dialog, int index);
    void Open(::qx::ui::Dialog& dialog);
    void Delete(::qx::ui::Dialog& dialog);
    void Rename(::qx::ui::Dialog& dialog);

    console::ConsoleSession& console_;
};

}  // namespace qx::reports::ui
