// OPTIONS segment 1 of a license profile: block, overflow, early global request, the
// significant-usage alert, licenses owned, cost per license, suite and the time-restriction
// bitmap. ProfileOptions reads and changes the named fields of one segment; bytes it does not
// name stay as they were read, so a writer reads the segment, changes its fields and writes it
// back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::profiles {

inline constexpr size_t kOptionsBlockOffset = 0;         // uint16: saved maximum, 0 = not blocked
inline constexpr size_t kOptionsOverflowOffset = 4;      // uint16: alert level, 0 = overflow off
inline constexpr size_t kOptionsEarlyRequestOffset = 8;  // uint16: users before the maximum, 0 off
inline constexpr size_t kOptionsDoNotAlertOffset = 12;   // int16: -1 = do not alert, 0 = alert
inline constexpr size_t kOptionsOwnedOffset = 60;        // int16: licenses owned, 0 or -1 = maximum
inline constexpr size_t kOptionsCostOffset = 62;         // uint16: cost per license
inline constexpr size_t kOptionsNdsIdOffset = 80;  // uint32: NDS entry ID kept by the NDS mapping
inline constexpr size_t kOptionsSuiteOffset = 96;  // uint32: 0 none, 1 a suite, else suite's ID
inline constexpr size_t kOptionsTimeOffset = 100;  // 21 bytes: one bit per hour of the week
inline constexpr size_t kOptionsTimeBytes = 21;

inline constexpr uint32_t kSuiteNone = 0;
inline constexpr uint32_t kSuiteOfApplications = 1;
inline constexpr int16_t kOwnedSameAsMaximum = -1;
inline constexpr int kDaysPerWeek = 7;
inline constexpr int kHoursPerDay = 24;

// Bit d*24 + h of the time-restriction bitmap (d 0 = Sunday … 6 = Saturday, h 0 = midnight to
// 1 am … 23), bit n mod 8 of byte n div 8, least significant first.
inline constexpr int TimeRestrictionBit(int day, int hour) { return day * kHoursPerDay + hour; }

struct ProfileOptions {
    net::Segment bytes{};

    uint16_t BlockedMaximum() const;
    void SetBlockedMaximum(uint16_t savedMaximum);
    uint16_t OverflowAlertLevel() const;
    void SetOverflowAlertLevel(uint16_t level);
    uint16_t EarlyRequest() const;
    void SetEarlyRequest(uint16_t users);
    bool DoNotAlert() const;
    void SetDoNotAlert(bool doNotAlert);
    int16_t LicensesOwned() const;  // as stored; 0 and -1 mean "same as the maximum"
    bool OwnedSameAsMaximum() const;
    void SetLicensesOwned(int16_t owned);
    uint16_t CostPerLicense() const;
    void SetCostPerLicense(uint16_t cost);
    uint32_t Suite() const;
    void SetSuite(uint32_t suite);
    // The bitmap by bit number (0…167) and by day and hour.
    bool Restricted(int bit) const;
    void SetRestricted(int bit, bool restricted);
    bool RestrictedHour(int day, int hour) const {
        return Restricted(TimeRestrictionBit(day, hour));
    }
};

// Segment 1 of OPTIONS; nullopt when it cannot be read.
std::optional<net::Segment> ReadProfileOptions(net::ConsoleContext& context,
                                               const std::string& name);
// The options, or, when OPTIONS cannot be read, a new OPTIONS of 128 zero bytes (created and
// written); `created` tells which.
ProfileOptions LoadOrCreateProfileOptions(net::ConsoleContext& context, const std::string& name,
                                          bool* created = nullptr);
// Writes the options as OPTIONS segment 1 (the only one).
uint16_t WriteProfileOptions(net::ConsoleContext& context, const std::string& name,
                             const ProfileOptions& options);

}  // namespace qx::profiles
