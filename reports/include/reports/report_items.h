// The license items and user items a run totals into: one per license profile (alphabetical,
// without regard to case) and one per user (ordered by case-sensitive comparison of the item
// texts), each with its selection and its 32-bit totals, which wrap at 2^32.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qx::reports {

struct Totals {
    // License items use all six; user items have no maximum.
    uint32_t maximum = 0, rejected = 0, purged = 0, queued = 0, executions = 0, elapsed = 0;
    bool operator==(const Totals&) const = default;
    // The sum that decides whether an item is printed (32-bit).
    uint32_t LicenseSum() const {
        return maximum + rejected + purged + queued + executions + elapsed;
    }
    uint32_t UserSum() const { return rejected + purged + queued + executions + elapsed; }
};

// Totals gathered apart (on several threads) added into one: the counts wrap at 2^32 as
// one set of totals would, the maximum is the larger.
inline void AddTotals(Totals* into, const Totals& part) {
    if (part.maximum > into->maximum) into->maximum = part.maximum;
    into->rejected += part.rejected;
    into->purged += part.purged;
    into->queued += part.queued;
    into->executions += part.executions;
    into->elapsed += part.elapsed;
}

struct LicenseItem {
    std::string name;
    uint32_t id = 0;
    bool selected = false;
    Totals totals;
};

struct UserItem {
    std::string name;
    uint32_t id = 0;
    bool selected = false;
    bool active = false;  // the per-user report's activity mark
    Totals totals;
};

// The list texts of the items, as the definition dialog's list boxes hold them.
std::string LicenseItemText(const LicenseItem& item);  // "%s\t%08lx…" maximum … elapsed, ID
std::string UserItemText(const UserItem& item);        // "%s\t%08lx…" rejected … elapsed, ID

// Sorts items the way their list boxes do.
void SortLicenseItems(std::vector<LicenseItem>* items);
void SortUserItems(std::vector<UserItem>* items);
// Where a new user item goes in the sorted user list.
size_t UserInsertPosition(const std::vector<UserItem>& items, const UserItem& item);

}  // namespace qx::reports
