// The live connections of the current server, as the active-users windows ask for them: who is
// on connection n (NetWare: the connection information call; NT: the metering service's
// connection query, 0xABCD kind 4 "!!"), the connections of the server one by one, the number
// of NT connections in use (request 84) and a message to one connection (NetWare: a broadcast
// to that connection; NT: the send-message question 0xBCDE to its workstation).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/console_context.h"

namespace qx::profiles {

// Connection numbers the console looks at: 1 to 1000.
inline constexpr uint16_t kMaxConnectionNumber = 1000;
// The NT send-message question and the NT connection query's answer.
inline constexpr uint16_t kTypeNtMessage = 0xBCDE;

struct ConnectionFacts {
    std::string userName;   // NetWare: as the server reports it ("NOT_LOGGED_IN" before login)
    uint32_t objectId = 0;  // the user
    // year − 1900, month, day, hour, minute, second, day of week; all zero: nobody logged in.
    std::array<uint8_t, 7> loginTime{};
    std::string workstation;  // NT: the workstation's name
    bool LoggedIn() const {
        for (uint8_t b : loginTime)
            if (b) return true;
        return false;
    }
};

// The facts of connection `number` of the current server; false when the call fails (on NT:
// also when the connection is not in use).
bool GetConnectionFacts(net::ConsoleContext& context, uint16_t number, ConnectionFacts* out);

// The NT user of an object ID as the hidden NT user list gives it ("ERROR GETTING NAME" when it
// does not hold the ID).
using NtUserNames = std::function<std::string(uint32_t objectId)>;

// The name shown for a user: the NetWare name, on NetWare 4 servers the distinguished name
// mapped from the object ID (with its leading dot), on NT the name from the NT user list.
std::string ShownUserName(net::ConsoleContext& context, const ConnectionFacts& facts,
                          const NtUserNames& ntNames);

// Request 84 on an NT server: the connections in use, 0 when the request fails.
int CountNtConnections(net::ConsoleContext& context);

// One logged-in connection of the server, for the check-out list.
struct ServerConnection {
    uint16_t number = 0;
    ConnectionFacts facts;
    std::string line;  // "%4d\t%s"; on NT "%4d\t%s (%s)" (connection, workstation, user)
};
// Every logged-in connection: NetWare 1 to the server's maximum connection count; NT 1 to 1000,
// stopping once as many as request 84 reported have been found.
std::vector<ServerConnection> ListConnections(net::ConsoleContext& context,
                                              const NtUserNames& ntNames);

// Sends `text` to connection `number` (NetWare) or to the workstation of that connection (NT);
// true when it was sent. A text longer than the message carries (55 bytes on NetWare, 88 on
// NT) is cut between two characters.
bool SendToConnection(net::ConsoleContext& context, uint16_t number, const std::string& text,
                      const std::string& workstation);

}  // namespace qx::profiles
