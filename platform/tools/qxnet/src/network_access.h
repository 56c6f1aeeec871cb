// How qxnet reaches the network: the client (from --network, $QX_NETWORK or the requester
// configuration), the servers by name, and the directory of one server.
#ifndef QXNET_NETWORK_ACCESS_H
#define QXNET_NETWORK_ACCESS_H

#include <memory>
#include <optional>
#include <string>

#include "network/client.h"

namespace qx::tools::qxnet {

namespace net = qx::network;

// Embedded on `networkDir` when given, else what the requester configuration names. Throws
// CommandError when the network cannot be reached.
std::unique_ptr<net::Client> OpenNetwork(const std::optional<std::string>& networkDir);
// The requester configuration OpenNetwork uses. Throws CommandError when there is none.
net::RequesterConfig RequesterFor(const std::optional<std::string>& networkDir);

// The server named `name` (any case). Throws CommandError naming the servers there are.
net::ServerSummary FindServer(net::Client& client, const std::string& name);

// "0x89FC (no such object)".
std::string CodeText(uint16_t code);

// "NetWare 3", "Windows NT", ...
std::string KindText(net::ServerKind kind);

std::string Upper(std::string text);

// The directory (bindery or NT registry store) of one server, with this workstation's identity:
// on a NetWare server the default connection when it is to this server (left by `qxnet login`),
// else a new connection that is not logged in; on an NT server the registry connection.
class ServerDirectory {
public:
    ServerDirectory(net::Client& client, const net::ServerSummary& server);
    // A NetWare server through a connection the caller attached (and detaches).
    ServerDirectory(net::Client& client, const net::ServerSummary& server, net::ConnId conn)
        : client_(client), server_(server), conn_(conn) {}
    ~ServerDirectory();
    ServerDirectory(const ServerDirectory&) = delete;
    ServerDirectory& operator=(const ServerDirectory&) = delete;

    const net::ServerSummary& Server() const { return server_; }
    bool IsNT() const { return server_.kind == net::ServerKind::NT; }
    // A completion code of this server's directory as text (NetWare codes or Windows errors).
    std::string Describe(net::Code code) const;
    // Who the operations run as ("SUPERVISOR", "NOT_LOGGED_IN", the NT logon name).
    std::string Identity();

    net::Code CreateObject(const std::string& name, uint16_t type, uint8_t flags, uint8_t security);
    net::Code CreateUser(const std::string& name, const std::string& password);
    net::Code CreateProperty(const std::string& name, uint16_t type, const std::string& property,
                             uint8_t flags, uint8_t security);
    net::Code WritePropertyValue(const std::string& name, uint16_t type,
                                 const std::string& property, uint8_t segment,
                                 const net::SegmentData& data, uint8_t more);
    net::Code ReadPropertyValue(const std::string& name, uint16_t type, const std::string& property,
                                uint8_t segment, net::Segment* out);
    net::Code AddObjectToSet(const std::string& name, uint16_t type, const std::string& property,
                             const std::string& member, uint16_t memberType);
    net::Code ChangeObjectPassword(const std::string& name, uint16_t type,
                                   const std::string& oldPassword, const std::string& newPassword);
    net::Code ScanObject(const std::string& search, uint16_t type, uint32_t* id,
                         net::ObjectEntry* out);
    net::Code ScanProperty(const std::string& name, uint16_t type, const std::string& search,
                           uint32_t* sequence, net::PropertyEntry* out);
    net::Code GetObjectName(uint32_t id, std::string* name, uint16_t* type);

private:
    net::Client& client_;
    net::ServerSummary server_;
    net::ConnId conn_ = 0;
    bool ownConnection_ = false;  // attached here (detached again when done)
};

}  // namespace qx::tools::qxnet

#endif
