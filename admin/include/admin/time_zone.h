// The server's time zone in NLM_GRID: byte 32 set, 34 predefined (1) or custom (0), 35 the
// line of the zone table or of the offset list, 36 ahead of UTC (1) or behind (0), 40 the
// whole hours from UTC. The global summaries line up their slots by TimeZoneOffset.
#pragma once

#include <cstdint>
#include <string>

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::admin {

inline constexpr std::size_t kZoneSetOffset = 32;
inline constexpr std::size_t kZonePredefinedOffset = 34;
inline constexpr std::size_t kZoneIndexOffset = 35;
inline constexpr std::size_t kZoneAheadOffset = 36;
inline constexpr std::size_t kZoneHoursOffset = 40;
inline constexpr int16_t kTimeZoneNotSet = 255;

// The predefined zones: texts 658-685, with the hours (a half-hour zone rounded up) and the
// direction stored for each.
struct PredefinedZone {
    int text;
    uint8_t hours;
    bool ahead;
};
inline constexpr int kPredefinedZoneCount = 28;
extern const PredefinedZone kPredefinedZones[kPredefinedZoneCount];

// The custom offsets: 00:00 to 12:00 in half hours, "%02d:%02d %s" with text 733.
inline constexpr int kCustomOffsetCount = 25;
std::string CustomOffsetLine(int line);

// Sets the zone bytes: predefined zone `index`, or the custom offset line `line` ahead or
// behind (a half hour is dropped). Other bytes keep their values.
void SetPredefinedZone(net::Segment& grid, int index);
void SetCustomZone(net::Segment& grid, int line, bool ahead);

// True when NLM_GRID reads and byte 32 is not 0.
bool TimeZoneIsSet(net::ConsoleContext& context);
// 255 when NLM_GRID cannot be read or no zone is set; otherwise the hours, negated for a zone
// ahead of UTC: behind UTC is positive.
int16_t TimeZoneOffset(net::ConsoleContext& context);
int16_t TimeZoneOffsetOf(const net::Segment& grid);

}  // namespace qx::admin
