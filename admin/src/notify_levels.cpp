/*
 * Translates NOTIFY_HOW between its segment and NotifyLevels, and reads and saves it. Reading
 * creates nothing: without a readable segment the caller gets the defaults, and the property comes
 * into being at the first save.
 */
#include "admin/notify_levels.h"

#include <cstring>

#include "admin/admin_object.h"
#include "net/byte_order.h"

namespace qx::admin {

NotifyLevels DefaultNotifyLevels() {
    NotifyLevels levels;
    levels.levels[kNotifyAtOverflow] = true;
    return levels;
}

NotifyLevels DecodeNotifyLevels(const net::Segment& segment) {
    NotifyLevels levels;
    for (int i = 0; i < 3; ++i) {
        // Any nonzero byte counts as on, though saving writes only 1 or 0.
        levels.levels[i] = segment[i] != 0;
        const uint8_t* at = segment.data() + kNotifyPrefixOffsets[i];
        levels.prefixes[i].assign(reinterpret_cast<const char*>(at),
                                  net::TextFieldEnd(at, kNotifyPrefixSize));
    }
    return levels;
}

net::Segment EncodeNotifyLevels(const NotifyLevels& levels) {
    net::Segment segment{};
    for (int i = 0; i < 3; ++i) {
        segment[i] = levels.levels[i] ? 1 : 0;
        const std::string& prefix = levels.prefixes[i];
        // Copies at most 20 bytes, so a 25-byte prefix loses its last 5 and cannot run into the
        // next field. A shorter one is ended by the zeros already in the segment.
        std::memcpy(segment.data() + kNotifyPrefixOffsets[i], prefix.data(),
                    std::min(prefix.size(), kNotifyPrefixSize));
    }
    return segment;
}

NotifyLevels ReadNotifyLevels(net::ConsoleContext& context) {
    net::Segment segment{};
    if (!ReadAdminSegment(context, kNotifyHowProperty, segment)) return DefaultNotifyLevels();
    return DecodeNotifyLevels(segment);
}

void SaveNotifyLevels(net::ConsoleContext& context, const NotifyLevels& levels) {
    const state::AppState& state = context.state();
    // The result is not examined, as the property exists on every save after the first; the write
    // then replaces its segment.
    context.store().CreateProperty(state.CurrentConnection, AdminObjectNameFor(state),
                                   net::kTypeAdminObject, kNotifyHowProperty, net::kStaticFlags,
                                   net::kConsoleSecurity);
    WriteAdminSegment(context, kNotifyHowProperty, 1, EncodeNotifyLevels(levels),
                      net::kLastSegment);
}

}  // namespace qx::admin
