// The object store's road choice. Each operation reads top to bottom as its dispatch:
//   1. (ReadPropertyValue only) the NT variant's registry lists go straight to the registry;
//   2. an NT server takes the registry road, except the NetWare lookups of server addresses;
//   3. a NetWare server: NDS or bindery, the changes guarded by the rights test, and the
//      bindery proxy of the metering NLM when the user lacks the rights.
#include "net/object_store.h"

#include <cstring>
#include <optional>

#include "net/bindery_proxy.h"
#include "qxclock.h"
#include "strings/string_table.h"

namespace qx::net {
namespace {

// These types are looked up in the bindery even when the server at hand is NT or NDS.
bool IsServerListType(uint16_t type) {
    return type == kTypeFileServer || type == kTypeMeteringServer || type == kTypeMeteringServer2;
}

// A null property is allowed and is not the address property.
bool IsNetAddress(const char* property) {
    return property && std::strcmp(property, kNetAddressProperty) == 0;
}

uint32_t CreationTime() { return static_cast<uint32_t>(QxClock_Now()); }

// Removes a leading "CN=" from a name returned by the NDS road.
void StripCommonNameTag(char* name) {
    // "CN=Alpha" becomes "Alpha": six bytes move down, the closing zero among them. The areas
    // overlap, hence memmove.
    if (std::strncmp(name, "CN=", 3) == 0) std::memmove(name, name + 3, std::strlen(name + 3) + 1);
}

}  // namespace

// An empty text means the code has no message of its own, and ReconnectRegistry then shows no box.
std::string RegistryRefusalText(uint16_t code, const char* server) {
    if (code == REG_ACCESS_DENIED || code == REG_NETPATH_NOT_FOUND)
        return res::FormatText(res::IDS_CONNECTION_REGISTRY_WAS_DENIED, server);
    if (code == REG_SERVICE_MISSING) return res::LoadText(res::IDS_REMOTE_REGISTRY_SERVICE_NOT);
    return {};
}

// Tells whether a registry code is worth a reconnect and a second attempt.
bool InRegistryRetryRange(uint16_t code) {
    // Read as signed, codes from 0x8000 up turn negative and are not retried. So 53 and 1000 are
    // retried, while 0, 2, 60 and 0x8801 are returned as they are.
    const int16_t c = static_cast<int16_t>(code);
    return (c >= 3 && c <= 59) || c >= 1000;
}

// Work on the NDS road for a connection other than the current one: the context is switched to
// that connection and a replication target takes the place of the NDS connection override;
// afterwards both are put back for the current server.
class ObjectStore::ForeignNdsScope {
public:
    // switchNow: false when the caller has already switched the context to conn.
    ForeignNdsScope(ObjectStore& store, uint16_t conn, bool switchNow = true)
        : store_(store), active_(conn != store.state_.CurrentConnection) {
        // For the current connection the scope does nothing, here or in the destructor, so callers
        // can create it without asking first.
        if (!active_) return;
        if (switchNow) store_.nds_.SwitchNdsContext(conn);
        // Saved even when no replication target replaces it, because the destructor writes it back
        // in both cases.
        savedOverride_ = store_.state_.NdsConnectionOverride;
        if (store_.state_.ReplicationTargetConnection != 0)
            store_.state_.NdsConnectionOverride = store_.state_.ReplicationTargetConnection;
    }
    // Runs after the return expression has been evaluated, so the NDS call in a return statement
    // still sees the foreign context.
    ~ForeignNdsScope() {
        if (!active_) return;
        store_.nds_.RestoreCurrentContext();
        store_.state_.NdsConnectionOverride = savedOverride_;
    }
    ForeignNdsScope(const ForeignNdsScope&) = delete;
    ForeignNdsScope& operator=(const ForeignNdsScope&) = delete;

private:
    ObjectStore& store_;
    // Decided once at construction. The destructor must not compare again, since CurrentConnection
    // could differ by then.
    bool active_;
    uint16_t savedOverride_ = 0;
};

ObjectStore::ObjectStore(state::AppState& state, const ServiceLibraries& libraries, NdsMapping& nds,
                         ui::MessageBoxes& boxes, WindowHooks& hooks)
    : state_(state), libraries_(libraries), nds_(nds), boxes_(boxes), hooks_(hooks) {}

// ----------------------------------------------------------------------------------------------
// Shared pieces of the roads

template <typename Call>
uint16_t ObjectStore::OnRegistry(Call call) {
    // No NT server chosen yet (NT mode forced at start, before the server dialog): there is no
    // registry to ask, nor one to reconnect to.
    if (state_.ServerName.empty()) return REG_NOT_INITIALISED;
    // The call can run twice, so it must be repeatable. Arguments captured by reference are read
    // again on the second run.
    uint16_t code = call();
    if (!InRegistryRetryRange(code)) return code;
    // The outcome of the reconnect is not looked at: the second call's code is returned, and a
    // failed reconnect may already have shown its box.
    ReconnectRegistry();
    return call();
}

// The current server's answer is taken from the state without a library call; another connection
// is asked every time.
bool ObjectStore::IsNdsServer(uint16_t conn) {
    if (conn == state_.CurrentConnection) return state_.IsNDS;
    return libraries_.nw().NW_IsDSServer(conn, nullptr) == 1;
}

// Being an NDS server is not enough: without a context the operation falls back to the bindery
// calls.
bool ObjectStore::NdsRoadOpen(bool serverIsNds) const { return serverIsNds && nds_.HasContext(); }

// Lets a licence manager work through NDS without supervisor rights. IsNDS describes the current
// server.
bool ObjectStore::LicenseManagerNdsRoad() const {
    return state_.IsLicenseManager && state_.IsNDS && nds_.HasContext();
}

// Makes conn the current connection while the rights are read, because NdsEffectiveRights takes no
// connection argument. The old value must be put back before returning, as the rest of the store
// relies on it.
bool ObjectStore::RightsOn(uint16_t conn) {
    const uint16_t current = state_.CurrentConnection;
    state_.CurrentConnection = conn;
    const bool rights = CheckRights(conn);
    state_.CurrentConnection = current;
    return rights;
}

// Connects to the registry of the current NT server again. Refusals that have a text are shown to
// the user here; the code is returned in either case.
uint16_t ObjectStore::ReconnectRegistry() {
    char server[kObjectNameField] = {};
    // The array starts zeroed and one byte is held back, so the name is terminated even when it is
    // cut.
    std::strncpy(server, state_.ServerName.c_str(), sizeof server - 1);
    const uint16_t code = libraries_.nt().REG_Init(server);
    // A connection that already exists is as good as a new one and shows no message.
    if (code == REG_OK || code == REG_ALREADY_CONNECTED) return code;
    const std::string text = RegistryRefusalText(code, server);
    if (!text.empty()) {
        boxes_.Show({.owner = state_.MainWindow,
                     .text = text,
                     .caption = state_.Caption,
                     .icon = ui::MessageIcon::Error});
    }
    return code;
}

// Answers whether changes may be made directly on the connection. The last NetWare answer is
// remembered for one connection only, so asking about another replaces it.
bool ObjectStore::CheckRights(uint16_t conn) {
    // Connection 0 marks an empty cache and so can never be a hit. A change of user or rights on
    // the same connection goes unseen until ClearRightsCache is called.
    if (conn != 0 && conn == rightsConnection_) return rightsAnswer_;
    // On NT no rights are tested here, and the answer is not cached.
    if (state_.IsNT) return true;

    const NetWareEntries& nw = libraries_.nw();
    uint8_t major = 0;
    // Only the major version is wanted. The call's code is not checked: if major stays 0, the
    // bindery is asked.
    nw.NW_GetFileServerInformation(conn, nullptr, &major, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
    uint8_t accessLevel = 0;
    if (major == 4 && nds_.HasContext()) {
        // The NDS yes or no is put on the bindery's scale, so a single threshold below serves
        // both.
        accessLevel = nds_.NdsEffectiveRights() ? 0x33 : 0;
    } else {
        // Without an NDS context a NetWare 4 server is worked through its bindery, so the
        // bindery's access level is the one that counts.
        uint32_t objectId = 0;
        // A failed query counts as no rights, which sends changes through the proxy instead of a
        // direct call.
        if (nw.NW_GetBinderyAccessLevel(conn, &accessLevel, &objectId) != 0) accessLevel = 0;
    }
    rightsConnection_ = conn;
    // 0x33 is the lowest level that passes; 0x32 and 0x22 do not.
    rightsAnswer_ = accessLevel > 0x32;
    return rightsAnswer_;
}

// Makes the next CheckRights ask the server again.
void ObjectStore::ClearRightsCache() {
    rightsConnection_ = 0;
    rightsAnswer_ = false;
}

// Picks the road of a change on a NetWare server. With rights, an NDS server with a context gives
// Nds, and the same server without a context gives Bindery. Without rights the answer is Proxy,
// except where the operation lets a licence manager use NDS.
ObjectStore::ChangeRoad ObjectStore::RoadOfChange(bool serverIsNds, bool rights,
                                                  bool managerMayUseNds) const {
    if (rights) return NdsRoadOpen(serverIsNds) ? ChangeRoad::Nds : ChangeRoad::Bindery;
    if (managerMayUseNds && LicenseManagerNdsRoad()) return ChangeRoad::Nds;
    return ChangeRoad::Proxy;
}

// Blocks until the NLM has finished; under OS/2 messages are dispatched meanwhile, so window code
// can run during the call.
uint16_t ObjectStore::Proxy(uint16_t conn, const ProxyFields& fields) {
    return RunProxyExchange(libraries_.nw(), conn, fields, state_.RunningUnderOS2, hooks_);
}

// ----------------------------------------------------------------------------------------------
// Objects

uint16_t ObjectStore::CreateObject(uint16_t conn, const char* name, uint16_t type,
                                   uint8_t objectFlags, uint8_t objectSecurity) {
    if (state_.IsNT) {
        return OnRegistry([&] {  // a fresh creation time on the retry
            return libraries_.nt().REG_CreateObject(name, type, objectFlags, objectSecurity,
                                                    CreationTime());
        });
    }
    // Correct only for the current connection; another connection's answer comes from the switch
    // below.
    bool serverIsNds = state_.IsNDS;
    bool switched = false;
    if (conn != state_.CurrentConnection) {
        // The switch doubles as the question: any result but kNdsNotNdsServer counts as an NDS
        // server, and the context is then taken as moved.
        serverIsNds = nds_.SwitchNdsContext(conn) != kNdsNotNdsServer;
        switched = serverIsNds;
    }
    // A context switched for the question is switched back whichever road follows.
    std::optional<ForeignNdsScope> scope;
    // Passing false avoids a second switch. The optional lives to the end of the function, so the
    // context is put back after the bindery and proxy roads too.
    if (switched) scope.emplace(*this, conn, false);

    // Asked after the switch, so for another NDS server the rights are read in that server's
    // context.
    const bool rights = RightsOn(conn);
    switch (RoadOfChange(serverIsNds, rights, /*managerMayUseNds=*/false)) {
        case ChangeRoad::Nds:
            return nds_.CreateObject(conn, name, type, objectFlags, objectSecurity);
        case ChangeRoad::Bindery:
            return libraries_.nw().NW_CreateObject(conn, name, type, objectFlags, objectSecurity);
        case ChangeRoad::Proxy: break;
    }
    // The proxy road is reached only without rights. The name must be shorter than
    // kObjectNameField, or kProxyFieldTooLong comes back and nothing is sent.
    return Proxy(conn, {.operation = ProxyOperation::CreateObject,
                        .name1 = name,
                        .type1 = type,
                        .flags = objectFlags,
                        .security = objectSecurity});
}

uint16_t ObjectStore::DeleteObject(uint16_t conn, const char* name, uint16_t type) {
    if (state_.IsNT)
        return OnRegistry([&] { return libraries_.nt().REG_DeleteObject(name, type); });
    // Both questions are settled before the scope below changes the NDS context.
    const bool serverIsNds = IsNdsServer(conn);
    const bool rights = RightsOn(conn);
    switch (RoadOfChange(serverIsNds, rights, /*managerMayUseNds=*/false)) {
        case ChangeRoad::Nds: {
            // The braces matter: the scope ends with this case, so the context is back before the
            // function is left.
            ForeignNdsScope scope(*this, conn);
            return nds_.DeleteObject(conn, name, type);
        }
        case ChangeRoad::Bindery: return libraries_.nw().NW_DeleteObject(conn, name, type);
        case ChangeRoad::Proxy: break;
    }
    return Proxy(conn, {.operation = ProxyOperation::DeleteObject, .name1 = name, .type1 = type});
}

// The connection argument is ignored: the rename happens on the current server.
uint16_t ObjectStore::RenameObject(uint16_t, const char* oldName, const char* newName,
                                   uint16_t type) {
    if (state_.IsNT) {
        return OnRegistry(
            [&] { return libraries_.nt().REG_RenameObject(oldName, newName, type, 0); });
    }
    const uint16_t current = state_.CurrentConnection;
    // As the server is the current one, the stored IsNDS and HasSupervisorRights are used and no
    // rights query is made.
    switch (RoadOfChange(state_.IsNDS, state_.HasSupervisorRights, /*managerMayUseNds=*/false)) {
        case ChangeRoad::Nds: return nds_.RenameObject(current, oldName, newName, type);
        case ChangeRoad::Bindery:
            return libraries_.nw().NW_RenameObject(current, oldName, newName, type);
        case ChangeRoad::Proxy: break;
    }
    // Old and new names travel in name1 and name2, each bound by the length of an object name
    // field.
    return Proxy(current, {.operation = ProxyOperation::RenameObject,
                           .name1 = oldName,
                           .name2 = newName,
                           .type1 = type});
}

// Copying exists on NT only; a NetWare server gets kNotOffered without any call.
uint16_t ObjectStore::CopyObject(uint16_t, const char* sourceName, const char* targetName,
                                 uint16_t type) {
    if (!state_.IsNT) return kNotOffered;
    // The same library entry as the rename, told apart by the last argument: 1 here, 0 in
    // RenameObject.
    return OnRegistry(
        [&] { return libraries_.nt().REG_RenameObject(sourceName, targetName, type, 1); });
}

// Finds one object per call. The caller keeps objectId between calls, as it carries the position
// of the scan.
uint16_t ObjectStore::ScanObject(uint16_t conn, const char* searchName, uint16_t searchType,
                                 uint32_t* objectId, ScannedObject* found) {
    // A caller that wants only the code may pass null for found; the results then land in the
    // scratch object.
    ScannedObject scratch;
    ScannedObject& out = found ? *found : scratch;
    // Takes the connection as a parameter because on NT the server lists are read from a different
    // connection than the caller's.
    auto onBindery = [&](uint16_t onConn) {
        return libraries_.nw().NW_ScanObject(onConn, searchName, searchType, objectId, out.name,
                                             &out.type, &out.hasProperties, &out.flags,
                                             &out.security);
    };
    const bool serverList = IsServerListType(searchType);
    if (state_.IsNT) {
        // An NT registry is not asked for NetWare servers; the default NetWare connection answers
        // in its place.
        if (serverList) return onBindery(state_.DefaultNetWareConnection);
        return OnRegistry([&] {
            return libraries_.nt().REG_ScanObject(searchName, searchType, objectId, out.name,
                                                  &out.type, &out.hasProperties, &out.flags,
                                                  &out.security);
        });
    }
    // Server list types skip NDS and fall through to the bindery scan below.
    if (NdsRoadOpen(IsNdsServer(conn)) && !serverList) {
        ForeignNdsScope scope(*this, conn);
        return nds_.ScanObject(conn, searchName, searchType, objectId, &out);
    }
    return onBindery(conn);
}

// Resolves an ID on the current server; the connection argument is ignored. On NDS, type is also
// an input, so the caller must set it when looking for a licence profile.
uint16_t ObjectStore::GetObjectName(uint16_t, uint32_t objectId, char* name, uint16_t* type) {
    if (state_.IsNT)
        return OnRegistry([&] { return libraries_.nt().REG_GetObjectName(objectId, name, type); });
    const uint16_t current = state_.CurrentConnection;
    if (NdsRoadOpen(state_.IsNDS)) {
        // Noted before the call, because the call may overwrite the type.
        const bool profile = type && *type == kTypeLicenseProfile;
        const uint16_t code = nds_.GetObjectName(current, objectId, name, type);
        // The name is touched only on success; after a failure the buffer may hold nothing usable.
        if (code == 0 && profile) StripCommonNameTag(name);
        return code;
    }
    return libraries_.nw().NW_GetObjectName(current, objectId, name, type);
}

// The reverse of GetObjectName, also on the current server whatever connection is passed.
uint16_t ObjectStore::GetObjectID(uint16_t, const char* name, uint16_t type, uint32_t* objectId) {
    if (state_.IsNT)
        return OnRegistry([&] { return libraries_.nt().REG_GetObjectID(name, type, objectId); });
    const uint16_t current = state_.CurrentConnection;
    if (NdsRoadOpen(state_.IsNDS)) return nds_.GetObjectID(current, name, type, objectId);
    return libraries_.nw().NW_GetObjectID(current, name, type, objectId);
}

// ----------------------------------------------------------------------------------------------
// Properties

uint16_t ObjectStore::CreateProperty(uint16_t conn, const char* name, uint16_t type,
                                     const char* property, uint8_t propertyFlags,
                                     uint8_t propertySecurity) {
    if (state_.IsNT) {
        return OnRegistry([&] {
            return libraries_.nt().REG_CreateProperty(name, type, property, propertyFlags,
                                                      propertySecurity);
        });
    }
    const bool serverIsNds = IsNdsServer(conn);
    const bool rights = RightsOn(conn);
    // Unlike creating an object, creating a property is open to a licence manager on NDS without
    // supervisor rights.
    switch (RoadOfChange(serverIsNds, rights, /*managerMayUseNds=*/true)) {
        case ChangeRoad::Nds: {
            ForeignNdsScope scope(*this, conn);
            return nds_.CreateProperty(conn, name, type, property, propertyFlags, propertySecurity);
        }
        case ChangeRoad::Bindery:
            return libraries_.nw().NW_CreateProperty(conn, name, type, property, propertyFlags,
                                                     propertySecurity);
        case ChangeRoad::Proxy: break;
    }
    // This operation carries the property in text1, where the other property operations use name2.
    // The length limit is therefore kSegmentSize instead of kObjectNameField.
    return Proxy(conn, {.operation = ProxyOperation::CreateProperty,
                        .name1 = name,
                        .type1 = type,
                        .flags = propertyFlags,
                        .security = propertySecurity,
                        .text1 = property});
}

// Works on the current server only, so no scope is needed for the NDS call.
uint16_t ObjectStore::DeleteProperty(uint16_t, const char* name, uint16_t type,
                                     const char* property) {
    if (state_.IsNT) {
        return OnRegistry([&] { return libraries_.nt().REG_DeleteProperty(name, type, property); });
    }
    const uint16_t current = state_.CurrentConnection;
    switch (RoadOfChange(state_.IsNDS, state_.HasSupervisorRights, /*managerMayUseNds=*/true)) {
        case ChangeRoad::Nds: return nds_.DeleteProperty(current, name, type, property);
        case ChangeRoad::Bindery:
            return libraries_.nw().NW_DeleteProperty(current, name, type, property);
        case ChangeRoad::Proxy: break;
    }
    // The object goes in name1 and the property in name2.
    return Proxy(current, {.operation = ProxyOperation::DeleteProperty,
                           .name1 = name,
                           .name2 = property,
                           .type1 = type});
}

// Steps through an object's properties. The caller's sequence carries the position from one call
// to the next.
uint16_t ObjectStore::ScanProperty(uint16_t conn, const char* name, uint16_t type,
                                   const char* searchProperty, uint32_t* sequence,
                                   ScannedProperty* found) {
    // As in ScanObject, a null found discards the details and keeps the code.
    ScannedProperty scratch;
    ScannedProperty& out = found ? *found : scratch;
    if (state_.IsNT) {
        return OnRegistry([&] {
            return libraries_.nt().REG_ScanProperty(name, type, searchProperty, sequence, out.name,
                                                    &out.flags, &out.security, &out.hasValue,
                                                    &out.moreProperties);
        });
    }
    // Entries of these server types are read from the bindery even when NDS is open.
    const bool serverEntry = type == kTypeFileServer || type == kTypeMeteringServer;
    if (NdsRoadOpen(IsNdsServer(conn)) && !serverEntry) {
        ForeignNdsScope scope(*this, conn);
        return nds_.ScanProperty(conn, name, type, searchProperty, sequence, &out);
    }
    return libraries_.nw().NW_ScanProperty(conn, name, type, searchProperty, sequence, out.name,
                                           &out.flags, &out.security, &out.hasValue,
                                           &out.moreProperties);
}

// Reads one segment of a value into data. On NetWare it needs no rights test, since nothing is
// changed.
uint16_t ObjectStore::ReadPropertyValue(uint16_t conn, const char* name, uint16_t type,
                                        const char* property, uint8_t segment, uint8_t* data,
                                        uint8_t* more, uint8_t* flags, uint32_t* ndsIteration) {
    // Callers may pass null for more and flags; the roads below then still get valid pointers.
    uint8_t moreScratch = 0, flagsScratch = 0;
    if (!more) more = &moreScratch;
    if (!flags) flags = &flagsScratch;
    const NtEntries& nt = libraries_.nt();

    // Tested before IsNT, so these lists are available while a NetWare server is current. Leaving
    // out OnRegistry means no server name is needed and no reconnect is tried.
    if (state_.NtLibraryIsNtVariant &&
        (type == kTypeRegistryNetworkList || type == kTypeRegistryDomainServers))
        return nt.REG_ReadPropertyValue(name, type, property, segment, data, more, flags);

    const bool netAddress = IsNetAddress(property);
    if (state_.IsNT) {
        if (netAddress) {
            // On NT the caller's connection is not used for addresses; the default NetWare
            // connection is.
            return libraries_.nw().NW_ReadPropertyValue(state_.DefaultNetWareConnection, name, type,
                                                        property, segment, data, more, flags);
        }
        return OnRegistry([&] {
            return nt.REG_ReadPropertyValue(name, type, property, segment, data, more, flags);
        });
    }
    if (NdsRoadOpen(IsNdsServer(conn)) && !netAddress) {
        // Without an iteration from the caller, each call starts a new NDS read. To continue a
        // long value, the caller must pass its own variable and keep it between segments.
        uint32_t iterationScratch = kScanStart;
        ForeignNdsScope scope(*this, conn);
        return nds_.ReadPropertyValue(conn, name, type, property, segment, data, more, flags,
                                      ndsIteration ? ndsIteration : &iterationScratch);
    }
    return libraries_.nw().NW_ReadPropertyValue(conn, name, type, property, segment, data, more,
                                                flags);
}

// Writes one segment; more tells the receiver whether further segments follow.
uint16_t ObjectStore::WritePropertyValue(uint16_t conn, const char* name, uint16_t type,
                                         const char* property, uint8_t segment, const uint8_t* data,
                                         uint8_t more) {
    if (state_.IsNT) {
        return OnRegistry([&] {
            return libraries_.nt().REG_WritePropertyValue(name, type, property, segment, data,
                                                          more);
        });
    }
    const bool serverIsNds = IsNdsServer(conn);
    const bool rights = RightsOn(conn);
    switch (RoadOfChange(serverIsNds, rights, /*managerMayUseNds=*/true)) {
        case ChangeRoad::Nds: {
            ForeignNdsScope scope(*this, conn);
            return nds_.WritePropertyValue(conn, name, type, property, segment, data, more);
        }
        case ChangeRoad::Bindery:
            return libraries_.nw().NW_WritePropertyValue(conn, name, type, property, segment, data,
                                                         more);
        case ChangeRoad::Proxy: break;
    }
    // The proxy copies a full kSegmentSize bytes from data, so a shorter buffer would be read past
    // its end.
    return Proxy(conn, {.operation = ProxyOperation::WritePropertyValue,
                        .name1 = name,
                        .name2 = property,
                        .type1 = type,
                        .segment = segment,
                        .more = more,
                        .data1 = data});
}

// ----------------------------------------------------------------------------------------------
// Sets

uint16_t ObjectStore::AddObjectToSet(uint16_t, const char* name, uint16_t type,
                                     const char* property, const char* member,
                                     uint16_t memberType) {
    // A member is identified by name and type together, on NT as on the other roads.
    if (state_.IsNT) {
        return OnRegistry([&] {
            return libraries_.nt().REG_AddObjectToSet(name, type, property, member, memberType);
        });
    }
    const uint16_t current = state_.CurrentConnection;
    switch (RoadOfChange(state_.IsNDS, state_.HasSupervisorRights, /*managerMayUseNds=*/true)) {
        case ChangeRoad::Nds:
            return nds_.AddObjectToSet(current, name, type, property, member, memberType);
        case ChangeRoad::Bindery:
            return libraries_.nw().NW_AddObjectToSet(current, name, type, property, member,
                                                     memberType);
        case ChangeRoad::Proxy: break;
    }
    // Fills all three name fields: the object, its set property and the member. Each has its own
    // length limit, and one name too long stops the whole request.
    return Proxy(current, {.operation = ProxyOperation::AddObjectToSet,
                           .name1 = name,
                           .name2 = property,
                           .name3 = member,
                           .type1 = type,
                           .type2 = memberType});
}

uint16_t ObjectStore::DeleteObjectFromSet(uint16_t, const char* name, uint16_t type,
                                          const char* property, const char* member,
                                          uint16_t memberType) {
    if (state_.IsNT) {
        return OnRegistry([&] {
            return libraries_.nt().REG_DeleteObjectFromSet(name, type, property, member,
                                                           memberType);
        });
    }
    // The set is changed on the current server, whatever connection the caller gives.
    const uint16_t current = state_.CurrentConnection;
    switch (RoadOfChange(state_.IsNDS, state_.HasSupervisorRights, /*managerMayUseNds=*/true)) {
        case ChangeRoad::Nds:
            return nds_.DeleteObjectFromSet(current, name, type, property, member, memberType);
        case ChangeRoad::Bindery:
            return libraries_.nw().NW_DeleteObjectFromSet(current, name, type, property, member,
                                                          memberType);
        case ChangeRoad::Proxy: break;
    }
    // The same fields as in AddObjectToSet; only the operation number tells the NLM to remove the
    // member.
    return Proxy(current, {.operation = ProxyOperation::DeleteObjectFromSet,
                           .name1 = name,
                           .name2 = property,
                           .name3 = member,
                           .type1 = type,
                           .type2 = memberType});
}

// A query, so without a rights test and without the proxy. The answer is the returned code itself.
uint16_t ObjectStore::IsObjectInSet(uint16_t, const char* name, uint16_t type, const char* property,
                                    const char* member, uint16_t memberType) {
    if (state_.IsNT) {
        return OnRegistry([&] {
            return libraries_.nt().REG_IsObjectInSet(name, type, property, member, memberType);
        });
    }
    const uint16_t current = state_.CurrentConnection;
    // NDS is used only with a context; otherwise the same question goes to the bindery of the
    // current server.
    if (NdsRoadOpen(state_.IsNDS))
        return nds_.IsObjectInSet(current, name, type, property, member, memberType);
    return libraries_.nw().NW_IsObjectInSet(current, name, type, property, member, memberType);
}

// ----------------------------------------------------------------------------------------------
// Passwords

uint16_t ObjectStore::VerifyObjectPassword(uint16_t, const char* name, uint16_t type,
                                           const char* password) {
    if (state_.IsNT) {
        // The translation sits inside the repeated call, so OnRegistry judges the translated code
        // and the second attempt is translated too.
        auto verify = [&]() -> uint16_t {
            const uint16_t code = libraries_.nt().REG_VerifyObjectPassword(name, type, password);
            return code == REG_NOT_FOUND ? kNoSuchProperty : code;  // the object has no password
        };
        return OnRegistry(verify);
    }
    const uint16_t current = state_.CurrentConnection;
    // Nothing is changed here, yet the check follows the road of a change: a user without rights
    // has the NLM verify the password.
    switch (RoadOfChange(state_.IsNDS, state_.HasSupervisorRights, /*managerMayUseNds=*/true)) {
        case ChangeRoad::Nds: return nds_.VerifyObjectPassword(current, name, type, password);
        case ChangeRoad::Bindery:
            return libraries_.nw().NW_VerifyObjectPassword(current, name, type, password);
        case ChangeRoad::Proxy: break;
    }
    // The password goes in text1 and must be shorter than kSegmentSize; a longer one is refused,
    // not cut.
    return Proxy(current, {.operation = ProxyOperation::VerifyObjectPassword,
                           .name1 = name,
                           .type1 = type,
                           .text1 = password});
}

uint16_t ObjectStore::ChangeObjectPassword(uint16_t, const char* name, uint16_t type,
                                           const char* oldPassword, const char* newPassword) {
    if (state_.IsNT) {
        return OnRegistry([&] {
            // On NT both passwords are passed to the library, and a retry after a reconnect sends
            // them again.
            return libraries_.nt().REG_ChangeObjectPassword(name, type, oldPassword, newPassword);
        });
    }
    const uint16_t current = state_.CurrentConnection;
    // A licence manager may use NDS here without supervisor rights, as in VerifyObjectPassword.
    switch (RoadOfChange(state_.IsNDS, state_.HasSupervisorRights, /*managerMayUseNds=*/true)) {
        case ChangeRoad::Nds:
            return nds_.ChangeObjectPassword(current, name, type, oldPassword, newPassword);
        case ChangeRoad::Bindery:
            return libraries_.nw().NW_ChangeObjectPassword(current, name, type, oldPassword,
                                                           newPassword);
        case ChangeRoad::Proxy: break;
    }
    // Old and new passwords take text1 and text2. Both are checked before sending, so the NLM
    // never gets a shortened new password.
    return Proxy(current, {.operation = ProxyOperation::ChangeObjectPassword,
                           .name1 = name,
                           .type1 = type,
                           .text1 = oldPassword,
                           .text2 = newPassword});
}

}  // namespace qx::net
