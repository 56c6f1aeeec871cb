#include "server_dialog.h"

#include <cstring>
#include <set>

#include "admin/admin_object.h"
#include "console/helpers/list_fillers.h"
#include "console/server_selection/attach_and_login.h"
#include "console/server_selection/microsoft_network.h"
#include "console/server_selection/server_lists.h"
#include "console/startup/server_setup.h"
#include "net/byte_order.h"
#include "net/directory_types.h"
#include "net/nlm_channel.h"
#include "qxnt.h"
#include "strings/string_table.h"
#include "ui/list_window.h"

namespace qx::console::server_selection {
namespace {

// REG_Init with one of the special texts ("\0LOGON", "\0KILL"); the buffer receives the answer.
uint16_t RegInitSpecial(const net::NtEntries& nt, const char* word, std::string* answer) {
    char buffer[64] = {};
    std::strncpy(buffer + 1, word, sizeof buffer - 2);
    const uint16_t code = nt.REG_Init(buffer);
    if (answer) {
        buffer[sizeof buffer - 1] = '\0';
        *answer = buffer;
    }
    return code;
}

using console::startup::FileServerName;

}  // namespace

ServerDialog::ServerDialog(ServerSelection& selection)
    : selection_(selection), context_(selection.context()) {}

// Nothing selected gives an empty string, which Ok, Login and Logout take as no choice.
std::string ServerDialog::SelectedEntry(ui::Dialog& dialog, int listId) const {
    const int index = dialog.SelectedIndex(listId);
    return index < 0 ? std::string() : dialog.ItemText(listId, index);
}

// ---- opening

void ServerDialog::OnOpen(ui::Dialog& dialog) {
    net::HourglassScope hourglass(context_.hooks());
    // One tab stop beyond the visible width keeps the connection IDs out of sight.
    dialog.SetTabStops(kConnectedList, {dialog.ControlPixelSize(kConnectedList).width *
                                        dialog.BaseUnits().width / 4});
    // Pinging is off when the NLM_GRID of the server now current says so (byte 16), and for the
    // rest of the run once a ping was slow.
    state().PingDisabled = selection_.slowPingSeen || state().NlmGridBytes[1] != 0;
    // A server named on the command line is connected at once.
    if (state().NtRequested) {
        dialog.SendCommand(1, ui::Notify::Clicked);
        return;
    }
    FillLists(dialog);
    dialog.SetText(kLoginNameEdit, CurrentLoginName(dialog));
    dialog.SetText(kPasswordEdit, selection_.rememberedPassword);
    using SystemColor = ui::WindowSystem::SystemColor;
    highlight_ = dialog.System().SysColor(SystemColor::Highlight);
    highlightText_ = dialog.System().SysColor(SystemColor::HighlightText);
    window_ = dialog.System().SysColor(SystemColor::Window);
    windowText_ = dialog.System().SysColor(SystemColor::WindowText);
    dialog.Enable(kLogoutButton, true);
}

void ServerDialog::FillLists(ui::Dialog& dialog) {
    dialog.ResetList(kConnectedList);
    dialog.ResetList(kResourcesList);
    FillConnectedServers(context_, dialog, kConnectedList);
    FillResources(context_, dialog, kResourcesList, kResourcesNotAttached);
    ListKnownNetWareServers(dialog);
    AddMicrosoftNetwork(dialog);
    GiveIcons(dialog);
}

// The NetWare servers of the network are scanned on an attached connection; with none left
// (every server logged out) there is nothing to scan on, and the resources list the NetWare
// servers this run has listed before, so that the user can log in to one again.
void ServerDialog::ListKnownNetWareServers(ui::Dialog& dialog) {
    std::set<std::string>& known = selection_.knownNetWareServers;
    if (AttachedConnections(context_).empty()) {
        for (const std::string& name : known)
            if (dialog.FindExact(kResourcesList, -1, name) < 0)
                dialog.AddItem(kResourcesList, name);
        return;
    }
    for (int listId : {kConnectedList, kResourcesList})
        for (int i = 0; i < dialog.ItemCount(listId); ++i) {
            const std::string entry = dialog.ItemText(listId, i);
            if (KindOfEntry(entry) == EntryKind::NetWare) known.insert(DisplayTextOfEntry(entry));
        }
}

void ServerDialog::AddMicrosoftNetwork(ui::Dialog& dialog) {
    AddMicrosoftNetworkDomains(context_, dialog, kResourcesList);
    AddConnectedNtServers(context_, dialog, kConnectedList);
}

std::string ServerDialog::CurrentLoginName(ui::Dialog& dialog) {
    if (!state().IsNT)
        return console::startup::ConnectionLoginName(context_, state().CurrentConnection)
            .value_or("");
    std::string logon;
    const uint16_t code = RegInitSpecial(context_.nt(), "LOGON", &logon);
    if (code != 0) {
        dialog.MessageBox(
            res::FormatText(res::IDS_UNABLE_GET_CURRENT_LOGON, static_cast<unsigned>(code)),
            state().ServerName);
        return {};
    }
    state().NtLoginName = logon;
    return logon;
}

// ---- commands

void ServerDialog::OnCommand(ui::Dialog& dialog, int id, ui::Notify code) {
    // The lists pass on every notification, because their handlers react to a selection as well as
    // to a double click. Login, Logout and OK act on a click alone.
    switch (id) {
        case kConnectedList: ConnectedListNotified(dialog, code); return;
        case kResourcesList: ResourcesListNotified(dialog, code); return;
        case kLoginButton:
            if (code == ui::Notify::Clicked) Login(dialog);
            return;
        case kLogoutButton:
            if (code == ui::Notify::Clicked) Logout(dialog);
            return;
        case 1:
            if (code == ui::Notify::Clicked) Ok(dialog);
            return;
        case 2: dialog.End(2); return;
        default: return;
    }
}

// The two lists share one choice: a notification here clears the selection in the resources, and
// ResourcesListNotified does the reverse. The double click sends the default button's command,
// which must therefore be set to OK first.
void ServerDialog::ConnectedListNotified(ui::Dialog& dialog, ui::Notify code) {
    dialog.Enable(kLogoutButton, true);
    dialog.Enable(1, true);
    dialog.Enable(kLoginButton, false);
    dialog.SelectItem(kResourcesList, -1);
    dialog.SetDefaultButton(1);
    if (code == ui::Notify::DoubleClicked) dialog.SendCommand(dialog.DefaultButton());
}

void ServerDialog::ResourcesListNotified(ui::Dialog& dialog, ui::Notify code) {
    // An empty list offers no choice, so the buttons and the other list's selection stay as they
    // are.
    if (dialog.ItemCount(kResourcesList) == 0) return;
    const std::string entry = SelectedEntry(dialog, kResourcesList);
    const EntryKind kind = KindOfEntry(entry);
    dialog.Enable(kLogoutButton, false);
    dialog.Enable(1, false);
    // A workgroup is not something to log in to; a double click opens it instead.
    dialog.Enable(kLoginButton, kind != EntryKind::Workgroup);
    dialog.SelectItem(kConnectedList, -1);
    // A double click on a NetWare server goes no further than the selection, since logging in
    // there takes the name and password and is left to the Login button.
    if (code != ui::Notify::DoubleClicked || entry.empty()) return;
    if (kind == EntryKind::Workgroup) ExpandWorkgroup(dialog, kResourcesList, entry);
    if (kind == EntryKind::NtServer) AddNtServerToConnected(dialog, entry);
}

// Replaces a workgroup or domain entry by the servers it holds.
void ServerDialog::ExpandWorkgroup(ui::Dialog& dialog, int listId, const std::string& entry) {
    server_selection::ExpandWorkgroup(context_, dialog, listId, entry);
    GiveIcons(dialog);
}

void ServerDialog::AddNtServerToConnected(ui::Dialog& dialog, const std::string& entry) {
    // An entry already in the connected list is reused, so choosing the same server twice does not
    // list it twice.
    int index = dialog.FindExact(kConnectedList, -1, entry);
    if (index < 0) index = dialog.AddItem(kConnectedList, entry);
    GiveIcons(dialog);
    dialog.SelectItem(kResourcesList, -1);
    // The entry must be selected before the command is sent, because Ok reads the selection of the
    // connected list. The server is then tried at once, without a further click.
    dialog.SelectItem(kConnectedList, index);
    dialog.Enable(1, true);
    dialog.SetDefaultButton(1);
    dialog.SendCommand(dialog.DefaultButton());
}

// ---- OK

void ServerDialog::Ok(ui::Dialog& dialog) {
    std::string entry;
    if (state().NtRequested) {
        // The option takes the form of a list entry so that it goes the same way as a chosen one:
        // NTSRV becomes "zSNTSRV", a tab and 0000, and NtServerOfEntry turns that back into NTSRV.
        entry = "zS" + state().NtServerOption + "\t0000";
    } else {
        entry = SelectedEntry(dialog, kConnectedList);
        if (entry.empty()) {
            dialog.MessageBox(res::LoadText(res::IDS_NO_SERVER_SELECTED_UNABLE), state().Caption,
                              ui::MessageIcon::Warning);
            return;
        }
    }
    switch (KindOfEntry(entry)) {
        case EntryKind::Workgroup: ExpandWorkgroup(dialog, kConnectedList, entry); return;
        case EntryKind::NtServer: ChooseNtServer(dialog, NtServerOfEntry(entry)); return;
        case EntryKind::NetWare: ChooseNetWareServer(dialog, EntryConnection(entry)); return;
    }
}

void ServerDialog::ChooseNtServer(ui::Dialog& dialog, const std::string& name) {
    state::AppState& s = state();
    const ServerSelectionHooks& hooks = selection_.hooks();
    std::vector<char> server(name.begin(), name.end());
    server.push_back('\0');
    const bool previousIsNT = s.IsNT;
    const uint16_t code = context_.nt().REG_Init(server.data());
    s.IsNT = false;
    s.LastRegistryInitCode6969 = false;

    if (code == REG_OK || code == REG_ALREADY_CONNECTED) {
        s.LastRegistryInitCode6969 = code == REG_ALREADY_CONNECTED;
        s.NtRequested = s.IsNDS = s.NdsNotAuthenticated = false;
        s.IsNT = s.HasSupervisorRights = true;
        s.Caption = state::NtCaption(name);
        s.ServerName = name;
        s.NtProbe = context_.nlm().NtServiceProbe();
        if (console::helpers::FillShareList(context_, nullptr, 0, true) == 0)
            dialog.MessageBox(res::LoadText(res::IDS_WARNING_NO_SHARED_DIRECTORIES), s.Caption,
                              ui::MessageIcon::Warning);
        if (hooks.setMainWindowTitle) hooks.setMainWindowTitle(s.Caption);
        s.MeterPathValue.fill(0);
        if (hooks.reloadLogChoice) hooks.reloadLogChoice();
        net::Segment meterPath{};
        if (admin::ReadAdminSegment(context_, admin::kMeterPathProperty, meterPath)) {
            s.MeterPathValue = meterPath;
        } else if (!s.InstallRegistry && !s.RemoveRegistry &&
                   dialog.MessageBox(res::LoadText(res::IDS_NO_PATH_DEFINED_METER), s.Caption,
                                     ui::MessageIcon::Question,
                                     ui::MessageButtons::OkCancel) == ui::MessageAnswer::Ok &&
                   hooks.defineMeterPath) {
            hooks.defineMeterPath();
        }
        if (hooks.setUpCurrentServer) hooks.setUpCurrentServer();
        net::Segment grid{};
        s.NlmGridBytes = {0, 0};  // this server's switches, none when it has no NLM_GRID
        if (admin::ReadAdminSegment(context_, admin::kNlmGridProperty, grid))
            s.NlmGridBytes = {grid[4], grid[16]};
        std::string logon;
        if (RegInitSpecial(context_.nt(), "LOGON", &logon) == 0) s.NtLoginName = logon;
        console::startup::DetermineServerKind(context_);
        dialog.End(1);
        return;
    }

    std::string text;
    switch (code) {
        case REG_ACCESS_DENIED:
        case REG_NETPATH_NOT_FOUND:
        case REG_SERVICE_MISSING: text = net::RegistryRefusalText(code, name.c_str()); break;
        case REG_INSUFFICIENT_RIGHTS:
            text = res::LoadText(res::IDS_HAVE_INSUFFICIENT_ACCESS_PRIVILEGES);
            break;
        case REG_NOT_INITIALISED:
            if (s.NtRequested) break;  // the automatic connection fails without a text
            [[fallthrough]];
        default: {
            char failed[64];
            std::snprintf(failed, sizeof failed, kRegistryFailedText, static_cast<int>(code));
            text = failed;
        }
    }
    const bool automatic = s.NtRequested;
    const std::string caption =
        automatic ? std::string(res::LoadText(res::IDS_AUTO_CONNECT_NAMED_NT)) : s.Caption;
    s.NtRequested = false;
    if (!text.empty()) dialog.MessageBox(text, caption, ui::MessageIcon::Error);
    if (code == REG_INSUFFICIENT_RIGHTS) TakeNtServerWithoutRights(name);
    // An NT server that was current stays current: its registry connection is opened again,
    // as it is when a NetWare server is refused.
    if (previousIsNT && code != REG_INSUFFICIENT_RIGHTS) {
        s.IsNT = true;
        context_.store().ReconnectRegistry();
    }
    if (automatic) dialog.End(2);
}

// After 22102 the NT server is current without rights, whole: its name, caption, title, log
// choice and menus, none of the previous server's settings.
void ServerDialog::TakeNtServerWithoutRights(const std::string& name) {
    state::AppState& s = state();
    const ServerSelectionHooks& hooks = selection_.hooks();
    s.IsNT = true;
    s.IsNDS = s.NdsNotAuthenticated = s.HasSupervisorRights = false;
    s.ServerName = name;
    s.Caption = state::NtCaption(name);
    if (hooks.setMainWindowTitle) hooks.setMainWindowTitle(s.Caption);
    s.MeterPathValue.fill(0);
    s.NlmGridBytes = {0, 0};
    if (hooks.reloadLogChoice) hooks.reloadLogChoice();
    std::string logon;
    if (RegInitSpecial(context_.nt(), "LOGON", &logon) == 0) s.NtLoginName = logon;
    if (hooks.setUpCurrentServer) hooks.setUpCurrentServer();
    console::startup::DetermineServerKind(context_);
}

void ServerDialog::ChooseNetWareServer(ui::Dialog& dialog, uint16_t conn) {
    state::AppState& s = state();
    const ServerSelectionHooks& hooks = selection_.hooks();
    const bool previousIsNT = s.IsNT;
    const uint16_t previous = s.CurrentConnection;
    context_.nt().REG_DeInit();
    s.IsNT = false;
    s.CurrentConnection = conn;
    const int kind = console::startup::DetermineServerKind(context_);
    if (kind != console::startup::kServerSupported) {
        const std::string name = FileServerName(context_, conn);
        // The previous server stays current, with its own fields.
        s.CurrentConnection = previous;
        s.IsNT = previousIsNT;
        if (previousIsNT) context_.store().ReconnectRegistry();
        console::startup::DetermineServerKind(context_);
        const int text = kind == console::startup::kServerNetWare2
                             ? res::IDS_SERVER_NOT_RUNNING_NW386
                             : res::IDS_NOT_AUTHENTICATED_VIA_NDS;
        dialog.MessageBox(res::FormatText(text, name.c_str()), s.Caption, ui::MessageIcon::Error);
        return;
    }
    s.ServerName = FileServerName(context_, conn);
    s.Caption = state::NetWareCaption(s.ServerName);
    if (context_.nw().NW_IsDSServer(conn, nullptr) == 1) {
        context_.nw().NW_DSAuthenticate(conn, 0, nullptr, nullptr, nullptr);
        context_.nds().SwitchNdsContext(conn);
    } else {
        context_.nds().ClearNameContext();
    }
    if (hooks.setMainWindowTitle) hooks.setMainWindowTitle(s.Caption);
    s.MeterPathValue.fill(0);
    console::startup::ReadServerSettings(context_);
    if (hooks.reloadLogChoice) hooks.reloadLogChoice();
    if (hooks.setUpCurrentServer) hooks.setUpCurrentServer();
    dialog.End(1);
}

// ---- Login and Logout

void ServerDialog::Login(ui::Dialog& dialog) {
    const std::string user = dialog.Text(kLoginNameEdit);
    // Stored for the run before anything is tried, so the next opening offers the password again
    // even if the login failed or nothing was selected.
    selection_.rememberedPassword = dialog.Text(kPasswordEdit);
    const std::string entry = SelectedEntry(dialog, kResourcesList);
    if (entry.empty()) return;
    switch (KindOfEntry(entry)) {
        case EntryKind::NtServer: AddNtServerToConnected(dialog, entry); return;
        case EntryKind::Workgroup: return;
        case EntryKind::NetWare: break;
    }
    // On failure AttachAndLogin has already shown its message, so the lists and the typed name and
    // password are left for another try.
    if (AttachAndLogin(context_, dialog.Id(), entry, user, selection_.rememberedPassword,
                       selection_.lastAttachedConnection) != 0)
        return;
    // Rebuilding moves the server from the resources to the connected list. It is attached but not
    // yet current; that takes a selection and OK.
    FillLists(dialog);
    dialog.Enable(kLogoutButton, true);
    dialog.Enable(1, true);
    dialog.Enable(kLoginButton, false);
}

void ServerDialog::Logout(ui::Dialog& dialog) {
    const std::string entry = SelectedEntry(dialog, kConnectedList);
    if (entry.empty() || entry[0] == 'z') return;
    const uint16_t conn = EntryConnection(entry);
    const net::NetWareEntries& nw = context_.nw();
    if (nw.NW_IsDSServer(conn, nullptr) == 1) {
        nw.NW_FreeConnectionSlot(conn, 0);
    } else {
        nw.NW_LogoutFromFileServer(conn);
        nw.NW_DetachFromFileServer(conn);
    }
    // The default connection is asked for again, whichever server is current (an NT server
    // too): after a logout of the default server another attached server becomes the default,
    // or none, and the workstation's ticket that would log it in again at the next start ends.
    uint16_t fallback = 0;
    const uint16_t defaultConnection = nw.NW_GetDefaultConnectionID(&fallback) == 0 ? fallback : 0;
    state().DefaultNetWareConnection = defaultConnection;
    const bool wasCurrent = !state().IsNT && conn == state().CurrentConnection;
    if (wasCurrent) {
        // The default connection becomes current; none when the default server was logged out
        // and no other server is attached.
        state().CurrentConnection = defaultConnection;
        RenewCurrentServerFields();
        // The server now current has rights and menus of its own.
        if (selection_.hooks().setUpCurrentServer) selection_.hooks().setUpCurrentServer();
    }
    FillLists(dialog);
}

void ServerDialog::RenewCurrentServerFields() {
    state::AppState& s = state();
    s.ServerName = FileServerName(context_, s.CurrentConnection);
    // With no server left the captions name none.
    s.Caption = s.ServerName.empty() ? kNoServerCaption : state::NetWareCaption(s.ServerName);
    s.MeterPathValue.fill(0);
    net::Segment meterPath{};
    if (admin::ReadAdminSegment(context_, admin::kMeterPathProperty, meterPath))
        s.MeterPathValue = meterPath;
    if (selection_.hooks().setMainWindowTitle) selection_.hooks().setMainWindowTitle(s.Caption);
}

// ---- icons and drawing

// Every entry without an icon gets one now, its server pinged where the icon says whether the
// metering server answers. The icon stays with the entry and drawing only reads it: a ping may
// take seconds, and nothing that could open a message box may run inside a paint.
void ServerDialog::GiveIcons(ui::Dialog& dialog) {
    // Entries that have an icon are passed over, so a call after adding one entry does not ping
    // the others again. A list without a model is skipped.
    for (int listId : {kConnectedList, kResourcesList}) {
        const ui::ListModel* list = dialog.List(listId);
        for (int i = 0; list && i < list->Count(); ++i)
            if (list->Icon(i).empty())
                dialog.SetItemIcon(listId, i, IconOfEntry(listId, list->Text(i)));
    }
}

std::string ServerDialog::IconOfEntry(int listId, const std::string& entry) {
    switch (KindOfEntry(entry)) {
        case EntryKind::Workgroup: return "WFWwg";
        case EntryKind::NtServer: return PingNtServer(entry);
        case EntryKind::NetWare:
            // A NetWare server among the resources is not attached, so there is no connection to
            // ping it on.
            if (listId != kConnectedList) return "NWserverR";
            return PingNetWareServer(EntryConnection(entry));
    }
    return {};
}

// Both lists are drawn here: the entry's icon (16 pixels) at the left, its text after it,
// selected entries in the highlight colours, others in the window colours (the system's), the
// focus rectangle on the focused entry.
bool ServerDialog::OnDrawItem(ui::Dialog& dialog, ui::Canvas& canvas,
                              const ui::ListItemDraw& item) {
    const ui::Rect& r = item.rect;
    canvas.FillRect(r, ui::Brush::Solid(item.selected ? highlight_ : window_));
    constexpr int kIconSize = 16;
    // Centres the icon in the row: with a height of 20 pixels it starts (20 - 16) / 2 = 2 pixels
    // below the top.
    const int iconTop = r.top + (r.Height() - kIconSize) / 2;
    canvas.DrawPicture({r.left + 2, iconTop, r.left + 2 + kIconSize, iconTop + kIconSize},
                       dialog.ItemIcon(item.listId, item.index));
    canvas.SetFont(ui::Font{.face = "MS Sans Serif", .height = -12});
    canvas.SetBackgroundMode(ui::BackgroundMode::Transparent);
    canvas.SetTextColor(item.selected ? highlightText_ : windowText_);
    const std::string text = DisplayTextOfEntry(item.text);
    const int textTop = r.top + (r.Height() - canvas.TextExtent(text).height) / 2;
    // The text starts 19 pixels from the left edge, one pixel after the icon, which ends at 18.
    canvas.TextOut(r.left + kIconSize + 3, textTop, text);
    if (item.focused) canvas.DrawFocusRect(r);
    return true;
}

std::string ServerDialog::PingNtServer(const std::string& entry) {
    state::AppState& s = state();
    if (s.NoPing) s.PingDisabled = true;
    if (s.PingDisabled) return "NTno";
    // The request record names the entry's server; the current server stays as it is.
    const uint32_t start = ui::WindowSystem::TickCount();
    const bool answered = context_.nlm().NtPresence(NtServerOfEntry(entry)) == 0;
    const uint32_t took = ui::WindowSystem::TickCount() - start;
    if (took > kSlowPingMilliseconds) {
        s.PingDisabled = selection_.slowPingSeen = true;
        context_.hooks().Beep();
    }
    return answered ? "NTup" : "NTdn";
}

std::string ServerDialog::PingNetWareServer(uint16_t conn) {
    state::AppState& s = state();
    const bool wasNT = s.IsNT;
    s.IsNT = false;
    const bool answered = context_.nlm().NlmRequest(conn, net::kNlmPresence) == 0;
    s.IsNT = wasNT;
    return answered ? "NLMup" : "NLMdn";
}

}  // namespace qx::console::server_selection
