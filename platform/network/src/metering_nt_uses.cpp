// The license requests of Windows NT workstations: requests 60 / 61 / 62 in the NT service's
// request record (kind 102), served by the same license uses as on NetWare. The record carries
// no station: the station is the workstation's own on this server
// (WorkstationSession::NtLicenseStation), its user the workstation's NT logon there. The reply
// (network/license_requests.h) replaces the record; the service's refusals come back as Windows
// error numbers.
#include <cstring>

#include "metering.h"
#include "metering_uses_internal.h"

namespace qx::network {

// What the license uses answer a caller that is not the station's user (qxnw.h: not logged in).
constexpr Code kStationNotCaller = 0x897D;

bool MeteringService::IsNtLicenseRecord(const SegmentData& record) {
    if (record[kNtRecordKind] != kNtPayloadKind || record[kNtRecordKind + 1] != 0) return false;
    const uint16_t code = uint16_t(record[kNtRecordCode] | record[kNtRecordCode + 1] << 8);
    return code == kLicenseOpenProgram || code == kLicenseEndUse || code == kLicensePollRequest;
}

Code MeteringService::NtLicenseRequest(const Caller& caller, const RequestingStation* station,
                                       uint16_t code, SegmentData* record) {
    if (!station || station->number == 0 || caller.objectId == 0) return kNtLicenseNotLoggedOn;
    const uint8_t* payload = record->data() + kNtRecordPayload;
    const size_t payloadSize = kSegmentSize - kNtRecordPayload;
    const uint32_t token = uint32_t(payload[0]) | uint32_t(payload[1]) << 8 |
                           uint32_t(payload[2]) << 16 | uint32_t(payload[3]) << 24;
    std::vector<uint8_t> reply(kLicenseReplySize, 0);
    LicenseUses uses(store_);
    Code result;
    switch (code) {
        case kLicenseOpenProgram: {
            // The path must end within the record.
            if (std::memchr(payload, 0, payloadSize) == nullptr) return kNtLicenseBadRequest;
            result = uses.OpenProgram(caller, *station,
                                      metering_detail::TextOf(payload, payloadSize), &reply);
            break;
        }
        case kLicenseEndUse: result = uses.EndUse(caller, *station, token, &reply); break;
        default: result = uses.PollRequest(caller, *station, token, &reply); break;
    }
    switch (result) {
        case 0:
            reply[kLicenseReplyStation] = uint8_t(station->number);
            reply[kLicenseReplyStation + 1] = uint8_t(station->number >> 8);
            std::memcpy(record->data(), reply.data(), kSegmentSize);
            return 0;
        case kStationNotCaller: return kNtLicenseNotLoggedOn;
        case kLicenseTooMany: return kNtLicenseTooMany;
        case kLicenseNoSuchUse: return kNtLicenseNoSuchUse;
        case kBadRequest: return kNtLicenseBadRequest;
        default: return 31;  // ERROR_GEN_FAILURE
    }
}

}  // namespace qx::network
