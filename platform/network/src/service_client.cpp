/*
 * Carries a workstation's logon from one client to the next through ticket files: one session
 * ticket behind the default connection, and NT tickets kept by server. LeaveSessionTicket and
 * NtLogon have a ticket issued and write it down; DefaultConnection and UseNtTicket read it back
 * and resume it, provided it belongs to this network and has not expired. EndSessionTicket revokes
 * and removes both kinds. The default connection is remembered in default_, where 0 means none has
 * been chosen yet.
 */
#include "service_client.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "qxclock.h"
#include "qxnt.h"
#include "qxnw.h"
#include "tickets.h"

namespace qx::network {

// Tries the remembered connection first, then another open one if that has gone, and turns to the
// ticket file only when no default was ever set or it was cleared.
Code ServiceClient::DefaultConnection(ConnId* conn) {
    std::vector<ConnId> open = ConnectionList();
    if (default_ && std::find(open.begin(), open.end(), default_) != open.end()) {
        *conn = default_;
        return 0;
    }
    if (default_) {
        // The workstation logged out of its default server: that stays a logout. The ticket
        // that would log it in again is ended, and another attached connection, when there is
        // one, becomes the default.
        EndSessionTicket();
        if (open.empty()) return NWCC_NO_DEFAULT;
        // Must follow EndSessionTicket, which resets default_ to 0.
        default_ = open.front();
        *conn = default_;
        return 0;
    }
    TicketFile t;
    // A ticket is already dead in the second it expires: with expires 1000 and the clock at 1000
    // it is refused.
    if (!ReadTicketFile(&t) || t.network != NetworkIdentity() || t.expires <= QxClock_Now())
        return NWCC_NO_DEFAULT;
    ConnId resumed = 0;
    if (ResumeTicket(t.server, t.ticket, &resumed) != 0) return NWCC_NO_DEFAULT;
    default_ = resumed;
    *conn = resumed;
    return 0;
}

Code ServiceClient::LeaveSessionTicket(ConnId conn, int64_t lifetimeSeconds) {
    if (lifetimeSeconds <= 0) return NWCC_FAILURE;
    TicketFile t;
    t.network = NetworkIdentity();
    if (Code code = IssueTicket(conn, lifetimeSeconds, &t.server, &t.user, &t.ticket, &t.expires))
        return code;
    TicketFile old;
    // The old ticket is revoked only once the new one exists, so a refused issue leaves the
    // earlier logon usable. A ticket of another network is not revoked here.
    if (ReadTicketFile(&old) && old.network == t.network) RevokeTicket(old.server, old.ticket);
    std::string error;
    if (!WriteTicketFile(t, &error)) {
        // Without its file nobody could present the new ticket again, so it is not left valid;
        // default_ stays as it was.
        RevokeTicket(t.server, t.ticket);
        return NWCC_FAILURE;
    }
    default_ = conn;
    return 0;
}

Code ServiceClient::EndSessionTicket() {
    TicketFile t;
    if (ReadTicketFile(&t) && t.network == NetworkIdentity()) RevokeTicket(t.server, t.ticket);
    RemoveTicketFile();
    for (const std::string& server : NtTicketServers()) {
        TicketFile nt;
        // NT tickets of other networks keep their files, unlike the session ticket file above,
        // which is removed whatever network it names.
        if (!ReadTicketFile(&nt, TicketKind::Nt, server) || nt.network != NetworkIdentity())
            continue;
        RevokeTicket(nt.server, nt.ticket);
        RemoveTicketFile(TicketKind::Nt, server);
    }
    default_ = 0;
    return 0;
}

Code ServiceClient::NtLogon(const std::string& server, const std::string& user,
                            const std::string& password, int64_t lifetimeSeconds) {
    if (lifetimeSeconds < 0) return REG_INVALID_PARAMETER;
    TicketFile t;
    t.network = NetworkIdentity();
    t.user = user;
    // A logon for this client alone leaves no ticket: the workstation's own logon stays.
    if (lifetimeSeconds == kNtLogonThisClientOnly)
        return IssueNtTicket(server, user, password, 0, &t.server, &t.ticket, &t.expires);
    if (Code code = IssueNtTicket(server, user, password, lifetimeSeconds, &t.server, &t.ticket,
                                  &t.expires))
        return code;
    TicketFile old;
    // Looks under t.server, the name IssueNtTicket filled in, rather than the name the caller
    // typed.
    if (ReadTicketFile(&old, TicketKind::Nt, t.server) && old.network == t.network)
        RevokeTicket(old.server, old.ticket);
    std::string error;
    if (!WriteTicketFile(t, &error, TicketKind::Nt)) {
        RevokeTicket(t.server, t.ticket);
        return 31;  // ERROR_GEN_FAILURE
    }
    return 0;
}

// Leading backslashes go and letters are raised, so "\\files01" looks up FILES01, while "a.b" is
// turned away by the character check. It reports nothing: without a usable ticket the caller
// simply goes on.
void ServiceClient::UseNtTicket(const std::string& server) {
    std::string name = server;
    while (!name.empty() && name[0] == '\\') name.erase(0, 1);
    for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (name.empty() ||
        name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") != std::string::npos)
        return;
    TicketFile t;
    if (!ReadTicketFile(&t, TicketKind::Nt, name) || t.network != NetworkIdentity() ||
        t.expires <= QxClock_Now())
        return;
    ResumeNtTicket(t.server, t.ticket);
}

// The ticket is resumed first so that the registry is opened under the logon it restores.
Code ServiceClient::RegInit(const std::string& server) {
    UseNtTicket(server);
    return OpenRegistry(server);
}

Code ServiceClient::RegKill() {
    UseNtTicket(LocalMachineName());
    return RemoveLocalRegistryData();
}

std::string LocalMachineName() {
    char host[256] = {};
    // One byte less than the buffer is offered, so the last zero survives even if a long name is
    // cut. A host called files01.example gives FILES01.
    gethostname(host, sizeof host - 1);
    std::string local = host;
    local = local.substr(0, local.find('.'));
    for (char& ch : local) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return local;
}

}  // namespace qx::network
