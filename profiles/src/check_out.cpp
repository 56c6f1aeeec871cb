#include "profiles/check_out.h"

#include <cstdio>
#include <cstring>

#include "net/byte_order.h"
#include "net/directory_types.h"
#include "net/nlm_channel.h"
#include "profiles/live_uses.h"
#include "profiles/stored_text.h"

namespace qx::profiles {
namespace {

constexpr std::size_t kPayloadSize = 128;
// Check-out: connection, its login time, 1, the profile; NT: the workstation and the profile.
constexpr std::size_t kOutConnectionAt = 0, kOutLoginAt = 2, kOutMarkerAt = 10, kOutProfileAt = 12,
                      kOutNtWorkstationAt = 20, kOutNtProfileAt = 50;
// Check-in: the user, 4, the profile, the network and node high byte first; NT: the profile.
constexpr std::size_t kInUserAt = 6, kInMarkerAt = 10, kInProfileAt = 12, kInNetworkAt = 16,
                      kInNodeAt = 21, kInNtProfileAt = 60;
// Answered by CheckInLicense itself when the line cannot be parsed; no request has been sent then.
constexpr uint16_t kUnparsable = 0xFF;

// Hexadecimal text into bytes, high byte first (as the NetWare byte-order helpers give them).
bool HexBytes(const std::string& text, uint8_t* out, std::size_t count) {
    // Exactly two digits per byte: "0A1B" with a count of 2 gives 0A 1B. The isxdigit tests are
    // needed because sscanf skips blanks and takes a sign, so " 5" or "+5" would pass as 5. When
    // the answer is false, the first bytes of `out` may already be written.
    if (text.size() != count * 2) return false;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned value = 0;
        if (std::sscanf(text.substr(i * 2, 2).c_str(), "%2x", &value) != 1 ||
            !std::isxdigit(static_cast<unsigned char>(text[i * 2])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i * 2 + 1])))
            return false;
        out[i] = static_cast<uint8_t>(value);
    }
    return true;
}

}  // namespace

uint16_t CheckOutLicense(net::ConsoleContext& context, const std::string& profile,
                         uint32_t profileId, uint16_t number, const ConnectionFacts& facts) {
    uint8_t payload[kPayloadSize] = {};
    net::PutLE16(&payload[kOutConnectionAt], number);
    std::memcpy(&payload[kOutLoginAt], facts.loginTime.data(), facts.loginTime.size());
    net::PutLE16(&payload[kOutMarkerAt], 1);
    net::PutLE32(&payload[kOutProfileAt], profileId);
    if (context.state().IsNT) {
        PutStoredText(&payload[kOutNtWorkstationAt], kOutNtProfileAt - kOutNtWorkstationAt,
                      facts.workstation);
        PutStoredText(&payload[kOutNtProfileAt], kPayloadSize - kOutNtProfileAt, profile);
    }
    return context.nlm().NlmPayloadRequest(context.state().CurrentConnection, net::kNlmCheckOut,
                                           payload, sizeof payload);
}

std::optional<CheckedOutLineParts> ParseCheckedOutLine(const std::string& line, bool nt) {
    if (line.rfind(kCheckedOutPrefix, 0) != 0) return std::nullopt;
    CheckedOutLineParts parts;
    const std::size_t userAt = std::strlen(kCheckedOutPrefix);
    const std::size_t userEnd = line.find('\t', userAt);
    if (userEnd == std::string::npos) return std::nullopt;
    parts.user = line.substr(userAt, userEnd - userAt);
    // Searched from the tab on, so a bracket in the user's name is not taken for the address.
    const std::size_t open = line.find('[', userEnd), close = line.find(']', userEnd);
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    const std::string address = line.substr(open + 1, close - open - 1);
    if (!nt) {
        // "00000001:00001B2C3D4E" gives network 00 00 00 01 and node 00 00 1B 2C 3D 4E.
        const std::size_t colon = address.find(':');
        if (colon == std::string::npos ||
            !HexBytes(address.substr(0, colon), parts.network.data(), 4) ||
            !HexBytes(address.substr(colon + 1), parts.node.data(), 6))
            return std::nullopt;
        return parts;
    }
    if (address.find('.') != std::string::npos) {
        // IPv4: the node is 0000 and the eight hexadecimal digits after the tabs.
        const std::size_t hexAt = line.find_first_not_of('\t', close + 1);
        const std::size_t hexEnd = hexAt == std::string::npos ? hexAt : line.find('\t', hexAt);
        if (hexEnd == std::string::npos ||
            !HexBytes(line.substr(hexAt, hexEnd - hexAt), parts.node.data() + 2, 4))
            return std::nullopt;
        return parts;
    }
    if (!HexBytes(address, parts.node.data(), 6)) return std::nullopt;
    return parts;
}

uint16_t CheckInLicense(net::ConsoleContext& context, const std::string& profile,
                        const std::string& line) {
    const state::AppState& s = context.state();
    const std::optional<CheckedOutLineParts> parts = ParseCheckedOutLine(line, s.IsNT);
    if (!parts) return kUnparsable;
    uint32_t userId = 0, profileId = 0;
    context.store().GetObjectID(s.CurrentConnection, parts->user.c_str(), net::kTypeUser, &userId);
    context.store().GetObjectID(s.CurrentConnection, profile.c_str(), net::kTypeLicenseProfile,
                                &profileId);
    uint8_t payload[kPayloadSize] = {};
    net::PutLE32(&payload[kInUserAt], userId);
    net::PutLE16(&payload[kInMarkerAt], 4);
    net::PutLE32(&payload[kInProfileAt], profileId);
    std::memcpy(&payload[kInNetworkAt], parts->network.data(), parts->network.size());
    std::memcpy(&payload[kInNodeAt], parts->node.data(), parts->node.size());
    if (s.IsNT) PutStoredText(&payload[kInNtProfileAt], kPayloadSize - kInNtProfileAt, profile);
    return context.nlm().NlmPayloadRequest(s.CurrentConnection, net::kNlmCheckIn, payload,
                                           sizeof payload);
}

}  // namespace qx::profiles
