// Saved usage-report definitions on the current server: objects of type 0x310C named by their
// creation time ("%08lx"), with IDENTIFICATION (IDENTIFICATION4 on NDS servers: the display
// name, zero-padded), PARAMS (the definition, reports/report_definition.h) and, when the
// definition does not cover all of them, the sets LICENSES and USERS. Listing, saving,
// renaming, deleting, and the recall that both the definition dialog and quorumix-report run.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "net/console_context.h"
#include "reports/report_definition.h"
#include "reports/report_run.h"

namespace qx::reports::session {

inline constexpr const char* kDefinitionParams = "PARAMS";
inline constexpr const char* kDefinitionLicenses = "LICENSES";
inline constexpr const char* kDefinitionUsers = "USERS";
inline constexpr size_t kDefinitionNameLength = 64;

struct SavedDefinition {
    std::string displayName;
    std::string objectName;  // "%08lx" of the creation time
    int typeNumber = 1;
};

// The SAVED_RPTS list entry "%s\t%s%d" (display name, object name, type number), and back.
std::string SavedDefinitionEntry(const SavedDefinition& definition);
SavedDefinition ParseSavedDefinitionEntry(const std::string& entry);
// The creation time an object name encodes.
std::time_t DefinitionCreationTime(const std::string& objectName);
// IDENTIFICATION4 on NDS servers, IDENTIFICATION elsewhere.
const char* DefinitionNameProperty(const state::AppState& state);

// ListDefinitions: every saved definition whose name can be read, in scan order; on servers
// that are not NDS servers the objects and their properties get security 0x31 again.
std::vector<SavedDefinition> ListDefinitions(net::ConsoleContext& context);
// The first definition (scan order) with this display name, compared exactly.
bool FindDefinition(net::ConsoleContext& context, const std::string& displayName,
                    SavedDefinition* found);

// SaveDefinition: overwrites the definition of that display name or creates one named by `now`;
// writes PARAMS and, unless all are covered, the LICENSES and USERS sets of the names given.
// Store errors are not reported; what could be written stays. Answers the object name.
std::string SaveDefinition(net::ConsoleContext& context, const std::string& displayName,
                           const DefinitionValues& values,
                           const std::vector<std::string>& selectedLicenses,
                           const std::vector<std::string>& selectedUsers, std::time_t now);
// Writes the new display name (zero-padded); duplicates are not tested.
uint16_t RenameDefinition(net::ConsoleContext& context, const std::string& objectName,
                          const std::string& displayName);
uint16_t DeleteDefinition(net::ConsoleContext& context, const std::string& objectName);
// PARAMS segment 1; a segment of zeros when it cannot be read (answers false then).
bool ReadDefinitionParams(net::ConsoleContext& context, const std::string& objectName,
                          ParamsSegment* params);

// The recall: the definition as saved, its range moved by the time since it was created
// (`now` − creation time), so it keeps its length and its distance from the day of saving.
DefinitionValues RecallDefinition(net::ConsoleContext& context, const SavedDefinition& definition,
                                  std::time_t now);
// Selects the items that are members of the definition's LICENSES (USERS) set, unless the
// values cover all licenses (users) — as the definition dialog's lists are filled.
void SelectDefinitionMembers(net::ConsoleContext& context, const SavedDefinition& definition,
                             const DefinitionValues& values, ReportItems* items);

}  // namespace qx::reports::session
