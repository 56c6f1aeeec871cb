#include "profiles/profile_record.h"

#include <cstdio>

#include "net/byte_order.h"

namespace qx::profiles {
namespace {

constexpr uint16_t kType = net::kTypeLicenseProfile;

uint16_t Read(app::ConsoleContext& c, const std::string& name, const char* property,
              net::Segment* segment) {
    segment->fill(0);
    return c.store().ReadPropertyValue(c.state().CurrentConnection, name.c_str(), kType, property,
                                       1, segment->data(), nullptr, nullptr);
}

uint16_t Word(const net::Segment& s, size_t at) {
    return static_cast<uint16_t>(s[at] | (s[at + 1] << 8));
}

// Creates a property and writes its segment 1.
void CreateAndWrite(app::ConsoleContext& c, const std::string& name, const char* property,
                    const net::Segment& segment) {
    const uint16_t conn = c.state().CurrentConnection;
    c.store().CreateProperty(conn, name.c_str(), kType, property, net::kStaticFlags,
                             net::kConsoleSecurity);
    c.store().WritePropertyValue(conn, name.c_str(), kType, property, 1, segment.data(),
                                 net::kLastSegment);
}

net::Segment DefaultIdentification() {
    net::Segment s{};
    s[0] = 1;
    s[126] = 1;
    return s;
}

// Reads IDENTIFICATION(4), repairing a missing one (maximum 1, minimum 1).
net::Segment Identification(app::ConsoleContext& c, const std::string& name) {
    net::Segment s;
    if (Read(c, name, IdentificationProperty(c.state()), &s) == 0) return s;
    s = DefaultIdentification();
    CreateAndWrite(c, name, IdentificationProperty(c.state()), s);
    return s;
}

}  // namespace

const char* IdentificationProperty(const app::AppState& state) {
    return state.IsNDS ? "IDENTIFICATION4" : "IDENTIFICATION";
}

const char* QueueProperty(const app::AppState& state) {
    return state.IsNDS ? "QUEUE4" : "QUEUE";
}

bool IsGlobalProfile(app::ConsoleContext& c, const std::string& name) {
    net::Segment s;
    return Read(c, name, "GLOBAL_METER", &s) == 0;
}

uint16_t GetProfileMaximum(app::ConsoleContext& c, const std::string& name) {
    if (c.state().IsNDS) {
        net::Segment old;
        if (Read(c, name, "IDENTIFICATION", &old) == 0)
            c.store().DeleteProperty(c.state().CurrentConnection, name.c_str(), kType,
                                     "IDENTIFICATION");
    }
    return Word(Identification(c, name), 0);
}

uint16_t GetProfileMinimum(app::ConsoleContext& c, const std::string& name) {
    return Word(Identification(c, name), 126);
}

uint8_t GetQueueHoldTime(app::ConsoleContext& c, const std::string& name) {
    net::Segment s;
    return Read(c, name, IdentificationProperty(c.state()), &s) == 0 ? s[2] : 0;
}

std::string GetProfileNote(app::ConsoleContext& c, const std::string& name, int which) {
    net::Segment s;
    if (which == 1) {
        if (Read(c, name, IdentificationProperty(c.state()), &s) != 0) return {};
        return std::string(reinterpret_cast<const char*>(s.data() + 3),
                           net::TextFieldEnd(s.data() + 3, 120));
    }
    if (Read(c, name, "SERIAL_NUM", &s) != 0) return {};
    return std::string(reinterpret_cast<const char*>(s.data()), net::TextFieldEnd(s.data(), 128));
}

std::optional<net::Segment> ReadProfileOptions(app::ConsoleContext& c, const std::string& name) {
    net::Segment s;
    if (Read(c, name, "OPTIONS", &s) != 0) return std::nullopt;
    return s;
}

uint16_t GetSetAsideMaximum(app::ConsoleContext& c, const std::string& name) {
    auto options = ReadProfileOptions(c, name);
    if (!options) return 0;
    uint16_t overflow = Word(*options, 4);
    return overflow ? overflow : Word(*options, 0);
}

int16_t GetOverflowAlertLevel(app::ConsoleContext& c, const std::string& name) {
    auto options = ReadProfileOptions(c, name);
    if (!options) return -1;
    uint16_t overflow = Word(*options, 4);
    return overflow ? static_cast<int16_t>(overflow) : int16_t{-1};
}

int CreateProfile(app::ConsoleContext& c, const std::string& name) {
    if (name.empty()) return 1;
    const uint16_t code = c.store().CreateObject(c.state().CurrentConnection, name.c_str(), kType,
                                                 net::kStaticFlags, net::kConsoleSecurity);
    if (code == net::kObjectExists) {
        c.Show("License Name entered ALREADY exists.", name, ui::MessageIcon::Error);
        return 1;
    }
    if (code != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "Failure to create new License, code [%X].", code);
        c.Show(text, c.state().Caption, ui::MessageIcon::Error);
        return 99;
    }
    CreateAndWrite(c, name, IdentificationProperty(c.state()), DefaultIdentification());
    const net::Segment zero{};
    for (const char* property : {"FN", QueueProperty(c.state()), "DEPTH", "DEPTH_OUT"})
        CreateAndWrite(c, name, property, zero);
    return 0;
}

}  // namespace qx::profiles
