// The license requests of a workstation to the metering service: the program-start request, the
// end of a use and the poll of a queued request. They travel as payload requests of NW_Request
// function 200 (425 bytes: the code, 0, then the payload), each answered in a 128-byte reply.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::network {

// Request codes.
inline constexpr uint8_t kLicenseOpenProgram = 60;  // payload: the program's path, zero-terminated
inline constexpr uint8_t kLicenseEndUse = 61;       // payload bytes 0-3: the use's token
inline constexpr uint8_t kLicensePollRequest = 62;  // payload bytes 0-3: the request's token

inline constexpr size_t kLicenseRequestSize = 425;
inline constexpr size_t kLicensePayloadOffset = 2;
inline constexpr size_t kLicenseMaxProgramPath = 127;
inline constexpr size_t kLicenseReplySize = 128;

// What the service did with a request (reply byte 0).
enum class LicenseOutcome : uint8_t {
    Granted = 0,     // the program may run: a DEPTH entry is the station's until the use ends
    Queued = 1,      // waiting in QUEUE / QUEUE4: poll until granted or rejected
    Rejected = 2,    // not now (blocked, restricted hour, full without a queue, hold time over)
    NotMetered = 3,  // no license profile meters this program for this user: run it freely
    Ended = 4,       // the use or request has ended
};

// Reply layout: byte 0 outcome, byte 1 the status message sent to the station (1-5, 0 none),
// bytes 2-5 the license profile's object ID, bytes 6-9 the token of the use or request (little-
// endian), bytes 10-57 the license name (zero-terminated).
inline constexpr size_t kLicenseReplyOutcome = 0;
inline constexpr size_t kLicenseReplyMessage = 1;
inline constexpr size_t kLicenseReplyProfileId = 2;
inline constexpr size_t kLicenseReplyToken = 6;
inline constexpr size_t kLicenseReplyName = 10;
inline constexpr size_t kLicenseReplyNameSize = 48;
// In the NT record's reply only: bytes 58-59 the number of the station the service keeps for the
// workstation (little-endian); a NetWare workstation knows its connection number itself.
inline constexpr size_t kLicenseReplyStation = 58;

// Completion codes besides 0: a station with too many uses and requests already (the service
// keeps at most kLicenseMaxPerStation per station), an unknown token or one of another station.
inline constexpr uint16_t kLicenseTooMany = 0x8996;
inline constexpr uint16_t kLicenseNoSuchUse = 0x89FC;
inline constexpr size_t kLicenseMaxPerStation = 16;

// On a Windows NT server the same requests travel in the service's request record (the 0xABCD
// read of the NT registry store, 128 bytes, the reply replacing it): bytes 0-47 the server's
// name, byte 48 the kind kNtPayloadKind, byte 49 zero, bytes 50-51 the request code (little-
// endian), the payload from byte 52 on. The record ends at byte 127, so a program's path has at
// most kNtLicenseMaxProgramPath characters there. The reply is the 128-byte reply above.
inline constexpr uint8_t kNtPayloadKind = 102;
inline constexpr size_t kNtRecordKind = 48;
inline constexpr size_t kNtRecordCode = 50;
inline constexpr size_t kNtRecordPayload = 52;
inline constexpr size_t kNtLicenseMaxProgramPath = 75;
// The read's answers besides 0 (Windows error numbers): no NT logon on the server (access
// denied), too many uses and requests at the station (the command limit), an unknown token or
// one of another station (not found), a malformed record (bad parameter).
inline constexpr uint16_t kNtLicenseNotLoggedOn = 5;
inline constexpr uint16_t kNtLicenseTooMany = 56;
inline constexpr uint16_t kNtLicenseNoSuchUse = 2;
inline constexpr uint16_t kNtLicenseBadRequest = 87;

}  // namespace qx::network
