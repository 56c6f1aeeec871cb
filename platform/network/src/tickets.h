// The workstation's session ticket file: what makes a login the default connection of every
// later process. The file (mode 0600, in a 0700 directory of the user's runtime directory) names
// the network, server and user and holds the random ticket and its expiry; the server keeps only
// the ticket's hash. No password is ever written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx::network {

struct TicketFile {
    std::string network;  // the network's identity (directory, or tcp:HOST:PORT)
    std::string server;
    std::string user;
    std::string ticket;   // hex
    int64_t expires = 0;  // seconds since 1970
};

// Which logon a ticket keeps: the NetWare login (the default connection) or a Windows NT logon
// (the workstation's NT identity on one NT server). The NetWare ticket has one file; each NT
// server logged on to has a file of its own, named after it (server names are A-Z 0-9 _ -).
enum class TicketKind { NetWare, Nt };

// $XDG_RUNTIME_DIR/quorumix/ticket (nt-ticket.SERVER), else /tmp/quorumix-<uid>/...
std::string TicketFilePath(TicketKind kind = TicketKind::NetWare, const std::string& ntServer = "");
bool WriteTicketFile(const TicketFile& ticket, std::string* error,
                     TicketKind kind = TicketKind::NetWare);
// False when missing, damaged, not private to this user, or for another network.
bool ReadTicketFile(TicketFile* out, TicketKind kind = TicketKind::NetWare,
                    const std::string& ntServer = "");
void RemoveTicketFile(TicketKind kind = TicketKind::NetWare, const std::string& ntServer = "");
// The NT servers that have a ticket file.
std::vector<std::string> NtTicketServers();

}  // namespace qx::network
