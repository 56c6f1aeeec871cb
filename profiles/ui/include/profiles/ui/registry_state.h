// What the License Registry keeps while it is open, for itself, the name dialog, the password
// prompt and the profile editor: the registry window, the profile being worked on, the copy
// source, the license password the profile was opened with, and the two facts its closing
// question needs.
#pragma once

#include <string>

#include "console/console_session.h"
#include "ui/dialog.h"

namespace qx::profiles::ui {

using Session = console::ConsoleSession;

struct RegistryState {
    ::qx::ui::Dialog* registry = nullptr;  // the registry window while it is open
    std::string currentProfile;            // opened, deleted or renamed (at most 99 characters)
    std::string copySource;                // empty unless the name dialog copies
    std::string currentPassword;           // the license password entered, or empty
    bool globalSeen = false;               // a global profile has been drawn in the list
    bool timeZoneSet = false;              // the server's time zone, read when the registry opened
};

}  // namespace qx::profiles::ui
