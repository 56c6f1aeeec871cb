// An NDS mapping for tests: says whether it has a context, answers the context switch and the
// rights test as told, and records every call ("SwitchNdsContext 7", "ReadPropertyValue", ...).
// Road operations answer `roadAnswer`; those that name a property also record it in
// `propertyCalls` ("CreateProperty IDENTIFICATION4").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "net/nds_mapping.h"

namespace qx::net::testing {

// Operations fall into two groups: context calls log themselves and answer from their own fields,
// while road operations go through Road, which logs, runs `onRoad` and answers `roadAnswer`. A
// road answer of 0 does not fill output arguments: ScanObject, GetObjectID and ScanProperty leave
// theirs untouched, so a test must not expect data from them.
class RecordingNdsMapping final : public NdsMapping {
public:
    // Also governs SwitchNdsContext: when false, the switch answers kNdsNotNdsServer whatever
    // `switchAnswer` holds. CreateNdsContext and FreeNdsContext leave it as it is, so a test that
    // wants it to change must set it.
    bool context = true;
    uint16_t createAnswer = 0;
    uint16_t switchAnswer = 0;
    bool enoughRights = true;
    uint16_t roadAnswer = 0;
    std::string binderyContext;
    std::string objectName = "CN=WORDPERFECT";  // what GetObjectName answers
    std::string distinguishedName;  // what MapIdToDistinguishedName answers (empty: 255)
    // Holds whole entries in call order. SwitchNdsContext and SetNameContext append their
    // argument, so Count must be given the full text, such as "SwitchNdsContext 7".
    std::vector<std::string> calls;
    // Filled only by operations that hand their property to Road. ScanProperty and IsObjectInSet
    // also take a property name but drop it, so they appear in `calls` alone.
    std::vector<std::string> propertyCalls;
    // Called on every road operation (a test may look at the state at that moment).
    std::function<void(const std::string&)> onRoad;
    // Answers ReadPropertyValue on the NDS road when set (fills the segment).
    std::function<uint16_t(const char* property, uint8_t* data)> onRead;

    int Count(const std::string& call) const;

    uint16_t CreateNdsContext() override;
    void FreeNdsContext() override;
    // The one override that leaves no entry in `calls`, so asking for the context does not disturb
    // an expected sequence.
    bool HasContext() const override { return context; }
    uint16_t SwitchNdsContext(uint16_t conn) override;
    void RestoreCurrentContext() override;
    void SetInitialNameContext() override { calls.emplace_back("SetInitialNameContext"); }
    void ClearNameContext() override { calls.emplace_back("ClearNameContext"); }
    void SetNameContext(const std::string& nameContext) override {
        calls.emplace_back("SetNameContext " + nameContext);
    }
    bool NdsEffectiveRights() override;
    uint16_t GetBinderyContext(uint16_t conn, std::string& out) override;
    // Not a road operation: `roadAnswer` and `onRoad` play no part. The output is overwritten even
    // on failure, so an empty `distinguishedName` clears the caller's string and answers
    // kNotOffered.
    uint16_t MapIdToDistinguishedName(uint16_t, uint32_t, std::string& name) override {
        calls.emplace_back("MapIdToDistinguishedName");
        name = distinguishedName;
        return distinguishedName.empty() ? kNotOffered : 0;
    }

    uint16_t CreateObject(uint16_t, const char*, uint16_t, uint8_t, uint8_t) override {
        return Road("CreateObject");
    }
    uint16_t DeleteObject(uint16_t, const char*, uint16_t) override { return Road("DeleteObject"); }
    uint16_t RenameObject(uint16_t, const char*, const char*, uint16_t) override {
        return Road("RenameObject");
    }
    uint16_t ScanObject(uint16_t, const char*, uint16_t, uint32_t*, ScannedObject*) override {
        return Road("ScanObject");
    }
    uint16_t GetObjectName(uint16_t, uint32_t, char* name, uint16_t*) override;
    uint16_t GetObjectID(uint16_t, const char*, uint16_t, uint32_t*) override {
        return Road("GetObjectID");
    }
    uint16_t CreateProperty(uint16_t, const char*, uint16_t, const char* property, uint8_t,
                            uint8_t) override {
        return Road("CreateProperty", property);
    }
    uint16_t DeleteProperty(uint16_t, const char*, uint16_t, const char* property) override {
        return Road("DeleteProperty", property);
    }
    uint16_t ScanProperty(uint16_t, const char*, uint16_t, const char*, uint32_t*,
                          ScannedProperty*) override {
        return Road("ScanProperty");
    }
    uint16_t ReadPropertyValue(uint16_t, const char*, uint16_t, const char* property, uint8_t,
                               uint8_t* data, uint8_t*, uint8_t*, uint32_t*) override {
        // Road runs first so that the read is logged and `onRoad` has run even when `onRead` gives
        // the answer. Its code is then dropped: with `roadAnswer` 5 and an `onRead` returning 0,
        // the caller gets 0.
        const uint16_t code = Road("ReadPropertyValue", property);
        return onRead ? onRead(property, data) : code;
    }
    uint16_t WritePropertyValue(uint16_t, const char*, uint16_t, const char* property, uint8_t,
                                const uint8_t*, uint8_t) override {
        return Road("WritePropertyValue", property);
    }
    uint16_t AddObjectToSet(uint16_t, const char*, uint16_t, const char* property, const char*,
                            uint16_t) override {
        return Road("AddObjectToSet", property);
    }
    uint16_t DeleteObjectFromSet(uint16_t, const char*, uint16_t, const char* property, const char*,
                                 uint16_t) override {
        return Road("DeleteObjectFromSet", property);
    }
    uint16_t IsObjectInSet(uint16_t, const char*, uint16_t, const char*, const char*,
                           uint16_t) override {
        return Road("IsObjectInSet");
    }
    uint16_t VerifyObjectPassword(uint16_t, const char*, uint16_t, const char*) override {
        return Road("VerifyObjectPassword");
    }
    uint16_t ChangeObjectPassword(uint16_t, const char*, uint16_t, const char*,
                                  const char*) override {
        return Road("ChangeObjectPassword");
    }
    uint16_t GenerateObjectKeyPair(uint16_t, const char*, uint16_t, const char*) override {
        return Road("GenerateObjectKeyPair");
    }

private:
    uint16_t Road(const std::string& operation);
    // Adds the entry to `propertyCalls` and then goes on to the plain overload, so one operation
    // is logged in both lists.
    uint16_t Road(const std::string& operation, const char* property);
};

}  // namespace qx::net::testing
