// Check-out and check-in of a license: the requests 50 and 51 to the metering server, built
// from what the console knows of the connection (check-out) or from the checked-out line of the
// active users list (check-in, its address parsed back from the line).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "net/console_context.h"
#include "profiles/connections.h"

namespace qx::profiles {

// Request 50 for the user of connection `number` (its facts as just fetched) and the license
// profile `profileId`; on NT the workstation's and the profile's names go with it. Answers the
// request's completion code.
uint16_t CheckOutLicense(net::ConsoleContext& context, const std::string& profile,
                         uint32_t profileId, uint16_t number, const ConnectionFacts& facts);

// What a checked-out line says: the user, and the workstation's network and node high byte
// first. NetWare: "NNNNNNNN:HHHHHHHHHHHH" in the brackets; NT: network 0 and, for an IPv4
// address, a node of 0000 and the line's eight hexadecimal digits, for an adapter address its
// twelve digits.
struct CheckedOutLineParts {
    std::string user;
    std::array<uint8_t, 4> network{};
    std::array<uint8_t, 6> node{};
};
std::optional<CheckedOutLineParts> ParseCheckedOutLine(const std::string& line, bool nt);

// Request 51 for the checked-out line; the user's object ID is looked up by the name in the
// line. Answers the completion code (a line that cannot be parsed: 0xFF, nothing sent).
uint16_t CheckInLicense(net::ConsoleContext& context, const std::string& profile,
                        const std::string& line);

}  // namespace qx::profiles
