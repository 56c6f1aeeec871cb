// WorkstationSession — one workstation on the network engine: its connections (stations on the
// servers), its registry connection, its file searches and its IPX sockets. The embedded client
// owns one in the workstation's own process; qxnetd owns one per connected workstation (the
// daemon server's client entry). Nothing of the console: the console's own run is
// console::ConsoleSession and net::ConsoleContext.
#pragma once

#include <map>
#include <memory>

#include "bindery.h"
#include "engine.h"
#include "metering_uses.h"  // RequestingStation
#include "service_client.h"

namespace qx::network {

// Most calls start from a ConnId, which Find turns into a Connection, or from registry_, the NT
// store in use. The base class keeps the default connection and the ticket files and reaches the
// servers through the ticket and registry overrides here; its RegInit and RegKill are final, so
// their behaviour is changed through OpenRegistry and RemoveLocalRegistryData. The class declares
// no mutex: ServerStore::mutex guards a server's database connection, not the maps below, so calls
// on one session must not overlap.
class WorkstationSession : public ServiceClient {
public:
    // pid: the process the stations belong to (they end when it dies).
    WorkstationSession(std::shared_ptr<Engine> engine, std::string logonName, int64_t pid);
    // Each station is released in its own try block, so one failing database does not keep the
    // others occupied. NT stations end before the NT connections they stand on, and IPX sockets
    // are closed last, by node. engine_ is a member and so outlives this body, which needs it for
    // the last step.
    ~WorkstationSession() override;

    // A ticket file is taken up only for the network it names, so this text has to stay the same
    // between processes using one directory. Two spellings of the same directory would count as
    // two networks unless the engine's Dir() makes them equal.
    std::string NetworkIdentity() override { return engine_->Dir().string(); }
    Code IssueTicket(ConnId conn, int64_t lifetimeSeconds, std::string* server, std::string* user,
                     std::string* ticket, int64_t* expires) override;
    // The tickets table is keyed by the hash, so a presented ticket has to be hashed exactly as it
    // was at issue to be found. A change to HashTicket would orphan the rows already stored.
    Code ResumeTicket(const std::string& server, const std::string& ticket, ConnId* conn) override;
    Code RevokeTicket(const std::string& server, const std::string& ticket) override;

    std::vector<ServerSummary> Servers() override;
    Code ServerConnections(const std::string& server, std::vector<StationEntry>* out) override;
    void RequesterVersion(uint8_t* major, uint8_t* minor, uint8_t* revision) override;
    Code Attach(const std::string& server, ConnId* conn) override;
    Code Login(ConnId conn, const std::string& name, uint16_t type,
               const std::string& password) override;
    Code Logout(ConnId conn) override;
    Code Detach(ConnId conn) override;
    Code FreeConnectionSlot(ConnId conn, uint16_t disconnectType) override;
    std::vector<ConnId> ConnectionList() override;
    Code ConnectionNumber(ConnId conn, uint16_t* station) override;
    Code ConnectionInformation(ConnId conn, uint16_t station, ConnectionInfo* out) override;
    Code FileServerName(ConnId conn, std::string* name) override;
    Code FileServerInformation(ConnId conn, FileServerInfo* out) override;
    Code OSVersionInfo(ConnId conn, std::array<uint8_t, 128>* out) override;
    Code IsDSServer(ConnId conn, bool* isDS, std::string* treeName) override;
    bool IsDSAuthenticated() override;
    Code SendBroadcast(ConnId conn, const std::string& message,
                       const std::vector<uint16_t>& stations,
                       std::vector<uint8_t>* results) override;
    Code ReceivedBroadcasts(const std::string& server, uint16_t station,
                            std::vector<Broadcast>* out) override;

    Code CreateObject(ConnId conn, const std::string& name, uint16_t type, uint8_t flags,
                      uint8_t security) override;
    Code DeleteObject(ConnId conn, const std::string& name, uint16_t type) override;
    Code CreateUser(ConnId conn, const std::string& name, const std::string& password) override;
    Code RenameObject(ConnId conn, const std::string& oldName, const std::string& newName,
                      uint16_t type) override;
    Code ScanObject(ConnId conn, const std::string& searchName, uint16_t searchType,
                    uint32_t* objectId, ObjectEntry* out) override;
    Code GetObjectName(ConnId conn, uint32_t objectId, std::string* name, uint16_t* type) override;
    Code GetObjectID(ConnId conn, const std::string& name, uint16_t type,
                     uint32_t* objectId) override;
    Code CreateProperty(ConnId conn, const std::string& name, uint16_t type,
                        const std::string& property, uint8_t flags, uint8_t security) override;
    Code DeleteProperty(ConnId conn, const std::string& name, uint16_t type,
                        const std::string& property) override;
    Code ScanProperty(ConnId conn, const std::string& name, uint16_t type,
                      const std::string& searchProperty, uint32_t* sequence,
                      PropertyEntry* out) override;
    Code ReadPropertyValue(ConnId conn, const std::string& name, uint16_t type,
                           const std::string& property, uint8_t segment, Segment* out) override;
    Code WritePropertyValue(ConnId conn, const std::string& name, uint16_t type,
                            const std::string& property, uint8_t segment, const SegmentData& data,
                            uint8_t more) override;
    Code AddObjectToSet(ConnId conn, const std::string& name, uint16_t type,
                        const std::string& property, const std::string& member,
                        uint16_t memberType) override;
    Code DeleteObjectFromSet(ConnId conn, const std::string& name, uint16_t type,
                             const std::string& property, const std::string& member,
                             uint16_t memberType) override;
    Code IsObjectInSet(ConnId conn, const std::string& name, uint16_t type,
                       const std::string& property, const std::string& member,
                       uint16_t memberType) override;
    Code VerifyObjectPassword(ConnId conn, const std::string& name, uint16_t type,
                              const std::string& password) override;
    Code ChangeObjectPassword(ConnId conn, const std::string& name, uint16_t type,
                              const std::string& oldPassword,
                              const std::string& newPassword) override;
    Code ChangeObjectSecurity(ConnId conn, const std::string& name, uint16_t type,
                              uint8_t security) override;
    Code ChangePropertySecurity(ConnId conn, const std::string& name, uint16_t type,
                                const std::string& property, uint8_t security) override;
    Code GetBinderyAccessLevel(ConnId conn, uint8_t* accessLevel, uint32_t* objectId) override;

    Code Request(ConnId conn, uint16_t function, const std::vector<uint8_t>& request,
                 size_t replySize, std::vector<uint8_t>* reply) override;

    Code GetVolumeName(ConnId conn, uint16_t volNum, std::string* name) override;
    Code GetVolumeNumber(ConnId conn, const std::string& name, uint16_t* volNum) override;
    Code ParsePath(const std::string& path, ParsedPath* out) override;
    // The directory is remembered in searchDirs_ and the context carries only its dirId, so a
    // context has meaning only in the session that filled it.
    Code FileSearchInitialize(ConnId conn, uint8_t dirHandle, const std::string& path,
                              SearchContext* ctx, uint8_t* accessRights) override;
    Code FileSearchContinue(ConnId conn, SearchContext* ctx, uint8_t searchAttributes,
                            const std::string& pattern, FileEntry* out) override;
    Code EraseFiles(ConnId conn, uint8_t dirHandle, const std::string& path,
                    uint8_t searchAttributes) override;
    Code ScanFileInformation(ConnId conn, uint8_t dirHandle, const std::string& path,
                             uint8_t searchAttributes, uint16_t* sequence, FileEntry* out) override;
    Code ScanDirectoryInformation(ConnId conn, uint8_t dirHandle, const std::string& path,
                                  uint16_t* sequence, FileEntry* out) override;
    Code CreateDirectory(ConnId conn, uint8_t dirHandle, const std::string& path,
                         uint8_t accessMask) override;
    bool AfpSupported(ConnId conn, uint16_t volNum) override;
    // Ids live in the server's afp_entries table. UNIQUE (volume, path) gives a path one id, and
    // AUTOINCREMENT keeps SQLite from handing the id of a deleted row to another path, so an id a
    // caller has kept cannot come to mean a different file that way.
    Code AfpGetEntryID(ConnId conn, uint8_t dirHandle, const std::string& path,
                       uint32_t* entryId) override;
    Code AfpGetFileInformation(ConnId conn, uint16_t volNum, uint32_t entryId, uint16_t requestMask,
                               const std::string& path, AfpInfo* out) override;

    // RegInit takes up a waiting NT ticket before it gets here. A direct call skips that step and
    // works with whatever ntLogons_ already holds, which may be an anonymous caller.
    Code OpenRegistry(const std::string& server) override;
    // The identity belongs to the pair of session and server: a logon as another user on the same
    // server replaces the ntLogons_ entry and has to end the station in ntStations_, which was
    // opened for the former user.
    Code IssueNtTicket(const std::string& server, const std::string& user,
                       const std::string& password, int64_t lifetimeSeconds,
                       std::string* serverName, std::string* ticket, int64_t* expires) override;
    Code ResumeNtTicket(const std::string& server, const std::string& ticket) override;
    Code RegLogonName(std::string* name) override;
    Code RemoveLocalRegistryData() override;
    Code RegDeInit() override;
    std::vector<std::string> RegConnectedServers() override;
    Code RegCreateObject(const std::string& name, uint16_t type, uint8_t flags, uint8_t security,
                         uint32_t creationTime) override;
    Code RegDeleteObject(const std::string& name, uint16_t type) override;
    Code RegCreateUser(const std::string& name, const std::string& password) override;
    Code RegRenameObject(const std::string& oldName, const std::string& newName, uint16_t type,
                         uint16_t copy) override;
    // The scan flag of ToWindowsCode is meant for walks like this: with it NWCC_NO_SUCH_OBJECT
    // becomes REG_NO_MORE_ITEMS, the normal end of a loop, while a single lookup without it gets
    // REG_NOT_FOUND.
    Code RegScanObject(const std::string& searchName, uint16_t searchType, uint32_t* objectId,
                       ObjectEntry* out) override;
    Code RegGetObjectName(uint32_t objectId, std::string* name, uint16_t* type) override;
    Code RegGetObjectID(const std::string& name, uint16_t type, uint32_t* objectId) override;
    Code RegCreateProperty(const std::string& name, uint16_t type, const std::string& property,
                           uint8_t flags, uint8_t security) override;
    Code RegDeleteProperty(const std::string& name, uint16_t type,
                           const std::string& property) override;
    Code RegScanProperty(const std::string& name, uint16_t type, const std::string& searchProperty,
                         uint32_t* sequence, PropertyEntry* out) override;
    // Some type values are queries rather than stored objects: 0xAFF1 lists a directory through
    // NtDirectoryEntry, 0xC0C0 and 0xC1C1 belong to NtReplication. The listing keeps its place in
    // ntListing_ between calls, so those reads depend on the ones before them.
    Code RegReadPropertyValue(const std::string& name, uint16_t type, const std::string& property,
                              uint8_t segment, Segment* io) override;
    Code RegWritePropertyValue(const std::string& name, uint16_t type, const std::string& property,
                               uint8_t segment, const SegmentData& data, uint8_t more) override;
    Code RegAddObjectToSet(const std::string& name, uint16_t type, const std::string& property,
                           const std::string& member, uint16_t memberType) override;
    Code RegDeleteObjectFromSet(const std::string& name, uint16_t type, const std::string& property,
                                const std::string& member, uint16_t memberType) override;
    Code RegIsObjectInSet(const std::string& name, uint16_t type, const std::string& property,
                          const std::string& member, uint16_t memberType) override;
    Code RegVerifyObjectPassword(const std::string& name, uint16_t type,
                                 const std::string& password) override;
    Code RegChangeObjectPassword(const std::string& name, uint16_t type,
                                 const std::string& oldPassword,
                                 const std::string& newPassword) override;
    Code RegGetBinderyAccessLevel(uint8_t* accessLevel, uint32_t* objectId) override;

    std::vector<std::string> MsNetDomains() override;
    std::vector<std::string> MsNetServers(const std::string& domain) override;
    Code MsUsers(const std::string& serverOrDomain, std::vector<std::string>* out) override;

    Code IpxInitialize() override;
    Code IpxOpenSocket(uint16_t* socket) override;
    Code IpxCloseSocket(uint16_t socket) override;
    IpxAddress IpxLocalAddress() override;
    Code IpxSend(uint16_t socket, const std::vector<uint8_t>& packet) override;
    Code IpxReceive(uint16_t socket, std::vector<uint8_t>* packet) override;
    Code IpxGetLocalTarget(const IpxAddress& destination, std::array<uint8_t, 6>* immediate,
                           uint16_t* transportTime) override;
    void IpxPump() override {}
    // This workstation's IPX node; false before IpxInitialize.
    bool IpxNode(std::array<uint8_t, 6>* node) const {
        // The address exists from construction on, so ipxUp_ decides the answer, not node_. On
        // false *node is left untouched, and the caller must not read it.
        if (ipxUp_) *node = node_;
        return ipxUp_;
    }
    // The reference is good only while this session, or another holder of the shared engine, is
    // alive.
    Engine& GetEngine() { return *engine_; }

private:
    // Server is a plain pointer that this struct does not own. The station number is unique only
    // within that server, so it takes both to name a station.
    struct Connection {
        ServerStore* server = nullptr;
        uint16_t station = 0;
        uint32_t objectId = 0;  // 0 before login
    };
    // Gives null for an unknown id. The pointer leads into conns_ itself, so changes through it
    // last; it survives the insertion of other connections but not the erasure of its own.
    Connection* Find(ConnId conn);
    bool LoggedInTo(const ServerStore* server) const;
    Code NewStation(ServerStore* server, uint32_t objectId, ConnId* conn);
    // Must leave conns_ alone: the destructor calls it while iterating over that map, and erasing
    // the entry here would invalidate the iterator. It may throw; the destructor catches that.
    void ReleaseStation(const Connection& c);
    // Stations are rows in the database and outlast a process that ends without running the
    // destructor. The pid column is what tells such leftovers from stations in use.
    void PurgeDeadStations(ServerStore* server);
    // A login is held twice, in Connection::objectId and in the object_id column of the stations
    // row. Both have to change together, or this session and those reading the table disagree
    // about who is logged in.
    Code SetStationLogin(Connection* c, uint32_t objectId);
    // Runs f(bindery, caller) under the server's lock, turning database failures into 0x89FF.
    template <typename F>
    Code WithBindery(ConnId conn, F f);
    // ServerStore::mutex is recursive, so work done under a server's lock can enter the same
    // server again on the same thread without deadlock.
    template <typename F>
    Code WithRegistry(F f);
    // A volume's files lie in VolumeFolder: server FS1 and volume SYS give servers/FS1/volumes/SYS
    // below the network directory.
    Code ResolveForConnection(ConnId conn, uint8_t dirHandle, const std::string& path,
                              std::string* volume, std::filesystem::path* out);

    // Shared because OpenWorkstations gives one engine to many sessions; it closes when the last
    // holder lets go.
    std::shared_ptr<Engine> engine_;
    std::string logonName_;
    int64_t pid_;
    // Sixteen random bytes as 32 hex digits. The pid cannot tell sessions apart: three
    // workstations opened by one process share a pid_ but have three owners.
    std::string owner_;
    std::map<ConnId, Connection> conns_;
    // Starts at 1, which keeps the first id distinct from 0, the initial value of the base class's
    // default connection.
    ConnId nextConn_ = 1;
    ServerStore* registry_ = nullptr;
    // The workstation's Windows NT identities: the user object it logged on as, per NT server.
    std::map<const ServerStore*, uint32_t> ntLogons_;
    // Who the registry calls on `server` act as (anonymous without a logon there).
    Caller NtCaller(const ServerStore* server) const;
    std::vector<std::string> registryServers_;
    // The workstation's connections to NT servers (session_nt_connections.cpp): one per NT
    // server whose store it opened, numbered by that server, ended with the session.
    std::map<const ServerStore*, uint16_t> ntConnections_;
    void OpenNtConnection(ServerStore* server);
    // Runs after the NT stations have ended, since those stand on these connections. It may throw,
    // and the destructor catches that.
    void CloseNtConnections();
    // The directories of open file searches (dirId = index + 1), each with the server it lies on.
    struct SearchDir {
        const ServerStore* server;
        std::filesystem::path dir;
    };
    // The first search sits at index 0 and has dirId 1, so 0 names no search and must be refused
    // before 1 is subtracted. Erasing an element would shift the later ones: without index 0,
    // dirId 2 would mean what had been the third directory.
    std::vector<SearchDir> searchDirs_;
    // The NT directory query (REG_ReadPropertyValue type 0xAFF1): the directory listed, its
    // pattern and the index of the entry last answered.
    struct NtListing {
        const ServerStore* server = nullptr;
        std::filesystem::path dir;
        std::string pattern;
        // -1 means that no entry has been answered yet, so the one after it is index 0.
        int index = -1;
    };
    // There is one listing per session, so a second directory query takes the place of the first.
    NtListing ntListing_;
    Code NtDirectoryEntry(const std::string& pattern, uint8_t segment, Segment* io);
    // The NT service's license-profile replication, pseudo-objects 0xC0C0 / 0xC1C1
    // (metering_replication.cpp).
    Code NtReplication(const std::string& name, uint16_t type, const std::string& property,
                       uint8_t segment, Segment* io);
    // The workstation's stations on the NT servers' metering services (session_nt_stations.cpp):
    // one per NT server, opened by the first license request of the NT logon there and ended
    // with the session or a logon as another user.
    struct NtStation {
        uint16_t number = 0;
        uint32_t objectId = 0;
    };
    std::map<const ServerStore*, NtStation> ntStations_;
    Code NtLicenseStation(ServerStore* server, RequestingStation* out);
    // Has to remove the server's entry from ntStations_: the destructor calls this on the first
    // entry until the map is empty and would otherwise never finish. That call stands outside a
    // try block, so an exception leaving here would end the process.
    void EndNtStation(const ServerStore* server);
    // Gates both IpxNode and the closing of sockets in the destructor.
    bool ipxUp_ = false;
    std::array<uint8_t, 6> node_{};
    // The destructor does not walk this list; it closes by node_, so a socket opened under another
    // node would stay open.
    std::vector<uint16_t> sockets_;
};

// Maps a bindery completion code onto the Windows error number the NT registry store answers.
Code ToWindowsCode(Code code, bool scan = false);

}  // namespace qx::network
