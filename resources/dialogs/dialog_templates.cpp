#include "dialogs/dialog_templates.h"

#include <cctype>

namespace qx::res {
namespace dialogs {
#define QX_DIALOG(name) extern const ui::DialogTemplate name;
#include "dialogs/dialog_list.inc"
#undef QX_DIALOG
}  // namespace dialogs

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

const std::vector<const ui::DialogTemplate*>& AllDialogTemplates() {
    static const std::vector<const ui::DialogTemplate*> all = {
#define QX_DIALOG(name) &dialogs::name,
#include "dialogs/dialog_list.inc"
#undef QX_DIALOG
    };
    return all;
}

const ui::DialogTemplate* FindDialogTemplate(std::string_view name) {
    for (const auto* t : AllDialogTemplates())
        if (SameName(t->name, name)) return t;
    return nullptr;
}

}  // namespace qx::res
