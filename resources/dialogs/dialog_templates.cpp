/*
 * Builds the table of dialog templates from a single list and searches it by name. The list is
 * expanded twice, first into declarations and then into addresses, so one entry there both
 * declares a template and makes it findable.
 */
#include "dialogs/dialog_templates.h"

#include "ui/text_case.h"

namespace qx::res {
namespace dialogs {
// Each listed name must be defined in namespace dialogs with external linkage, or the link fails.
#define QX_DIALOG(name) extern const ui::DialogTemplate name;
#include "dialogs/dialog_list.inc"
#undef QX_DIALOG
}  // namespace dialogs

const std::vector<const ui::DialogTemplate*>& AllDialogTemplates() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<const ui::DialogTemplate*> all = {
#define QX_DIALOG(name) &dialogs::name,
#include "dialogs/dialog_list.inc"
#undef QX_DIALOG
    };
    return all;
}

const ui::DialogTemplate* FindDialogTemplate(std::string_view name) {
    // A linear search in list order: if two templates had the same name apart from case, the one
    // listed first would win. An unknown name gives null, which callers must check for.
    for (const auto* t : AllDialogTemplates())
        if (ui::EqualsNoCase(t->name, name)) return t;
    return nullptr;
}

}  // namespace qx::res
