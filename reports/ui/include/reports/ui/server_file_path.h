// A file name typed for the console to write to: a path on the network's volumes
// ("SYS:\REPORTS\MARCH.TXT" on the current server, "\\ALPHA\SYS\REPORTS\MARCH.TXT") or a file
// of this workstation ("/home/ann/March.txt"; a letter and a colon, "C:\MARCH.TXT", is a drive
// of the workstation). The print preview's "Save To..." and the graphs' "Save As Picture..."
// tell them apart this way.
#pragma once

#include <string>

#include "console/console_session.h"

namespace qx::reports::ui {

// "\\SERVER\..." or "VOLUME:..." with a volume name of two characters or more (letters,
// digits, "_").
bool IsServerPath(const std::string& name);

// The file a server path names on this machine, through the volumes of the network:
// "VOLUME:..." is "\\SERVER\VOLUME\..." on the current server (its colons dropped). Empty when
// the path reaches no file of a volume (it leaves its volume, or names no server or volume).
std::string ServerPathOnThisMachine(console::ConsoleSession& console, const std::string& path);

}  // namespace qx::reports::ui
