// PROMPT_LWIN_ADD: the local Windows program file to track, typed by name.
#include "tracked_dialogs.h"
#include "tracked_messages.h"

namespace qx::profiles::ui::tracked {
namespace {

class LocalWindowsAddDialog : public ::qx::ui::DialogProcedure {
public:
    LocalWindowsAddDialog(Session& session, const std::string& profile)
        : session_(session), profile_(profile) {}

    void OnOpen(::qx::ui::Dialog& dialog) override {
        dialog.SetLimit(kLocalWindowsEdit,
                        static_cast<int>(console::helpers::kBrowserFileTextChars));
    }

    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override {
        if (code != ::qx::ui::Notify::Clicked) return;
        if (id == 1) {
            const std::string name = dialog.Text(kLocalWindowsEdit);
            // An empty name adds nothing; the dialog closes in either case, whatever AddFileEntry
            // answers.
            if (!name.empty())
                AddFileEntry(session_, dialog, profile_, name, FileKind::LocalWindows);
            dialog.End(1);
        }
        if (id == 2) dialog.End(2);
    }

private:
    Session& session_;
    const std::string& profile_;
};

}  // namespace

void RunLocalWindowsAdd(Session& session, ::qx::ui::Dialog& editor, const std::string& profile) {
    LocalWindowsAddDialog prompt(session, profile);
    editor.RunChild("PROMPT_LWIN_ADD", prompt);
}

}  // namespace qx::profiles::ui::tracked
