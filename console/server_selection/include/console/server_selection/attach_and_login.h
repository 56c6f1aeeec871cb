// AttachAndLogin: attaches the workstation to a further NetWare server and logs in there (on an
// NDS server: authenticates), saying what failed in the console's own messages:
//   attach failed (not 0, not "already attached")  text 256 captioned 257;
//   NDS authentication failed                       text 655 captioned 259;
//   login failed                                    text 258 with the code, captioned 259.
// Answers 0 or −1; the connection is left in lastAttachedConnection.
#pragma once

#include <cstdint>
#include <string>

#include "net/console_context.h"

namespace qx::console::server_selection {

int AttachAndLogin(net::ConsoleContext& context, ui::WindowId owner, const std::string& server,
                   const std::string& user, const std::string& password,
                   uint16_t& lastAttachedConnection);

}  // namespace qx::console::server_selection
