// The list fillers: license profiles, users and NT shares put into a list box in the fixed text
// forms that the report and graph code parse (object IDs as eight lower-case hexadecimal
// digits after a tab). Each reads through the object store on the current connection, under the
// hourglass, with the list's redrawing off; a single-selection list gets item 0 selected when
// it is not empty.
#pragma once

#include <string>

#include "net/console_context.h"
#include "ui/dialog.h"

namespace qx::console::helpers {

// FillUserList modes besides a report definition name.
inline constexpr const char* kUserTallyForm = "zzz000";
inline constexpr const char* kUserNtForm = "*NT";

// Pseudo-objects of the NT services library.
inline constexpr const char* kNtUsersObject = "Users";    // type 0x2096
inline constexpr const char* kNtSharesObject = "Shares";  // type 0x0808
// Property names of a saved report definition (type 0x310C) that the fillers look into.
inline constexpr const char* kReportLicensesSet = "LICENSES";
inline constexpr const char* kReportUsersSet = "USERS";

// Where a filler puts its entries: a list of a dialog.
struct ListTarget {
    ui::Dialog& dialog;
    int listId;
};

// Every license profile that has properties, by name. Answers the number added.
int FillProfileList(net::ConsoleContext& context, ListTarget list);

// Every license profile: "%s\t" + six zero fields + the object ID, each "%08lx". With a report
// definition name, the profiles in its LICENSES set are selected too.
int FillReportProfileList(net::ConsoleContext& context, ListTarget list,
                          const std::string& reportDefinition = "");

// The users of the current server. mode: "zzz000" the tally form "%s\t" ID, 0, 0; "*NT" on NT
// servers "%08lx%s" ID and name; anything else the default form "%s\t" five zero fields and
// the ID, and, when not empty, the name of the report definition whose USERS set is selected.
// On NDS servers the list starts with "Supervisor".
int FillUserList(net::ConsoleContext& context, ListTarget list, const std::string& mode);

// The shares of the current NT server, one entry each (none added when countOnly); answers
// their number.
int FillShareList(net::ConsoleContext& context, ui::Dialog* dialog, int listId, bool countOnly);

// The object ID as the lists carry it: eight lower-case hexadecimal digits.
std::string ObjectIdText(uint32_t id);

}  // namespace qx::console::helpers
