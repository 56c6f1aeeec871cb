// The NDS directory mapping as the object store and the start-up see it: the one NDS context of
// the run, switching it between servers, the rights test on the console's container, and the NDS
// road of every object-store operation (same arguments and results as the store's).
//
// NoNdsMapping is the mapping until the NDS work fills one in: it never has a context, so every
// NDS road stays closed and NetWare 4 servers are handled by the bindery road.
#pragma once

#include <cstdint>
#include <string>

#include "net/directory_types.h"

namespace qx::net {

class NdsMapping {
public:
    virtual ~NdsMapping() = default;

    // --- the context ---
    // Creates the context of the run; 0 or an error (then there is no context).
    virtual uint16_t CreateNdsContext() = 0;
    virtual void FreeNdsContext() = 0;
    virtual bool HasContext() const = 0;
    // Switches the context to the server of `conn`: 0, kNdsNotNdsServer (0xAA: not an NDS
    // server, or no context) or an error.
    virtual uint16_t SwitchNdsContext(uint16_t conn) = 0;
    // Switches the context back to the current server after work on another connection: its
    // name context text restored and set again (context key 3).
    virtual void RestoreCurrentContext() = 0;
    // Sets the name context to the initial context of the run, as NDS authentication to a
    // further server needs it.
    virtual void SetInitialNameContext() = 0;
    // Empties the name context: a server without NDS became current.
    virtual void ClearNameContext() = 0;
    // Sets the name context for the steps that follow (the user lists are scanned from
    // BASE_CONTEXT_FOR_UG, or "[Root]"); RestoreCurrentContext sets the user's own back.
    virtual void SetNameContext(const std::string& nameContext) = 0;
    // The rights test of the object store: enough rights on the console's container ("." and the
    // name context, looked up from "[Root]"). Sets the application state's NdsPartialRights.
    virtual bool NdsEffectiveRights() = 0;
    // The server's bindery context (NW_DSGetBinderyContext); 0 and the text, or an error.
    virtual uint16_t GetBinderyContext(uint16_t conn, std::string& binderyContext) = 0;

    // --- the NDS road of the object store ---
    virtual uint16_t CreateObject(uint16_t conn, const char* name, uint16_t type, uint8_t flags,
                                  uint8_t security) = 0;
    virtual uint16_t DeleteObject(uint16_t conn, const char* name, uint16_t type) = 0;
    virtual uint16_t RenameObject(uint16_t conn, const char* oldName, const char* newName,
                                  uint16_t type) = 0;
    virtual uint16_t ScanObject(uint16_t conn, const char* searchName, uint16_t searchType,
                                uint32_t* objectId, ScannedObject* found) = 0;
    virtual uint16_t GetObjectName(uint16_t conn, uint32_t objectId, char* name,
                                   uint16_t* type) = 0;
    virtual uint16_t GetObjectID(uint16_t conn, const char* name, uint16_t type,
                                 uint32_t* objectId) = 0;
    virtual uint16_t CreateProperty(uint16_t conn, const char* name, uint16_t type,
                                    const char* property, uint8_t flags, uint8_t security) = 0;
    virtual uint16_t DeleteProperty(uint16_t conn, const char* name, uint16_t type,
                                    const char* property) = 0;
    virtual uint16_t ScanProperty(uint16_t conn, const char* name, uint16_t type,
                                  const char* searchProperty, uint32_t* sequence,
                                  ScannedProperty* found) = 0;
    virtual uint16_t ReadPropertyValue(uint16_t conn, const char* name, uint16_t type,
                                       const char* property, uint8_t segment, uint8_t* data,
                                       uint8_t* more, uint8_t* flags, uint32_t* iteration) = 0;
    virtual uint16_t WritePropertyValue(uint16_t conn, const char* name, uint16_t type,
                                        const char* property, uint8_t segment, const uint8_t* data,
                                        uint8_t more) = 0;
    virtual uint16_t AddObjectToSet(uint16_t conn, const char* name, uint16_t type,
                                    const char* property, const char* member,
                                    uint16_t memberType) = 0;
    virtual uint16_t DeleteObjectFromSet(uint16_t conn, const char* name, uint16_t type,
                                         const char* property, const char* member,
                                         uint16_t memberType) = 0;
    virtual uint16_t IsObjectInSet(uint16_t conn, const char* name, uint16_t type,
                                   const char* property, const char* member,
                                   uint16_t memberType) = 0;
    virtual uint16_t VerifyObjectPassword(uint16_t conn, const char* name, uint16_t type,
                                          const char* password) = 0;
    virtual uint16_t ChangeObjectPassword(uint16_t conn, const char* name, uint16_t type,
                                          const char* oldPassword, const char* newPassword) = 0;
    // Sets an object's password without the old one (NW_DSGenerateObjectKeyPair): a license
    // profile that never had a password gets an empty one, a failed change is set again.
    virtual uint16_t GenerateObjectKeyPair(uint16_t conn, const char* name, uint16_t type,
                                           const char* password) = 0;
    // The distinguished name of an object ID from the root context, with a leading dot
    // (NW_DSMapIDToName, the context's name context saved and restored around it). A mapping
    // that does not offer it answers 255 and an empty name.
    virtual uint16_t MapIdToDistinguishedName(uint16_t conn, uint32_t objectId, std::string& name) {
        (void)conn;
        (void)objectId;
        name.clear();
        return kNotOffered;
    }
};

// The mapping without NDS: no context is ever created; the context switch answers 0xAA, the
// rights test "not enough", and every road operation 255.
class NoNdsMapping final : public NdsMapping {
public:
    uint16_t CreateNdsContext() override { return kNdsNotNdsServer; }
    void FreeNdsContext() override {}
    bool HasContext() const override { return false; }
    uint16_t SwitchNdsContext(uint16_t) override { return kNdsNotNdsServer; }
    void RestoreCurrentContext() override {}
    void SetInitialNameContext() override {}
    void ClearNameContext() override {}
    void SetNameContext(const std::string&) override {}
    bool NdsEffectiveRights() override { return false; }
    uint16_t GetBinderyContext(uint16_t, std::string& binderyContext) override {
        binderyContext.clear();
        return kNdsNotNdsServer;
    }

    uint16_t CreateObject(uint16_t, const char*, uint16_t, uint8_t, uint8_t) override {
        return kNotOffered;
    }
    uint16_t DeleteObject(uint16_t, const char*, uint16_t) override { return kNotOffered; }
    uint16_t RenameObject(uint16_t, const char*, const char*, uint16_t) override {
        return kNotOffered;
    }
    uint16_t ScanObject(uint16_t, const char*, uint16_t, uint32_t*, ScannedObject*) override {
        return kNotOffered;
    }
    uint16_t GetObjectName(uint16_t, uint32_t, char*, uint16_t*) override { return kNotOffered; }
    uint16_t GetObjectID(uint16_t, const char*, uint16_t, uint32_t*) override {
        return kNotOffered;
    }
    uint16_t CreateProperty(uint16_t, const char*, uint16_t, const char*, uint8_t,
                            uint8_t) override {
        return kNotOffered;
    }
    uint16_t DeleteProperty(uint16_t, const char*, uint16_t, const char*) override {
        return kNotOffered;
    }
    uint16_t ScanProperty(uint16_t, const char*, uint16_t, const char*, uint32_t*,
                          ScannedProperty*) override {
        return kNotOffered;
    }
    uint16_t ReadPropertyValue(uint16_t, const char*, uint16_t, const char*, uint8_t, uint8_t*,
                               uint8_t*, uint8_t*, uint32_t*) override {
        return kNotOffered;
    }
    uint16_t WritePropertyValue(uint16_t, const char*, uint16_t, const char*, uint8_t,
                                const uint8_t*, uint8_t) override {
        return kNotOffered;
    }
    uint16_t AddObjectToSet(uint16_t, const char*, uint16_t, const char*, const char*,
                            uint16_t) override {
        return kNotOffered;
    }
    uint16_t DeleteObjectFromSet(uint16_t, const char*, uint16_t, const char*, const char*,
                                 uint16_t) override {
        return kNotOffered;
    }
    uint16_t IsObjectInSet(uint16_t, const char*, uint16_t, const char*, const char*,
                           uint16_t) override {
        return kNotOffered;
    }
    uint16_t VerifyObjectPassword(uint16_t, const char*, uint16_t, const char*) override {
        return kNotOffered;
    }
    uint16_t ChangeObjectPassword(uint16_t, const char*, uint16_t, const char*,
                                  const char*) override {
        return kNotOffered;
    }
    uint16_t GenerateObjectKeyPair(uint16_t, const char*, uint16_t, const char*) override {
        return kNotOffered;
    }
};

}  // namespace qx::net
