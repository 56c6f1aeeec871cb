// The license profiles and users of a server, read from its directory through the network
// engine (a network tool may), so that a generated log names the server's own objects.
#pragma once

#include <string>
#include <vector>

#include "loggen/generator.h"

namespace qx::loggen {

struct DirectoryRequest {
    std::string server;
    std::string user = "SUPERVISOR";
    std::string password;
    // Profiles to create first, as the License Registry leaves a new profile (IDENTIFICATION
    // with maximum 1 and minimum 1; FN, QUEUE, DEPTH and DEPTH_OUT with one zero segment).
    std::vector<std::string> createProfiles;
};

// Fills options->licenses, options->users and options->order (the server kind's byte order):
// on NetWare servers from the bindery (logged in as request.user), on NT servers from the
// registry store (REG_Init; users from the pseudo-object "Users"). False with a reason in
// *error.
bool ReadServerDirectory(const DirectoryRequest& request, GeneratorOptions* options,
                         std::string* error);

}  // namespace qx::loggen
