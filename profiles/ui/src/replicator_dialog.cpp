#include "profiles/ui/replicator_dialog.h"

#include <optional>

#include "console/helpers/license_item.h"
#include "console/server_selection/microsoft_network.h"
#include "console/server_selection/server_lists.h"
#include "console/server_selection/server_selection.h"
#include "net/window_hooks.h"
#include "profiles/nt_replication.h"
#include "profiles/profile_record.h"
#include "profiles/replication_recipients.h"
#include "profiles/ui/license_registry.h"
#include "qxnt.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageButtons;
using ::qx::ui::MessageIcon;
using ::qx::ui::Notify;
namespace selection = ::qx::console::server_selection;

// The answers of the NT service that are the policy's skips, not failures: a profile already
// there (new-only, or confirm: the service asks nobody), none there (existing-only).
bool IsPolicySkip(uint16_t code) { return code == REG_OBJECT_EXISTS || code == REG_NOT_FOUND; }

std::vector<std::string> SelectedTexts(Dialog& dialog, int listId) {
    std::vector<std::string> texts;
    for (int index : dialog.SelectedIndexes(listId))
        texts.push_back(dialog.ItemText(listId, index));
    return texts;
}

// The icon of a recipient entry: an NT server the workstation is connected to ("zU", or a
// connected server's "\t0000"), another NT server, a domain or workgroup, a NetWare server.
std::string NtEntryIcon(const std::string& entry) {
    switch (selection::KindOfEntry(entry)) {
        case selection::EntryKind::Workgroup: return "WFWwg";
        case selection::EntryKind::NtServer:
            return entry[1] == 'U' || entry.find('\t') != std::string::npos ? "SRVconNTico"
                                                                            : "SRVresNTico";
        case selection::EntryKind::NetWare: break;
    }
    return "SRVresNTico";
}

}  // namespace

void ReplicatorDialog::OnOpen(Dialog& dialog) {
    net::ConsoleContext& c = session_.context();
    net::HourglassScope hourglass(c.hooks());
    dialog.SetCaption(res::FormatText(res::IDS_REPLICATOR_CAPTION, c.state().ServerName.c_str()));
    FillServers(dialog);
    FillRegistryList(session_, dialog, kReplicateProfiles);
    if (!nt_) dialog.SetText(kReplicateLoginName, c.state().LoginName);
    EnableOk(dialog);
    if (dialog.ItemCount(kReplicateProfiles) == 0) {
        dialog.MessageBox(res::LoadText(res::IDS_NO_PROFILES_TO_REPLICATE), c.state().Caption,
                          MessageIcon::Error);
        dialog.End(kReplicateCancel);
    }
}

// NetWare: every file server but the current one. NT: the domains and workgroups and the NT
// servers connected to, but the current server itself.
void ReplicatorDialog::FillServers(Dialog& dialog) {
    net::ConsoleContext& c = session_.context();
    dialog.SetRedraw(kReplicateServers, false);
    dialog.ResetList(kReplicateServers);
    if (nt_) {
        selection::AddMicrosoftNetworkDomains(c, dialog, kReplicateServers);
        selection::AddConnectedNtServers(c, dialog, kReplicateServers);
    } else {
        selection::FillResources(c, dialog, kReplicateServers, selection::kResourcesAllButCurrent);
    }
    GiveServerIcons(dialog);
    dialog.SetRedraw(kReplicateServers, true);
    dialog.Invalidate(kReplicateServers);
}

// Icons are given when entries are listed; drawing only reads them. On NT the current server's
// own entries leave the list (a server is no recipient of its own profiles).
void ReplicatorDialog::GiveServerIcons(Dialog& dialog) {
    net::ConsoleContext& c = session_.context();
    for (int i = dialog.ItemCount(kReplicateServers) - 1; i >= 0; --i) {
        const std::string entry = dialog.ItemText(kReplicateServers, i);
        if (!nt_) {
            const bool attached = FindServerConnection(c, entry).has_value();
            dialog.SetItemIcon(kReplicateServers, i, attached ? "SRVconico" : "SRVresico");
            continue;
        }
        if (selection::KindOfEntry(entry) == selection::EntryKind::NtServer &&
            selection::NtServerOfEntry(entry) == c.state().ServerName) {
            dialog.DeleteItem(kReplicateServers, i);
            continue;
        }
        dialog.SetItemIcon(kReplicateServers, i, NtEntryIcon(entry));
    }
}

void ReplicatorDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    switch (id) {
        case kReplicateProfiles:
            if (code == Notify::SelectionChanged) EnableOk(dialog);
            return;
        case kReplicateServers:
            if (code == Notify::SelectionChanged) ServersChanged(dialog);
            return;
        case kReplicateNewOnly:
            if (code == Notify::Clicked)
                TogglePolicy(dialog, kReplicateNewOnly, kReplicateExistingOnly);
            return;
        case kReplicateExistingOnly:
            if (code == Notify::Clicked)
                TogglePolicy(dialog, kReplicateExistingOnly, kReplicateNewOnly);
            return;
        case kReplicateOk:
            if (code == Notify::Clicked) Ok(dialog);
            return;
        case kReplicateCancel:
            if (code == Notify::Clicked) dialog.End(kReplicateCancel);
            return;
        case kReplicateHelp:
            if (code == Notify::Clicked &&
                !dialog.System().ShowHelp("QUORUMIX.HLP", kReplicateHelpContext))
                dialog.MessageBox(res::LoadText(res::IDS_ERROR_HELP_UNAVAILABLE_MAKE),
                                  session_.state().Caption, MessageIcon::Error);
            return;
        default: return;
    }
}

bool ReplicatorDialog::OnDrawItem(Dialog& dialog, ::qx::ui::Canvas& canvas,
                                  const ::qx::ui::ListItemDraw& item) {
    if (item.listId == kReplicateProfiles) {
        console::helpers::DrawLicenseItem(dialog, canvas, item,
                                          IsGlobalProfile(session_.context(), item.text));
        return true;
    }
    const std::string icon = dialog.ItemIcon(kReplicateServers, item.index);
    console::helpers::DrawIconItem(dialog, canvas, item, icon.empty() ? "SRVresico" : icon,
                                   nt_ ? selection::DisplayTextOfEntry(item.text) : item.text);
    return true;
}

// The entry with the caret: a domain or workgroup is replaced by its servers.
void ReplicatorDialog::ServersChanged(Dialog& dialog) {
    if (expanding_) return;
    expanding_ = true;
    const int caret = dialog.CaretIndex(kReplicateServers);
    if (nt_ && caret >= 0) {
        const std::string entry = dialog.ItemText(kReplicateServers, caret);
        if (selection::KindOfEntry(entry) == selection::EntryKind::Workgroup) {
            net::HourglassScope hourglass(session_.context().hooks());
            dialog.SetRedraw(kReplicateServers, false);
            selection::ExpandWorkgroup(session_.context(), dialog, kReplicateServers, entry);
            GiveServerIcons(dialog);
            dialog.SetRedraw(kReplicateServers, true);
            dialog.Invalidate(kReplicateServers);
        }
    }
    EnableOk(dialog);
    expanding_ = false;
}

// A set radio button clicked clears; an unset one is set and clears the other.
void ReplicatorDialog::TogglePolicy(Dialog& dialog, int clicked, int other) {
    const bool set = !dialog.IsChecked(clicked);
    dialog.SetCheck(clicked, set);
    if (set) dialog.SetCheck(other, false);
}

void ReplicatorDialog::EnableOk(Dialog& dialog) {
    dialog.Enable(kReplicateOk, dialog.SelectedCount(kReplicateProfiles) > 0 &&
                                    dialog.SelectedCount(kReplicateServers) > 0);
}

void ReplicatorDialog::Ok(Dialog& dialog) {
    const ReplicationPolicy policy{.newOnly = dialog.IsChecked(kReplicateNewOnly),
                                   .existingOnly = dialog.IsChecked(kReplicateExistingOnly),
                                   .confirm = dialog.IsChecked(kReplicateConfirm)};
    const std::vector<std::string> profiles = SelectedTexts(dialog, kReplicateProfiles);
    const std::vector<std::string> servers = SelectedTexts(dialog, kReplicateServers);
    {
        net::HourglassScope hourglass(session_.context().hooks());
        if (nt_)
            ReplicateOnNt(dialog, profiles, servers, policy);
        else
            ReplicateOnNetWare(dialog, profiles, servers, policy);
    }
    dialog.End(kReplicateOk);
}

// Each pair in list order; a recipient the console was not attached to is attached for its pair
// and given up after it.
void ReplicatorDialog::ReplicateOnNetWare(Dialog& dialog, const std::vector<std::string>& profiles,
                                          const std::vector<std::string>& servers,
                                          const ReplicationPolicy& policy) {
    net::ConsoleContext& c = session_.context();
    const std::string user = dialog.Text(kReplicateLoginName);
    const std::string password = dialog.Text(kReplicatePassword);
    for (const std::string& profile : profiles) {
        for (const std::string& server : servers) {
            const std::optional<RecipientConnection> recipient =
                ConnectRecipient(c, server, user, password, dialog.Id());
            if (!recipient) continue;
            ReplicateProfile(c, profile, recipient->connection, server, policy, dialog.Id());
            ReleaseRecipient(c, *recipient);
        }
    }
}

// The NT service of the current server copies each pair; a copy request it refuses is told with
// its code. After all pairs, one closing request when anything was copied.
void ReplicatorDialog::ReplicateOnNt(Dialog& dialog, const std::vector<std::string>& profiles,
                                     const std::vector<std::string>& servers,
                                     const ReplicationPolicy& policy) {
    net::ConsoleContext& c = session_.context();
    bool copied = false;
    for (const std::string& profile : profiles) {
        for (const std::string& entry : servers) {
            if (selection::KindOfEntry(entry) != selection::EntryKind::NtServer) continue;
            const std::string server = selection::NtServerOfEntry(entry);
            const uint16_t code = RequestNtReplication(c, profile, server, policy);
            RefreshNtRecipient(c, server);
            if (code == 0) {
                copied = true;
            } else if (!IsPolicySkip(code)) {
                dialog.MessageBox(res::FormatText(res::IDS_NT_REPLICATION_REFUSED, profile.c_str(),
                                                  server.c_str(), static_cast<int>(code)),
                                  c.state().Caption, MessageIcon::Warning);
            }
        }
    }
    if (copied) EndNtReplication(c);
}

}  // namespace qx::profiles::ui
