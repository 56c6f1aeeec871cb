// A workstation's license requests in the metering service's tests: request 60 / 61 / 62 as
// `qxnet run` sends them, and a station of its own (its own embedded client) logged in as a user.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "network/license_requests.h"
#include "qxnw.h"
#include "support.h"

namespace qx::network::test {

struct Answer {
    Code code = 0;
    LicenseOutcome outcome = LicenseOutcome::NotMetered;
    uint32_t token = 0;
    int message = 0;
};

inline Answer Ask(Client& c, ConnId conn, uint8_t code, const std::string& program,
                  uint32_t token = 0) {
    std::vector<uint8_t> request(kLicenseRequestSize, 0);
    request[0] = code;
    if (code == kLicenseOpenProgram)
        std::memcpy(&request[kLicensePayloadOffset], program.data(), program.size());
    for (int i = 0; i < 4 && code != kLicenseOpenProgram; ++i)
        request[kLicensePayloadOffset + i] = uint8_t(token >> (8 * i));
    std::vector<uint8_t> reply;
    Answer a;
    a.code = c.Request(conn, NW_METERING_FUNCTION, request, kLicenseReplySize, &reply);
    a.outcome = LicenseOutcome(reply[kLicenseReplyOutcome]);
    a.message = reply[kLicenseReplyMessage];
    for (int i = 0; i < 4; ++i) a.token |= uint32_t(reply[kLicenseReplyToken + i]) << (8 * i);
    return a;
}

// A station of its own (its own embedded client), logged in as `user`.
struct Workstation {
    std::unique_ptr<Client> client;
    ConnId conn = 0;
    uint16_t station = 0;
    uint32_t userId = 0;
    ConnectionInfo info;
};

}  // namespace qx::network::test
