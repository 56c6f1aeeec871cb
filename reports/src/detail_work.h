// The detail report's work on the worker threads (report_work.h): the lines formatted ahead,
// the later licenses' records held back in the spill file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report_work.h"
#include "reports/report_layout.h"
#include "reports/spill_file.h"

namespace qx::reports {

// Detail lines formatted ahead on a worker: the bytes and where each line ends in them, with
// their elapsed seconds and largest in-use count. kDeferred in `ends` stands for a record whose
// user the NDS lookup may add: the calling thread takes it in its place (`deferred`, in order).
struct FormattedLines {
    static constexpr uint32_t kDeferred = ~uint32_t{0};
    std::string text;
    std::vector<uint32_t> ends;
    std::vector<UsageRecord> deferred;
    uint32_t elapsed = 0;
    int maximum = 0;
    void Clear() {
        text.clear();
        ends.clear();
        deferred.clear();
        elapsed = 0;
        maximum = 0;
    }
};

// Where a license's held-back records of one log block lie in the spill file.
struct SpillSpan {
    uint32_t block = 0;  // the license block
    uint32_t size = 0;
    uint64_t offset = 0;
};

// Detail: the lines of the first selected license formatted on the workers during the scan;
// the records of the other selected licenses that can pass the filters held back, each worker
// writing its log block's share into the spill file (packed as RecordSpill::ForEachPacked reads
// them), and formatted on the workers in their license's turn.
struct DetailWork : WorkBase {
    struct Output {
        FormattedLines first;                    // the first selected license's lines
        std::vector<std::vector<uint8_t>> held;  // later licenses' records, by license block
        std::vector<SpillSpan> spans;            // where EndBlock wrote them
    };
    DetailWork(ReportRun& run, int workers, const IdIndex& blockOf,
               const std::vector<size_t>& selected, SpillFile& spill)
        : WorkBase(run, workers),
          allUsers(run.Params().allUsers),
          blockOf(blockOf),
          spill(spill),
          packed(static_cast<size_t>(workers)) {
        for (const UserItem& user : run.Items().users) userNames.push_back(user.name);
        for (size_t item : selected) licenseNames.push_back(run.Items().licenses[item].name);
    }
    // The user filter as it stood when the scan began: 1 passes (with the name to print), 0
    // fails, -1 is the calling thread's to decide (the NDS lookup may add the user).
    int UserFilter(const UsageRecord& r, const std::string** name) const {
        const int32_t user = users.Find(r.UserId());
        if (user >= 0) {
            *name = &userNames[static_cast<size_t>(user)];
            return 1;
        }
        if (!allUsers) return 0;
        if (sideEffects) return -1;
        *name = &unknown;
        return 1;
    }
    // A record of license block `b` that passed the access kinds: the user filter, the date
    // range and its line.
    void Format(int worker, size_t b, const UsageRecord& r, FormattedLines& lines) {
        const std::string* name = nullptr;
        const int passes = UserFilter(r, &name);
        if (passes == 0) return;
        if (passes < 0) {
            lines.ends.push_back(FormattedLines::kDeferred);
            lines.deferred.push_back(r);
            return;
        }
        RecordMeasure& measure = measures[static_cast<size_t>(worker)];
        if (!measure.InRange(r)) return;
        ReportLayout::AppendDetailLine(&lines.text, r, licenseNames[b], *name, run.Params(),
                                       run.Server().isNDS);
        lines.ends.push_back(static_cast<uint32_t>(lines.text.size()));
        const uint16_t code = r.Code();
        if (CountsElapsed(code)) lines.elapsed += static_cast<uint32_t>(measure.Elapsed(r));
        if (CountsMaximum(code) && r.InUseCount() > lines.maximum) lines.maximum = r.InUseCount();
    }
    // Whether a record of a later license block is held back for the license's turn: only
    // when it can pass (the filters are applied again in its turn).
    bool HeldBack(const UsageRecord& r, RecordMeasure& measure) const {
        if (!run.PassesAccessKinds(r)) return false;
        const std::string* name = nullptr;
        const int passes = UserFilter(r, &name);
        return passes < 0 || (passes > 0 && measure.InRange(r));
    }
    void Process(int worker, const UsageRecord& r, Output& out) {
        const int32_t b = blockOf.Find(run.LicenseIdOf(r));
        if (b < 0) return;
        if (b == 0) {
            if (run.PassesAccessKinds(r)) Format(worker, 0, r, out.first);
            return;
        }
        if (!HeldBack(r, measures[static_cast<size_t>(worker)])) return;
        if (out.held.size() != licenseNames.size()) out.held.resize(licenseNames.size());
        std::vector<uint8_t>& held = out.held[static_cast<size_t>(b)];
        held.push_back(static_cast<uint8_t>(r.length));
        held.insert(held.end(), r.bytes, r.bytes + r.length);
    }
    // The block's held records into the spill file, one write, license after license.
    void EndBlock(int worker, Output& out) {
        std::vector<uint8_t>& bytes = packed[static_cast<size_t>(worker)];
        bytes.clear();
        for (size_t b = 0; b < out.held.size(); ++b) {
            std::vector<uint8_t>& held = out.held[b];
            if (held.empty()) continue;
            out.spans.push_back(
                {static_cast<uint32_t>(b), static_cast<uint32_t>(held.size()), bytes.size()});
            bytes.insert(bytes.end(), held.begin(), held.end());
            held.clear();
        }
        if (bytes.empty()) return;
        const uint64_t at = spill.Write(bytes.data(), bytes.size());
        for (SpillSpan& span : out.spans) span.offset += at;
    }

    const bool allUsers;
    const IdIndex& blockOf;
    SpillFile& spill;
    std::vector<std::vector<uint8_t>> packed;  // by worker
    std::vector<std::string> userNames;        // the user items' names when the scan began
    std::vector<std::string> licenseNames;     // by license block
    const std::string unknown = "UNKNOWN";
};

}  // namespace qx::reports
