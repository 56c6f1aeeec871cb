/*
 * Builds the index that turns a record's license ID into its license item.
 */
#include "report_work.h"

namespace qx::reports {

IdIndex WorkBase::CountedLicenses(ReportRun& run) {
    IdIndex counted;
    const auto& items = run.Items().licenses;
    counted.Build(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        // If an ID's first item does not count, a later duplicate that does is still left out.
        if (run.FirstLicenseWithId(items[i].id) == index && run.LicenseCounts(index))
            counted.Insert(items[i].id, index);
    }
    return counted;
}

}  // namespace qx::reports
