// METER.LOG records as the metering server writes them: one event in, its bytes out.
//
// The layout is the one the console's readers expect (reports/usage_record.h): length, code,
// license ID (most significant byte first on bindery servers, least first on NDS and NT
// servers), year of the time out, user ID (least significant byte first), time in and time out
// (month, day, hour, minute), and for every code but 4 and 5 the workstation's IPX network and
// node and the in-use count; code 5 carries the in-use count at offset 21; code 4 none.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::loggen {

enum class IdOrder { MostSignificantFirst, LeastSignificantFirst };

struct MinuteStamp {
    int8_t month = 0, day = 0, hour = 0, minute = 0;  // all zero: absent
};

struct MeterEvent {
    uint16_t code = 1;
    uint32_t licenseId = 0;
    uint32_t userId = 0;
    uint8_t yearByte = 0;  // year of the time out: 1900 + value for 88…255, 2000 + value below 88
    MinuteStamp in, out;
    uint32_t network = 0;
    std::array<uint8_t, 6> node{};
    int16_t inUse = 0;
    uint8_t extraBytes = 0;  // bytes after offset 32 that readers ignore (0…51)
};

// The year byte of a calendar year (1988…2087).
uint8_t YearByteOf(int year);

// Appends the record of `event` to `out`.
void AppendRecord(const MeterEvent& event, IdOrder order, std::vector<uint8_t>* out);

// The record length of an event: 21 for code 4, 23 for code 5, 33 otherwise, plus extraBytes.
int RecordLengthOf(const MeterEvent& event);

}  // namespace qx::loggen
