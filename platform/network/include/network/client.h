// The network seen from one workstation process.
//
// A Client is what the service libraries (libqxnw.so, libqxdll16.so, libqxnt16.so) and the network
// tools stand on: every NW_, IPX_, REG_ and GetMS entry of qxnw.h / qxnt.h is a thin wrapper over
// one call here. OpenClient() gives either an embedded client (the network engine runs in this
// process on the network directory) or a remote client (the same calls travel to qxnetd over
// loopback TCP); both behave alike.
//
// Conventions:
//   * bindery calls take their arguments in the order of qxnw.h and answer its completion codes;
//     object types are in the swapped form of qxnw.h;
//   * output pointers may be null where qxnw.h allows it;
//   * registry (Reg*) calls act on the server opened with RegInit and answer Windows error numbers
//     (qxnt.h);
//   * a Client is used by one thread at a time.
//
// changed: IpxSend in shared mode completes with 0 once the datagram is handed to qxnetd (UDP);
//          0xFE is only answered by the embedded engine. No signature changed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/types.h"
#include "requester/requester_config.h"

namespace qx::network {

// Which network the workstation uses and how: platform/requester owns it.
using RequesterConfig = requester::RequesterConfig;

// Default lifetime of the session ticket left by LeaveSessionTicket.
inline constexpr int64_t kTicketLifetimeSeconds = 12 * 3600;
// The longest lifetime a server grants a ticket, whatever the workstation asks for.
inline constexpr int64_t kMaxTicketLifetimeSeconds = 7 * 24 * 3600;
// NtLogon's lifetime for a logon of this client alone, which leaves no ticket.
inline constexpr int64_t kNtLogonThisClientOnly = 0;

class Client {
public:
    virtual ~Client() = default;

    // ----- the network ---------------------------------------------------------------------
    virtual std::vector<ServerSummary> Servers() = 0;
    // The stations of `server`; 0x897D unless a connection of this workstation is logged in there.
    virtual Code ServerConnections(const std::string& server, std::vector<StationEntry>* out) = 0;

    // ----- connections ----------------------------------------------------------------------
    virtual void RequesterVersion(uint8_t* major, uint8_t* minor, uint8_t* revision) = 0;
    // 0 new connection, NWCC_ALREADY_ATTACHED (conn still set), NWCC_SERVER_UNKNOWN.
    virtual Code Attach(const std::string& server, ConnId* conn) = 0;
    // 0, NWCC_BAD_PASSWORD (0x89DE) wrong password, NWCC_NO_SUCH_OBJECT no such user.
    virtual Code Login(ConnId conn, const std::string& name, uint16_t type,
                       const std::string& password) = 0;
    virtual Code Logout(ConnId conn) = 0;
    virtual Code Detach(ConnId conn) = 0;
    virtual Code FreeConnectionSlot(ConnId conn, uint16_t disconnectType) = 0;
    virtual std::vector<ConnId> ConnectionList() = 0;
    // The workstation's default connection: attached and authenticated from the session ticket
    // on first use. NWCC_NO_DEFAULT when there is no valid ticket for this network.
    virtual Code DefaultConnection(ConnId* conn) = 0;
    virtual Code ConnectionNumber(ConnId conn, uint16_t* station) = 0;
    virtual Code ConnectionInformation(ConnId conn, uint16_t station, ConnectionInfo* out) = 0;
    virtual Code FileServerName(ConnId conn, std::string* name) = 0;
    virtual Code FileServerInformation(ConnId conn, FileServerInfo* out) = 0;
    // 128 bytes; bytes 24-25 licensed connection count (little-endian).
    virtual Code OSVersionInfo(ConnId conn, std::array<uint8_t, 128>* out) = 0;
    virtual Code IsDSServer(ConnId conn, bool* isDS, std::string* treeName) = 0;
    // True when a connection of this workstation is logged in to a NetWare 4 server whose
    // description marks logins as NDS-authenticated.
    virtual bool IsDSAuthenticated() = 0;
    // Sends to the listed stations of conn's server; results get one code each (0 or 0xFF).
    virtual Code SendBroadcast(ConnId conn, const std::string& message,
                               const std::vector<uint16_t>& stations,
                               std::vector<uint8_t>* results) = 0;
    // The messages kept for `station` of `server` (oldest first); 0x897D unless a connection of
    // this workstation is logged in there.
    virtual Code ReceivedBroadcasts(const std::string& server, uint16_t station,
                                    std::vector<Broadcast>* out) = 0;

    // ----- the session ticket -----------------------------------------------------------------
    // Makes the logged-in conn the workstation's default connection for later processes: a random
    // ticket (kept hashed on the server) in a 0600 file of the user's runtime directory.
    virtual Code LeaveSessionTicket(ConnId conn,
                                    int64_t lifetimeSeconds = kTicketLifetimeSeconds) = 0;
    // Revokes the workstation's tickets, the NetWare and the Windows NT one (on the servers and
    // the files). 0 also when there was none.
    virtual Code EndSessionTicket() = 0;
    // Logs the workstation on to the Windows NT server `server` as `user` (a user object of that
    // server's store) and keeps the logon for later processes as a ticket of its own, as
    // LeaveSessionTicket does for a NetWare login. From then on RegInit(server) opens the store
    // and the registry calls act with that user's rights. 0, REG_BAD_PASSWORD (86) for a wrong
    // password or an unknown user, REG_NETPATH_NOT_FOUND (53) for an unknown or non-NT server.
    // With lifetimeSeconds kNtLogonThisClientOnly (0) the logon holds for this client alone
    // and no ticket is left: the workstation's own logon (and later processes) stay as they were
    // (qxnet run and qxnet workload log their stations on this way).
    virtual Code NtLogon(const std::string& server, const std::string& user,
                         const std::string& password,
                         int64_t lifetimeSeconds = kTicketLifetimeSeconds) = 0;

    // ----- bindery (qxnw.h order) ---------------------------------------------------------------
    virtual Code CreateObject(ConnId conn, const std::string& name, uint16_t type, uint8_t flags,
                              uint8_t security) = 0;
    virtual Code DeleteObject(ConnId conn, const std::string& name, uint16_t type) = 0;
    // A user as the network tool makes one, all of it or nothing: the object, its GROUPS_I'M_IN
    // and SECURITY_EQUALS sets, its password (none when empty), its membership of EVERYONE.
    // The codes of the bindery call that refused it.
    virtual Code CreateUser(ConnId conn, const std::string& name, const std::string& password) = 0;
    virtual Code RenameObject(ConnId conn, const std::string& oldName, const std::string& newName,
                              uint16_t type) = 0;
    // *objectId: in the last ID found (0xFFFFFFFF to start), out this one's.
    virtual Code ScanObject(ConnId conn, const std::string& searchName, uint16_t searchType,
                            uint32_t* objectId, ObjectEntry* out) = 0;
    virtual Code GetObjectName(ConnId conn, uint32_t objectId, std::string* name,
                               uint16_t* type) = 0;
    virtual Code GetObjectID(ConnId conn, const std::string& name, uint16_t type,
                             uint32_t* objectId) = 0;
    virtual Code CreateProperty(ConnId conn, const std::string& name, uint16_t type,
                                const std::string& property, uint8_t flags, uint8_t security) = 0;
    virtual Code DeleteProperty(ConnId conn, const std::string& name, uint16_t type,
                                const std::string& property) = 0;
    // *sequence: in the last sequence (0xFFFFFFFF to start), out this one's.
    virtual Code ScanProperty(ConnId conn, const std::string& name, uint16_t type,
                              const std::string& searchProperty, uint32_t* sequence,
                              PropertyEntry* out) = 0;
    virtual Code ReadPropertyValue(ConnId conn, const std::string& name, uint16_t type,
                                   const std::string& property, uint8_t segment, Segment* out) = 0;
    virtual Code WritePropertyValue(ConnId conn, const std::string& name, uint16_t type,
                                    const std::string& property, uint8_t segment,
                                    const SegmentData& data, uint8_t more) = 0;
    virtual Code AddObjectToSet(ConnId conn, const std::string& name, uint16_t type,
                                const std::string& property, const std::string& member,
                                uint16_t memberType) = 0;
    virtual Code DeleteObjectFromSet(ConnId conn, const std::string& name, uint16_t type,
                                     const std::string& property, const std::string& member,
                                     uint16_t memberType) = 0;
    virtual Code IsObjectInSet(ConnId conn, const std::string& name, uint16_t type,
                               const std::string& property, const std::string& member,
                               uint16_t memberType) = 0;
    virtual Code VerifyObjectPassword(ConnId conn, const std::string& name, uint16_t type,
                                      const std::string& password) = 0;
    virtual Code ChangeObjectPassword(ConnId conn, const std::string& name, uint16_t type,
                                      const std::string& oldPassword,
                                      const std::string& newPassword) = 0;
    virtual Code ChangeObjectSecurity(ConnId conn, const std::string& name, uint16_t type,
                                      uint8_t security) = 0;
    virtual Code ChangePropertySecurity(ConnId conn, const std::string& name, uint16_t type,
                                        const std::string& property, uint8_t security) = 0;
    virtual Code GetBinderyAccessLevel(ConnId conn, uint8_t* accessLevel, uint32_t* objectId) = 0;

    // ----- requests to the server (NW_Request) ---------------------------------------------------
    // Function 200 reaches the metering service. *reply is resized to replySize and filled.
    virtual Code Request(ConnId conn, uint16_t function, const std::vector<uint8_t>& request,
                         size_t replySize, std::vector<uint8_t>* reply) = 0;

    // ----- files ---------------------------------------------------------------------------------
    // Paths: "VOL:dir\\sub" (also with '/'), optionally "SERVER/VOL:..."; dirHandle 0 only.
    virtual Code GetVolumeName(ConnId conn, uint16_t volNum, std::string* name) = 0;
    virtual Code GetVolumeNumber(ConnId conn, const std::string& name, uint16_t* volNum) = 0;
    // Splits the path; conn is the attached connection of the named server, else the default.
    virtual Code ParsePath(const std::string& path, ParsedPath* out) = 0;
    virtual Code FileSearchInitialize(ConnId conn, uint8_t dirHandle, const std::string& path,
                                      SearchContext* ctx, uint8_t* accessRights) = 0;
    // NWCC_NO_FILES_FOUND at the end.
    virtual Code FileSearchContinue(ConnId conn, SearchContext* ctx, uint8_t searchAttributes,
                                    const std::string& pattern, FileEntry* out) = 0;
    virtual Code EraseFiles(ConnId conn, uint8_t dirHandle, const std::string& path,
                            uint8_t searchAttributes) = 0;
    virtual Code ScanFileInformation(ConnId conn, uint8_t dirHandle, const std::string& path,
                                     uint8_t searchAttributes, uint16_t* sequence,
                                     FileEntry* out) = 0;
    virtual Code ScanDirectoryInformation(ConnId conn, uint8_t dirHandle, const std::string& path,
                                          uint16_t* sequence, FileEntry* out) = 0;
    virtual Code CreateDirectory(ConnId conn, uint8_t dirHandle, const std::string& path,
                                 uint8_t accessMask) = 0;
    virtual bool AfpSupported(ConnId conn, uint16_t volNum) = 0;
    virtual Code AfpGetEntryID(ConnId conn, uint8_t dirHandle, const std::string& path,
                               uint32_t* entryId) = 0;
    virtual Code AfpGetFileInformation(ConnId conn, uint16_t volNum, uint32_t entryId,
                                       uint16_t requestMask, const std::string& path,
                                       AfpInfo* out) = 0;

    // ----- NT registry store (Windows error numbers) -------------------------------------------
    // Opens the registry connection to `server`: the server's configured answer (0, 0x6969, 5,
    // 53, 1114, 1210, 22102); 53 for an unknown or non-NT server; REG_ACCESS_DENIED (5) when the
    // workstation has not logged on to that server (NtLogon, also from an earlier process). The
    // calls then act with the logged-on user's rights: an administrator of the server (its
    // ADMINISTRATOR, or a user whose SECURITY_EQUALS holds it) everything, anyone else what the
    // store's security bytes give a logged-on user.
    virtual Code RegInit(const std::string& server) = 0;
    virtual Code RegLogonName(std::string* name) = 0;  // the "\0LOGON" form
    // The "\0KILL" form: needs an administrator's NT logon on the local machine's server (else 5).
    virtual Code RegKill() = 0;
    virtual Code RegDeInit() = 0;
    virtual std::vector<std::string> RegConnectedServers() = 0;
    virtual Code RegCreateObject(const std::string& name, uint16_t type, uint8_t flags,
                                 uint8_t security, uint32_t creationTime) = 0;
    virtual Code RegDeleteObject(const std::string& name, uint16_t type) = 0;
    // CreateUser on the NT store (Windows codes).
    virtual Code RegCreateUser(const std::string& name, const std::string& password) = 0;
    virtual Code RegRenameObject(const std::string& oldName, const std::string& newName,
                                 uint16_t type, uint16_t copy) = 0;
    virtual Code RegScanObject(const std::string& searchName, uint16_t searchType,
                               uint32_t* objectId, ObjectEntry* out) = 0;
    virtual Code RegGetObjectName(uint32_t objectId, std::string* name, uint16_t* type) = 0;
    virtual Code RegGetObjectID(const std::string& name, uint16_t type, uint32_t* objectId) = 0;
    virtual Code RegCreateProperty(const std::string& name, uint16_t type,
                                   const std::string& property, uint8_t flags,
                                   uint8_t security) = 0;
    virtual Code RegDeleteProperty(const std::string& name, uint16_t type,
                                   const std::string& property) = 0;
    // Also scans the pseudo-objects "Shares" (0x0808) and "Users" (0x2096).
    virtual Code RegScanProperty(const std::string& name, uint16_t type,
                                 const std::string& searchProperty, uint32_t* sequence,
                                 PropertyEntry* out) = 0;
    // For type 0xABCD (metering service request record) `io` carries the record in and the
    // reply out; "Shares" and "Users" are answered too. Otherwise io is only output.
    virtual Code RegReadPropertyValue(const std::string& name, uint16_t type,
                                      const std::string& property, uint8_t segment,
                                      Segment* io) = 0;
    virtual Code RegWritePropertyValue(const std::string& name, uint16_t type,
                                       const std::string& property, uint8_t segment,
                                       const SegmentData& data, uint8_t more) = 0;
    virtual Code RegAddObjectToSet(const std::string& name, uint16_t type,
                                   const std::string& property, const std::string& member,
                                   uint16_t memberType) = 0;
    virtual Code RegDeleteObjectFromSet(const std::string& name, uint16_t type,
                                        const std::string& property, const std::string& member,
                                        uint16_t memberType) = 0;
    virtual Code RegIsObjectInSet(const std::string& name, uint16_t type,
                                  const std::string& property, const std::string& member,
                                  uint16_t memberType) = 0;
    virtual Code RegVerifyObjectPassword(const std::string& name, uint16_t type,
                                         const std::string& password) = 0;
    virtual Code RegChangeObjectPassword(const std::string& name, uint16_t type,
                                         const std::string& oldPassword,
                                         const std::string& newPassword) = 0;
    virtual Code RegGetBinderyAccessLevel(uint8_t* accessLevel, uint32_t* objectId) = 0;

    // ----- Microsoft network (GetMSNet / GetMSUsers / 0xABBB / 0xABBC) ---------------------------
    virtual std::vector<std::string> MsNetDomains() = 0;
    // The NT servers of a domain or workgroup.
    virtual std::vector<std::string> MsNetServers(const std::string& domain) = 0;
    // The user names of an NT server ("NAME" or "\\\\NAME") or of a domain.
    virtual Code MsUsers(const std::string& serverOrDomain, std::vector<std::string>* out) = 0;

    // ----- IPX -----------------------------------------------------------------------------------
    // The library keeps the event control blocks; here are the sockets and their queues.
    virtual Code IpxInitialize() = 0;  // 0, or 0xFF when IPX is unavailable
    // *socket: in the wanted socket (0 dynamic), out the opened one. 0xFF already open, 0xFE full.
    virtual Code IpxOpenSocket(uint16_t* socket) = 0;
    virtual Code IpxCloseSocket(uint16_t socket) = 0;
    // This workstation's address (socket 0).
    virtual IpxAddress IpxLocalAddress() = 0;
    // packet: 30-byte IPX header (destination set) + data. The source is filled in from `socket`.
    // 0 sent, 0xFF socket not open or packet malformed, 0xFE destination unreachable (embedded
    // mode; through qxnetd the datagram travels over UDP and the send completes with 0).
    virtual Code IpxSend(uint16_t socket, const std::vector<uint8_t>& packet) = 0;
    // The next datagram received on `socket` (header + data): 0, or NWCC_NO_MORE_ENTRIES when
    // none is waiting, 0xFF socket not open. Never blocks.
    virtual Code IpxReceive(uint16_t socket, std::vector<uint8_t>* packet) = 0;
    virtual Code IpxGetLocalTarget(const IpxAddress& destination, std::array<uint8_t, 6>* immediate,
                                   uint16_t* transportTime) = 0;
    // Moves datagrams along (called by IPX_RelinquishControl).
    virtual void IpxPump() = 0;
};

// Opens the client the configuration names. nullptr with a reason in *error when the network
// directory or the daemon cannot be reached.
std::unique_ptr<Client> OpenClient(const RequesterConfig& config, std::string* error);

// `count` workstations of this process at once (a load of many users, qxnet workload): each
// client is a workstation of its own, with its own stations and NT logons. Embedded they share
// one engine on the network directory; through qxnetd each has its own connection to the
// daemon. Empty with a reason in *error when the network cannot be reached.
std::vector<std::unique_ptr<Client>> OpenWorkstations(const RequesterConfig& config, size_t count,
                                                      std::string* error);

}  // namespace qx::network
