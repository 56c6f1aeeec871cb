#include "profiles/options_page.h"

#include <cstdlib>

#include "net/directory_types.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_record.h"
#include "profiles/profile_segments.h"

namespace qx::profiles {
namespace {

// A server never holds more profiles than this; the scans stop here at the latest.
constexpr int kMaxScannedProfiles = 10000;

uint32_t SuiteChosen(net::ConsoleContext& c, const OptionsChoices& choices) {
    if (!choices.suiteOption) return kSuiteNone;
    if (choices.suiteOfApplications) return kSuiteOfApplications;
    if (choices.suiteMember.empty()) return kSuiteNone;
    uint32_t id = 0;
    if (c.store().GetObjectID(c.state().CurrentConnection, choices.suiteMember.c_str(),
                              net::kTypeLicenseProfile, &id) != 0)
        return kSuiteNone;
    return id;
}

// An option's number in 16 bits; nullopt for one they cannot hold.
std::optional<uint16_t> OptionWord(const std::string& text) {
    const long n = OptionNumber(text);
    if (n < 0 || n > kOptionNumberLimit) return std::nullopt;
    return static_cast<uint16_t>(n);
}

}  // namespace

// Stops at the first character that is not part of a number: "12 users" gives 12, and text without
// a leading number gives 0.
long OptionNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

LoadedOptions LoadProfileOptions(net::ConsoleContext& c, const std::string& name) {
    LoadedOptions loaded;
    loaded.options = LoadOrCreateProfileOptions(c, name, &loaded.created);
    loaded.global = IsGlobalProfile(c, name);
    const uint32_t suite = loaded.options.Suite();
    if (suite != kSuiteNone && suite != kSuiteOfApplications) {
        char found[48] = {};
        uint16_t type = net::kTypeLicenseProfile;
        if (c.store().GetObjectName(c.state().CurrentConnection, suite, found, &type) == 0 &&
            found[0] != '\0')
            loaded.suiteName = found;
    }
    return loaded;
}

void SaveProfileOptions(net::ConsoleContext& c, const std::string& name,
                        const OptionsChoices& choices) {
    const std::optional<net::Segment> read = ReadProfileOptions(c, name);
    if (!read) return;
    ProfileOptions o{*read};

    // Blocking keeps the maximum in force in bytes 0-1 and refuses every request. A maximum
    // the editor wrote in this visit (after unblocking) is the one in force: unblocking does not
    // put the saved one back over it, and blocking again saves it.
    const uint16_t saved = o.BlockedMaximum();
    if (choices.blocked && (saved == 0 || choices.maximumWritten)) {
        o.SetBlockedMaximum(GetProfileMaximum(c, name));
        SetProfileMaximum(c, name, 0);
        CountProfileChange(c);
    } else if (!choices.blocked && saved != 0) {
        o.SetBlockedMaximum(0);
        if (!choices.maximumWritten) SetProfileMaximum(c, name, saved);
        CountProfileChange(c);
    }

    // Overflow raises the maximum (the saved one while blocked) to the connection limit; the
    // alert level then plays the licensed count.
    const uint16_t level = o.OverflowAlertLevel();
    const uint16_t limit = c.state().MaxConnections;
    if (choices.overflow) {
        o.SetOverflowAlertLevel(static_cast<uint16_t>(OptionNumber(choices.alertLevel)));
        if (choices.blocked)
            o.SetBlockedMaximum(limit);
        else
            SetProfileMaximum(c, name, limit);
        CountProfileChange(c);
    } else if (level != 0) {
        o.SetOverflowAlertLevel(0);
        if (choices.blocked)
            o.SetBlockedMaximum(level);
        else
            SetProfileMaximum(c, name, level);
        CountProfileChange(c);
    }

    const uint16_t early = o.EarlyRequest();
    if (choices.earlyRequest) {
        o.SetEarlyRequest(static_cast<uint16_t>(OptionNumber(choices.earlyUsers)));
        if (o.EarlyRequest() != early) CountProfileChange(c);
    } else if (early != 0) {
        o.SetEarlyRequest(0);
        CountProfileChange(c);
    }

    if (o.DoNotAlert() != choices.doNotAlert) CountProfileChange(c);
    o.SetDoNotAlert(choices.doNotAlert);

    // Numbers of 16 bits; one out of their range (refused when its field was left) stores
    // nothing rather than wrapping.
    if (choices.ownedSameAsMaximum)
        o.SetLicensesOwned(kOwnedSameAsMaximum);
    else if (const std::optional<uint16_t> owned = OptionWord(choices.owned))
        o.SetLicensesOwned(static_cast<int16_t>(*owned));
    if (const std::optional<uint16_t> cost = OptionWord(choices.cost)) o.SetCostPerLicense(*cost);

    const uint32_t suite = SuiteChosen(c, choices);
    if (suite != o.Suite()) CountProfileChange(c);
    o.SetSuite(suite);

    WriteProfileOptions(c, name, o);
}

std::vector<std::string> ListSuiteProfiles(net::ConsoleContext& c) {
    std::vector<std::string> suites;
    c.hooks().SetHourglass(true);
    uint32_t id = net::kScanStart;
    net::ScannedObject found;
    for (int i = 0; i < kMaxScannedProfiles &&
                    c.store().ScanObject(c.state().CurrentConnection, "*", net::kTypeLicenseProfile,
                                         &id, &found) == 0;
         ++i) {
        if (found.name[0] == '\0') continue;
        const std::optional<net::Segment> options = ReadProfileOptions(c, found.name);
        if (options && ProfileOptions{*options}.Suite() == kSuiteOfApplications)
            suites.emplace_back(found.name);
    }
    c.hooks().SetHourglass(false);
    return suites;
}

}  // namespace qx::profiles
