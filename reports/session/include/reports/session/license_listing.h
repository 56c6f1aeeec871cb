// The license profile listing: every license profile of the current server as plain text, one
// profile per page — limits, passwords, options, suite and time-restriction status, notes,
// tracked groups and tracked files — into a file of the METER.LOG directory (LICDEF.001 unless
// the administrator names another). A profile without a DEPTH_OUT property gets one on the way.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "reports/session/report_session.h"

namespace qx::reports::session {

struct LicenseListingRequest {
    std::string fileName = "LICDEF.001";  // edit 703
    long linesPerPage = 40;               // edit 154
    std::string requestedBy;
    std::time_t printDate = 0;
    std::vector<std::string> profiles;  // in list order
};

struct LicenseListingOutcome {
    bool written = false;
    std::string firstPath;  // the log directory followed by the file name (the console's path)
    std::string hostPath;   // the file written, on this machine
};

// Writes the listing: into the log directory, or, when the file cannot be created there, under
// the name alone in the current directory. Not written when neither can be created.
LicenseListingOutcome WriteLicenseListing(ReportSession& session,
                                          const LicenseListingRequest& request);

}  // namespace qx::reports::session
