#include "profiles/profile_record.h"

#include <cstdio>

#include "net/byte_order.h"
#include "profiles/profile_codes.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_messages.h"
#include "profiles/profile_notes.h"
#include "profiles/profile_segments.h"

namespace qx::profiles {
namespace {

net::Segment DefaultIdentification() {
    net::Segment s{};
    net::PutLE16(s.data() + kMaximumOffset, 1);
    net::PutLE16(s.data() + kMinimumOffset, 1);
    return s;
}

// Reads IDENTIFICATION(4), repairing a missing one (maximum 1, minimum 1).
net::Segment Identification(net::ConsoleContext& c, const std::string& name) {
    net::Segment s;
    if (ReadProfileSegment(c, name, IdentificationProperty(c.state()), 1, &s) == 0) return s;
    s = DefaultIdentification();
    CreateAndWriteSegment(c, name, IdentificationProperty(c.state()), s);
    return s;
}

}  // namespace

const char* IdentificationProperty(const state::AppState& state) {
    return state.IsNDS ? kIdentificationNds : kIdentificationBindery;
}

const char* QueueProperty(const state::AppState& state) {
    return state.IsNDS ? kQueueNds : kQueueBindery;
}

bool IsGlobalProfile(net::ConsoleContext& c, const std::string& name) {
    net::Segment s;
    return ReadProfileSegment(c, name, kGlobalMeterProperty, 1, &s) == 0;
}

uint16_t GetProfileMaximum(net::ConsoleContext& c, const std::string& name) {
    if (c.state().IsNDS) {
        net::Segment old;
        if (ReadProfileSegment(c, name, kIdentificationBindery, 1, &old) == 0)
            c.store().DeleteProperty(c.state().CurrentConnection, name.c_str(),
                                     net::kTypeLicenseProfile, kIdentificationBindery);
    }
    return net::GetLE16(Identification(c, name).data() + kMaximumOffset);
}

uint16_t GetProfileMinimum(net::ConsoleContext& c, const std::string& name) {
    return net::GetLE16(Identification(c, name).data() + kMinimumOffset);
}

uint8_t GetQueueHoldTime(net::ConsoleContext& c, const std::string& name) {
    net::Segment s;
    if (ReadProfileSegment(c, name, IdentificationProperty(c.state()), 1, &s) != 0) return 0;
    return s[kQueueHoldOffset];
}

std::string GetProfileNote(net::ConsoleContext& c, const std::string& name, int which) {
    net::Segment s;
    if (which == 1) {
        if (ReadProfileSegment(c, name, IdentificationProperty(c.state()), 1, &s) != 0) return {};
        return SegmentText(s, kNote1Offset, kNote1Field);
    }
    if (ReadProfileSegment(c, name, kSerialNumProperty, 1, &s) != 0) return {};
    return SegmentText(s, kNote2Offset, kNote2Field);
}

uint16_t GetSetAsideMaximum(net::ConsoleContext& c, const std::string& name) {
    auto read = ReadProfileOptions(c, name);
    if (!read) return 0;
    const ProfileOptions options{*read};
    const uint16_t overflow = options.OverflowAlertLevel();
    return overflow ? overflow : options.BlockedMaximum();
}

int16_t GetOverflowAlertLevel(net::ConsoleContext& c, const std::string& name) {
    auto read = ReadProfileOptions(c, name);
    if (!read) return -1;
    const uint16_t overflow = ProfileOptions{*read}.OverflowAlertLevel();
    return overflow ? static_cast<int16_t>(overflow) : int16_t{-1};
}

int CreateProfile(net::ConsoleContext& c, const std::string& name, ::qx::ui::WindowId owner) {
    if (name.empty()) return 1;
    const uint16_t code =
        c.store().CreateObject(c.state().CurrentConnection, name.c_str(), net::kTypeLicenseProfile,
                               net::kStaticFlags, net::kConsoleSecurity);
    if (NameTaken(c.state(), code)) {
        c.Show(kLicenseNameExistsText, name, ui::MessageIcon::Error, ui::MessageButtons::Ok, owner);
        return 1;
    }
    if (code != 0) {
        char text[64];
        std::snprintf(text, sizeof text, kCreateFailedText, code);
        c.Show(text, c.state().Caption, ui::MessageIcon::Error, ui::MessageButtons::Ok, owner);
        return 99;
    }
    CreateAndWriteSegment(c, name, IdentificationProperty(c.state()), DefaultIdentification());
    const net::Segment zero{};
    for (const char* property : {"FN", QueueProperty(c.state()), kDepthProperty, kDepthOutProperty})
        CreateAndWriteSegment(c, name, property, zero);
    return 0;
}

}  // namespace qx::profiles
