// The administration object QUORUMIX_ADMIN: its name on the current server, its property names,
// the plain segment read the server set-up and server selection use, MISC_ITEMS (created with
// zeros when absent), the all-files flag of bytes 20-21 behind SelectAllLogFiles, and
// METER_PATH. Every reader of the object in the console goes through here. (The administration
// dialogs build on the same functions.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/console_context.h"
#include "net/directory_types.h"
#include "state/app_state.h"

namespace qx::admin {

inline constexpr const char* kMiscItemsProperty = "MISC_ITEMS";
inline constexpr const char* kMeterPathProperty = "METER_PATH";
inline constexpr const char* kNlmGridProperty = "NLM_GRID";
inline constexpr const char* kBaseContextProperty = "BASE_CONTEXT_FOR_UG";
inline constexpr const char* kNdsPushServerProperty = "NDS_PUSH_SERVER";
inline constexpr const char* kMeterTurnoverProperty = "METER_TURNOVER";
inline constexpr const char* kCustomMessagesProperty = "CUSTOM_LS_MSGS";
inline constexpr const char* kNotifyUsersProperty = "NOTIFY_USERS";
inline constexpr const char* kNotifyHowProperty = "NOTIFY_HOW";
inline constexpr const char* kExcludeMeterProperty = "EXCLUDE_METER";
inline constexpr const char* kLicenseManagersProperty = "LP_MGRS";
inline constexpr const char* kLoadLocalProperty = "LOAD_LOCAL";
inline constexpr const char* kDomainListProperty = "DOMAIN_LIST";
// Security of the supervisor-only lists (LP_MGRS, LOAD_LOCAL): read and write by the supervisor.
inline constexpr uint8_t kSupervisorOnlySecurity = 0x33;
// The item flag the NT services library is given for a set property ("item on NT").
inline constexpr uint8_t kNtItemFlags = 0x01;
inline constexpr size_t kAllLogFilesOffset = 20;  // MISC_ITEMS bytes 20-21

// The administration object's name on the current server.
const char* AdminObjectNameFor(const state::AppState& state);

// Reads segment 1 of `property` of the administration object on the current server into
// `segment` (zero when the read fails); true when it was read. Nothing is created.
bool ReadAdminSegment(net::ConsoleContext& context, const char* property, net::Segment& segment);

// Writes segment `number` of `property` of the administration object on the current server.
uint16_t WriteAdminSegment(net::ConsoleContext& context, const char* property, uint8_t number,
                           const net::Segment& segment, uint8_t more);

// The all-files flag of MISC_ITEMS: bytes 20-21 not 0.
bool AllLogFilesSelected(const net::Segment& misc);

// Reads segment 1 of a property of the administration object; when that fails creates the
// object (an existing object is no error), the property with the given flags and security,
// and writes `initial` (zeros unless told) as its one segment. `segment` then holds what was
// read, or `initial`.
void EnsureAdminProperty(net::ConsoleContext& context, const char* property, uint8_t flags,
                         uint8_t security, net::Segment* segment, const net::Segment& initial = {});

// Segment 1 of MISC_ITEMS (through EnsureAdminProperty); a new MISC_ITEMS is created holding
// its defaults (`NewMiscItems`, misc_items.h).
net::Segment ReadMiscItems(net::ConsoleContext& context);
// Writes segment 1 of MISC_ITEMS with the more-segments flag 0; callers read it first and
// change only their own bytes.
uint16_t WriteMiscItems(net::ConsoleContext& context, const net::Segment& segment);

// n = 0 asks: answers 1 and sets *currentChoice to "*All METER.??? Files Selected*" when
// bytes 20-21 are not 0, else 0 and "METER.LOG". n >= 1 stores n - 1 and answers 255.
int SelectAllLogFiles(net::ConsoleContext& context, int n, std::string* currentChoice);

// Segment 1 of METER_PATH as text (zero-terminated); nullopt when it cannot be read. On an NT
// server a read that fails with 1010 is made once more.
std::optional<std::string> ReadMeterPath(net::ConsoleContext& context);

// The METER.LOG directory a new administration object gets.
inline constexpr const char* kDefaultMeterPath = "SYS:\\SYSTEM";
// Creates METER_PATH (item, 0x31) and writes the default directory SYS:\SYSTEM into it, as
// the NDS set-up does when it creates the administration object.
uint16_t WriteDefaultMeterPath(net::ConsoleContext& context);
// Writes segment 1 of METER_PATH with `path` (at most 127 characters, zero-terminated, the rest
// of the segment zero); the property is expected to exist (EnsureAdminProperty).
uint16_t WriteMeterPath(net::ConsoleContext& context, const std::string& path);

}  // namespace qx::admin
