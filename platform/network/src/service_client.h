// The common part of the embedded and the remote client: the workstation's default connection
// and its session ticket file, built on three server-side ticket operations. Once the default
// connection is gone (logged out and detached), its ticket is ended rather than resumed.
#pragma once

#include "network/client.h"

namespace qx::network {

// The local machine's name as the NT servers know it: the host name up to its first dot, upper
// case.
std::string LocalMachineName();

class ServiceClient : public Client {
public:
    Code DefaultConnection(ConnId* conn) override;
    Code LeaveSessionTicket(ConnId conn, int64_t lifetimeSeconds) override;
    Code EndSessionTicket() override;
    Code NtLogon(const std::string& server, const std::string& user, const std::string& password,
                 int64_t lifetimeSeconds) override;
    // Both take up the workstation's NT logon ticket first (UseNtTicket).
    Code RegInit(const std::string& server) final;
    Code RegKill() final;

    // Server side of tickets: issue for a logged-in connection (the ticket is returned once and
    // kept hashed), resume (a new connection logged in as the ticket's user), revoke.
    virtual Code IssueTicket(ConnId conn, int64_t lifetimeSeconds, std::string* server,
                             std::string* user, std::string* ticket, int64_t* expires) = 0;
    virtual Code ResumeTicket(const std::string& server, const std::string& ticket,
                              ConnId* conn) = 0;
    virtual Code RevokeTicket(const std::string& server, const std::string& ticket) = 0;

    // Server side of the Windows NT logon: authenticate against the NT server's store, make the
    // user this workstation's NT identity there and issue a ticket for it (kept hashed, like the
    // NetWare ones); resume an identity from such a ticket. *server gets the server's name.
    virtual Code IssueNtTicket(const std::string& server, const std::string& user,
                               const std::string& password, int64_t lifetimeSeconds,
                               std::string* serverName, std::string* ticket, int64_t* expires) = 0;
    virtual Code ResumeNtTicket(const std::string& server, const std::string& ticket) = 0;
    // RegInit and RegKill proper, on the identities this workstation has.
    virtual Code OpenRegistry(const std::string& server) = 0;
    virtual Code RemoveLocalRegistryData() = 0;

    // Names the network in ticket files: the directory, or tcp:HOST:PORT.
    virtual std::string NetworkIdentity() = 0;

protected:
    // Takes up the NT logon on `server` left by an earlier process of this workstation (its
    // ticket file), when it is for this network and not expired.
    void UseNtTicket(const std::string& server);

private:
    ConnId default_ = 0;
};

}  // namespace qx::network
