#include "console/server_selection/attach_and_login.h"

#include "net/attach.h"
#include "strings/string_table.h"

namespace qx::console::server_selection {

int AttachAndLogin(net::ConsoleContext& context, ui::WindowId owner, const std::string& server,
                   const std::string& user, const std::string& password,
                   uint16_t& lastAttachedConnection) {
    net::AttachResult result;
    {
        net::HourglassScope hourglass(context.hooks());
        result = AttachAndAuthenticate(context.nw(), context.nds(), server.c_str(), user.c_str(),
                                       password.c_str());
    }
    lastAttachedConnection = result.connection;
    if (result.code == 0) return 0;

    if (result.attachFailed) {
        context.Show(res::FormatText(res::IDS_ATTACH_SERVER_FAILED_CODE, server.c_str(),
                                     static_cast<unsigned>(result.code)),
                     res::LoadText(res::IDS_QUORUMIX_FAILED_ATTACH), ui::MessageIcon::Error,
                     ui::MessageButtons::Ok, owner);
        return -1;
    }
    // The failed login has been undone (logged out and detached, or the name context set back
    // and the NDS slot freed).
    std::string text;
    if (result.code == net::kNdsAuthenticationFailed) {
        text = res::LoadText(res::IDS_LOGIN_FAILED_SERVER_NDS);
    } else {
        text =
            res::FormatText(res::IDS_LOGIN_FAILED_CHECK_LOGIN, static_cast<unsigned>(result.code));
    }
    context.Show(text, res::LoadText(res::IDS_QUORUMIX_FAILED_LOGIN), ui::MessageIcon::Error,
                 ui::MessageButtons::Ok, owner);
    return -1;
}

}  // namespace qx::console::server_selection
