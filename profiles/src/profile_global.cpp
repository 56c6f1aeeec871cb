#include "profiles/profile_global.h"

#include <cstdio>

#include "net/byte_order.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_messages.h"
#include "profiles/profile_names.h"
#include "profiles/profile_segments.h"
#include "profiles/stored_text.h"

namespace qx::profiles {
namespace {

// Read-modify-write of one uint16 of IDENTIFICATION(4) segment 1.
void PutIdentificationWord(net::ConsoleContext& c, const std::string& name, std::size_t offset,
                           uint16_t value) {
    const char* identification = IdentificationProperty(c.state());
    net::Segment segment;
    uint8_t more = net::kLastSegment;
    ReadProfileSegment(c, name, identification, 1, &segment, &more);
    net::PutLE16(segment.data() + offset, value);
    WriteProfileSegment(c, name, identification, 1, segment, more);
}

}  // namespace

void EnableGlobal(net::ConsoleContext& c, const std::string& name) {
    CreateAndWriteSegment(c, name, kGlobalMeterProperty, net::Segment{});
    CountProfileChange(c);
    PutIdentificationWord(c, name, kMinimumOffset, 1);
}

int DisableGlobal(net::ConsoleContext& c, const std::string& name, long editorMaximum,
                  ::qx::ui::WindowId owner) {
    const uint16_t conn = c.state().CurrentConnection;
    if (editorMaximum > kMaximumLimit) {
        char text[192];
        std::snprintf(text, sizeof text, kDisableGlobalAbove1000Text,
                      static_cast<int>(editorMaximum));
        if (c.Show(text, c.state().Caption, ui::MessageIcon::Question, ui::MessageButtons::OkCancel,
                   owner) != ui::MessageAnswer::Ok)
            return 1;
        c.store().DeleteProperty(conn, name.c_str(), net::kTypeLicenseProfile,
                                 kGlobalMeterProperty);
        PutIdentificationWord(c, name, kMaximumOffset, kMaximumLimit);
    } else {
        c.store().DeleteProperty(conn, name.c_str(), net::kTypeLicenseProfile,
                                 kGlobalMeterProperty);
    }
    CountProfileChange(c);
    return 0;
}

void SetGlobalPassword(net::ConsoleContext& c, const std::string& name, const std::string& text) {
    CreateProfileProperty(c, name, kGlobalPasswordProperty);
    net::Segment segment;
    PutStoredText(segment.data(), segment.size(), text);
    WriteProfileSegment(c, name, kGlobalPasswordProperty, 1, segment, net::kLastSegment);
}

std::string GetGlobalPassword(net::ConsoleContext& c, const std::string& name) {
    net::Segment segment;
    if (ReadProfileSegment(c, name, kGlobalPasswordProperty, 1, &segment) != 0) return {};
    return SegmentText(segment, 0, segment.size());
}

}  // namespace qx::profiles
