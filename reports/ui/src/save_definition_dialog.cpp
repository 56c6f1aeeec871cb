#include "reports/ui/save_definition_dialog.h"

#include "reports/session/saved_definitions.h"

namespace qx::reports::ui {

void SaveDefinitionDialog::OnOpen(::qx::ui::Dialog& d) {
    if (!caption_.empty()) d.SetCaption(caption_);
    d.SetLimit(kDefinitionNameEdit, static_cast<int>(session::kDefinitionNameLength));
    d.SetText(kDefinitionNameEdit, name_);
    d.SetFocus(kDefinitionNameEdit);
}

void SaveDefinitionDialog::OnCommand(::qx::ui::Dialog& d, int id, ::qx::ui::Notify code) {
    if (code != ::qx::ui::Notify::Clicked) return;
    if (id == 1) {
        name_ = d.Text(kDefinitionNameEdit).substr(0, session::kDefinitionNameLength);
        d.End(name_.empty() ? 2 : 1);
    } else if (id == 2) {
        name_.clear();
        d.End(2);
    }
}

}  // namespace qx::reports::ui
