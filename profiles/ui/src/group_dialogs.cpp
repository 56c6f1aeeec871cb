// The group pickers: PROMPT_GROUP_4X on NetWare 4 servers (a typed name, or "&Search"), and
// SELECT_GROUP_TO_TRACK with the server's groups that the profile does not track yet.
#include <string>

#include "net/directory_types.h"
#include "tracked_dialogs.h"
#include "tracked_messages.h"

namespace qx::profiles::ui::tracked {
namespace {

// The NT services library's answer when the server's metering service is not there.
constexpr uint16_t kNoNtServiceCode = 0x7777;
// Bounds the scan in Fill even if the store keeps answering 0.
constexpr int kMaxGroups = 4096;
constexpr const char* kRootContext = "[Root]";

// Leaves its result in two fields: typed holds a non-empty name, search is set by the search
// button. When neither is set, the caller takes it as nothing chosen.
class GroupPromptDialog : public ::qx::ui::DialogProcedure {
public:
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override {
        if (code != ::qx::ui::Notify::Clicked) return;
        if (id == 1) {
            const std::string name = dialog.Text(kGroupPromptEdit);
            if (!name.empty()) typed = name;
            dialog.End(1);
        } else if (id == kGroupPromptSearch) {
            search = true;
            dialog.End(kGroupPromptSearch);
        } else if (id == 2) {
            dialog.End(2);
        }
    }

    std::optional<std::string> typed;
    bool search = false;
};

class GroupPickerDialog : public ::qx::ui::DialogProcedure {
public:
    GroupPickerDialog(Session& session, ::qx::ui::Dialog& editor)
        : session_(session), editor_(editor) {}

    void OnOpen(::qx::ui::Dialog& dialog) override {
        net::ConsoleContext& c = session_.context();
        if (Fill(dialog) == kNoNtServiceCode) {
            dialog.MessageBox(kNoNtService, c.state().Caption, ::qx::ui::MessageIcon::Error);
            dialog.End(2);
            return;
        }
        if (dialog.ItemCount(kGroupPickerList) == 0) {
            dialog.MessageBox(kAllGroupsSelected, c.state().Caption,
                              ::qx::ui::MessageIcon::Information);
            dialog.End(2);
            return;
        }
        dialog.SelectItem(kGroupPickerList, 0);
    }

    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override {
        if (id == kGroupPickerList && code == ::qx::ui::Notify::DoubleClicked) return Ok(dialog);
        if (code != ::qx::ui::Notify::Clicked) return;
        if (id == 1) Ok(dialog);
        if (id == 2) dialog.End(2);
    }

    std::optional<std::string> chosen;

private:
    // The groups of the server not in the editor's list; answers the first scan's code.
    uint16_t Fill(::qx::ui::Dialog& dialog) {
        net::ConsoleContext& c = session_.context();
        const std::string& context = c.state().BaseContextForLists;
        const bool suffix = c.state().IsNDS && !context.empty() && context != kRootContext;
        uint32_t id = net::kScanStart;
        net::ScannedObject found;
        uint16_t first = 0;
        for (int n = 0; n < kMaxGroups; ++n) {
            const uint16_t code = c.store().ScanObject(c.state().CurrentConnection, "*",
                                                       net::kTypeGroup, &id, &found);
            if (n == 0) first = code;
            if (code != 0) break;
            const std::string name = found.name;
            if (Tracked(name)) continue;
            dialog.AddItem(kGroupPickerList, suffix ? name + "." + context : name);
        }
        return first;
    }

    bool Tracked(const std::string& name) const {
        for (int i = 0; i < editor_.ItemCount(kGroupsList); ++i)
            if (editor_.ItemText(kGroupsList, i) == name) return true;
        return false;
    }

    void Ok(::qx::ui::Dialog& dialog) {
        const int selected = dialog.SelectedIndex(kGroupPickerList);
        if (selected >= 0) {
            const std::string name = dialog.ItemText(kGroupPickerList, selected);
            // The leading dot marks an NDS name as given from the root: STAFF.OU1.ACME becomes
            // .STAFF.OU1.ACME. AddGroupEntry takes the dot off again for the editor's list.
            chosen = session_.context().state().IsNDS ? "." + name : name;
        }
        dialog.End(1);
    }

    Session& session_;
    ::qx::ui::Dialog& editor_;
};

}  // namespace

// With NDS a typed name wins and is returned as it stands; OK on an empty field or a cancel
// returns nothing, and only the search button leads on to the picker. Elsewhere the picker opens
// at once.
std::optional<std::string> ChooseGroupToTrack(Session& session, ::qx::ui::Dialog& editor) {
    if (session.context().state().IsNDS) {
        GroupPromptDialog prompt;
        editor.RunChild("PROMPT_GROUP_4X", prompt);
        if (prompt.typed) return prompt.typed;
        if (!prompt.search) return std::nullopt;
    }
    GroupPickerDialog picker(session, editor);
    editor.RunChild("SELECT_GROUP_TO_TRACK", picker);
    return picker.chosen;
}

}  // namespace qx::profiles::ui::tracked
