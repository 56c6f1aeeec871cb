// The object store: every piece of directory data the console reads or writes goes through these
// operations of a NetWare 3 bindery — objects named by (name, type), properties whose values move
// in numbered 128-byte segments. Per call the store picks the road: the NT registry (REG_ entries,
// with one reconnection and one retry), NDS (the NDS mapping), the NetWare bindery (NW_ entries),
// or, when the user lacks the rights to change the bindery, the bindery proxy of the metering NLM.
// Callers only see the 16-bit completion code (0 success; 0x89FB no such property; 255 an
// operation the server kind does not offer).
//
// Names are zero-terminated (objects at most 47 characters, properties at most 15); data buffers
// hold one 128-byte segment (pseudo-objects may use more, as their owners say).
//
// Every operation takes a connection, but ten of them act on the current connection whatever it
// is given (their comments say so): work on another server makes that server current first.
#pragma once

#include <cstdint>
#include <string>

#include "net/directory_types.h"
#include "net/library_loader.h"
#include "net/nds_mapping.h"
#include "net/window_hooks.h"
#include "state/app_state.h"
#include "ui/message_box.h"

namespace qx::net {

struct ProxyFields;

class ObjectStore {
public:
    ObjectStore(state::AppState& state, const ServiceLibraries& libraries, NdsMapping& nds,
                ui::MessageBoxes& boxes, WindowHooks& hooks);

    uint16_t CreateObject(uint16_t conn, const char* name, uint16_t type, uint8_t objectFlags,
                          uint8_t objectSecurity);
    uint16_t DeleteObject(uint16_t conn, const char* name, uint16_t type);
    // On the current connection (AppState::CurrentConnection): `conn` is not used.
    uint16_t RenameObject(uint16_t conn, const char* oldName, const char* newName, uint16_t type);
    // On the current connection (AppState::CurrentConnection): `conn` is not used.
    // NT servers only: copies the object with all its properties in one call. Other server
    // kinds answer 255 without doing anything (callers then copy property by property).
    uint16_t CopyObject(uint16_t conn, const char* sourceName, const char* targetName,
                        uint16_t type);
    // objectId: in the last ID found (kScanStart to begin), out this one's. found may be null.
    uint16_t ScanObject(uint16_t conn, const char* searchName, uint16_t searchType,
                        uint32_t* objectId, ScannedObject* found);
    // On the current connection (AppState::CurrentConnection): `conn` is not used.
    // type: in/out; name receives at most 48 bytes.
    uint16_t GetObjectName(uint16_t conn, uint32_t objectId, char* name, uint16_t* type);
    // On the current connection (AppState::CurrentConnection): `conn` is not used.
    uint16_t GetObjectID(uint16_t conn, const char* name, uint16_t type, uint32_t* objectId);
    uint16_t CreateProperty(uint16_t conn, const char* name, uint16_t type, const char* property,
                            uint8_t propertyFlags, uint8_t propertySecurity);
    // On the current connection (AppState::CurrentConnection): `conn` is not used.
    uint16_t DeleteProperty(uint16_t conn, const char* name, uint16_t type, const char* property);
    // sequence: in the last found (kScanStart to begin), out this one's. found may be null.
    uint16_t ScanProperty(uint16_t conn, const char* name, uint16_t type,
                          const char* searchProperty, uint32_t* sequence, ScannedProperty* found);
    // segment 1…255; data 128 bytes (in and out for pseudo-objects); more and flags may be null;
    // ndsIteration: the NDS iteration handle (callers start it at kScanStart), may be null.
    uint16_t ReadPropertyValue(uint16_t conn, const char* name, uint16_t type, const char* property,
                               uint8_t segment, uint8_t* data, uint8_t* more, uint8_t* flags,
                               uint32_t* ndsIteration = nullptr);
    uint16_t WritePropertyValue(uint16_t conn, const char* name, uint16_t type,
                                const char* property, uint8_t segment, const uint8_t* data,
                                uint8_t more);
    // On the current connection (AppState::CurrentConnection): `conn` is not used.
    uint16_t AddObjectToSet(uint16_t conn, const char* name, uint16_t type, const char* property,
                            const char* member, uint16_t memberType);
    // On the current connection (AppState::CurrentConnection): `conn` is not used.
    uint16_t DeleteObjectFromSet(uint16_t conn, const char* name, uint16_t type,
                                 const char* property, const char* member, uint16_t memberType);
    // On the current connection (AppState::CurrentConnection): `conn` is not used.
    // 0 when the member is in the set.
    uint16_t IsObjectInSet(uint16_t conn, const char* name, uint16_t type, const char* property,
                           const char* member, uint16_t memberType);
    // On the current connection (AppState::CurrentConnection): `conn` is not used.
    // 0 when the password is right; 0x89FB when the object has no password.
    uint16_t VerifyObjectPassword(uint16_t conn, const char* name, uint16_t type,
                                  const char* password);
    // On the current connection (AppState::CurrentConnection): `conn` is not used.
    uint16_t ChangeObjectPassword(uint16_t conn, const char* name, uint16_t type,
                                  const char* oldPassword, const char* newPassword);

    // Re-opens the registry connection to the current NT server; shows text 754 (codes 5, 53)
    // or 755 (code 1114) when that fails. Answers REG_Init's code.
    uint16_t ReconnectRegistry();

    // Whether the user has supervisor-equivalent rights on the server of `conn`. Remembers the
    // last connection tested and its answer.
    bool CheckRights(uint16_t conn);
    // Forgets the remembered rights (done whenever a server becomes current).
    void ClearRightsCache();

private:
    class ForeignNdsScope;

    // Where a change on a NetWare server goes: NDS when the user has the rights and the NDS
    // road is open, else the bindery; without rights a license profile manager still works on
    // NDS for the operations that allow it (managerMayUseNds), everything else goes through
    // the bindery proxy of the metering NLM.
    enum class ChangeRoad { Nds, Bindery, Proxy };
    ChangeRoad RoadOfChange(bool serverIsNds, bool rights, bool managerMayUseNds) const;
    uint16_t Proxy(uint16_t conn, const ProxyFields& fields);

    // The NT road: the REG_ call, and once more after ReconnectRegistry when its code is in the
    // retry range; 1210 without any call while no NT server is chosen (empty server name).
    template <typename Call>
    uint16_t OnRegistry(Call call);
    // The NetWare road's rights test for the changes that name their connection: CheckRights
    // with conn current for the duration.
    bool RightsOn(uint16_t conn);
    bool IsNdsServer(uint16_t conn);
    bool NdsRoadOpen(bool serverIsNds) const;
    bool LicenseManagerNdsRoad() const;

    state::AppState& state_;
    const ServiceLibraries& libraries_;
    NdsMapping& nds_;
    ui::MessageBoxes& boxes_;
    WindowHooks& hooks_;
    uint16_t rightsConnection_ = 0;
    bool rightsAnswer_ = false;
};

// The text of a registry connection refused with `code`: 754 with the server name (codes 5 and
// 53) or 755 (code 1114); empty for every other code.
std::string RegistryRefusalText(uint16_t code, const char* server);

// True for the NT codes after which the store reconnects the registry and retries once:
// 3 <= c <= 59 or c >= 1000, compared as signed 16-bit values.
bool InRegistryRetryRange(uint16_t code);

}  // namespace qx::net
