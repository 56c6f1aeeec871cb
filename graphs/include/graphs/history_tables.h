// The tables of a local history: what one gathering condenses from the usage log of one
// license, and what the history graph and the daily graph draw. One set exists for the whole
// console (only one local history at a time).
//
//   DayMaxima       115 day slots: the highest in-use count of any use overlapping the day
//   HalfHourTable   115 days x 48 half-hour slots of two 16-bit words (22,080 bytes): the
//                   in-use word (0x8000 | a logged count, or with bit 15 clear the number of
//                   uses running in the half hour) and the queue/reject word
//   UserTally       the users of the server in their tally form "%s\t" ID, uses, seconds
//   TopUsersBy...   the five users with most uses and with most seconds in use
//
// Lifetime: the half-hour table is allocated when the license selection opens and released by
// whichever closes last of the selection and the history graph window; the license name is
// cleared when a gathering is cancelled or finds nothing and when the history window closes.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qx::graphs {

inline constexpr int kMaxHistoryDays = 114;            // the largest `days`
inline constexpr int kDaySlots = kMaxHistoryDays + 1;  // day indices 0..114
inline constexpr int kHalfHoursPerDay = 48;
inline constexpr int kHalfHourSlotBytes = 4;
inline constexpr int kHalfHourDayBytes = kHalfHoursPerDay * kHalfHourSlotBytes;   // 192
inline constexpr long kHalfHourTableBytes = long{kDaySlots} * kHalfHourDayBytes;  // 22,080
inline constexpr uint16_t kLoggedCountBit = 0x8000;
inline constexpr int kTopUserCount = 5;
inline constexpr int kTopUserNameChars = 49;  // a 50-character field with its terminator
inline constexpr uint16_t kDefaultGraphMaximum = 40;
inline constexpr int kSecondsPerDay = 86400;

// The range of a history: `days` (1..114) and the 22:59:59 instant of the end date; `start` is
// 01:00:00 on the day `days` days before the end date. Day index k is the 24 hours from
// start + k x 86400, so the range has days + 1 day slots.
struct HistoryRange {
    int16_t days = 0;
    std::time_t end = 0;
    std::time_t start = 0;
};

// Range start of a range end and a day count: end - days x 86400, then 01:00:00 of that day.
std::time_t HistoryRangeStart(std::time_t end, int days);

// One half-hour slot.
struct HalfHourSlot {
    uint16_t inUse = 0;   // word 0
    uint16_t queued = 0;  // word 1: queued or rejected requests
    bool operator==(const HalfHourSlot&) const = default;
};

// The half-hour block, slot s of day d at byte offset d x 192 + s x 4.
class HalfHourTable {
public:
    static constexpr int kSlots = kDaySlots * kHalfHoursPerDay;
    HalfHourSlot& At(int day, int slot) { return slots_[day * kHalfHoursPerDay + slot]; }
    const HalfHourSlot& At(int day, int slot) const {
        return slots_[day * kHalfHoursPerDay + slot];
    }
    // By byte offset / 4, as the backward walk of a use steps through it.
    HalfHourSlot& Slot(int index) { return slots_[index]; }
    void Clear() { slots_.fill({}); }
    // The block as its bytes (two little-endian words a slot), 22,080 of them.
    std::vector<uint8_t> Bytes() const;

private:
    std::array<HalfHourSlot, kSlots> slots_{};
};

// One entry of a top-five table.
struct TopUser {
    int16_t index = -1;  // the tally entry; -1: empty
    uint32_t value = 0;  // uses, or seconds in use
    std::string name;    // the tally entry's text (cut at the first "." on NDS servers)
    bool Empty() const { return index < 0; }
};
using TopUsers = std::array<TopUser, kTopUserCount>;

// One user of the tally; its text is "%s\t%08lx%08lx%08lx" name, ID, uses, seconds.
struct TallyEntry {
    std::string name;  // the text before the three fields (the name and its tab)
    uint32_t id = 0;
    uint32_t uses = 0;
    uint32_t seconds = 0;
    std::string Text() const;
};

// The user tally, in the order of its list (sorted by entry text).
class UserTally {
public:
    // From list entries in the tally form (the last 24 characters are the three fields);
    // an entry that does not end in three fields is skipped (no record can be tallied to it).
    static UserTally FromTexts(const std::vector<std::string>& texts);
    void Add(TallyEntry entry) { entries_.push_back(std::move(entry)); }
    // The first entry of this user ID, or -1.
    int Find(uint32_t userId) const;
    std::vector<TallyEntry>& Entries() { return entries_; }
    const std::vector<TallyEntry>& Entries() const { return entries_; }
    std::vector<std::string> Texts() const;
    // Sorts the entries by text (byte order), as the list box keeps them.
    void Sort();
    // The ID index (the first entry of each ID), rebuilt after the entries change.
    void Index();

private:
    std::vector<TallyEntry> entries_;
    std::unordered_map<uint32_t, int> byId_;
};

// Inserts `value` of tally entry `index` into a top-five table, sorted by value, highest
// first: above the first entry whose value is smaller. Zero never enters; among equal values
// the entry inserted earlier (earlier in the list) stays ahead.
void InsertTopUser(TopUsers* table, int16_t index, uint32_t value, const std::string& name);

// The program-wide local history.
struct LocalHistory {
    std::string license;  // the selected license name; empty: nothing to draw
    uint16_t graphMaximum = kDefaultGraphMaximum;  // never 0
    HistoryRange range;
    bool dayFirstDates = false;
    std::array<uint16_t, kDaySlots> dayMaxima{};
    std::unique_ptr<HalfHourTable> halfHours;  // absent: no half-hour data
    TopUsers byUses, byTime;

    bool selectionOpen = false;      // SELECT_HLS is open
    bool historyWindowOpen = false;  // the history graph window exists
    // The daily graph's "&Toggle View" (in-use bars only), kept for the next daily graph.
    bool dayGraphInUseOnly = false;

    // What the selection's OK clears before a gathering (the half-hour block is zeroed too).
    void ClearForGathering();
    // Whether the gathering found activity: an entry of the uses table is filled.
    bool HasActivity() const { return !byUses[0].Empty(); }
    // 0 (or a non-number) is kept as 1; there is no upper limit here.
    void SetGraphMaximum(long value) {
        graphMaximum = value <= 0 ? 1 : static_cast<uint16_t>(value);
    }

    // The lifetime rules. The selection allocates the half-hour block when it opens (false when
    // it cannot: the history goes on without half-hour data).
    bool SelectionOpened();
    // The selection closes: the block goes unless the history window still shows it.
    void SelectionClosed();
    // The history window opens with the gathered tables / closes: the license name is cleared
    // and the block goes unless the selection is still open.
    void HistoryWindowOpened() { historyWindowOpen = true; }
    void HistoryWindowClosed();
    // The console ends: everything goes.
    void Release();
};

}  // namespace qx::graphs
