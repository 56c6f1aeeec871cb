#include "admin/ui/notify_users_dialog.h"

#include <cstdio>

#include "admin/admin_object.h"
#include "admin/notify_levels.h"
#include "admin/ui/user_list_dialog.h"
#include "admin/user_sets.h"
#include "dialog_help.h"
#include "list_name_context.h"
#include "net/directory_types.h"
#include "net/nlm_channel.h"
#include "net/window_hooks.h"
#include "strings/string_table.h"
#include "ui/list_window.h"

namespace qx::admin::ui {

using qx::ui::Dialog;
using qx::ui::Notify;

namespace {

// This array and kPrefixEdits run in parallel: index i is the same level in both, and in the
// levels and prefixes of NotifyLevels.
constexpr int kLevelChecks[3] = {kNotifyAtFullCheck, kNotifyAtNinetyCheck, kNotifyAtOverflowCheck};
constexpr int kPrefixEdits[3] = {kFullPrefixEdit, kNinetyPrefixEdit, kOverflowPrefixEdit};
constexpr std::size_t kIdSuffix = 9;  // a tab and eight hexadecimal digits
constexpr std::size_t kEditLimit = 47;
constexpr std::size_t kWorkBuffer = 256;

// Swaps the byte order: 0x12345678 becomes 0x78563412.
uint32_t ReversedBytes(uint32_t id) {
    return (id >> 24) | ((id >> 8) & 0xFF00u) | ((id << 8) & 0xFF0000u) | (id << 24);
}

}  // namespace

// "ANNA\t0000002A" has 13 characters, so the tab is looked for at index 4 and "ANNA" is returned.
// An entry without a tab in that place is returned whole.
std::string NotifyEntryName(const std::string& entry) {
    if (entry.size() >= kIdSuffix && entry[entry.size() - kIdSuffix] == '\t')
        return entry.substr(0, entry.size() - kIdSuffix);
    return entry;
}

void NotifyUsersDialog::OnOpen(Dialog& dialog) {
    SetHiddenTabStop(dialog, kNotifyList);
    FillNotifyList(dialog);
    LoadNotifyLevels(dialog);
}

void NotifyUsersDialog::FillNotifyList(Dialog& dialog) {
    net::HourglassScope hourglass(context_.hooks());
    dialog.SetRedraw(kNotifyList, false);
    dialog.ResetList(kNotifyList);
    const state::AppState& state = context_.state();
    if (state.IsNT) {
        char work[kWorkBuffer] = {};
        qx::ui::ListWindowAdapter list(dialog, kNotifyList);
        context_.nt().GetMSUsers(("\\\\" + state.ServerName).c_str(), list.Handle(), 0, work);
    } else {
        uint32_t id = net::kScanStart;
        net::ScannedObject object;
        std::vector<std::string> members;
        for (int guard = 0; guard < 65536; ++guard) {
            uint16_t scanned;
            {
                const ListNameContextScope scanFromListContext(context_);  // this step only
                scanned = context_.store().ScanObject(state.CurrentConnection, "*", net::kTypeUser,
                                                      &id, &object);
            }
            if (scanned != 0) break;
            uint32_t listed = id;
            if (state.IsNDS) {
                uint32_t found = 0;
                context_.store().GetObjectID(state.CurrentConnection, object.name, net::kTypeUser,
                                             &found);
                listed = ReversedBytes(found);
            }
            char entry[net::kObjectNameField + 16];
            std::snprintf(entry, sizeof entry, "%s\t%08lx", object.name,
                          static_cast<unsigned long>(listed));
            dialog.AddItem(kNotifyList, entry);
            if (IsInUserSet(context_, kNotifyUsersProperty, object.name))
                members.emplace_back(entry);
        }
        for (const std::string& entry : members)
            dialog.SetItemSelected(kNotifyList, dialog.FindExact(kNotifyList, -1, entry), true);
    }
    dialog.SetRedraw(kNotifyList, true);
    dialog.Invalidate(kNotifyList);
}

void NotifyUsersDialog::LoadNotifyLevels(Dialog& dialog) {
    const NotifyLevels levels = ReadNotifyLevels(context_);
    for (int i = 0; i < 3; ++i) {
        dialog.SetCheck(kLevelChecks[i], levels.levels[i]);
        dialog.SetText(kPrefixEdits[i], levels.prefixes[i]);
    }
}

void NotifyUsersDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (code != Notify::Clicked) return;
    switch (id) {
        case 1: {
            {
                net::HourglassScope hourglass(context_.hooks());
                SaveNotifyUsers(dialog);
                // Sent after the save, so that the server reads the new properties.
                context_.nlm().NlmRequest(context_.state().CurrentConnection,
                                          net::kNlmReadNotifyList);
            }
            dialog.End(1);
            break;
        }
        case 2: dialog.End(2); break;
        case kHelpButton: ShowDialogHelp(dialog, context_, kNotifyUsersHelpContext); break;
        default: break;
    }
}

void NotifyUsersDialog::SaveNotifyUsers(Dialog& dialog) {
    const state::AppState& state = context_.state();
    const char* admin = AdminObjectNameFor(state);
    net::ObjectStore& store = context_.store();
    store.DeleteProperty(state.CurrentConnection, admin, net::kTypeAdminObject,
                         kNotifyUsersProperty);
    store.DeleteProperty(state.CurrentConnection, admin, net::kTypeAdminObject, kNotifyHowProperty);
    const std::vector<int> selected = dialog.SelectedIndexes(kNotifyList);
    if (selected.empty()) return;
    store.CreateProperty(state.CurrentConnection, admin, net::kTypeAdminObject,
                         kNotifyUsersProperty, CreationFlags(state, kNotifyUsersSet),
                         kNotifyUsersSet.security);
    for (int index : selected)
        store.AddObjectToSet(
            state.CurrentConnection, admin, net::kTypeAdminObject, kNotifyUsersProperty,
            NotifyEntryName(dialog.ItemText(kNotifyList, index)).c_str(), net::kTypeUser);
    NotifyLevels levels;
    for (int i = 0; i < 3; ++i) {
        levels.levels[i] = dialog.IsChecked(kLevelChecks[i]);
        levels.prefixes[i] = dialog.Text(kPrefixEdits[i]).substr(0, kEditLimit);
    }
    SaveNotifyLevels(context_, levels);
    if (!levels.levels[0] && !levels.levels[1] && !levels.levels[2])
        dialog.MessageBox(res::LoadText(res::IDS_ALTHOUGH_USERS_HAVE_BEEN), state.Caption,
                          qx::ui::MessageIcon::Information);
}

}  // namespace qx::admin::ui
