/*
 * Filters usage records for a report, looks users and licenses up by id, and prints their totals
 * in sorted order. The constructor builds both id indexes; PassesUserFilter searches the user
 * index and may insert a newly resolved user, so a position in items_.users holds only until the
 * next insertion. The sorted printing methods read the totals stored in the list items, skip items
 * whose sum is zero and add their line counts to printed_.
 */
#include "reports/report_run.h"

#include <algorithm>

#include "reports/log_files.h"

namespace qx::reports {

void IdIndex::Build(size_t expected) {
    // Capacity is a power of two so that mask_ can replace a modulo, and it exceeds twice the
    // expected count so that probing always meets a free slot. For 10 expected ids the bound is
    // 22, giving 32 slots and mask 31.
    size_t capacity = 16;
    while (capacity < expected * 2 + 2) capacity <<= 1;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
}

// Probes linearly from the hashed slot, wrapping at the end; a negative value marks a free slot. A
// repeated id keeps the index inserted first. The loop has no other exit, so Build must have been
// sized for all the ids inserted.
void IdIndex::Insert(uint32_t id, int32_t index) {
    for (size_t at = Hash(id) & mask_;; at = (at + 1) & mask_) {
        Slot& slot = slots_[at];
        if (slot.value < 0) {
            slot = Slot{id, index};
            return;
        }
        if (slot.key == id) return;
    }
}

ReportRun::ReportRun(const ReportParams& params, ReportItems& items, ReportOutput& output,
                     ReportEnvironment& environment, ReportProgress& progress, ReportServer server,
                     bool directCalendar)
    : params_(params),
      items_(items),
      layout_(output, params, server.isNDS),
      env_(environment),
      progress_(progress),
      server_(server),
      measure_(params.start, params.end, directCalendar) {
    licenseIds_.Build(items_.licenses.size());
    for (size_t i = 0; i < items_.licenses.size(); ++i)
        licenseIds_.Insert(items_.licenses[i].id, static_cast<int32_t>(i));
    RebuildUserIndex();
}

// Unselected users are left out unless all users are wanted, so a failed lookup also serves as the
// selection filter.
void ReportRun::RebuildUserIndex() {
    userIds_.Build(items_.users.size());
    for (size_t i = 0; i < items_.users.size(); ++i)
        if (params_.allUsers || items_.users[i].selected)
            userIds_.Insert(items_.users[i].id, static_cast<int32_t>(i));
}

void ReportRun::SelectAllWhereTicked() {
    if (params_.allLicenses)
        for (auto& item : items_.licenses) item.selected = true;
    if (params_.allUsers)
        for (auto& item : items_.users) item.selected = true;
}

bool ReportRun::PassesAccessKinds(const UsageRecord& record) const {
    // The access kind switches matter only for detail reports; there, a code not listed below is
    // dropped.
    if (params_.type != ReportType::Detail) return true;
    switch (record.Code()) {
        case kEventUse:
        case kEventUse2: return params_.normalAccess;
        case kEventRejected: return params_.rejectedAccess;
        case kEventQueued: return params_.queuedAccess;
        case kEventPurged:
        case kEventPurgedWithCount: return params_.purgedAccess;
        default: return false;
    }
}

// On success, sets the name and the list position, or -1 when the user has no list entry. On
// rejection both outputs stay untouched.
bool ReportRun::PassesUserFilter(const UsageRecord& record, int32_t* userIndex, std::string* name) {
    const uint32_t userId = record.UserId();
    int32_t index = userIds_.Find(userId);
    if (index >= 0) {
        *userIndex = index;
        *name = items_.users[static_cast<size_t>(index)].name;
        return true;
    }
    if (!params_.allUsers) return false;
    *userIndex = -1;
    *name = "UNKNOWN";
    // The record still passes without a resolved name; it is then reported as UNKNOWN with index
    // -1.
    if (!server_.isNDS) return true;
    std::optional<std::string> resolved = env_.ResolveUserName(userId);
    if (!resolved) return true;
    UserItem added;
    added.name = *resolved;
    added.id = userId;
    size_t at = UserInsertPosition(items_.users, added);
    items_.users.insert(items_.users.begin() + static_cast<std::ptrdiff_t>(at), added);
    // The insertion moved every later user up by one, so the positions stored in the index are
    // stale until it is rebuilt.
    RebuildUserIndex();
    env_.UserItemAdded(at);
    *userIndex = static_cast<int32_t>(at);
    *name = "." + *resolved;
    return true;
}

void ReportRun::ClearLicenseTotals() {
    for (auto& item : items_.licenses) item.totals = Totals{};
}

void ReportRun::ClearUserTotals() {
    for (auto& item : items_.users) item.totals = Totals{};
}

void ReportRun::ItemDone(ItemListKind list, size_t index) {
    bool all = list == ItemListKind::Licenses ? params_.allLicenses : params_.allUsers;
    if (all) {
        if (list == ItemListKind::Licenses)
            items_.licenses[index].selected = false;
        else
            items_.users[index].selected = false;
    }
    std::optional<size_t> top;
    // The guard also keeps the unsigned subtraction from wrapping. Index 6 gives top 2, while
    // index 5 passes no top at all.
    if (index >= 6) top = index - 4;
    env_.ItemDone(list, index, all, top);
}

// PrintSortedItems' order: the list order for "Name" (and "Maximum" for users), else by
// descending key value, equal keys by name as the sort list box orders them.
std::vector<size_t> ReportRun::SortedOrder(bool licenses) const {
    const size_t n = licenses ? items_.licenses.size() : items_.users.size();
    std::vector<std::string> tabbed;
    // For the Name key this vector stays empty, so the name callback below must not be called in
    // that case.
    if (params_.sortKey != SortKey::Name)
        for (size_t i = 0; i < n; ++i)
            tabbed.push_back((licenses ? items_.licenses[i].name : items_.users[i].name) + "\t");
    return SortedItemOrder(
        n, params_.sortKey, licenses,
        [&](size_t i) -> const Totals& {
            return licenses ? items_.licenses[i].totals : items_.users[i].totals;
        },
        [&](size_t i) -> const std::string& { return tabbed[i]; });
}

// Returns the lines counted in this call only, while printed_ accumulates over calls. perUser
// takes precedence over the report type, so cost lines appear only when it is false.
size_t ReportRun::PrintSortedLicenses(bool perUser, const std::string& blockName) {
    size_t printed = 0;
    for (size_t i : SortedOrder(true)) {
        const LicenseItem& item = items_.licenses[i];
        if (item.totals.LicenseSum() == 0) continue;
        if (perUser) {
            layout_.PerUserLine(blockName, item.name, item.totals);
        } else if (params_.type == ReportType::CostSavings) {
            std::optional<CostOptions> options = env_.ReadCostOptions(item.name);
            if (!options) {
                layout_.CostLineWithoutOptions(item.name);
                // A line without cost options counts as printed only when the output is not comma
                // delimited.
                if (!params_.commaDelimited) ++printed;
                continue;
            }
            long owned = options->owned;
            // An owned count of 0 or 65535 is replaced by the maximum from the profile.
            if (owned == 0 || owned == 65535) owned = env_.ProfileMaximum(item.name);
            long maximum = static_cast<long>(static_cast<int32_t>(item.totals.maximum));
            // The sum is formed in unsigned 32-bit arithmetic, where overflow wraps instead of
            // being undefined, and is then read as signed: 2147483647 plus 1 becomes -2147483648.
            totalSavings_ = static_cast<long>(
                static_cast<int32_t>(static_cast<uint32_t>(totalSavings_) +
                                     static_cast<uint32_t>(layout_.CostLine(
                                         item.name, owned, options->costPerLicense, maximum))));
        } else {
            layout_.LicenseSummaryLine(item);
        }
        ++printed;
    }
    printed_ += printed;
    return printed;
}

size_t ReportRun::PrintSortedUsers(const std::string& blockName) {
    size_t printed = 0;
    for (size_t i : SortedOrder(false)) {
        const UserItem& item = items_.users[i];
        if (item.totals.UserSum() == 0) continue;
        layout_.PerUserLine(blockName, item.name, item.totals);
        ++printed;
    }
    printed_ += printed;
    return printed;
}

}  // namespace qx::reports
