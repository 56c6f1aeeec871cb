#include "testing/fake_bindery.h"

#include <cstring>
#include <utility>

namespace qx::testing {
namespace {

// Only a lone "*" is a wildcard: "AL*" matches just an object with that literal name. The
// comparison is case sensitive.
bool Matches(const std::string& name, const char* pattern) {
    return std::strcmp(pattern, "*") == 0 || name == pattern;
}

}  // namespace

net::Segment TextSegment(const std::string& text) {
    net::Segment s{};
    // The rest of the segment stays zero. Text that fills the segment or is longer is cut at its
    // size and has no terminating zero.
    std::memcpy(s.data(), text.data(), std::min(text.size(), s.size()));
    return s;
}

FakeBindery::FakeBindery(std::unique_ptr<net::NdsMapping> nds) {
    nw.NW_GetFileServerInformation = [](uint16_t, char* name, uint8_t* major, uint8_t* minor,
                                        uint8_t*, uint16_t*, uint16_t*, uint16_t*, uint16_t*) {
        if (name) std::strcpy(name, "ALPHA");
        if (major) *major = 3;
        if (minor) *minor = 12;
        return uint16_t{0};
    };
    nw.NW_GetBinderyAccessLevel = [](uint16_t, uint8_t* level, uint32_t* id) {
        *level = 0x33;
        if (id) *id = 1;
        return uint16_t{0};
    };
    nw.NW_GetFileServerName = [](uint16_t, char* name) {
        std::strcpy(name, "ALPHA");
        return uint16_t{0};
    };
    nw.NW_CreateObject = [this](uint16_t, const char* name, uint16_t type, uint8_t, uint8_t) {
        if (FindMutable(name, type)) return uint16_t{0x89EE};
        AddObject(name, type);
        return uint16_t{0};
    };
    nw.NW_CreateProperty = [this](uint16_t, const char* name, uint16_t type, const char* property,
                                  uint8_t, uint8_t) {
        Object* o = FindMutable(name, type);
        if (!o) return uint16_t{0x89FC};
        if (o->properties.count(property)) return uint16_t{0x89ED};
        o->properties[property] = {};
        return uint16_t{0};
    };
    nw.NW_DeleteProperty = [this](uint16_t, const char* name, uint16_t type, const char* property) {
        Object* o = FindMutable(name, type);
        if (!o || !o->properties.erase(property)) return uint16_t{0x89FB};
        return uint16_t{0};
    };
    nw.NW_ReadPropertyValue = [this](uint16_t, const char* name, uint16_t type,
                                     const char* property, uint8_t segment, uint8_t* data,
                                     uint8_t* more, uint8_t* flags) {
        Object* o = FindMutable(name, type);
        if (!o) return uint16_t{0x89FC};
        auto p = o->properties.find(property);
        if (p == o->properties.end()) return uint16_t{0x89FB};
        if (segment < 1 || segment > p->second.size()) return uint16_t{0x89EC};
        std::memcpy(data, p->second[segment - 1].data(), 128);
        if (more) *more = segment < p->second.size() ? 0xFF : 0;
        if (flags) *flags = 0;
        return uint16_t{0};
    };
    nw.NW_WritePropertyValue = [this](uint16_t, const char* name, uint16_t type,
                                      const char* property, uint8_t segment, const uint8_t* data,
                                      uint8_t) {
        Object* o = FindMutable(name, type);
        if (!o) return uint16_t{0x89FC};
        auto p = o->properties.find(property);
        if (p == o->properties.end()) return uint16_t{0x89FB};
        if (segment < 1 || segment > p->second.size() + 1) return uint16_t{0x89EC};
        if (segment > p->second.size()) p->second.resize(segment);
        std::memcpy(p->second[segment - 1].data(), data, 128);
        return uint16_t{0};
    };
    nw.NW_ScanObject = [this](uint16_t, const char* pattern, uint16_t type, uint32_t* id,
                              char* name, uint16_t* foundType, uint8_t* hasProperties,
                              uint8_t* flags, uint8_t* security) {
        bool past = *id == 0xFFFFFFFFu;
        for (const Object& o : objects_) {
            if (!past) {
                past = o.id == *id;
                continue;
            }
            if ((type != 0xFFFF && o.type != type) || !Matches(o.name, pattern)) continue;
            *id = o.id;
            if (name) std::strcpy(name, o.name.c_str());
            if (foundType) *foundType = o.type;
            if (hasProperties) *hasProperties = o.properties.empty() ? 0 : 0xFF;
            if (flags) *flags = 0;
            if (security) *security = 0x31;
            return uint16_t{0};
        }
        return uint16_t{0x89FC};
    };
    nw.NW_GetObjectName = [this](uint16_t, uint32_t id, char* name, uint16_t* type) {
        for (const Object& o : objects_)
            if (o.id == id) {
                std::strcpy(name, o.name.c_str());
                if (type) *type = o.type;
                return uint16_t{0};
            }
        return uint16_t{0x89FC};
    };
    nw.NW_GetObjectID = [this](uint16_t, const char* name, uint16_t type, uint32_t* id) {
        const Object* o = Find(name, type);
        if (!o) return uint16_t{0x89FC};
        *id = o->id;
        return uint16_t{0};
    };
    context_ = std::make_unique<net::ConsoleContext>(boxes, hooks, std::move(nds));
    context_->libraries().InstallForTest(nw.Entries(), true, nt.Entries(), false);
    state::AppState& state = context_->state();
    state.CurrentConnection = 1;
    state.ServerName = "ALPHA";
    state.Caption = "Quorumix on Server ALPHA";
    state.HasSupervisorRights = true;
}

uint32_t FakeBindery::AddObject(const std::string& name, uint16_t type) {
    // Ids rise in the order of adding, which is also the order of a scan. Adding the same name and
    // type twice gives two entries, of which Find sees only the first.
    objects_.push_back({name, type, nextId_++, {}});
    return objects_.back().id;
}

void FakeBindery::SetProperty(const std::string& name, uint16_t type, const std::string& property,
                              std::vector<net::Segment> segments) {
    Object* o = FindMutable(name, type);
    if (!o) {
        AddObject(name, type);
        // AddObject returns an id, so the new object is looked up again to reach its properties.
        o = FindMutable(name, type);
    }
    o->properties[property] = std::move(segments);
}

FakeBindery::Object* FakeBindery::FindMutable(const std::string& name, uint16_t type) {
    for (Object& o : objects_)
        if (o.name == name && o.type == type) return &o;
    return nullptr;
}

const FakeBindery::Object* FakeBindery::Find(const std::string& name, uint16_t type) const {
    for (const Object& o : objects_)
        if (o.name == name && o.type == type) return &o;
    return nullptr;
}

}  // namespace qx::testing
