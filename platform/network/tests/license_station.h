// A workstation's license requests in the metering service's tests: request 60 / 61 / 62 as
// `qxnet run` sends them, and a station of its own (its own embedded client) logged in as a user.
#pragma once

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "network/license_requests.h"
#include "qxnw.h"
#include "support.h"

namespace qx::network::testing {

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

// A property of the license profile `name` written as segment 1 by `admin` (created if missing).
inline void WriteProfileProperty(Client& admin, ConnId conn, const std::string& name,
                                 const std::string& property, const SegmentData& data) {
    Code created = admin.CreateProperty(conn, name, kProfile, property, 0, 0x31);
    ASSERT_TRUE(created == 0 || created == NWCC_PROPERTY_EXISTS);
    ASSERT_EQ(admin.WritePropertyValue(conn, name, kProfile, property, 1, data, 0), 0);
}

// A license profile with `maximum` and `hold` whose tracked file is `program`: IDENTIFICATION,
// FN and empty DEPTH and QUEUE.
inline void MakeMeteredProfile(Client& admin, ConnId conn, const std::string& name,
                               uint16_t maximum, uint8_t hold, const std::string& program) {
    ASSERT_EQ(admin.CreateObject(conn, name, kProfile, 0, 0x31), 0);
    SegmentData id{};
    id[0] = uint8_t(maximum);
    id[1] = uint8_t(maximum >> 8);
    id[2] = hold;
    id[126] = 1;
    WriteProfileProperty(admin, conn, name, "IDENTIFICATION", id);
    WriteProfileProperty(admin, conn, name, "FN", Bytes(program));
    WriteProfileProperty(admin, conn, name, "DEPTH", SegmentData{});
    WriteProfileProperty(admin, conn, name, "QUEUE", SegmentData{});
}

// A workstation on the network at `dir`, logged in to ALPHA as `user` (password "PW").
inline Workstation StationOn(const std::filesystem::path& dir, const std::string& user) {
    Workstation w;
    w.client = Embedded(dir);
    w.conn = LoginAs(*w.client, "ALPHA", user, "PW");
    w.client->ConnectionNumber(w.conn, &w.station);
    w.client->ConnectionInformation(w.conn, w.station, &w.info);
    w.userId = w.info.objectId;
    return w;
}

// The texts the server keeps for the workstation's station on ALPHA, oldest first.
inline std::vector<std::string> MessagesOf(const Workstation& w) {
    std::vector<Broadcast> got;
    EXPECT_EQ(w.client->ReceivedBroadcasts("ALPHA", w.station, &got), 0);
    std::vector<std::string> texts;
    for (const auto& b : got) texts.push_back(b.text);
    return texts;
}

}  // namespace qx::network::testing
