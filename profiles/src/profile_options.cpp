#include "profiles/profile_options.h"

#include "net/byte_order.h"
#include "profiles/profile_names.h"
#include "profiles/profile_segments.h"

namespace qx::profiles {

uint16_t ProfileOptions::BlockedMaximum() const {
    return net::GetLE16(bytes.data() + kOptionsBlockOffset);
}
void ProfileOptions::SetBlockedMaximum(uint16_t v) {
    net::PutLE16(bytes.data() + kOptionsBlockOffset, v);
}
uint16_t ProfileOptions::OverflowAlertLevel() const {
    return net::GetLE16(bytes.data() + kOptionsOverflowOffset);
}
void ProfileOptions::SetOverflowAlertLevel(uint16_t v) {
    net::PutLE16(bytes.data() + kOptionsOverflowOffset, v);
}
uint16_t ProfileOptions::EarlyRequest() const {
    return net::GetLE16(bytes.data() + kOptionsEarlyRequestOffset);
}
void ProfileOptions::SetEarlyRequest(uint16_t v) {
    net::PutLE16(bytes.data() + kOptionsEarlyRequestOffset, v);
}
// Just 0xFFFF reads as set; any other stored value, 1 included, counts as off.
bool ProfileOptions::DoNotAlert() const {
    return net::GetLE16(bytes.data() + kOptionsDoNotAlertOffset) == 0xFFFF;
}
void ProfileOptions::SetDoNotAlert(bool v) {
    net::PutLE16(bytes.data() + kOptionsDoNotAlertOffset, v ? 0xFFFF : 0);
}
int16_t ProfileOptions::LicensesOwned() const {
    return static_cast<int16_t>(net::GetLE16(bytes.data() + kOptionsOwnedOffset));
}
// A zero count, as in a field never filled in, means the same as the explicit mark.
bool ProfileOptions::OwnedSameAsMaximum() const {
    const int16_t owned = LicensesOwned();
    return owned == 0 || owned == kOwnedSameAsMaximum;
}
void ProfileOptions::SetLicensesOwned(int16_t v) {
    net::PutLE16(bytes.data() + kOptionsOwnedOffset, static_cast<uint16_t>(v));
}
uint16_t ProfileOptions::CostPerLicense() const {
    return net::GetLE16(bytes.data() + kOptionsCostOffset);
}
void ProfileOptions::SetCostPerLicense(uint16_t v) {
    net::PutLE16(bytes.data() + kOptionsCostOffset, v);
}
uint32_t ProfileOptions::Suite() const { return net::GetLE32(bytes.data() + kOptionsSuiteOffset); }
void ProfileOptions::SetSuite(uint32_t v) { net::PutLE32(bytes.data() + kOptionsSuiteOffset, v); }

// Bits are counted from the lowest one of each byte: bit 26 lies in byte 26 / 8 = 3 of the time
// table at position 26 % 8 = 2, so its mask is 4. A number outside the week reads as not
// restricted.
bool ProfileOptions::Restricted(int bit) const {
    if (bit < 0 || bit >= kDaysPerWeek * kHoursPerDay) return false;
    return (bytes[kOptionsTimeOffset + bit / 8] >> (bit % 8)) & 1;
}

void ProfileOptions::SetRestricted(int bit, bool restricted) {
    // Ignoring numbers outside the week keeps the write below inside the time table.
    if (bit < 0 || bit >= kDaysPerWeek * kHoursPerDay) return;
    uint8_t& byte = bytes[kOptionsTimeOffset + bit / 8];
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    // The operators work on int, hence the casts back to a byte. The other seven hours in the byte
    // keep their bits.
    byte = restricted ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

std::optional<net::Segment> ReadProfileOptions(net::ConsoleContext& c, const std::string& name) {
    net::Segment s;
    if (ReadProfileSegment(c, name, kOptionsProperty, 1, &s) != 0) return std::nullopt;
    return s;
}

ProfileOptions LoadOrCreateProfileOptions(net::ConsoleContext& c, const std::string& name,
                                          bool* created) {
    ProfileOptions options;
    if (auto read = ReadProfileOptions(c, name)) {
        options.bytes = *read;
        if (created) *created = false;
        return options;
    }
    CreateAndWriteSegment(c, name, kOptionsProperty, options.bytes);
    if (created) *created = true;
    return options;
}

uint16_t WriteProfileOptions(net::ConsoleContext& c, const std::string& name,
                             const ProfileOptions& options) {
    return WriteProfileSegment(c, name, kOptionsProperty, 1, options.bytes, net::kLastSegment);
}

}  // namespace qx::profiles
