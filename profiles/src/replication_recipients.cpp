#include "profiles/replication_recipients.h"

#include <cstring>

#include "net/attach.h"
#include "net/directory_types.h"
#include "strings/string_table.h"

namespace qx::profiles {
namespace {

constexpr uint16_t kMaxConnections = 200;

std::string ServerNameOf(net::ConsoleContext& c, uint16_t conn) {
    char name[net::kObjectNameField] = {};
    if (c.nw().NW_GetFileServerName(conn, name) != 0) return {};
    name[sizeof name - 1] = '\0';
    return name;
}

}  // namespace

std::optional<uint16_t> FindServerConnection(net::ConsoleContext& context,
                                             const std::string& server) {
    uint16_t list[kMaxConnections] = {};
    uint16_t count = 0;
    if (context.nw().NW_GetConnectionList(0, list, kMaxConnections, &count) != 0) return {};
    for (uint16_t i = 0; i < count && i < kMaxConnections; ++i) {
        const std::string name = ServerNameOf(context, list[i]);
        if (!name.empty() && name == server) return list[i];
    }
    return {};
}

std::optional<RecipientConnection> ConnectRecipient(net::ConsoleContext& context,
                                                    const std::string& server,
                                                    const std::string& user,
                                                    const std::string& password,
                                                    ui::WindowId owner) {
    if (std::optional<uint16_t> existing = FindServerConnection(context, server))
        return RecipientConnection{*existing, false};

    net::AttachResult attached;
    {
        net::HourglassScope hourglass(context.hooks());
        attached = net::AttachAndAuthenticate(context.nw(), context.nds(), server.c_str(),
                                              user.c_str(), password.c_str());
    }
    if (attached.code == 0) {
        // An NDS server was authenticated from the initial name context: the context in use is
        // put back.
        if (context.nw().NW_IsDSServer(attached.connection, nullptr) == 1)
            context.nds().RestoreCurrentContext();
        return RecipientConnection{attached.connection, true};
    }
    if (attached.attachFailed) {
        context.Show(res::FormatText(res::IDS_ATTACH_SERVER_FAILED_CODE, server.c_str(),
                                     static_cast<unsigned>(attached.code)),
                     res::LoadText(res::IDS_QUORUMIX_FAILED_ATTACH), ui::MessageIcon::Error,
                     ui::MessageButtons::Ok, owner);
        return {};
    }
    // The failed login has been undone (logged out and detached, or the NDS slot freed).
    const std::string text =
        attached.code == net::kNdsAuthenticationFailed
            ? res::LoadText(res::IDS_LOGIN_FAILED_SERVER_NDS)
            : res::FormatText(res::IDS_REPLICATION_LOGIN_FAILED, server.c_str());
    context.Show(text, res::LoadText(res::IDS_QUORUMIX_FAILED_LOGIN), ui::MessageIcon::Error,
                 ui::MessageButtons::Ok, owner);
    return {};
}

void ReleaseRecipient(net::ConsoleContext& context, const RecipientConnection& recipient) {
    if (!recipient.attachedForReplication) return;
    const net::NetWareEntries& nw = context.nw();
    if (nw.NW_IsDSServer(recipient.connection, nullptr) == 1) {
        nw.NW_FreeConnectionSlot(recipient.connection, 0);
    } else {
        nw.NW_LogoutFromFileServer(recipient.connection);
        nw.NW_DetachFromFileServer(recipient.connection);
    }
    state::AppState& state = context.state();
    if (recipient.connection == state.DefaultNetWareConnection) {
        uint16_t fallback = 0;
        if (nw.NW_GetDefaultConnectionID(&fallback) == 0) state.DefaultNetWareConnection = fallback;
    }
}

}  // namespace qx::profiles
