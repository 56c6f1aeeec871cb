// The log scan: every valid record of the chosen METER.LOG file, or of all METER.* files oldest
// first, handed to a consumer; a damaged stretch is repaired in place on the way.
#pragma once

#include <cstdint>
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
    // Called once per record after its length has been read; `position` is the offset after
    // the length word, `fileSize` the size of the file when it was opened.
    virtual void Tick(uint64_t position, uint64_t fileSize) = 0;
    // The cancel flag of the progress window.
    virtual bool Cancelled() const = 0;
    // Shows a message over the owner window (the scan's own texts 339, 340, 346); an empty
    // caption stands for the application caption.
    virtual void ShowMessage(const ui::MessageBoxRequest& request) = 0;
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
inline constexpr int kRepairResumed = 0;
inline constexpr int kRepairEarlyEnd = -1;
inline constexpr int kRepairCancelled = -2;
inline constexpr int kRepairNoValidRecords = -3;

// Entered with `reader` just after a length word that is out of range, at offset P + 2. Probes
// from P + 2 and P + 1 for the start of the last unbroken run of well-formed records, positions
// the reader there and, when the gap exceeds 5 bytes, writes a filler record header (the gap as
// length, code 65535) at P through a second handle.
int RepairLog(LogReader& reader, const std::filesystem::path& hostPath, const LogScanHost& host);

// Scans the files in order. Answers 0 when every file was read to its end (or the scan was
// cancelled), -1 when it stopped with a message (a file that cannot be opened, a damage the
// repair cannot pass). Filler records (code 65535) are not handed on.
int ScanLogFiles(const std::vector<LogFile>& files, const RecordConsumer& consumer,
                 LogScanHost& host);

// Console path -> file on this machine; an empty path when it cannot be resolved.
using HostPathResolver = std::function<std::filesystem::path(const std::string& consolePath)>;

// The files of the current log choice: the mode-0 path for a single file; for all files the
// log directory followed by each file name of the order-form list, first line first. Shows
// "METER.LOG Path has not been defined, nothing to report." and answers false when there is
// no log path.
bool CollectLogFiles(const LogPathInputs& inputs, const std::vector<std::string>& orderList,
                     const HostPathResolver& resolve, LogScanHost& host,
                     std::vector<LogFile>* files);

// ScanLog: CollectLogFiles, then ScanLogFiles. 0 or -1 as ScanLogFiles.
int ScanLog(const LogPathInputs& inputs, const std::vector<std::string>& orderList,
            const HostPathResolver& resolve, const RecordConsumer& consumer, LogScanHost& host);

}  // namespace qx::reports
