// The log scan: every valid record of the chosen METER.LOG file, or of all METER.* files oldest
// first, handed to a consumer; a damaged stretch is repaired in place on the way.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reports/log_path.h"
#include "reports/log_reader.h"
#include "reports/usage_record.h"
#include "ui/message_box.h"

namespace qx::reports {

// What the scan needs from the window that runs it.
class LogScanHost {
public:
    virtual ~LogScanHost() = default;
    // Called once per record after its length has been read, and while the repair searches
    // a damaged stretch once per 32 offsets; `position` is the offset reached, `fileSize` the
    // size of the file when it was opened.
    virtual void Tick(uint64_t position, uint64_t fileSize) = 0;
    // The cancel flag of the progress window.
    virtual bool Cancelled() const = 0;
    // Shows a message over the owner window (the scan's own texts 339, 340, 346); an empty
    // caption stands for the application caption.
    virtual void ShowMessage(const ::qx::ui::MessageBoxRequest& request) = 0;
    virtual void Beep() = 0;
};

// One file of a scan: the path as the console names it (captions, messages) and the file on
// this machine ("" when the console path could not be resolved: the file cannot be opened).
struct LogFile {
    std::string consolePath;
    std::filesystem::path hostPath;
};

using RecordConsumer = std::function<void(const UsageRecord&)>;

// RepairLog results.
inline constexpr int kRepairResumed = 0;    // resume at the reader's position
inline constexpr int kRepairEndsFile = -1;  // the damage runs to the end: the file ends at P
inline constexpr int kRepairCancelled = -2;
inline constexpr int kRepairUnreadable = -3;  // the damaged stretch could not be read

// Records that must follow one another from a resynchronisation point (fewer when the file
// ends first).
inline constexpr int kResyncRecords = 8;

// Entered with `reader` just after a length word that is out of range, at offset P + 2.
// Searches, up to the end of the file, for the smallest offset Q > P from which well-formed
// records follow one another for kResyncRecords records or to the end of the file, and
// positions the reader there. When the gap Q - P exceeds 5 bytes it is covered with a chain
// of filler records (code 65535, each 5 to 84 bytes; only their headers are written) through
// a second handle, so that later scans read through it without repairing again. The search
// ticks the host as the record loop does, so the progress window stays live and can cancel.
int RepairLog(LogReader& reader, const std::filesystem::path& hostPath, LogScanHost& host);

// The lengths of the filler records that cover a gap of more than 5 bytes: 84-byte records,
// the last two balanced so that each is 5 to 84 bytes.
std::vector<int> FillerLengths(uint64_t gap);

// ScanLogFiles results besides 0.
inline constexpr int kScanStopped = -1;          // a message was shown (texts 339, 340)
inline constexpr int kScanStoppedByDamage = -2;  // text 346: the report must not be kept

// Scans the files in order. Answers 0 when every file was read to its end (or the scan was
// cancelled), kScanStopped when a file cannot be opened, kScanStoppedByDamage when a file
// cannot be read to its end (an I/O error, in the records or in a damaged stretch: text
// 346). Filler records (code 65535) are not handed on.
int ScanLogFiles(const std::vector<LogFile>& files, const RecordConsumer& consumer,
                 LogScanHost& host);

namespace detail {

inline int16_t LengthWord(const uint8_t* bytes) {
    return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}
inline bool ValidLength(int length) {
    return length >= kMinRecordLength && length <= kMaxRecordLength;
}
inline constexpr int kInterpretedLength = 33;
void ReportOpenFailure(const LogFile& file, LogScanHost& host);
void ReportRepairFailure(const LogFile& file, LogScanHost& host);

}  // namespace detail

// The record loop of ScanLogFiles for any consumer and host type, so that a report's per-record
// work compiles into one loop: read the length, repair when it is out of range, tick, read the
// body, hand the record on.
template <typename Consumer, typename Host>
int ScanLogFilesWith(const std::vector<LogFile>& files, Consumer&& consumer, Host& host) {
    UsageRecord record;
    for (const LogFile& file : files) {
        LogReader reader;
        std::string error;
        if (file.hostPath.empty() || !reader.Open(file.hostPath, &error)) {
            detail::ReportOpenFailure(file, host);
            return kScanStopped;
        }
        const uint64_t size = reader.SizeAtOpen();
        for (;;) {
            if (host.Cancelled()) break;
            const uint8_t* word = reader.Take(2);
            if (!word) break;
            int length = detail::LengthWord(word);
            if (!detail::ValidLength(length)) {
                int repaired = RepairLog(reader, file.hostPath, host);
                if (repaired == kRepairCancelled || repaired == kRepairEndsFile) break;
                if (repaired != kRepairResumed) {
                    detail::ReportRepairFailure(file, host);
                    return kScanStoppedByDamage;
                }
                // The repair has verified the length at the resynchronisation point.
                word = reader.Take(2);
                if (!word) break;
                length = detail::LengthWord(word);
                if (!detail::ValidLength(length)) break;  // the file changed under the repair
            }
            host.Tick(reader.Position(), size);
            const uint8_t* body = reader.Take(static_cast<size_t>(length - 2));
            if (!body) break;  // an incomplete last record: the server is still writing it
            record.length = length;
            record.bytes[0] = static_cast<uint8_t>(length & 0xFF);
            record.bytes[1] = static_cast<uint8_t>(length >> 8);
            // A fixed-size copy (the reader guarantees the bytes after the body can be read);
            // what lies beyond the record's length is not interpreted.
            static_assert(kMaxRecordLength - 2 <= LogReader::kReadAhead);
            std::memcpy(record.bytes + 2, body, kMaxRecordLength - 2);
            // Fields a short record lacks read as zero (bytes beyond 33 are not interpreted).
            if (length < detail::kInterpretedLength)
                std::memset(record.bytes + length, 0,
                            static_cast<size_t>(detail::kInterpretedLength - length));
            if (record.Code() == kEventFiller) continue;
            consumer(record);
        }
        // A read error is not the end of the file: the rest of it would be missing unseen.
        if (reader.ReadFailed()) {
            detail::ReportRepairFailure(file, host);
            return kScanStoppedByDamage;
        }
    }
    return 0;
}

// Console path -> file on this machine; an empty path when it cannot be resolved.
using HostPathResolver = std::function<std::filesystem::path(const std::string& consolePath)>;

// The files of the current log choice: the mode-0 path for a single file; for all files the
// log directory followed by each file name of the order-form list, first line first. Shows
// "METER.LOG Path has not been defined, nothing to report." and answers false when there is
// no log path.
bool CollectLogFiles(const LogPathInputs& inputs, const std::vector<std::string>& orderList,
                     const HostPathResolver& resolve, LogScanHost& host,
                     std::vector<LogFile>* files);

// ScanLog: CollectLogFiles (kScanStopped when there is no log path), then ScanLogFiles.
int ScanLog(const LogPathInputs& inputs, const std::vector<std::string>& orderList,
            const HostPathResolver& resolve, const RecordConsumer& consumer, LogScanHost& host);

}  // namespace qx::reports
