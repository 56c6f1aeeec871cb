#include "reports/log_scan.h"

#include <cstring>
#include <optional>

#include "files/file_access.h"
#include "reports/log_files.h"
#include "strings/string_table.h"

namespace qx::reports {
namespace {

constexpr int kProbeAttempts = 50;

using detail::LengthWord;
using detail::ValidLength;

// One probe: up to 50 attempts of reading a record; answers the start of the last unbroken run
// of well-formed records it read, or nullopt. Sets *earlyEnd when the second attempt meets the
// end of the file, *cancelled when the report was cancelled meanwhile.
std::optional<uint64_t> Probe(LogReader& reader, const LogScanHost& host, bool* earlyEnd,
                              bool* cancelled) {
    std::optional<uint64_t> candidate;
    uint8_t buffer[kMaxRecordLength];
    for (int attempt = 1; attempt <= kProbeAttempts; ++attempt) {
        uint64_t at = reader.Position();
        uint8_t word[2];
        size_t got = reader.Read(word, 2);
        if (host.Cancelled()) {
            *cancelled = true;
            return std::nullopt;
        }
        if (got < 2) {
            if (attempt == 2) {
                *earlyEnd = true;
                return std::nullopt;
            }
            continue;
        }
        int length = LengthWord(word);
        if (!ValidLength(length)) {
            candidate.reset();
            continue;
        }
        if (!candidate) candidate = at;
        if (reader.Read(buffer, static_cast<size_t>(length - 2)) <
            static_cast<size_t>(length - 2))
            candidate.reset();
    }
    return candidate;
}

}  // namespace

int RepairLog(LogReader& reader, const std::filesystem::path& hostPath, const LogScanHost& host) {
    const uint64_t bad = reader.Position() - 2;  // P: the offset of the bad length word
    std::optional<uint64_t> candidates[2];
    for (int probe = 0; probe < 2; ++probe) {
        reader.Seek(bad + 2 - static_cast<uint64_t>(probe));
        bool earlyEnd = false, cancelled = false;
        candidates[probe] = Probe(reader, host, &earlyEnd, &cancelled);
        if (cancelled) return kRepairCancelled;
        if (earlyEnd) return kRepairEarlyEnd;
    }
    if (!candidates[0] && !candidates[1]) return kRepairNoValidRecords;
    uint64_t resume;
    if (candidates[0] && candidates[1]) resume = std::min(*candidates[0], *candidates[1]);
    else resume = candidates[0] ? *candidates[0] : *candidates[1];
    reader.Seek(resume);

    const uint64_t gap = resume - bad;
    if (gap <= 5) return kRepairResumed;
    files::File writer;
    if (!writer.Open(hostPath, files::File::Mode::ReadWrite)) return kRepairResumed;
    const uint16_t length = static_cast<uint16_t>(gap);
    const uint8_t filler[4] = {static_cast<uint8_t>(length & 0xFF),
                               static_cast<uint8_t>(length >> 8), 0xFF, 0xFF};
    writer.WriteAt(bad, filler, sizeof filler);
    return kRepairResumed;
}

int ScanLogFiles(const std::vector<LogFile>& files, const RecordConsumer& consumer,
                 LogScanHost& host) {
    return ScanLogFilesWith(files, consumer, host);
}

namespace detail {

void ReportOpenFailure(const LogFile& file, LogScanHost& host) {
    host.Beep();
    host.ShowMessage({0, res::LoadText(res::IDS_LOG_FILE_CANNOT_OPENED), file.consolePath,
                      ui::MessageIcon::Error});
}

void ReportRepairFailure(const LogFile& file, LogScanHost& host) {
    host.ShowMessage({0,
                      res::FormatText(res::IDS_AFTER_ATTEMPTING_CORRECT_LOG,
                                      file.consolePath.c_str()),
                      std::string(), ui::MessageIcon::Error});
}

}  // namespace detail

bool CollectLogFiles(const LogPathInputs& inputs, const std::vector<std::string>& orderList,
                     const HostPathResolver& resolve, LogScanHost& host,
                     std::vector<LogFile>* files) {
    files->clear();
    std::string path = BuildLogPath(kLogPathWithChoice, inputs);
    if (path.empty()) {
        host.ShowMessage({0, res::LoadText(res::IDS_METER_LOG_PATH_HAS), std::string(),
                          ui::MessageIcon::Information});
        return false;
    }
    if (!IsAllFilesChoice(inputs.currentChoice)) {
        files->push_back({path, resolve(path)});
        return true;
    }
    std::string directory = LogDirectoryOf(path, inputs.currentChoice);
    for (const std::string& line : orderList) {
        std::string consolePath = directory + FileNameOfOrderLine(line);
        files->push_back({consolePath, resolve(consolePath)});
    }
    return true;
}

int ScanLog(const LogPathInputs& inputs, const std::vector<std::string>& orderList,
            const HostPathResolver& resolve, const RecordConsumer& consumer, LogScanHost& host) {
    std::vector<LogFile> files;
    if (!CollectLogFiles(inputs, orderList, resolve, host, &files)) return -1;
    return ScanLogFiles(files, consumer, host);
}

}  // namespace qx::reports
