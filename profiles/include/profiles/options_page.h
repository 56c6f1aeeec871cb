// The options of a license profile as the profile editor shows and stores them: what the editor
// shows when it opens (LoadProfileOptions), what it stores when it closes (SaveProfileOptions,
// which re-applies blocking and overflow to the maximum concurrent users), and the suite
// profiles its combo box offers (ListSuiteProfiles). The fields live in OPTIONS segment 1
// (profile_options.h); the controls that show them belong to the editor.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/console_context.h"
#include "profiles/profile_options.h"

namespace qx::profiles {

// What the editor found when it opened.
struct LoadedOptions {
    ProfileOptions options;  // all zeros when OPTIONS had to be created
    bool created = false;    // OPTIONS could not be read and was created with zeros
    bool global = false;     // the profile is a global license
    // The name of the suite profile whose ID bytes 96-99 hold; nullopt when they hold 0 or 1
    // or when no profile has that ID.
    std::optional<std::string> suiteName;
};

// The state of the editor's option controls when it closes. Numbers are the edit texts as
// typed (decimal with an optional sign, 0 when there is none).
struct OptionsChoices {
    bool blocked = false;              // "&Block License"
    bool overflow = false;             // "&Allow Overflow"
    std::string alertLevel{};          // edit 6104
    bool earlyRequest = false;         // "&Early Global License Request"
    std::string earlyUsers{};          // edit 6105
    bool doNotAlert = false;           // "&Do Not Alert on Significant Usage"
    bool ownedSameAsMaximum = true;    // "&Same as Maximum Concurrent Users"
    std::string owned{};               // edit 3232
    std::string cost{};                // edit 3321
    bool suiteOption = false;          // "&Suite Option"
    bool suiteOfApplications = false;  // "A Suite of Applications" (else one application of one)
    std::string suiteMember{};         // the suite chosen in the combo box, empty for none
    // The editor wrote the maximum concurrent users during this visit (its field, or 1000 when
    // "&Global License" was switched off): that maximum is the one in force.
    bool maximumWritten = false;
};

// The number an option's edit holds, as the editor reads it: decimal with an optional sign,
// 0 when the text does not begin with one.
long OptionNumber(const std::string& text);
// The largest number the licenses owned and the cost per license hold (16 bits).
inline constexpr long kOptionNumberLimit = 65535;

// OPTIONS segment 1 of the profile, created with 128 zero bytes when it cannot be read.
LoadedOptions LoadProfileOptions(net::ConsoleContext& context, const std::string& name);

// Stores the choices into OPTIONS segment 1 (nothing when it cannot be read): blocking saves
// the maximum in bytes 0-1 and sets the maximum to 0 (unblocking restores it, unless the editor
// wrote a maximum during the visit: the administrator's last edit stands, and a profile blocked
// again keeps that one in bytes 0-1); overflow sets the maximum, or while blocked the saved
// maximum, to the server's connection limit (turning it off puts the alert level back there).
// Every change of block, overflow (on every close while it is allowed), early request, the
// alert switch and the suite counts a profile change; the licenses owned and the cost count
// none, and a number of theirs that 16 bits cannot hold leaves the stored one as it was.
void SaveProfileOptions(net::ConsoleContext& context, const std::string& name,
                        const OptionsChoices& choices);

// The names of every profile of the current server that is a suite (bytes 96-99 = 1), in the
// order the scan finds them.
std::vector<std::string> ListSuiteProfiles(net::ConsoleContext& context);

}  // namespace qx::profiles
