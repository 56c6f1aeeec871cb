// The workstation's session ticket file: what makes a login the default connection of every
// later process. The file (mode 0600, in a 0700 directory of the user's runtime directory) names
// the network, server and user and holds the random ticket and its expiry; the server keeps only
// the ticket's hash. No password is ever written.
#pragma once

#include <cstdint>
#include <string>

namespace qx::network {

struct TicketFile {
    std::string network;  // the network's identity (directory, or tcp:HOST:PORT)
    std::string server;
    std::string user;
    std::string ticket;   // hex
    int64_t expires = 0;  // seconds since 1970
};

// $XDG_RUNTIME_DIR/quorumix/ticket, else /tmp/quorumix-<uid>/ticket.
std::string TicketFilePath();
bool WriteTicketFile(const TicketFile& ticket, std::string* error);
// False when missing, damaged, not private to this user, or for another network.
bool ReadTicketFile(TicketFile* out);
void RemoveTicketFile();

}  // namespace qx::network
