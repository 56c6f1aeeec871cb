// Fuzz harness: the log scan and its repair over arbitrary bytes as METER.LOG.
//
// Each input is written to a temporary file and scanned twice with ScanLogFiles (the repair
// works on that copy). Besides the sanitizers' findings it checks what every scan promises:
// the scan answers 0 or -1, every record handed on is well formed and no filler, and the repair
// never changes the file's size; and that a second scan of the repaired file hands on the same
// records and changes no byte (a repair is done once: the gap is covered by a chain of readable
// fillers).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "reports/log_scan.h"

namespace {

using qx::reports::LogScanHost;
using qx::reports::UsageRecord;

class QuietHost : public LogScanHost {
public:
    void Tick(uint64_t, uint64_t) override {}
    bool Cancelled() const override { return false; }
    void ShowMessage(const qx::ui::MessageBoxRequest&) override {}
    void Beep() override {}
};

std::filesystem::path LogFile() {
    static const std::filesystem::path file = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "qx-fuzz-log-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
        return std::filesystem::path(dir) / "METER.LOG";
    }();
    return file;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Scan {
    int status = 0;
    std::vector<std::vector<uint8_t>> records;
};

Scan ScanOnce(const std::filesystem::path& file) {
    Scan scan;
    QuietHost host;
    scan.status = qx::reports::ScanLogFiles(
        {{"SYS:\\SYSTEM\\METER.LOG", file}},
        [&](const UsageRecord& r) {
            if (r.length < qx::reports::kMinRecordLength ||
                r.length > qx::reports::kMaxRecordLength || r.Code() == qx::reports::kEventFiller)
                std::abort();
            scan.records.emplace_back(r.bytes, r.bytes + r.length);
        },
        host);
    if (scan.status != 0 && scan.status != -1) std::abort();
    return scan;
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "log scan: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = LogFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const Scan first = ScanOnce(file);
    const std::vector<uint8_t> repaired = ReadAll(file);
    Check(repaired.size() == size, "the repair changed the size of the file");
    const Scan second = ScanOnce(file);
    if (second.status != first.status || second.records != first.records)
        std::fprintf(stderr, "first scan: %d, %zu records; second scan: %d, %zu records\n",
                     first.status, first.records.size(), second.status, second.records.size());
    Check(second.status == first.status, "a second scan ended otherwise");
    Check(second.records == first.records, "a second scan handed on other records");
    Check(ReadAll(file) == repaired, "a second scan repaired again");
    return 0;
}
