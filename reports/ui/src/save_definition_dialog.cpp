/*
 * Asks for a definition name and hands it back in name_. The dialog ends with 1 only for a name
 * that is not empty; an empty one ends with 2, as Cancel does.
 */
#include "reports/ui/save_definition_dialog.h"

#include "reports/session/saved_definitions.h"

namespace qx::reports {

void SaveDefinitionDialog::OnOpen(ui::Dialog& d) {
    if (!caption_.empty()) d.SetCaption(caption_);
    d.SetLimit(kDefinitionNameEdit, static_cast<int>(kDefinitionNameLength));
    d.SetText(kDefinitionNameEdit, name_);
    d.SetFocus(kDefinitionNameEdit);
}

void SaveDefinitionDialog::OnCommand(ui::Dialog& d, int id, ui::Notify code) {
    if (code != ui::Notify::Clicked) return;
    if (id == 1) {
        // The cut keeps the stored name within the edit field's limit.
        name_ = d.Text(kDefinitionNameEdit).substr(0, kDefinitionNameLength);
        d.End(name_.empty() ? 2 : 1);
    } else if (id == 2) {
        name_.clear();
        d.End(2);
    }
}

}  // namespace qx::reports
