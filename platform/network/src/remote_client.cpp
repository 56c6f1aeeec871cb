/*
 * Reaches the network engine of a qxnetd daemon over two paths. ConnectRemoteClient resolves the
 * host, opens TCP and runs Hello, which must come first because it yields the session token and
 * the daemon's UDP port. Most methods then become one request and one reply through rpc::Call,
 * Exchange and the shared Channel. IPX packets instead travel as UDP datagrams tagged with the
 * token, and Drain sorts arrivals into per-socket queues that IpxReceive empties. Nothing runs in
 * the background: arrivals are picked up only during IpxReceive or IpxPump.
 */
#include "remote_client.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>

#include "rpc.h"

namespace qx::network {
namespace {

// Sends one request frame and reads its reply; a broken connection stays broken (the daemon
// has ended this workstation's connections with it).
class Channel {
public:
    // Takes ownership of the descriptor: from here on it is closed either by the destructor or by
    // the first failed exchange, and the caller must not close it.
    explicit Channel(int fd) : fd_(fd) {}
    ~Channel() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Gives the address the TCP connection really reached, so that the datagram channel goes to
    // the same machine without resolving the host name a second time. On entry *len must hold the
    // size of the buffer; on success it holds the size of the address.
    bool Peer(sockaddr_storage* addr, socklen_t* len) const {
        return fd_ >= 0 && ::getpeername(fd_, reinterpret_cast<sockaddr*>(addr), len) == 0;
    }
    // Requests and replies are paired by order alone, so one exchange has to finish before the
    // next begins; the class takes no lock of its own.
    bool operator()(const std::vector<uint8_t>& request, std::vector<uint8_t>* reply) {
        if (fd_ < 0) return false;
        // The reply is read only when the whole request went out. After a failure on either side
        // the stream may stand in the middle of a frame, where a later read would take leftover
        // bytes for a new reply, so the connection is given up instead of retried.
        if (wire::SendFrame(fd_, request) && wire::ReceiveFrame(fd_, reply)) return true;
        ::close(fd_);
        // Marks the channel dead: later calls fail at once, and the destructor does not close a
        // descriptor number that the process may have reused by then.
        fd_ = -1;
        return false;
    }

private:
    int fd_;
};

// The workstation as seen by the caller. The object holds only the transport: the connection, the
// token and the received packets. Attachments, logins and the opened registry live on the daemon's
// side, so their ConnIds mean nothing to another RemoteClient and are lost when the channel
// breaks; recovery means a new client.
class RemoteClient final : public ServiceClient {
public:
    RemoteClient(int fd, std::string identity) : channel_(fd), identity_(std::move(identity)) {}

    // Closes only the UDP socket; the TCP descriptor follows when channel_ is destroyed after this
    // body.
    ~RemoteClient() override {
        if (udp_ >= 0) ::close(udp_);
    }

    // Opens the session and has to succeed before any other request, since OpenDatagramChannel and
    // IpxSend use the port and token stored here. The request holds the operation code, the
    // protocol version and the logon name, in that order. On false both fields keep their initial
    // values.
    bool Hello(const std::string& logonName) {
        wire::Writer w;
        w.Int<uint16_t>(uint16_t(rpc::Op::Hello));
        w.Int<uint32_t>(wire::kProtocolVersion);
        wire::Put(w, logonName);
        std::vector<uint8_t> reply;
        // The reply must be exactly one status byte, two port bytes and the token. The size is
        // tested before reply[0] is read, so an empty reply is refused without being indexed, and
        // token_ ends up with exactly kTokenSize bytes.
        if (!channel_(w.Bytes(), &reply) || reply.size() != 1 + 2 + wire::kTokenSize ||
            reply[0] != wire::kDone)
            return false;
        // The port arrives low byte first: bytes 0x39 0x30 give 0x3039, which is 12345.
        udpPort_ = uint16_t(reply[1] | reply[2] << 8);
        token_.assign(reply.begin() + 3, reply.end());
        return true;
    }

    // Answered locally from the text built in ConnectRemoteClient, "tcp:host:port" with the host
    // as configured. Two spellings of one host therefore give two different identities.
    std::string NetworkIdentity() override { return identity_; }

    // IPX: sockets are opened through the daemon; datagrams travel over UDP.
    Code IpxInitialize() override {
        // The daemon is asked first, and its error code is passed on unchanged; 0xFF stands for a
        // local failure to set up the datagram channel.
        Code code = rpc::Call(exchange_, rpc::Op::IpxInitialize, &ServiceClient::IpxInitialize);
        if (code != 0) return code;
        // An existing UDP socket is kept, so repeated calls do not register a second one. After a
        // failed attempt udp_ is still -1, and the next call tries again.
        return udp_ >= 0 || OpenDatagramChannel() ? Code(0) : Code(0xFF);
    }
    Code IpxOpenSocket(uint16_t* socket) override {
        // Opening a socket initializes IPX on demand, so callers need not call IpxInitialize
        // themselves. Without the UDP channel the socket could neither send nor receive, hence the
        // refusal.
        if (udp_ < 0 && IpxInitialize() != 0) return 0xFF;
        Code code =
            rpc::Call(exchange_, rpc::Op::IpxOpenSocket, &ServiceClient::IpxOpenSocket, socket);
        // Indexing the map creates the empty queue, and that entry is what marks the socket as
        // open here: IpxSend and IpxReceive refuse a number without one, and Drain discards its
        // packets. The key is the number the daemon left in *socket.
        if (code == 0) queues_[*socket];
        return code;
    }
    // The queue goes first, together with packets not yet read, so the socket is closed on this
    // side whatever the daemon answers.
    Code IpxCloseSocket(uint16_t socket) override {
        queues_.erase(socket);
        return rpc::Call(exchange_, rpc::Op::IpxCloseSocket, &ServiceClient::IpxCloseSocket,
                         socket);
    }
    // Sends one complete IPX packet, header included. Success means that the local system accepted
    // the datagram, not that it arrived: UDP gives no delivery report, and no answer from the
    // daemon is awaited.
    Code IpxSend(uint16_t socket, const std::vector<uint8_t>& packet) override {
        // Needs an initialized channel, a socket opened through this client and a packet between
        // the bare header and 576 bytes, both limits included; 577 bytes are refused without
        // sending.
        if (udp_ < 0 || !queues_.count(socket) || packet.size() < kIpxHeaderSize ||
            packet.size() > 576)
            return 0xFF;
        // The datagram is a four-byte marker, the session token, the sending socket and then the
        // packet. The token is needed because a datagram does not belong to the TCP connection, so
        // it has to carry the session it comes from.
        std::vector<uint8_t> datagram(wire::kDatagramToDaemon, wire::kDatagramToDaemon + 4);
        datagram.insert(datagram.end(), token_.begin(), token_.end());
        // This prefix puts the low byte first, unlike the IPX header that Drain reads: socket
        // 0x5012 is sent as 0x12 0x50.
        datagram.push_back(uint8_t(socket));
        datagram.push_back(uint8_t(socket >> 8));
        datagram.insert(datagram.end(), packet.begin(), packet.end());
        return ::send(udp_, datagram.data(), datagram.size(), 0) == ssize_t(datagram.size())
                   ? Code(0)
                   : Code(0xFF);
    }
    // Never waits. 0xFF means that the socket is not open on this client, 0x8803 that it is open
    // but has no packet yet, so a caller may poll on the second and should stop on the first.
    // Packets come out in the order Drain queued them.
    Code IpxReceive(uint16_t socket, std::vector<uint8_t>* packet) override {
        auto it = queues_.find(socket);
        if (it == queues_.end()) return 0xFF;
        // Drain fills the queues of all sockets, not just this one. It neither adds nor removes
        // map entries, so the iterator found above stays valid across the call.
        Drain();
        if (it->second.empty()) return 0x8803;
        *packet = std::move(it->second.front());
        it->second.pop_front();
        return 0;
    }
    // Lets a caller that is not reading empty the system's receive buffer, which would otherwise
    // fill up and lose datagrams. The packets wait in their queues for IpxReceive.
    void IpxPump() override { Drain(); }

    // Every other call: one request of the wire protocol.
    Code IssueTicket(ConnId conn, int64_t lifetimeSeconds, std::string* server, std::string* user,
                     std::string* ticket, int64_t* expires) override {
        // The pattern of the forwarding methods: operation code, matching interface method, then
        // the arguments in their declared order. Code and method have to name the same operation,
        // because one selects what is asked for and the other describes the arguments.
        return rpc::Call(exchange_, rpc::Op::IssueTicket, &ServiceClient::IssueTicket, conn,
                         lifetimeSeconds, server, user, ticket, expires);
    }
    Code ResumeTicket(const std::string& server, const std::string& ticket, ConnId* conn) override {
        return rpc::Call(exchange_, rpc::Op::ResumeTicket, &ServiceClient::ResumeTicket, server,
                         ticket, conn);
    }
    Code RevokeTicket(const std::string& server, const std::string& ticket) override {
        return rpc::Call(exchange_, rpc::Op::RevokeTicket, &ServiceClient::RevokeTicket, server,
                         ticket);
    }
    std::vector<ServerSummary> Servers() override {
        // The list itself is the result, with no Code beside it, so an empty list does not tell
        // the caller why it is empty.
        return rpc::Call(exchange_, rpc::Op::Servers, &ServiceClient::Servers);
    }
    Code ServerConnections(const std::string& server, std::vector<StationEntry>* out) override {
        return rpc::Call(exchange_, rpc::Op::ServerConnections, &ServiceClient::ServerConnections,
                         server, out);
    }
    void RequesterVersion(uint8_t* major, uint8_t* minor, uint8_t* revision) override {
        // Returning the call's result is valid in a void function because this Call itself returns
        // void; the three values come back through the pointers.
        return rpc::Call(exchange_, rpc::Op::RequesterVersion, &ServiceClient::RequesterVersion,
                         major, minor, revision);
    }
    Code Attach(const std::string& server, ConnId* conn) override {
        // The ConnId written to *conn belongs to this client's session on the daemon. It is no
        // descriptor of this process, and attaching opens no further TCP connection.
        return rpc::Call(exchange_, rpc::Op::Attach, &ServiceClient::Attach, server, conn);
    }
    Code Login(ConnId conn, const std::string& name, uint16_t type,
               const std::string& password) override {
        return rpc::Call(exchange_, rpc::Op::Login, &ServiceClient::Login, conn, name, type,
                         password);
    }
    Code Logout(ConnId conn) override {
        return rpc::Call(exchange_, rpc::Op::Logout, &ServiceClient::Logout, conn);
    }
    Code Detach(ConnId conn) override {
        // Ends the attachment to one server only. The TCP connection and the UDP socket stay open,
        // so the other connections of this workstation go on working.
        return rpc::Call(exchange_, rpc::Op::Detach, &ServiceClient::Detach, conn);
    }
    Code FreeConnectionSlot(ConnId conn, uint16_t disconnectType) override {
        return rpc::Call(exchange_, rpc::Op::FreeConnectionSlot, &ServiceClient::FreeConnectionSlot,
                         conn, disconnectType);
    }
    std::vector<ConnId> ConnectionList() override {
        return rpc::Call(exchange_, rpc::Op::ConnectionList, &ServiceClient::ConnectionList);
    }
    Code ConnectionNumber(ConnId conn, uint16_t* station) override {
        return rpc::Call(exchange_, rpc::Op::ConnectionNumber, &ServiceClient::ConnectionNumber,
                         conn, station);
    }
    Code ConnectionInformation(ConnId conn, uint16_t station, ConnectionInfo* out) override {
        return rpc::Call(exchange_, rpc::Op::ConnectionInformation,
                         &ServiceClient::ConnectionInformation, conn, station, out);
    }
    Code FileServerName(ConnId conn, std::string* name) override {
        return rpc::Call(exchange_, rpc::Op::FileServerName, &ServiceClient::FileServerName, conn,
                         name);
    }
    Code FileServerInformation(ConnId conn, FileServerInfo* out) override {
        return rpc::Call(exchange_, rpc::Op::FileServerInformation,
                         &ServiceClient::FileServerInformation, conn, out);
    }
    Code OSVersionInfo(ConnId conn, std::array<uint8_t, 128>* out) override {
        return rpc::Call(exchange_, rpc::Op::OSVersionInfo, &ServiceClient::OSVersionInfo, conn,
                         out);
    }
    Code IsDSServer(ConnId conn, bool* isDS, std::string* treeName) override {
        return rpc::Call(exchange_, rpc::Op::IsDSServer, &ServiceClient::IsDSServer, conn, isDS,
                         treeName);
    }
    bool IsDSAuthenticated() override {
        // Only a yes or no can be returned, so there is no Code through which a caller could tell
        // a failed request from a plain no.
        return rpc::Call(exchange_, rpc::Op::IsDSAuthenticated, &ServiceClient::IsDSAuthenticated);
    }
    Code SendBroadcast(ConnId conn, const std::string& message,
                       const std::vector<uint16_t>& stations,
                       std::vector<uint8_t>* results) override {
        return rpc::Call(exchange_, rpc::Op::SendBroadcast, &ServiceClient::SendBroadcast, conn,
                         message, stations, results);
    }
    Code ReceivedBroadcasts(const std::string& server, uint16_t station,
                            std::vector<Broadcast>* out) override {
        return rpc::Call(exchange_, rpc::Op::ReceivedBroadcasts, &ServiceClient::ReceivedBroadcasts,
                         server, station, out);
    }
    Code CreateObject(ConnId conn, const std::string& name, uint16_t type, uint8_t flags,
                      uint8_t security) override {
        return rpc::Call(exchange_, rpc::Op::CreateObject, &ServiceClient::CreateObject, conn, name,
                         type, flags, security);
    }
    Code DeleteObject(ConnId conn, const std::string& name, uint16_t type) override {
        return rpc::Call(exchange_, rpc::Op::DeleteObject, &ServiceClient::DeleteObject, conn, name,
                         type);
    }
    Code RenameObject(ConnId conn, const std::string& oldName, const std::string& newName,
                      uint16_t type) override {
        return rpc::Call(exchange_, rpc::Op::RenameObject, &ServiceClient::RenameObject, conn,
                         oldName, newName, type);
    }
    Code ScanObject(ConnId conn, const std::string& searchName, uint16_t searchType,
                    uint32_t* objectId, ObjectEntry* out) override {
        // No scan position is kept in this class. The caller's objectId carries it from one call
        // to the next, so the same variable has to be passed again, and several scans can run side
        // by side with one variable each.
        return rpc::Call(exchange_, rpc::Op::ScanObject, &ServiceClient::ScanObject, conn,
                         searchName, searchType, objectId, out);
    }
    Code GetObjectName(ConnId conn, uint32_t objectId, std::string* name, uint16_t* type) override {
        return rpc::Call(exchange_, rpc::Op::GetObjectName, &ServiceClient::GetObjectName, conn,
                         objectId, name, type);
    }
    Code GetObjectID(ConnId conn, const std::string& name, uint16_t type,
                     uint32_t* objectId) override {
        return rpc::Call(exchange_, rpc::Op::GetObjectID, &ServiceClient::GetObjectID, conn, name,
                         type, objectId);
    }
    Code CreateProperty(ConnId conn, const std::string& name, uint16_t type,
                        const std::string& property, uint8_t flags, uint8_t security) override {
        return rpc::Call(exchange_, rpc::Op::CreateProperty, &ServiceClient::CreateProperty, conn,
                         name, type, property, flags, security);
    }
    Code DeleteProperty(ConnId conn, const std::string& name, uint16_t type,
                        const std::string& property) override {
        return rpc::Call(exchange_, rpc::Op::DeleteProperty, &ServiceClient::DeleteProperty, conn,
                         name, type, property);
    }
    Code ScanProperty(ConnId conn, const std::string& name, uint16_t type,
                      const std::string& searchProperty, uint32_t* sequence,
                      PropertyEntry* out) override {
        // Works like ScanObject, with *sequence as the position that the caller keeps between
        // calls.
        return rpc::Call(exchange_, rpc::Op::ScanProperty, &ServiceClient::ScanProperty, conn, name,
                         type, searchProperty, sequence, out);
    }
    Code ReadPropertyValue(ConnId conn, const std::string& name, uint16_t type,
                           const std::string& property, uint8_t segment, Segment* out) override {
        return rpc::Call(exchange_, rpc::Op::ReadPropertyValue, &ServiceClient::ReadPropertyValue,
                         conn, name, type, property, segment, out);
    }
    Code WritePropertyValue(ConnId conn, const std::string& name, uint16_t type,
                            const std::string& property, uint8_t segment, const SegmentData& data,
                            uint8_t more) override {
        // One call carries one segment, so a longer value takes several round trips. Nothing here
        // ties them together: if the channel breaks between two calls, the earlier segments have
        // already been sent.
        return rpc::Call(exchange_, rpc::Op::WritePropertyValue, &ServiceClient::WritePropertyValue,
                         conn, name, type, property, segment, data, more);
    }
    Code AddObjectToSet(ConnId conn, const std::string& name, uint16_t type,
                        const std::string& property, const std::string& member,
                        uint16_t memberType) override {
        // The three set methods, this one, DeleteObjectFromSet and IsObjectInSet, have identical
        // parameter lists. Exchanging their method pointers would therefore still compile, so
        // check code and method by eye when copying one.
        return rpc::Call(exchange_, rpc::Op::AddObjectToSet, &ServiceClient::AddObjectToSet, conn,
                         name, type, property, member, memberType);
    }
    Code DeleteObjectFromSet(ConnId conn, const std::string& name, uint16_t type,
                             const std::string& property, const std::string& member,
                             uint16_t memberType) override {
        return rpc::Call(exchange_, rpc::Op::DeleteObjectFromSet,
                         &ServiceClient::DeleteObjectFromSet, conn, name, type, property, member,
                         memberType);
    }
    Code IsObjectInSet(ConnId conn, const std::string& name, uint16_t type,
                       const std::string& property, const std::string& member,
                       uint16_t memberType) override {
        return rpc::Call(exchange_, rpc::Op::IsObjectInSet, &ServiceClient::IsObjectInSet, conn,
                         name, type, property, member, memberType);
    }
    Code VerifyObjectPassword(ConnId conn, const std::string& name, uint16_t type,
                              const std::string& password) override {
        return rpc::Call(exchange_, rpc::Op::VerifyObjectPassword,
                         &ServiceClient::VerifyObjectPassword, conn, name, type, password);
    }
    Code ChangeObjectPassword(ConnId conn, const std::string& name, uint16_t type,
                              const std::string& oldPassword,
                              const std::string& newPassword) override {
        return rpc::Call(exchange_, rpc::Op::ChangeObjectPassword,
                         &ServiceClient::ChangeObjectPassword, conn, name, type, oldPassword,
                         newPassword);
    }
    Code ChangeObjectSecurity(ConnId conn, const std::string& name, uint16_t type,
                              uint8_t security) override {
        return rpc::Call(exchange_, rpc::Op::ChangeObjectSecurity,
                         &ServiceClient::ChangeObjectSecurity, conn, name, type, security);
    }
    Code ChangePropertySecurity(ConnId conn, const std::string& name, uint16_t type,
                                const std::string& property, uint8_t security) override {
        return rpc::Call(exchange_, rpc::Op::ChangePropertySecurity,
                         &ServiceClient::ChangePropertySecurity, conn, name, type, property,
                         security);
    }
    Code GetBinderyAccessLevel(ConnId conn, uint8_t* accessLevel, uint32_t* objectId) override {
        return rpc::Call(exchange_, rpc::Op::GetBinderyAccessLevel,
                         &ServiceClient::GetBinderyAccessLevel, conn, accessLevel, objectId);
    }
    Code Request(ConnId conn, uint16_t function, const std::vector<uint8_t>& request,
                 size_t replySize, std::vector<uint8_t>* reply) override {
        // The expected reply length travels as an argument of its own, since the caller's reply
        // vector is an output and need not have that size beforehand.
        return rpc::Call(exchange_, rpc::Op::Request, &ServiceClient::Request, conn, function,
                         request, replySize, reply);
    }
    Code GetVolumeName(ConnId conn, uint16_t volNum, std::string* name) override {
        return rpc::Call(exchange_, rpc::Op::GetVolumeName, &ServiceClient::GetVolumeName, conn,
                         volNum, name);
    }
    Code GetVolumeNumber(ConnId conn, const std::string& name, uint16_t* volNum) override {
        return rpc::Call(exchange_, rpc::Op::GetVolumeNumber, &ServiceClient::GetVolumeNumber, conn,
                         name, volNum);
    }
    Code ParsePath(const std::string& path, ParsedPath* out) override {
        return rpc::Call(exchange_, rpc::Op::ParsePath, &ServiceClient::ParsePath, path, out);
    }
    Code FileSearchInitialize(ConnId conn, uint8_t dirHandle, const std::string& path,
                              SearchContext* ctx, uint8_t* accessRights) override {
        return rpc::Call(exchange_, rpc::Op::FileSearchInitialize,
                         &ServiceClient::FileSearchInitialize, conn, dirHandle, path, ctx,
                         accessRights);
    }
    Code FileSearchContinue(ConnId conn, SearchContext* ctx, uint8_t searchAttributes,
                            const std::string& pattern, FileEntry* out) override {
        // The search state is in the caller's ctx, not in this object. Pass the same context that
        // was given to FileSearchInitialize, and use a separate one for each search.
        return rpc::Call(exchange_, rpc::Op::FileSearchContinue, &ServiceClient::FileSearchContinue,
                         conn, ctx, searchAttributes, pattern, out);
    }
    Code EraseFiles(ConnId conn, uint8_t dirHandle, const std::string& path,
                    uint8_t searchAttributes) override {
        return rpc::Call(exchange_, rpc::Op::EraseFiles, &ServiceClient::EraseFiles, conn,
                         dirHandle, path, searchAttributes);
    }
    Code ScanFileInformation(ConnId conn, uint8_t dirHandle, const std::string& path,
                             uint8_t searchAttributes, uint16_t* sequence,
                             FileEntry* out) override {
        return rpc::Call(exchange_, rpc::Op::ScanFileInformation,
                         &ServiceClient::ScanFileInformation, conn, dirHandle, path,
                         searchAttributes, sequence, out);
    }
    Code ScanDirectoryInformation(ConnId conn, uint8_t dirHandle, const std::string& path,
                                  uint16_t* sequence, FileEntry* out) override {
        return rpc::Call(exchange_, rpc::Op::ScanDirectoryInformation,
                         &ServiceClient::ScanDirectoryInformation, conn, dirHandle, path, sequence,
                         out);
    }
    Code CreateDirectory(ConnId conn, uint8_t dirHandle, const std::string& path,
                         uint8_t accessMask) override {
        return rpc::Call(exchange_, rpc::Op::CreateDirectory, &ServiceClient::CreateDirectory, conn,
                         dirHandle, path, accessMask);
    }
    bool AfpSupported(ConnId conn, uint16_t volNum) override {
        return rpc::Call(exchange_, rpc::Op::AfpSupported, &ServiceClient::AfpSupported, conn,
                         volNum);
    }
    Code AfpGetEntryID(ConnId conn, uint8_t dirHandle, const std::string& path,
                       uint32_t* entryId) override {
        return rpc::Call(exchange_, rpc::Op::AfpGetEntryID, &ServiceClient::AfpGetEntryID, conn,
                         dirHandle, path, entryId);
    }
    Code AfpGetFileInformation(ConnId conn, uint16_t volNum, uint32_t entryId, uint16_t requestMask,
                               const std::string& path, AfpInfo* out) override {
        return rpc::Call(exchange_, rpc::Op::AfpGetFileInformation,
                         &ServiceClient::AfpGetFileInformation, conn, volNum, entryId, requestMask,
                         path, out);
    }
    Code OpenRegistry(const std::string& server) override {
        // Takes the server name, whereas the Reg methods below carry neither a server nor a
        // handle. Which store they act on is thus state of the session on the daemon, and the
        // order of the calls matters.
        return rpc::Call(exchange_, rpc::Op::OpenRegistry, &ServiceClient::OpenRegistry, server);
    }
    Code IssueNtTicket(const std::string& server, const std::string& user,
                       const std::string& password, int64_t lifetimeSeconds,
                       std::string* serverName, std::string* ticket, int64_t* expires) override {
        // In Session, the embedded counterpart, a negative lifetime is an invalid parameter and a
        // long one is cut to the maximum. The value kNtLogonThisClientOnly logs on without a
        // ticket: the ticket comes back empty and expires as 0, so callers must not take an empty
        // ticket for a failure.
        return rpc::Call(exchange_, rpc::Op::IssueNtTicket, &ServiceClient::IssueNtTicket, server,
                         user, password, lifetimeSeconds, serverName, ticket, expires);
    }
    Code CreateUser(ConnId conn, const std::string& name, const std::string& password) override {
        return rpc::Call(exchange_, rpc::Op::CreateUser, &ServiceClient::CreateUser, conn, name,
                         password);
    }
    Code RegCreateUser(const std::string& name, const std::string& password) override {
        return rpc::Call(exchange_, rpc::Op::RegCreateUser, &ServiceClient::RegCreateUser, name,
                         password);
    }
    Code ResumeNtTicket(const std::string& server, const std::string& ticket) override {
        // Session answers REG_ACCESS_DENIED for an unknown ticket and for an expired one alike; on
        // success the workstation has the rights of the ticket's user.
        return rpc::Call(exchange_, rpc::Op::ResumeNtTicket, &ServiceClient::ResumeNtTicket, server,
                         ticket);
    }
    Code RegLogonName(std::string* name) override {
        return rpc::Call(exchange_, rpc::Op::RegLogonName, &ServiceClient::RegLogonName, name);
    }
    Code RemoveLocalRegistryData() override {
        // Despite the word local, this goes to the daemon like the other requests; no field of
        // this object and no file of this process is touched.
        return rpc::Call(exchange_, rpc::Op::RemoveLocalRegistryData,
                         &ServiceClient::RemoveLocalRegistryData);
    }
    Code RegDeInit() override {
        // Leaves the channel, the token and the IPX queues as they are; only the daemon's side
        // takes part.
        return rpc::Call(exchange_, rpc::Op::RegDeInit, &ServiceClient::RegDeInit);
    }
    std::vector<std::string> RegConnectedServers() override {
        return rpc::Call(exchange_, rpc::Op::RegConnectedServers,
                         &ServiceClient::RegConnectedServers);
    }
    Code RegCreateObject(const std::string& name, uint16_t type, uint8_t flags, uint8_t security,
                         uint32_t creationTime) override {
        return rpc::Call(exchange_, rpc::Op::RegCreateObject, &ServiceClient::RegCreateObject, name,
                         type, flags, security, creationTime);
    }
    Code RegDeleteObject(const std::string& name, uint16_t type) override {
        return rpc::Call(exchange_, rpc::Op::RegDeleteObject, &ServiceClient::RegDeleteObject, name,
                         type);
    }
    Code RegRenameObject(const std::string& oldName, const std::string& newName, uint16_t type,
                         uint16_t copy) override {
        return rpc::Call(exchange_, rpc::Op::RegRenameObject, &ServiceClient::RegRenameObject,
                         oldName, newName, type, copy);
    }
    Code RegScanObject(const std::string& searchName, uint16_t searchType, uint32_t* objectId,
                       ObjectEntry* out) override {
        return rpc::Call(exchange_, rpc::Op::RegScanObject, &ServiceClient::RegScanObject,
                         searchName, searchType, objectId, out);
    }
    Code RegGetObjectName(uint32_t objectId, std::string* name, uint16_t* type) override {
        return rpc::Call(exchange_, rpc::Op::RegGetObjectName, &ServiceClient::RegGetObjectName,
                         objectId, name, type);
    }
    Code RegGetObjectID(const std::string& name, uint16_t type, uint32_t* objectId) override {
        return rpc::Call(exchange_, rpc::Op::RegGetObjectID, &ServiceClient::RegGetObjectID, name,
                         type, objectId);
    }
    Code RegCreateProperty(const std::string& name, uint16_t type, const std::string& property,
                           uint8_t flags, uint8_t security) override {
        return rpc::Call(exchange_, rpc::Op::RegCreateProperty, &ServiceClient::RegCreateProperty,
                         name, type, property, flags, security);
    }
    Code RegDeleteProperty(const std::string& name, uint16_t type,
                           const std::string& property) override {
        return rpc::Call(exchange_, rpc::Op::RegDeleteProperty, &ServiceClient::RegDeleteProperty,
                         name, type, property);
    }
    Code RegScanProperty(const std::string& name, uint16_t type, const std::string& searchProperty,
                         uint32_t* sequence, PropertyEntry* out) override {
        return rpc::Call(exchange_, rpc::Op::RegScanProperty, &ServiceClient::RegScanProperty, name,
                         type, searchProperty, sequence, out);
    }
    Code RegReadPropertyValue(const std::string& name, uint16_t type, const std::string& property,
                              uint8_t segment, Segment* io) override {
        // Some reads depend on their order. For an NT directory listing, Session starts at segment
        // 1 and returns the next entry for each segment 2, with one listing remembered per
        // session. Starting a second listing therefore drops the first, even on the same client.
        return rpc::Call(exchange_, rpc::Op::RegReadPropertyValue,
                         &ServiceClient::RegReadPropertyValue, name, type, property, segment, io);
    }
    Code RegWritePropertyValue(const std::string& name, uint16_t type, const std::string& property,
                               uint8_t segment, const SegmentData& data, uint8_t more) override {
        return rpc::Call(exchange_, rpc::Op::RegWritePropertyValue,
                         &ServiceClient::RegWritePropertyValue, name, type, property, segment, data,
                         more);
    }
    Code RegAddObjectToSet(const std::string& name, uint16_t type, const std::string& property,
                           const std::string& member, uint16_t memberType) override {
        return rpc::Call(exchange_, rpc::Op::RegAddObjectToSet, &ServiceClient::RegAddObjectToSet,
                         name, type, property, member, memberType);
    }
    Code RegDeleteObjectFromSet(const std::string& name, uint16_t type, const std::string& property,
                                const std::string& member, uint16_t memberType) override {
        return rpc::Call(exchange_, rpc::Op::RegDeleteObjectFromSet,
                         &ServiceClient::RegDeleteObjectFromSet, name, type, property, member,
                         memberType);
    }
    Code RegIsObjectInSet(const std::string& name, uint16_t type, const std::string& property,
                          const std::string& member, uint16_t memberType) override {
        return rpc::Call(exchange_, rpc::Op::RegIsObjectInSet, &ServiceClient::RegIsObjectInSet,
                         name, type, property, member, memberType);
    }
    Code RegVerifyObjectPassword(const std::string& name, uint16_t type,
                                 const std::string& password) override {
        return rpc::Call(exchange_, rpc::Op::RegVerifyObjectPassword,
                         &ServiceClient::RegVerifyObjectPassword, name, type, password);
    }
    Code RegChangeObjectPassword(const std::string& name, uint16_t type,
                                 const std::string& oldPassword,
                                 const std::string& newPassword) override {
        return rpc::Call(exchange_, rpc::Op::RegChangeObjectPassword,
                         &ServiceClient::RegChangeObjectPassword, name, type, oldPassword,
                         newPassword);
    }
    Code RegGetBinderyAccessLevel(uint8_t* accessLevel, uint32_t* objectId) override {
        return rpc::Call(exchange_, rpc::Op::RegGetBinderyAccessLevel,
                         &ServiceClient::RegGetBinderyAccessLevel, accessLevel, objectId);
    }
    std::vector<std::string> MsNetDomains() override {
        return rpc::Call(exchange_, rpc::Op::MsNetDomains, &ServiceClient::MsNetDomains);
    }
    std::vector<std::string> MsNetServers(const std::string& domain) override {
        return rpc::Call(exchange_, rpc::Op::MsNetServers, &ServiceClient::MsNetServers, domain);
    }
    Code MsUsers(const std::string& serverOrDomain, std::vector<std::string>* out) override {
        return rpc::Call(exchange_, rpc::Op::MsUsers, &ServiceClient::MsUsers, serverOrDomain, out);
    }
    IpxAddress IpxLocalAddress() override {
        // Travels over TCP like an ordinary request, so it does not need the UDP channel that
        // sending and receiving depend on.
        return rpc::Call(exchange_, rpc::Op::IpxLocalAddress, &ServiceClient::IpxLocalAddress);
    }
    Code IpxGetLocalTarget(const IpxAddress& destination, std::array<uint8_t, 6>* immediate,
                           uint16_t* transportTime) override {
        return rpc::Call(exchange_, rpc::Op::IpxGetLocalTarget, &ServiceClient::IpxGetLocalTarget,
                         destination, immediate, transportTime);
    }

private:
    // The exchange function the generic calls use.
    struct Exchange {
        // Points to the client's channel without owning it, so a copy of the Exchange still uses
        // the same connection and sees the same broken state. The pointer is also what lets the
        // const call operator reach the channel's non-const one.
        Channel* channel;
        bool operator()(const std::vector<uint8_t>& request, std::vector<uint8_t>* reply) const {
            return (*channel)(request, reply);
        }
    };
    // A UDP socket connected to the daemon's datagram port, registered with the session token
    // (the daemon acknowledges, so that no datagram sent to us afterwards is missed).
    bool OpenDatagramChannel() {
        // Large enough for an IPv4 or an IPv6 address, whichever family the TCP connection used.
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        if (!channel_.Peer(&peer, &len)) return false;
        // The port sits in a family-specific structure and is stored in network byte order. Only
        // the port is replaced; the address stays that of the daemon.
        if (peer.ss_family == AF_INET)
            reinterpret_cast<sockaddr_in*>(&peer)->sin_port = htons(udpPort_);
        else
            reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port = htons(udpPort_);
        // Non-blocking mode is what ends the loop in Drain: on a blocking socket its last recv
        // would wait for a packet that may never come.
        int fd = ::socket(peer.ss_family, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return false;
        // Connecting a UDP socket exchanges no packets. It fixes the destination for send and
        // makes the system drop datagrams from other addresses.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), len) != 0) {
            ::close(fd);
            return false;
        }
        // The registration looks like a packet from IpxSend without its body: marker, token and
        // the socket number 0. Sending it also shows the daemon which address and port belong to
        // this token.
        std::vector<uint8_t> hello(wire::kDatagramToDaemon, wire::kDatagramToDaemon + 4);
        hello.insert(hello.end(), token_.begin(), token_.end());
        hello.push_back(0);
        hello.push_back(0);
        // Registration or acknowledgement may be lost, so the message is repeated up to five times
        // with 200 ms of waiting each, about one second if nothing answers. Repeating it sends the
        // same bytes, token included.
        for (int attempt = 0; attempt < 5; ++attempt) {
            ::send(fd, hello.data(), hello.size(), 0);
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            uint8_t ack[16];
            ssize_t n = ::recv(fd, ack, sizeof ack, 0);
            // Only a datagram of exactly the four acknowledgement bytes counts; anything else uses
            // up the attempt. udp_ is set here and nowhere else, so other methods never see a
            // socket that was not acknowledged.
            if (n == 4 && std::equal(ack, ack + 4, wire::kDatagramAck)) {
                udp_ = fd;
                return true;
            }
        }
        ::close(fd);
        // With udp_ still -1 the client remains usable for all TCP requests; just the IPX calls
        // that need datagrams fail.
        return false;
    }

    // Moves the datagrams the daemon has sent into the sockets' queues.
    void Drain() {
        if (udp_ < 0) return;
        uint8_t buf[2048];
        for (;;) {
            ssize_t n = ::recv(udp_, buf, sizeof buf, 0);
            // The usual way out: nothing more is waiting. Other receive errors end the loop too
            // and are not reported, since this method has no result.
            if (n < 0) return;
            // Skips what is too short to hold the marker and a full header, or bears another
            // marker. An empty datagram gives n = 0 and is skipped as well, because zero does not
            // mean end of stream on UDP. The cast is sound as negative values have already
            // returned.
            if (size_t(n) < 4 + kIpxHeaderSize ||
                !std::equal(buf, buf + 4, wire::kDatagramToClient))
                continue;
            std::vector<uint8_t> packet(buf + 4, buf + n);
            // Bytes 16 and 17 of an IPX header are the destination socket, high byte first: 0x50
            // 0x12 gives 0x5012, the key under which IpxOpenSocket made the queue. The length
            // check above guarantees that both bytes exist.
            uint16_t socket = uint16_t(packet[16] << 8 | packet[17]);
            auto it = queues_.find(socket);
            // The socket was closed or never opened here, so the packet is dropped rather than
            // creating a queue that nobody reads.
            if (it == queues_.end()) continue;
            it->second.push_back(std::move(packet));
            // Bounds the memory of a socket that is not being read. When packet 257 arrives the
            // oldest one goes, leaving the newest 256.
            if (it->second.size() > 256) it->second.pop_front();
        }
    }

    Channel channel_;
    // Keeps the address of channel_ in this very object, so a RemoteClient has to stay where it
    // was built; ConnectRemoteClient creates it on the heap and hands out only the pointer.
    Exchange exchange_{&channel_};
    std::string identity_;
    uint16_t udpPort_ = 0;
    std::vector<uint8_t> token_;
    int udp_ = -1;
    // Received packets by socket number, without the four-byte marker and oldest first. A key
    // exists exactly while the socket is open on this side.
    std::map<uint16_t, std::deque<std::vector<uint8_t>>> queues_;
};

// Returns a connected descriptor that the caller then owns, or -1 with a reason in *error if error
// is not null. On success *error is left alone.
int ConnectTcp(const std::string& host, uint16_t port, std::string* error) {
    addrinfo hints{};
    // Accepts IPv4 and IPv6 addresses alike; fixing the type to a stream keeps the list from
    // repeating each address for other socket types.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string service = std::to_string(port);
    // getaddrinfo reports through its return value, which is why the text comes from gai_strerror
    // and not from errno.
    if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0) {
        if (error) *error = "cannot resolve " + host + ": " + gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    // Tries the addresses in the order given until one connects. A host with an unreachable IPv6
    // and a working IPv4 address thus still succeeds, on the second pass.
    for (addrinfo* a = list; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
        ::close(fd);
        // Resets the descriptor so that after the last failure fd < 0 reliably means that no
        // address worked.
        fd = -1;
    }
    freeaddrinfo(list);
    if (fd < 0) {
        if (error) *error = "cannot reach qxnetd at " + host + ":" + service;
        return -1;
    }
    int one = 1;
    // Sends small frames at once. With the system's usual batching, a short request could be held
    // back while an earlier segment is unacknowledged, which would slow every call that waits for
    // its reply.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

std::unique_ptr<Client> ConnectRemoteClient(const std::string& host, uint16_t port,
                                            std::string* error, const std::string& logonName) {
    int fd = ConnectTcp(host, port, error);
    if (fd < 0) return nullptr;
    // Ownership of fd passes to the client here, so the failure path below needs no close:
    // destroying the client closes the connection.
    auto client = std::make_unique<RemoteClient>(fd, "tcp:" + host + ":" + std::to_string(port));
    // False covers a lost connection, a reply of the wrong size and a status other than kDone, so
    // the one message below stands for all three.
    if (!client->Hello(logonName)) {
        if (error)
            *error = "qxnetd at " + host + ":" + std::to_string(port) + " refused the connection";
        return nullptr;
    }
    return client;
}

}  // namespace qx::network
