// What the parts of the metering service's license uses share (metering_uses.cpp: the
// requests and the tables; metering_notices.cpp: the server's time, the status messages and
// METER.LOG): the layouts and codes, and the records of a profile and of a use.
#pragma once

#include <ctime>
#include <string>

#include "loggen/meter_record.h"
#include "metering_uses.h"

namespace qx::network {
namespace metering_detail {

constexpr uint16_t kProfileType = 0x290C;
constexpr uint16_t kAdminType = 0x2096;
constexpr const char* kAdminName = "QUORUMIX_ADMIN";
constexpr uint8_t kMaxSegments = 255;

// The file lists that meter a program, and the one that only logs its uses.
constexpr const char* kMeteredLists[] = {"FN", "FN_LWIN", "FN_MAC", "FN_OS2_GUI", "FN_OS2_CMD"};
constexpr const char* kTrackedList = "FN_TRACKED";

// Table layouts of the profile.
constexpr int kDepthEntriesPerSegment = 8, kDepthEntrySize = 16;
constexpr int kQueueEntries = 10, kQueueEntrySize = 12;
constexpr int kMaxDepthEntries = 1000;
constexpr size_t kTimeBitmap = 100;

// The status messages (CUSTOM_LS_MSGS numbers) and their built-in texts.
enum Status { kUnavailable = 1, kQueuedMessage = 2, kCannotQueue = 3, kHeld = 4, kStillQueued = 5 };
constexpr const char* kBuiltInText[] = {
    "License %s is unavailable.",
    "Request for License %s has been queued.",
    "License %s is unavailable, cannot queue.",
    "License %s is being held until %t.",
    "Request for License %s is still queued.",
};
constexpr size_t kCustomSlots[] = {0, 62};
constexpr size_t kCustomTextSize = 60;
// A NetWare broadcast message carries at most this many characters.
constexpr size_t kBroadcastLength = 55;

// METER.LOG event codes.
constexpr uint16_t kRecordUse = 1, kRecordRejected = 2, kRecordQueued = 3, kRecordPurged = 5;

enum UseState { kInUse = 0, kWaiting = 1 };

inline std::string TextOf(const uint8_t* p, size_t width) {
    size_t n = 0;
    while (n < width && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

inline loggen::MinuteStamp Stamp(const std::tm& t) {
    return {int8_t(t.tm_mon + 1), int8_t(t.tm_mday), int8_t(t.tm_hour), int8_t(t.tm_min)};
}

}  // namespace metering_detail

struct LicenseUses::Profile {
    std::string name;
    uint32_t id = 0;
    uint16_t maximum = 0;
    uint8_t holdMinutes = 0;
    SegmentData options{};
    bool tracked = false;               // named by FN_TRACKED only: logged, never limited
    std::string identification, queue;  // the property names of this server kind
};

struct LicenseUses::Use {
    uint32_t token = 0;
    std::string license;
    uint16_t station = 0;
    uint32_t objectId = 0;
    int64_t loginTime = 0;
    int state = metering_detail::kInUse;
    int slot = -1;
    int64_t since = 0;
    RequestingStation from;
};

}  // namespace qx::network
