// DOMAIN_LIST (NT servers): the domains and workgroups with which the server shares global
// licenses, one name per 128-byte segment (zero-padded), in list order; every segment but the
// last with the more-segments flag 0xFF. An empty list leaves no property.
#pragma once

#include <string>
#include <vector>

#include "net/console_context.h"

namespace qx::admin {

// Segments 1, 2, ... until a read fails; segments whose first byte is 0 are left out.
std::vector<std::string> ReadDomainList(net::ConsoleContext& context);
// Deletes DOMAIN_LIST and, when `names` is not empty, creates it (set flag, 0x31) and writes
// one segment per name. Failures are not reported.
void SaveDomainList(net::ConsoleContext& context, const std::vector<std::string>& names);

}  // namespace qx::admin
