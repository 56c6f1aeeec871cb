/*
 * Produces a report by reading the log files again for each block it prints, keeping no more than
 * one block's totals at a time. RunReportMultiPass wraps a ReportRun in a MultiPass and calls Run,
 * which prepares the selection and the page, branches on the report type and closes the report.
 * Each branch passes a lambda to Scan, which feeds it the records and tells the branch whether to
 * go on. Filters, totals, layout and the printed count live in the shared ReportRun, so the totals
 * have to be cleared before a scan that fills them.
 */
#include "report_oracle.h"

#include "strings/string_ids.h"

namespace qx::reports::testing {
namespace {

// Made for one report. It keeps references to the run and the file list, so both must outlive it.
class MultiPass {
public:
    // The flag for the scan host is true for the same two types that Run sends to Summary.
    MultiPass(ReportRun& run, const std::vector<LogFile>& files)
        : run_(run),
          files_(files),
          host_(run.Progress(),
                run.Params().type == ReportType::LicenseSummary ||
                    run.Params().type == ReportType::CostSavings,
                1) {}

    ReportRunResult Run() {
        // Comes before the branches because they walk the lists by their selected flags.
        run_.SelectAllWhereTicked();
        run_.Layout().ResetPage();
        switch (run_.Params().type) {
            case ReportType::Detail: Detail(); break;
            case ReportType::LicenseSummary:
            case ReportType::CostSavings: Summary(); break;
            case ReportType::PerUser: PerUser(); break;
            case ReportType::PerLicenseByUser: PerLicenseByUser(); break;
        }
        // A cancel leaves the status at 0, so it is reported separately. The closing text needs
        // all three: no error, something printed, no cancel.
        result_.cancelled = run_.Progress().Cancelled();
        result_.printed = run_.Printed() > 0;
        if (result_.status == 0 && result_.printed && !result_.cancelled)
            run_.Layout().WriteEndOfReport();
        return result_;
    }

private:
    // Scans; false when the run must stop (an error or a cancel).
    bool Scan(const RecordConsumer& consumer) {
        // Overwrites the status of the scan before. Callers return at once on false, so an error
        // is not lost to a later scan.
        result_.status = ScanLogFiles(files_, consumer, host_);
        return result_.status == 0 && !run_.Progress().Cancelled();
    }

    void Detail() {
        auto& licenses = run_.Items().licenses;
        for (size_t i = 0; i < licenses.size(); ++i) {
            if (!licenses[i].selected) continue;
            const std::string licenseName = licenses[i].name;
            const uint32_t id = licenses[i].id;
            // The title waits for the first record that passes the filters. A license without one
            // prints neither title nor total.
            bool titlePending = true;
            int32_t elapsed = 0;
            int maximum = 0;
            uint64_t printed = 0;
            if (!Scan([&](const UsageRecord& r) {
                    if (run_.LicenseIdOf(r) != id) return;
                    if (!run_.PassesAccessKinds(r)) return;
                    // Just the name is used here, so a user index below zero does not hold back
                    // the line.
                    int32_t user;
                    std::string name;
                    if (!run_.PassesUserFilter(r, &user, &name)) return;
                    if (!run_.InRange(r)) return;
                    if (titlePending) {
                        run_.Layout().LicenseTitle(licenseName);
                        titlePending = false;
                    }
                    run_.Layout().DetailLine(r, licenseName, name);
                    run_.CountPrinted();
                    ++printed;
                    // Added as unsigned because signed overflow is undefined; a sum beyond the
                    // 32-bit range wraps around instead.
                    if (CountsElapsed(r.Code()))
                        elapsed = static_cast<int32_t>(static_cast<uint32_t>(elapsed) +
                                                       static_cast<uint32_t>(RecordElapsed(r)));
                    // The highest count seen, not a sum: 3, 7 and 5 give 7.
                    if (CountsMaximum(r.Code()) && r.InUseCount() > maximum)
                        maximum = r.InUseCount();
                }))
                return;
            if (printed) run_.Layout().LicenseTotal(elapsed, licenseName, maximum);
            run_.ItemDone(ItemListKind::Licenses, i);
        }
    }

    void Summary() {
        run_.ClearLicenseTotals();
        auto& licenses = run_.Items().licenses;
        // The loop looks for the first selected license and stops there. One scan is enough since
        // each record finds its own license, and with nothing selected no file is read.
        for (size_t i = 0; i < licenses.size(); ++i) {
            if (!licenses[i].selected) continue;
            if (!Scan([&](const UsageRecord& r) {
                    if (!run_.PassesAccessKinds(r)) return;
                    int32_t user;
                    std::string name;
                    if (!run_.PassesUserFilter(r, &user, &name)) return;
                    if (!run_.InRange(r)) return;
                    // Records go to the first item with their id, even if the list holds it twice.
                    // LicenseCounts has to accept the index before it is used as a subscript.
                    int32_t index = run_.FirstLicenseWithId(run_.LicenseIdOf(r));
                    if (!run_.LicenseCounts(index)) return;
                    run_.Accumulate(r, &licenses[static_cast<size_t>(index)].totals);
                }))
                return;
            run_.PrintSortedLicenses(false, std::string());
            if (run_.Params().type == ReportType::CostSavings && run_.Printed() > 0)
                run_.Layout().TotalSavings(run_.TotalSavings());
            run_.ItemDone(ItemListKind::Licenses, i);
            return;  // the remaining items are not visited again
        }
    }

    void PerUser() {
        auto& users = run_.Items().users;
        run_.ClearUserTotals();
        for (auto& user : users) user.active = false;
        // Marks the users who have a record in the range, so that the loop below spends a scan on
        // those alone. The access kinds are not consulted.
        if (!Scan([&](const UsageRecord& r) {
                if (!run_.InRange(r)) return;
                int32_t user;
                std::string name;
                if (run_.PassesUserFilter(r, &user, &name) && user >= 0)
                    users[static_cast<size_t>(user)].active = true;
            }))
            return;
        for (size_t i = 0; i < users.size(); ++i) {
            if (!(run_.Params().allUsers || users[i].selected) || !users[i].active) continue;
            const std::string userName = users[i].name;
            const uint32_t id = users[i].id;
            run_.Layout().BlockTitle(userName);
            // The title itself counts as printed, so a report whose blocks hold only the notice
            // that nothing was found still gets its closing text.
            run_.CountPrinted();
            // The license totals are reused for each user; without this the previous user's
            // figures would be added in.
            run_.ClearLicenseTotals();
            if (!Scan([&](const UsageRecord& r) {
                    // The user filter was applied in the marking pass, so comparing the id is
                    // enough here.
                    if (r.UserId() != id || !run_.InRange(r)) return;
                    int32_t license = run_.LicenseItemOf(r);
                    if (license < 0) return;
                    run_.Accumulate(r, &run_.Items().licenses[static_cast<size_t>(license)].totals);
                }))
                return;
            // Possible for a marked user, because marking does not ask whether the record's
            // license is in the list.
            if (run_.PrintSortedLicenses(true, userName) == 0)
                run_.Layout().NothingFound(res::IDS_NO_LICENSE_ACTIVITY_FOUND);
            run_.Layout().EndOfBlock();
            run_.ItemDone(ItemListKind::Users, i);
        }
    }

    void PerLicenseByUser() {
        auto& licenses = run_.Items().licenses;
        for (size_t i = 0; i < licenses.size(); ++i) {
            if (!licenses[i].selected) continue;
            const std::string licenseName = licenses[i].name;
            const uint32_t id = licenses[i].id;
            // Printed before the scan, unlike in Detail, so a selected license without activity
            // still gets a block, with a notice in it.
            run_.Layout().BlockTitle(licenseName);
            run_.CountPrinted();
            run_.ClearUserTotals();
            if (!Scan([&](const UsageRecord& r) {
                    if (run_.LicenseIdOf(r) != id) return;
                    int32_t user;
                    std::string name;
                    if (!run_.PassesUserFilter(r, &user, &name)) return;
                    if (!run_.InRange(r)) return;
                    // A record can pass the filter without a user item; it has no totals to go to
                    // and is left out.
                    if (user >= 0)
                        run_.Accumulate(r, &run_.Items().users[static_cast<size_t>(user)].totals);
                }))
                return;
            if (run_.PrintSortedUsers(licenseName) == 0)
                run_.Layout().NothingFound(res::IDS_NO_USER_ACTIVITY_FOUND);
            run_.Layout().EndOfBlock();
            run_.ItemDone(ItemListKind::Licenses, i);
        }
    }

    ReportRun& run_;
    const std::vector<LogFile>& files_;
    RunScanHost host_;
    ReportRunResult result_;
};

}  // namespace

ReportRunResult RunReportMultiPass(ReportRun& run, const std::vector<LogFile>& files) {
    return MultiPass(run, files).Run();
}

}  // namespace qx::reports::testing
