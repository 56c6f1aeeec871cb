/*
 * Logs each mapping call and gives back what the test set. Road operations all end in the
 * one-argument Road; context calls bypass it.
 */
#include "net/testing/recording_nds.h"

#include <algorithm>
#include <cstring>

namespace qx::net::testing {

int RecordingNdsMapping::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

uint16_t RecordingNdsMapping::CreateNdsContext() {
    calls.emplace_back("CreateNdsContext");
    return createAnswer;
}

void RecordingNdsMapping::FreeNdsContext() { calls.emplace_back("FreeNdsContext"); }

uint16_t RecordingNdsMapping::SwitchNdsContext(uint16_t conn) {
    calls.push_back("SwitchNdsContext " + std::to_string(conn));
    return context ? switchAnswer : kNdsNotNdsServer;
}

void RecordingNdsMapping::RestoreCurrentContext() { calls.emplace_back("RestoreCurrentContext"); }

bool RecordingNdsMapping::NdsEffectiveRights() {
    calls.emplace_back("NdsEffectiveRights");
    return enoughRights;
}

uint16_t RecordingNdsMapping::GetBinderyContext(uint16_t, std::string& out) {
    calls.emplace_back("GetBinderyContext");
    out = binderyContext;
    return 0;
}

uint16_t RecordingNdsMapping::GetObjectName(uint16_t, uint32_t, char* name, uint16_t*) {
    const uint16_t code = Road("GetObjectName");
    // Writes at most 47 characters and a zero, so `name` must have room for 48 bytes. The name is
    // written even when the road answers an error.
    std::strncpy(name, objectName.c_str(), 47);
    name[47] = '\0';
    return code;
}

uint16_t RecordingNdsMapping::Road(const std::string& operation) {
    calls.push_back(operation);
    // Runs after logging and before `roadAnswer` is read, so the hook finds its own operation last
    // in `calls` and can still change this call's answer.
    if (onRoad) onRoad(operation);
    return roadAnswer;
}

uint16_t RecordingNdsMapping::Road(const std::string& operation, const char* property) {
    // A null property becomes empty text, leaving an entry such as "CreateProperty " with its
    // trailing space.
    propertyCalls.push_back(operation + " " + (property ? property : ""));
    return Road(operation);
}

}  // namespace qx::net::testing
