#include "reports/report_items.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "files/name_case.h"

namespace qx::reports {
namespace {

// The item's name, a tab and each value as "%08lx".
std::string ItemText(const std::string& name, std::initializer_list<uint32_t> values) {
    std::string text = name + "\t";
    for (uint32_t value : values) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(value));
        text += hex;
    }
    return text;
}

}  // namespace

std::string LicenseItemText(const LicenseItem& i) {
    return ItemText(i.name, {i.totals.maximum, i.totals.rejected, i.totals.purged, i.totals.queued,
                             i.totals.executions, i.totals.elapsed, i.id});
}

std::string UserItemText(const UserItem& i) {
    return ItemText(i.name, {i.totals.rejected, i.totals.purged, i.totals.queued,
                             i.totals.executions, i.totals.elapsed, i.id});
}

void SortLicenseItems(std::vector<LicenseItem>* items) {
    std::stable_sort(items->begin(), items->end(), [](const LicenseItem& a, const LicenseItem& b) {
        return files::LessIgnoringCase(a.name, b.name);
    });
}

// The user list orders by the item texts; a name and its tab decide before the totals do,
// and the totals are zero when items are added, so the order is that of name + tab + ID.
static std::string UserOrderKey(const UserItem& i) {
    char id[16];
    std::snprintf(id, sizeof id, "%08lx", static_cast<unsigned long>(i.id));
    return i.name + "\t" + std::string(40, '0') + id;
}

void SortUserItems(std::vector<UserItem>* items) {
    std::stable_sort(items->begin(), items->end(), [](const UserItem& a, const UserItem& b) {
        return UserOrderKey(a) < UserOrderKey(b);
    });
}

size_t UserInsertPosition(const std::vector<UserItem>& items, const UserItem& item) {
    std::string key = UserOrderKey(item);
    size_t at = 0;
    while (at < items.size() && UserOrderKey(items[at]) <= key) ++at;
    return at;
}

}  // namespace qx::reports
