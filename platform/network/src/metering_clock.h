// The metering service's clock: the platform's calendar time (qxclock, replaced by tests) seen
// in the server's time zone — the zone of NLM_GRID of QUORUMIX_ADMIN (bytes 32 set, 36 east of
// UTC, 40 the hours) when it is set, else the host's local time. Read once per object.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "bindery.h"

namespace qx::network {

class ServerClock {
public:
    explicit ServerClock(Bindery& bindery) : bindery_(bindery) {}

    // Seconds since 1970 -> the server's calendar time.
    std::tm At(int64_t at);
    // The server's calendar time (normalised as mktime does: days past the month's end roll
    // over) -> seconds since 1970.
    int64_t Seconds(std::tm t);

private:
    void ReadZone();

    Bindery& bindery_;
    bool zoneRead_ = false;
    std::optional<int> zoneBehindUtc_;  // hours behind UTC; none: the host's local time
};

}  // namespace qx::network
