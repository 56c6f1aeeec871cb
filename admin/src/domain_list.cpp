/*
 * Keeps a list of domain names in a property of the administration object, one name to a segment.
 * Saving replaces the whole list, and reading walks the segments by number until a read fails.
 * Store results are not reported while saving.
 */
#include "admin/domain_list.h"

#include "admin/admin_object.h"
#include "net/byte_order.h"

namespace qx::admin {

std::vector<std::string> ReadDomainList(net::ConsoleContext& context) {
    std::vector<std::string> names;
    const state::AppState& state = context.state();
    for (int number = 1; number <= 255; ++number) {
        net::Segment segment{};
        if (context.store().ReadPropertyValue(state.CurrentConnection, AdminObjectNameFor(state),
                                              net::kTypeAdminObject, kDomainListProperty,
                                              static_cast<uint8_t>(number), segment.data(), nullptr,
                                              nullptr) != 0)
            break;
        // An empty segment is a gap, not the end of the list.
        if (segment[0] == 0) continue;
        names.emplace_back(reinterpret_cast<const char*>(segment.data()),
                           net::TextFieldEnd(segment.data(), segment.size()));
    }
    return names;
}

void SaveDomainList(net::ConsoleContext& context, const std::vector<std::string>& names) {
    const state::AppState& state = context.state();
    const char* admin = AdminObjectNameFor(state);
    // The old property goes first: ReadDomainList ignores the more-segments flag, so leftover
    // segments of a longer list could be read as names. An empty list leaves no property, which
    // reads back as empty.
    context.store().DeleteProperty(state.CurrentConnection, admin, net::kTypeAdminObject,
                                   kDomainListProperty);
    if (names.empty()) return;
    context.store().CreateProperty(state.CurrentConnection, admin, net::kTypeAdminObject,
                                   kDomainListProperty, net::kSetPropertyFlags,
                                   net::kConsoleSecurity);
    // Segment numbers are one byte and start at 1, so names past the 255th are not stored.
    const std::size_t count = std::min<std::size_t>(names.size(), 255);
    for (std::size_t i = 0; i < count; ++i) {
        net::Segment segment{};
        net::PutTextField(segment.data(), segment.size(), names[i].c_str());
        WriteAdminSegment(context, kDomainListProperty, static_cast<uint8_t>(i + 1), segment,
                          i + 1 == count ? net::kLastSegment : net::kMoreSegments);
    }
}

}  // namespace qx::admin
