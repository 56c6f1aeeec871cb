// The METER.* files of the log directory in the two list forms: the display form of the
// SELECT_LOG dialog and the order form that puts the files in date order, oldest first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/volume_paths.h"

namespace qx::reports {

struct LogFileInfo {
    std::string name;
    int year = 1980, month = 1, day = 1;  // last-write date
    uint64_t size = 0;
};

// Finds the METER.* files of a log directory (mode-1 text of the log path).
class LogDirectorySearch {
public:
    virtual ~LogDirectorySearch() = default;
    // False when the directory cannot be searched.
    virtual bool Search(const std::string& directory, std::vector<LogFileInfo>* out) = 0;
};

// The search on the volumes of this machine's network (the NT directory search on the share,
// and the way the tools and the runner read NetWare directories).
class VolumeLogDirectorySearch final : public LogDirectorySearch {
public:
    VolumeLogDirectorySearch(const files::VolumeResolver& resolver, std::string currentServer)
        : resolver_(resolver), server_(std::move(currentServer)) {}
    bool Search(const std::string& directory, std::vector<LogFileInfo>* out) override;

private:
    const files::VolumeResolver& resolver_;
    std::string server_;
};

enum class LogListForm { Display, Order };

// "%s\t%s %2d, %04d\t[%ld bytes]"
std::string DisplayLine(const LogFileInfo& file);
// "%02d%02d%02d-%s": years since 1980, month, day, name.
std::string OrderLine(const LogFileInfo& file);
// The file name of an order-form line (the text from the eighth character on).
std::string FileNameOfOrderLine(const std::string& line);
// The file name of a display-form line (up to its first control character).
std::string FileNameOfDisplayLine(const std::string& line);

// ListLogFiles: the lines of the requested form, sorted as the list box sorts them. False when
// no file was found.
bool ListLogFiles(LogDirectorySearch& search, const std::string& directory, LogListForm form,
                  std::vector<std::string>* lines);

// The list box order: text comparison without regard to case.
bool ListBoxLess(const std::string& a, const std::string& b);

}  // namespace qx::reports
