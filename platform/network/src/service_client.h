// The common part of the embedded and the remote client: the workstation's default connection
// and its session ticket file, built on three server-side ticket operations. Once the default
// connection is gone (logged out and detached), its ticket is ended rather than resumed.
#pragma once

#include "network/client.h"

namespace qx::network {

class ServiceClient : public Client {
public:
    Code DefaultConnection(ConnId* conn) override;
    Code LeaveSessionTicket(ConnId conn, int64_t lifetimeSeconds) override;
    Code EndSessionTicket() override;

    // Server side of tickets: issue for a logged-in connection (the ticket is returned once and
    // kept hashed), resume (a new connection logged in as the ticket's user), revoke.
    virtual Code IssueTicket(ConnId conn, int64_t lifetimeSeconds, std::string* server,
                             std::string* user, std::string* ticket, int64_t* expires) = 0;
    virtual Code ResumeTicket(const std::string& server, const std::string& ticket, ConnId* conn) = 0;
    virtual Code RevokeTicket(const std::string& server, const std::string& ticket) = 0;

    // Names the network in ticket files: the directory, or tcp:HOST:PORT.
    virtual std::string NetworkIdentity() = 0;

private:
    ConnId default_ = 0;
};

}  // namespace qx::network
