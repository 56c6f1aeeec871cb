// The initial server set-up, the server kind and the current-server set-up.
#include "console/startup/server_setup.h"

#include <cstdio>
#include <cstring>

#include "admin/admin_object.h"
#include "console/startup/value_box.h"
#include "net/attach.h"
#include "net/byte_order.h"
#include "net/directory_types.h"
#include "strings/string_table.h"

namespace qx::console::startup {
namespace {

using net::Segment;

std::string SegmentText(const Segment& segment) {
    return std::string(reinterpret_cast<const char*>(segment.data()),
                       net::TextFieldEnd(segment.data(), segment.size()));
}

// Step 9 of the initial set-up: NDS work is directed to the NDS_PUSH_SERVER when one is named.
void DirectNdsWorkToPushServer(net::ConsoleContext& context) {
    state::AppState& state = context.state();
    state.NdsConnectionOverride = 0;
    Segment segment;
    if (!admin::ReadAdminSegment(context, admin::kNdsPushServerProperty, segment)) return;
    std::string server = SegmentText(segment);
    server = server.substr(0, server.find('.'));
    const net::AttachResult attached =
        net::AttachAndAuthenticate(context.nw(), context.nds(), server.c_str(), "", "");
    context.nds().RestoreCurrentContext();
    if (attached.code == 0) {
        state.NdsConnectionOverride = attached.connection;
        return;
    }
    context.Show(res::FormatText(res::IDS_WARNING_UNABLE_AUTHENTICATE_SERVER, server.c_str()),
                 state.Caption, ui::MessageIcon::Error);
}

class MenuDecisions {
public:
    explicit MenuDecisions(MenuPlan& plan) : plan_(plan) {}
    void Enable(std::initializer_list<int> commands) { Set(commands, MenuItemState::Enabled); }
    void Gray(std::initializer_list<int> commands) { Set(commands, MenuItemState::Grayed); }
    void Set(std::initializer_list<int> commands, MenuItemState state) {
        for (int command : commands) plan_.items.emplace_back(command, state);
    }

private:
    MenuPlan& plan_;
};

}  // namespace

std::string FileServerName(net::ConsoleContext& context, uint16_t conn) {
    char name[net::kObjectNameField] = {};
    if (context.nw().NW_GetFileServerName(conn, name) != 0) return {};
    name[sizeof name - 1] = '\0';
    return name;
}

std::optional<std::string> ConnectionLoginName(net::ConsoleContext& context, uint16_t conn) {
    const net::NetWareEntries& nw = context.nw();
    uint16_t station = 0;
    char name[net::kObjectNameField] = {};
    uint16_t objectType = 0;
    uint32_t objectId = 0;
    uint8_t loginTime[7] = {};
    if (nw.NW_GetConnectionNumber(conn, &station) != 0 ||
        nw.NW_GetConnectionInformation(conn, station, name, &objectType, &objectId, loginTime) != 0)
        return std::nullopt;
    name[sizeof name - 1] = '\0';
    return std::string(name);
}

void InitialServerSetUp(net::ConsoleContext& context) {
    state::AppState& state = context.state();
    const net::NetWareEntries& nw = context.nw();

    // 1. The default server.
    nw.NW_GetDefaultConnectionID(&state.DefaultNetWareConnection);
    state.ServerName = FileServerName(context, state.CurrentConnection);
    state.Caption = state::NetWareCaption(state.ServerName);
    state.MeterPathValue.fill(0);

    // 2.
    DetermineServerKind(context);

    // 3. The NDS context, switched to the current server.
    if (context.nds().CreateNdsContext() == 0)
        context.nds().SwitchNdsContext(state.CurrentConnection);

    ReadServerSettings(context);
}

void ReadServerSettings(net::ConsoleContext& context) {
    state::AppState& state = context.state();
    const net::NetWareEntries& nw = context.nw();

    // 4. METER_PATH.
    Segment segment;
    if (admin::ReadAdminSegment(context, admin::kMeterPathProperty, segment))
        state.MeterPathValue = segment;

    // 5. The requester's version decides whether paths must be UNC paths.
    uint8_t major = 99, minor = 99, revision = 99;
    nw.NW_GetRequesterVersion(&major, &minor, &revision);
    state.UncPathsNeeded = major != 3 || state.CurrentConnection > 100;

    // 6. The two NLM_GRID switches, those of this server (none when it has no NLM_GRID).
    state.NlmGridBytes = {0, 0};
    if (admin::ReadAdminSegment(context, admin::kNlmGridProperty, segment))
        state.NlmGridBytes = {segment[4], segment[16]};

    // 7. - 9. The NDS settings.
    state.BaseContextForLists.clear();
    if (!state.IsNDS) return;
    if (admin::ReadAdminSegment(context, admin::kBaseContextProperty, segment)) {
        std::string base = SegmentText(segment);
        if (!base.empty()) state.BaseContextForLists = base;
    }
    DirectNdsWorkToPushServer(context);
}

int DetermineServerKind(net::ConsoleContext& context) {
    state::AppState& state = context.state();
    if (state.IsNT) {
        state.IsNDS = false;
        state.MaxConnections = 1000;
        state.LoginName = state.NtLoginName;
        return kServerNt;
    }

    net::HourglassScope hourglass(context.hooks());
    const net::NetWareEntries& nw = context.nw();
    const uint16_t conn = state.CurrentConnection;

    char serverName[net::kObjectNameField] = {};
    uint8_t major = 0, minor = 0, revision = 0;
    uint16_t maxConnections = 0;
    nw.NW_GetFileServerInformation(conn, serverName, &major, &minor, &revision, &maxConnections,
                                   nullptr, nullptr, nullptr);
    serverName[sizeof serverName - 1] = '\0';

    state.NetworkNumberText.clear();
    uint8_t osInfo[128] = {};
    state.MaxConnections =
        nw.NW_GetOSVersionInfo(conn, osInfo) == 0 ? net::GetLE16(&osInfo[24]) : maxConnections;

    // A server that does not say who is logged in leaves no name of the previous server behind.
    state.LoginName = ConnectionLoginName(context, conn).value_or("");

    Segment address{};
    if (context.store().ReadPropertyValue(conn, serverName, net::kTypeFileServer,
                                          net::kNetAddressProperty, 1, address.data(), nullptr,
                                          nullptr) == 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%08lX",
                      static_cast<unsigned long>(net::GetLE32(address.data())));
        state.NetworkNumberText = text;
    }

    if (major == 4) {
        if (nw.NW_IsDSAuthenticated() != 1) {
            // Without NDS authentication no NDS road may stay open from the previous server.
            state.IsNDS = false;
            return kServerNotNdsAuthenticated;
        }
        state.IsNDS = true;
        state.AdminObjectName = net::kAdminObjectName;
        return kServerSupported;
    }
    state.IsNDS = false;
    return static_cast<int>(major) - 2;
}

MenuItemState MenuPlan::StateOf(int command) const {
    MenuItemState found = MenuItemState::Grayed;
    for (const auto& [item, state] : items)
        if (item == command) found = state;
    return found;
}

bool MenuPlan::Names(int command) const {
    for (const auto& entry : items)
        if (entry.first == command) return true;
    return false;
}

MenuPlan SetUpCurrentServer(net::ConsoleContext& context, const ServerSetUpHooks& hooks) {
    state::AppState& state = context.state();
    net::ServiceLibraries& libraries = context.libraries();
    MenuPlan plan;
    MenuDecisions menu(plan);

    // 1.
    int kind = DetermineServerKind(context);
    state.NdsNotAuthenticated = false;
    if (state.NtForcedByMissingLibrary) {
        state.NtForcedByMissingLibrary = false;
        state.IsNT = false;
    }

    // 2. The server dialog, when the console cannot or shall not start on NetWare.
    bool firstDialog = false;
    bool dialogShown = false;
    if (!state.IsNT && !libraries.NetWareLoaded()) {
        state.IsNT = true;
        firstDialog = dialogShown = true;
    } else if (libraries.NtLoaded() && state.NtRequested) {
        dialogShown = true;
    }
    if (dialogShown) {
        if (hooks.openServerDialog) hooks.openServerDialog();
        if (state.InstallRegistry) {
            plan.endConsole = true;
            return plan;
        }
        if (state.RemoveRegistry) {
            char kill[] = "\0KILL";
            if (context.nt().REG_Init(kill) != 0)
                ShowValueBox(context.boxes(), kRemoveRegistryFailedText);
            plan.endConsole = true;
            return plan;
        }
        if (firstDialog && state.ServerName.empty()) {
            context.Show(res::LoadText(res::IDS_NO_CURRENT_SERVER_SELECTED), state.Caption,
                         ui::MessageIcon::Error);
        }
        // The dialog may have made another server current.
        kind = DetermineServerKind(context);
    }

    // 3. A server the console cannot work with stays current, with most commands grayed.
    if (!state.IsNT && kind != kServerSupported) {
        const std::string name = FileServerName(context, state.CurrentConnection);
        const int text = kind == kServerNetWare2 ? res::IDS_SERVER_NOT_RUNNING_NW386_325
                                                 : res::IDS_NOT_AUTHENTICATED_VIA_NDS_654;
        // No server at all (the last one was logged out): text 760 says so.
        context.Show(name.empty() ? res::LoadText(res::IDS_NO_CURRENT_SERVER_SELECTED)
                                  : res::FormatText(text, name.c_str()),
                     state.Caption, ui::MessageIcon::Error);
        if (kind == kServerNotNdsAuthenticated) state.NdsNotAuthenticated = true;
    }

    // 4. (Item 6211 is moved before 621 by the main window.)

    // The standing found on the previous server does not carry over: an NT administrator who
    // was a license profile manager on a NetWare server must not be refused the manager list.
    state.NdsPartialRights = false;
    state.IsLicenseManager = false;

    if (state.IsNT) {
        // 5. NT server.
        menu.Enable({kCmdLicenses});
        plan.administration = plan.reports = MenuItemState::Enabled;
        menu.Gray({kCmdNotifyUsers, kCmdExcludeUsers});
        menu.Set({kCmdLicenseManagers},
                 state.LastRegistryInitCode6969 ? MenuItemState::Grayed : MenuItemState::Enabled);
        menu.Gray({kCmdMigrateToNds, kCmdDeleteBinderyContext, kCmdSetNdsAdminPassword,
                   kCmdBaseNdsContext});
        return plan;
    }

    // 6. NetWare server: rights, and the license-manager standing of a user without them.
    menu.Enable(
        {kCmdNotifyUsers, kCmdReplicate, kCmdArchiveRate, kCmdExcludeUsers, kCmdLicenseManagers});
    context.store().ClearRightsCache();
    state.HasSupervisorRights = context.store().CheckRights(state.CurrentConnection);
    if (!state.HasSupervisorRights && (state.NdsPartialRights || !state.IsNDS)) {
        state.IsLicenseManager =
            context.nlm().NlmRequest(state.CurrentConnection, net::kNlmLicenseManagerCheck) == 1;
    }

    // 7. The commands that need rights on a usable server.
    if ((state.HasSupervisorRights || state.IsLicenseManager) && kind == kServerSupported) {
        menu.Enable({kCmdLicenses});
        plan.administration = plan.reports = MenuItemState::Enabled;
        std::string binderyContext;
        const bool migrationPossible =
            state.IsNDS && state.HasSupervisorRights &&
            context.nds().GetBinderyContext(state.CurrentConnection, binderyContext) == 0 &&
            !binderyContext.empty();
        const MenuItemState ndsOnly = state.IsNDS ? MenuItemState::Enabled : MenuItemState::Grayed;
        menu.Set({kCmdMigrateToNds, kCmdDeleteBinderyContext},
                 migrationPossible ? MenuItemState::Enabled : MenuItemState::Grayed);
        menu.Set({kCmdSetNdsAdminPassword, kCmdBaseNdsContext}, ndsOnly);
    } else {
        menu.Gray({kCmdLicenses});
        plan.administration = MenuItemState::Grayed;
        // "&Reports" as a fresh start leaves it: grayed only on a NetWare 4 server without
        // NDS authentication, enabled otherwise (not left grayed by the server before).
        plan.reports =
            kind == kServerNotNdsAuthenticated ? MenuItemState::Grayed : MenuItemState::Enabled;
        menu.Gray({kCmdMigrateToNds, kCmdDeleteBinderyContext, kCmdSetNdsAdminPassword,
                   kCmdBaseNdsContext});
    }
    return plan;
}

}  // namespace qx::console::startup
