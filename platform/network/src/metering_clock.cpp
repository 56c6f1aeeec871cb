/*
 * Converts between seconds since 1970 and calendar time; At and Seconds each call ReadZone first
 * and apply the same offset in opposite directions.
 */
#include "metering_clock.h"

namespace qx::network {

void ServerClock::ReadZone() {
    if (zoneRead_) return;
    zoneRead_ = true;
    Segment grid;
    if (bindery_.ReadPropertyValue(Caller::Server(), "QUORUMIX_ADMIN", 0x2096, "NLM_GRID", 1,
                                   &grid) == 0 &&
        grid.data[32] != 0) {
        int hours = static_cast<int8_t>(grid.data[40]);
        zoneBehindUtc_ = grid.data[36] ? -hours : hours;
    }
}

std::tm ServerClock::At(int64_t at) {
    ReadZone();
    std::tm t{};
    time_t tt = time_t(at);
    if (zoneBehindUtc_) {
        // With an offset of 5, 18:00 UTC becomes 13:00, and Seconds adds the five hours back.
        tt -= time_t(*zoneBehindUtc_) * 3600;
        gmtime_r(&tt, &t);
        return t;
    }
    localtime_r(&tt, &t);
    return t;
}

int64_t ServerClock::Seconds(std::tm t) {
    ReadZone();
    if (zoneBehindUtc_) return int64_t(timegm(&t)) + int64_t(*zoneBehindUtc_) * 3600;
    // -1 lets mktime work out whether daylight saving applies.
    t.tm_isdst = -1;
    return int64_t(mktime(&t));
}

}  // namespace qx::network
