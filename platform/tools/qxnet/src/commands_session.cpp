// qxnet login / logout: the workstation's default connection, left as a session ticket.
#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "network_access.h"
#include "password_input.h"
#include "qxnt.h"
#include "qxnw.h"

namespace qx::tools::qxnet {

// Takes the server, then the user. An NT server needs one logon call and returns early; a NetWare
// server needs attach, login and session ticket in that order, each step using the connection in
// conn.
int LoginCommand(const Invocation& in) {
    CommandLine cl(in.args, {"password-stdin"}, {});
    cl.ExpectPositional(2, 2);
    auto client = OpenNetwork(in.networkDir);
    net::ServerSummary server = FindServer(*client, cl.Positional()[0]);
    std::string user = Upper(cl.Positional()[1]);
    auto password = ReadPassword("Password for " + user + " on " + server.name + ": ",
                                 cl.Has("password-stdin"));
    // Only a missing answer stops here; an empty password still goes on to the server.
    if (!password) throw CommandError{"no password given (standard input ended)"};
    if (server.kind == net::ServerKind::NT) {
        net::Code code = client->NtLogon(server.name, user, *password);
        if (code != 0)
            throw CommandError{"logon to " + server.name + " as " + user + " failed: " +
                               (code == REG_BAD_PASSWORD
                                    ? std::string("wrong password or no such user")
                                    : "error " + std::to_string(code))};
        std::cout << "Logged on to " << server.name << " as " << user
                  << "; later processes open its registry as that user.\n";
        return 0;
    }

    net::ConnId conn = 0;
    net::Code code = client->Attach(server.name, &conn);
    // A connection that already exists serves as well as a new one, so NWCC_ALREADY_ATTACHED goes
    // on to the login.
    if (code != NWCC_SUCCESS && code != NWCC_ALREADY_ATTACHED)
        throw CommandError{"cannot attach to " + server.name + ": " + CodeText(code)};
    code = client->Login(conn, user, 0x0100, *password);
    if (code != NWCC_SUCCESS) {
        // Detaches before throwing, so that a refused login does not keep the connection.
        client->Detach(conn);
        throw CommandError{"login to " + server.name + " as " + user +
                           " failed: " + CodeText(code)};
    }
    // Comes after the login because the ticket stands for the logged-in connection; without it
    // later processes would not find the session.
    code = client->LeaveSessionTicket(conn);
    if (code != NWCC_SUCCESS)
        throw CommandError{"logged in, but the session could not be kept for later processes: " +
                           CodeText(code)};
    std::cout << "Logged in to " << server.name << " as " << user << " (connection " << conn
              << "); it is now the workstation's default connection.\n";
    return 0;
}

// Takes no arguments and attaches to nothing itself: ending the ticket that a NetWare login left
// is the whole of the work, and any code but success becomes a CommandError.
int LogoutCommand(const Invocation& in) {
    CommandLine cl(in.args, {}, {});
    cl.ExpectPositional(0, 0);
    auto client = OpenNetwork(in.networkDir);
    net::Code code = client->EndSessionTicket();
    if (code != NWCC_SUCCESS) throw CommandError{"logout failed: " + CodeText(code)};
    std::cout << "Logged out; the workstation has no default connection.\n";
    return 0;
}

}  // namespace qx::tools::qxnet
