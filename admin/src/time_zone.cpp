/*
 * Turns a time zone choice into bytes of the NLM_GRID segment and back into a signed hour offset,
 * negative for zones ahead. The two setters change only the caller's segment, so the caller has to
 * store it. TimeZoneIsSet and TimeZoneOffset fetch the segment through ReadNlmGrid, and a failed
 * read counts as not set.
 */
#include "admin/time_zone.h"

#include <cstdio>

#include "admin/server_options.h"
#include "strings/string_table.h"

namespace qx::admin {

// SetPredefinedZone stores an entry's position, so moving entries would give stored indexes
// another meaning.
const PredefinedZone kPredefinedZones[kPredefinedZoneCount] = {
    {658, 9, false}, {659, 4, false}, {660, 6, false}, {661, 5, false}, {662, 10, false},
    {663, 7, false}, {664, 8, false}, {665, 10, true}, {666, 10, true}, {667, 8, true},
    {668, 1, true},  {669, 4, false}, {670, 6, false}, {671, 5, false}, {672, 7, false},
    {673, 4, false}, {674, 8, false}, {675, 1, true},  {676, 1, true},  {677, 0, false},
    {678, 6, true},  {679, 0, false}, {680, 1, true},  {681, 9, true},  {682, 1, true},
    {683, 1, true},  {684, 12, true}, {685, 0, false},
};

std::string CustomOffsetLine(int line) {
    // A line is a half hour: 7 gives 7 / 2 = 3 and 1 * 30, "03:30".
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d %s", line / 2, (line % 2) * 30,
                  res::LoadText(res::IDS_HOURS));
    return text;
}

void SetPredefinedZone(net::Segment& grid, int index) {
    const PredefinedZone& zone = kPredefinedZones[index];
    grid[kZoneSetOffset] = 1;
    grid[kZonePredefinedOffset] = 1;
    grid[kZoneIndexOffset] = static_cast<uint8_t>(index);
    grid[kZoneAheadOffset] = zone.ahead ? 1 : 0;
    grid[kZoneHoursOffset] = zone.hours;
}

void SetCustomZone(net::Segment& grid, int line, bool ahead) {
    grid[kZoneSetOffset] = 1;
    grid[kZonePredefinedOffset] = 0;
    grid[kZoneIndexOffset] = static_cast<uint8_t>(line);
    grid[kZoneAheadOffset] = ahead ? 1 : 0;
    // The half hour survives only in the index byte.
    grid[kZoneHoursOffset] = static_cast<uint8_t>(line / 2);
}

int16_t TimeZoneOffsetOf(const net::Segment& grid) {
    if (grid[kZoneSetOffset] == 0) return kTimeZoneNotSet;
    // A signed byte negates to 128 at most, so no offset equals the 255 of not set.
    const int16_t hours = static_cast<int8_t>(grid[kZoneHoursOffset]);
    return grid[kZoneAheadOffset] != 0 ? static_cast<int16_t>(-hours) : hours;
}

bool TimeZoneIsSet(net::ConsoleContext& context) {
    net::Segment grid{};
    return ReadNlmGrid(context, grid) && grid[kZoneSetOffset] != 0;
}

int16_t TimeZoneOffset(net::ConsoleContext& context) {
    net::Segment grid{};
    if (!ReadNlmGrid(context, grid)) return kTimeZoneNotSet;
    return TimeZoneOffsetOf(grid);
}

}  // namespace qx::admin
