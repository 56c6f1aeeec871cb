/*
 * Holds the data behind the history graphs: the half-hour table, the per-user tally with its text
 * form, the top-user ranking and the LocalHistory that owns the results. Tally entries are read
 * from texts, found by ID while records are gathered, and written back in the same layout. The
 * selection and the history window share the half-hour table, which is freed when the later of the
 * two closes.
 */
#include "graphs/history_tables.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "reports/usage_record.h"

namespace qx::graphs {

// Goes back the given days and sets 01:00 on that date: 10 March 22:59:59 less 5 days gives 5
// March 01:00.
std::time_t HistoryRangeStart(std::time_t end, int days) {
    std::time_t at = end - static_cast<std::time_t>(days) * kSecondsPerDay;
    std::tm tm{};
    localtime_r(&at, &tm);
    tm.tm_hour = 1;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = 0;
    return std::mktime(&tm);
}

// Each slot takes four bytes, inUse before queued, low byte first, with the logged mark left in:
// 0x8005 becomes 05 80.
std::vector<uint8_t> HalfHourTable::Bytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kHalfHourTableBytes));
    for (const HalfHourSlot& s : slots_)
        for (uint16_t word : {s.inUse, s.queued}) {
            bytes.push_back(static_cast<uint8_t>(word & 0xFF));
            bytes.push_back(static_cast<uint8_t>(word >> 8));
        }
    return bytes;
}

// FromTexts depends on this layout: the name, then ID, uses and seconds as eight hex digits each.
std::string TallyEntry::Text() const {
    char fields[32];
    std::snprintf(fields, sizeof fields, "%08lx%08lx%08lx", static_cast<unsigned long>(id),
                  static_cast<unsigned long>(uses), static_cast<unsigned long>(seconds));
    return name + fields;
}

UserTally UserTally::FromTexts(const std::vector<std::string>& texts) {
    UserTally tally;
    for (const std::string& text : texts) {
        // The numbers are cut from the end, so the name may have any length. Entries that are too
        // short or unreadable are dropped without a report.
        if (text.size() < 24) continue;
        const size_t at = text.size() - 24;
        TallyEntry entry;
        if (!reports::ParseIdText(text.substr(at, 8), &entry.id) ||
            !reports::ParseIdText(text.substr(at + 8, 8), &entry.uses) ||
            !reports::ParseIdText(text.substr(at + 16, 8), &entry.seconds))
            continue;
        entry.name = text.substr(0, at);
        tally.entries_.push_back(std::move(entry));
    }
    tally.Index();
    return tally;
}

int UserTally::Find(uint32_t userId) const {
    auto it = byId_.find(userId);
    return it == byId_.end() ? -1 : it->second;
}

std::vector<std::string> UserTally::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(entries_.size());
    for (const TallyEntry& e : entries_) texts.push_back(e.Text());
    return texts;
}

// Compares the complete texts, digits included. Positions obtained from Find before the sort no
// longer hold, hence the new index.
void UserTally::Sort() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const TallyEntry& a, const TallyEntry& b) { return a.Text() < b.Text(); });
    Index();
}

void UserTally::Index() {
    byId_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        byId_.emplace(entries_[i].id, static_cast<int>(i));  // the first entry of an ID wins
}

// The new entry goes above the first entry with a smaller value and the entries from there
// move down one place together (the last drops out), so equal values stay in list order also
// when an entry is pushed down past an equal one.
void InsertTopUser(TopUsers* table, int16_t index, uint32_t value, const std::string& name) {
    // The comparison is strict, so a 5 added to 9, 5, 3 lands below the older 5, and a value of 0
    // never enters.
    auto at = std::find_if(table->begin(), table->end(),
                           [value](const TopUser& entry) { return value > entry.value; });
    if (at == table->end()) return;
    std::move_backward(at, table->end() - 1, table->end());
    *at = TopUser{index, value, name.substr(0, kTopUserNameChars)};
}

void LocalHistory::ClearForGathering() {
    dayMaxima.fill(0);
    byUses.fill({});
    byTime.fill({});
    if (halfHours) halfHours->Clear();
}

// An existing table is kept, since an open history window may be showing it. On failed allocation
// the result is false, yet selectionOpen stays set.
bool LocalHistory::SelectionOpened() {
    selectionOpen = true;
    if (!halfHours) halfHours.reset(new (std::nothrow) HalfHourTable());
    return halfHours != nullptr;
}

void LocalHistory::SelectionClosed() {
    selectionOpen = false;
    if (!historyWindowOpen) halfHours.reset();
}

// The license is cleared in either case, but the table stays while the selection is open.
void LocalHistory::HistoryWindowClosed() {
    historyWindowOpen = false;
    license.clear();
    if (!selectionOpen) halfHours.reset();
}

// Unlike the two close methods, this frees the table whatever is still open.
void LocalHistory::Release() {
    license.clear();
    halfHours.reset();
    selectionOpen = historyWindowOpen = false;
}

}  // namespace qx::graphs
