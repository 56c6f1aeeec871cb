#include "reports/ui/saved_reports_dialog.h"

#include "reports/session/saved_definitions.h"
#include "reports/ui/save_definition_dialog.h"
#include "reports/ui/usage_report_dialog.h"
#include "strings/string_table.h"

namespace qx::reports::ui {

void SavedReportsDialog::OnOpen(::qx::ui::Dialog& d) {
    d.SetTabStops(kSavedList, {d.PixelsToUnitsX(d.ControlPixelSize(kSavedList).width)});
    if (!Refill(d))
        d.MessageBox(res::LoadText(res::IDS_NO_REPORT_DEFINITIONS_FOUND), console_.state().Caption,
                     ::qx::ui::MessageIcon::Error);
}

bool SavedReportsDialog::Refill(::qx::ui::Dialog& d) {
    d.SetRedraw(kSavedList, false);
    d.ResetList(kSavedList);
    for (const session::SavedDefinition& definition : session::ListDefinitions(console_.context()))
        d.AddItem(kSavedList, session::SavedDefinitionEntry(definition));
    d.SetRedraw(kSavedList, true);
    d.SelectItem(kSavedList, d.ItemCount(kSavedList) > 0 ? 0 : -1);
    return d.ItemCount(kSavedList) > 0;
}

void SavedReportsDialog::Reselect(::qx::ui::Dialog& d, int index) {
    const int count = d.ItemCount(kSavedList);
    if (count > 0) d.SelectItem(kSavedList, index < count ? index : count - 1);
}

std::string SavedReportsDialog::ItemIcon(::qx::ui::Dialog&, int, int, const std::string& text) {
    return ReportTypeIcon(session::ParseSavedDefinitionEntry(text).typeNumber);
}

void SavedReportsDialog::Open(::qx::ui::Dialog& d) {
    const int index = d.SelectedIndex(kSavedList);
    if (index < 0) return;
    UsageReportDialog definition(console_,
                                 session::ParseSavedDefinitionEntry(d.ItemText(kSavedList, index)));
    d.RunChild(UsageReportDialog::kTemplate, definition);
    Refill(d);
    Reselect(d, index);
}

void SavedReportsDialog::Delete(::qx::ui::Dialog& d) {
    const int index = d.SelectedIndex(kSavedList);
    if (index < 0) return;
    const session::SavedDefinition chosen =
        session::ParseSavedDefinitionEntry(d.ItemText(kSavedList, index));
    if (d.MessageBox(res::LoadText(res::IDS_CONFIRM_REPORT_DEFINITION_REMOVAL), chosen.displayName,
                     ::qx::ui::MessageIcon::Question,
                     ::qx::ui::MessageButtons::OkCancel) != ::qx::ui::MessageAnswer::Ok)
        return;
    session::DeleteDefinition(console_.context(), chosen.objectName);
    if (!Refill(d)) {
        d.MessageBox(res::LoadText(res::IDS_NO_REPORT_DEFINITIONS_FOUND), console_.state().Caption,
                     ::qx::ui::MessageIcon::Error);
        d.End(2);
        return;
    }
    Reselect(d, index);
}

void SavedReportsDialog::Rename(::qx::ui::Dialog& d) {
    const int index = d.SelectedIndex(kSavedList);
    if (index < 0) return;
    const session::SavedDefinition chosen =
        session::ParseSavedDefinitionEntry(d.ItemText(kSavedList, index));
    SaveDefinitionDialog ask(res::LoadText(res::IDS_RENAME_REPORT_DEFINITION), chosen.displayName);
    if (d.RunChild(SaveDefinitionDialog::kTemplate, ask) != 1 || ask.Name().empty()) return;
    session::RenameDefinition(console_.context(), chosen.objectName, ask.Name());
    Refill(d);
    Reselect(d, index);
}

void SavedReportsDialog::OnCommand(::qx::ui::Dialog& d, int id, ::qx::ui::Notify code) {
    if (id == kSavedList && code == ::qx::ui::Notify::DoubleClicked) return Open(d);
    if (code != ::qx::ui::Notify::Clicked) return;
    switch (id) {
        case 1: Open(d); return;
        case 2: d.End(2); return;
        case kSavedDelete: Delete(d); return;
        case kSavedRename: Rename(d); return;
        default: return;
    }
}

}  // namespace qx::reports::ui
