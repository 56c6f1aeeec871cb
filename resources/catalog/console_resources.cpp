/*
 * Gives the window system one catalog through which it finds dialogs, menus, pictures and the help
 * folder by forwarding each lookup to the matching table.
 */
#include "catalog/console_resources.h"

#include <cstdlib>
#include <filesystem>

#include "dialogs/dialog_templates.h"
#include "menus/menus.h"
#include "pictures/pictures.h"

namespace qx::res {
namespace {

class Catalog : public ui::ResourceCatalog {
public:
    const ui::DialogTemplate* FindDialog(const std::string& name) const override {
        return FindDialogTemplate(name);
    }
    const ui::MenuTemplate* FindMenu(const std::string& name) const override {
        return FindMenuTemplate(name);
    }
    const ui::Picture* FindPicture(const std::string& name) const override {
        // The qualifier is needed: without it the name would mean this method, which would call
        // itself without end.
        return res::FindPicture(name);
    }

    std::string HelpDirectory() const override {
        namespace fs = std::filesystem;
        // An empty variable counts as unset.
        if (const char* env = std::getenv("QX_HELP_DIR"); env && *env) return env;
        std::error_code ec;
        // The error code overload keeps an unreadable link from throwing; the search then falls
        // through to the source folder.
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (!ec && fs::is_directory(exe.parent_path() / "help", ec))
            return (exe.parent_path() / "help").string();
        return QX_SOURCE_HELP_DIR;
    }
};

}  // namespace

const ui::ResourceCatalog& ConsoleResources() {
    // Built on the first call and kept until the program ends, so the reference can be held.
    static const Catalog catalog;
    return catalog;
}

}  // namespace qx::res
