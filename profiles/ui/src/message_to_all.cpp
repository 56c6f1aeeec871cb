#include "profiles/ui/message_to_all.h"

#include <cstdio>

#include "net/directory_types.h"
#include "profiles/connections.h"
#include "profiles/live_uses.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::profiles::ui {

using ::qx::ui::Dialog;
using ::qx::ui::Notify;
namespace res = ::qx::res;

namespace {

// The console user's connection number on the current server (0 on NT servers).
int OwnConnection(net::ConsoleContext& context) {
    uint16_t number = 0;
    if (!context.state().IsNT)
        context.nw().NW_GetConnectionNumber(context.state().CurrentConnection, &number);
    return number;
}

// On NT servers the user's name from the store (the dialogs have no hidden user list).
NtUserNames StoreNames(net::ConsoleContext& context) {
    return [&context](uint32_t objectId) {
        char name[48] = {};
        uint16_t type = net::kTypeUser;
        if (context.store().GetObjectName(context.state().CurrentConnection, objectId, name,
                                          &type) != 0)
            return std::string(res::LoadText(res::IDS_ERROR_GETTING_NAME));
        return std::string(name);
    };
}

}  // namespace

void SendAllTextDialog::OnOpen(Dialog& dialog) {
    dialog.SetCaption(profile_);
    net::ConsoleContext& context = session_.context();
    char text[96];
    std::snprintf(text, sizeof text, res::LoadText(res::IDS_SEND_ALL_FROM),
                  context.state().LoginName.c_str(), OwnConnection(context));
    dialog.SetText(kSendAllEdit, text);
    dialog.SetFocus(kSendAllEdit);
}

void SendAllTextDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    if (id == 1 && code == Notify::Clicked) text_ = dialog.Text(kSendAllEdit);
    DialogProcedure::OnCommand(dialog, id, code);
}

void SendAllResultsDialog::OnOpen(Dialog& dialog) {
    ::qx::ui::HourglassCursor hourglass(dialog.System());
    net::ConsoleContext& context = session_.context();
    dialog.SetTabStops(kSendAllResults, {10});
    unsigned recipients = 0;
    for (const LiveUse& use : ListLiveUses(context, profile_, StoreNames(context))) {
        const bool sent = SendToConnection(context, use.connection, text_, use.facts.workstation);
        char line[160];
        std::snprintf(line, sizeof line, "%4d\t%s [%s]", use.connection, use.user.c_str(),
                      res::LoadText(sent ? res::IDS_MESSAGE_SENT : res::IDS_MESSAGE_NOT_SENT));
        dialog.AddItem(kSendAllResults, line);
        ++recipients;
    }
    char caption[160];
    std::snprintf(caption, sizeof caption, res::LoadText(res::IDS_ACTIVE_USERS_CAPTION),
                  profile_.c_str(), recipients);
    dialog.SetCaption(caption);
}

void SendMessageToAll(Session& session, Dialog& owner, const std::string& profile) {
    if (CountLiveUses(session.context(), profile) == 0) {
        owner.MessageBox(res::LoadText(res::IDS_NO_ACTIVE_USERS_FOUND), session.state().Caption,
                         ::qx::ui::MessageIcon::Error);
        return;
    }
    SendAllTextDialog ask(session, profile);
    // An end code other than 1 or an emptied text sends nothing.
    if (owner.RunChild(SendAllTextDialog::kTemplate, ask) != 1 || ask.Text().empty()) return;
    SendAllResultsDialog results(session, profile, ask.Text());
    owner.RunChild(SendAllResultsDialog::kTemplate, results);
}

}  // namespace qx::profiles::ui
