// One METER.LOG usage record and the values every reader derives from it.
//
// Layout (little-endian unless noted; offsets from the start of the record):
//    0  int16  record length, 5…84, including this field
//    2  uint16 event code (kEvent…)
//    4  4      license ID (bindery servers most significant byte first, NDS/NT least first)
//    8  uint8  year of the time out (88…255 → 1900+, 0…87 → 2000+)
//    9  4      user ID, least significant byte first
//   13  4×int8 time in: month, day, hour, minute
//   17  4×int8 time out: month, day, hour, minute
//   21  4      IPX network, most significant byte first (not in codes 4, 5)
//   21  int16  in-use count (code 5 only)
//   25  6      IPX node (not in codes 4, 5)
//   31  int16  in-use count (all codes but 4 and 5)
//   33  …      not interpreted
// Bytes beyond a record's length read as zero.
#pragma once

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

namespace qx::reports {

inline constexpr int kMinRecordLength = 5;
inline constexpr int kMaxRecordLength = 84;

inline constexpr uint16_t kEventUse = 1;
inline constexpr uint16_t kEventUse2 = 201;  // treated exactly like 1
inline constexpr uint16_t kEventRejected = 2;
inline constexpr uint16_t kEventQueued = 3;
inline constexpr uint16_t kEventPurged = 4;
inline constexpr uint16_t kEventPurgedWithCount = 5;
inline constexpr uint16_t kEventFiller = 65535;  // written by the repair, skipped by every reader

// How the four license-ID bytes of a record are ordered on the current server.
enum class LicenseIdOrder {
    MostSignificantFirst,   // NetWare bindery servers
    LeastSignificantFirst,  // NetWare 4 with NDS, NT
};

// A date and time of a record: whole minutes, the year already mapped.
struct RecordTime {
    int year = 0;  // calendar year
    int month = 0, day = 0, hour = 0, minute = 0;
    bool present = false;  // false when the four bytes are all zero
};

// The fields of a record, read from the bytes of the type that derives from it (`bytes`).
template <typename Record>
struct RecordFields {
    uint16_t Code() const { return static_cast<uint16_t>(B()[2] | (B()[3] << 8)); }
    uint32_t LicenseId(LicenseIdOrder order) const {
        const uint8_t* b = B();
        if (order == LicenseIdOrder::MostSignificantFirst)
            return (uint32_t{b[4]} << 24) | (uint32_t{b[5]} << 16) | (uint32_t{b[6]} << 8) | b[7];
        return (uint32_t{b[7]} << 24) | (uint32_t{b[6]} << 16) | (uint32_t{b[5]} << 8) | b[4];
    }
    uint32_t UserId() const {
        const uint8_t* b = B();
        return (uint32_t{b[12]} << 24) | (uint32_t{b[11]} << 16) | (uint32_t{b[10]} << 8) | b[9];
    }
    uint8_t YearByte() const { return B()[8]; }
    int8_t InByte(int i) const { return static_cast<int8_t>(B()[13 + i]); }
    int8_t OutByte(int i) const { return static_cast<int8_t>(B()[17 + i]); }
    uint32_t Network() const {
        const uint8_t* b = B();
        return (uint32_t{b[21]} << 24) | (uint32_t{b[22]} << 16) | (uint32_t{b[23]} << 8) | b[24];
    }
    const uint8_t* Node() const { return B() + 25; }
    // Whether the record carries an in-use count (all codes but 4), and the count.
    bool HasInUseCount() const { return Code() != kEventPurged; }
    int16_t InUseCount() const {
        const int at = Code() == kEventPurgedWithCount ? 21 : 31;
        return static_cast<int16_t>(B()[at] | (B()[at + 1] << 8));
    }
    bool HasAddress() const { return Code() != kEventPurged && Code() != kEventPurgedWithCount; }

private:
    const uint8_t* B() const { return static_cast<const Record*>(this)->bytes; }
};

struct UsageRecord : RecordFields<UsageRecord> {
    uint8_t bytes[kMaxRecordLength] = {};
    int length = 0;

    // Copies `length` bytes and clears the rest.
    void Assign(const uint8_t* data, int size) {
        length = size;
        std::memcpy(bytes, data, static_cast<size_t>(size));
        if (size < kMaxRecordLength)
            std::memset(bytes + size, 0, static_cast<size_t>(kMaxRecordLength - size));
    }
};

// A record read where it lies (in a block of the log) instead of copied: only for a record
// that holds every interpreted field (33 bytes or more), since the bytes after a shorter one
// belong to the next record.
struct RecordInPlace : RecordFields<RecordInPlace> {
    const uint8_t* bytes = nullptr;
    int length = 0;
};

// The record as a UsageRecord (a copy where it lies in place).
inline const UsageRecord& AsUsageRecord(const UsageRecord& record) { return record; }
inline UsageRecord AsUsageRecord(const RecordInPlace& record) {
    UsageRecord copy;
    copy.Assign(record.bytes, record.length);
    return copy;
}

// Codes 1 and 201: a completed use.
inline bool IsCompletedUse(uint16_t code) { return code == kEventUse || code == kEventUse2; }
// Codes whose elapsed seconds count: 1, 4, 5, 201.
inline bool CountsElapsed(uint16_t code) {
    return code == kEventUse || code == kEventUse2 || code == kEventPurged ||
           code == kEventPurgedWithCount;
}
// Codes whose in-use count raises a maximum: 1, 2, 3, 5, 201.
inline bool CountsMaximum(uint16_t code) {
    return code == kEventUse || code == kEventUse2 || code == kEventRejected ||
           code == kEventQueued || code == kEventPurgedWithCount;
}
// Codes 2 and 3 have a time in only; their time out is taken equal to it.
inline bool HasTimeInOnly(uint16_t code) { return code == kEventRejected || code == kEventQueued; }

// The year byte mapping: 88…255 → 1900 + value, below 88 (also negative, after the New-Year
// reduction) → 2000 + value.
inline int MapYear(int yearValue) { return yearValue >= 88 ? 1900 + yearValue : 2000 + yearValue; }

inline RecordTime MakeRecordTime(int yearValue, int8_t month, int8_t day, int8_t hour,
                                 int8_t minute) {
    RecordTime t;
    t.present = month != 0 || day != 0 || hour != 0 || minute != 0;
    t.year = MapYear(yearValue);
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    return t;
}

// A use over New Year began in the year before its time out; the reduction is made on the
// byte value before the mapping (0 wraps to the last year before 2000). Codes 2 and 3 have
// their time out taken equal to the time in, so no reduction.
template <typename Record>
RecordTime TimeIn(const RecordFields<Record>& r) {
    int yearValue = r.YearByte();
    if (!HasTimeInOnly(r.Code()) && r.InByte(0) > r.OutByte(0)) --yearValue;
    return MakeRecordTime(yearValue, r.InByte(0), r.InByte(1), r.InByte(2), r.InByte(3));
}

// For codes 2 and 3 the time in.
template <typename Record>
RecordTime TimeOut(const RecordFields<Record>& r) {
    if (HasTimeInOnly(r.Code())) return TimeIn(r);
    return MakeRecordTime(r.YearByte(), r.OutByte(0), r.OutByte(1), r.OutByte(2), r.OutByte(3));
}

// The standard local-time conversion with seconds 0 and the daylight-saving flag 0.
std::time_t CalendarTime(const RecordTime& time);

// Calendar time out minus calendar time in as a signed 32-bit number; 0 when either is absent.
// (Callers count it for codes 1, 4, 5 and 201 only.)
int32_t RecordElapsed(const UsageRecord& record);

// The date-range test: passes when start equals end or either is 0, or when the time in or the
// time out lies in [start, end]. Codes 2 and 3 are tested by their time in.
bool RecordInRange(const UsageRecord& record, std::time_t start, std::time_t end);

// "%08lx": the form in which object IDs are compared.
std::string IdText(uint32_t id);
// The eight-digit text back to its number; false when it is not eight lower-case hex digits.
bool ParseIdText(const std::string& text, uint32_t* id);

}  // namespace qx::reports
