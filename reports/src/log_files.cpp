/*
 * Lists the log files of a directory as lines of text, either for display or with a leading date
 * that puts them in order of time. The file name can be cut back out of both forms. ListLogFiles
 * searches, formats and then sorts, with the line itself as the sort key.
 */
#include "reports/log_files.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "files/file_access.h"
#include "files/name_case.h"
#include "strings/string_table.h"

namespace qx::reports {

bool VolumeLogDirectorySearch::Search(const std::string& directory, std::vector<LogFileInfo>* out) {
    out->clear();
    files::ResolvedPath resolved = resolver_.Resolve(directory, server_);
    if (!resolved.ok) return false;
    std::vector<files::DirectoryEntry> entries;
    if (!files::SearchDirectory(resolved.hostPath, "METER.*", false, &entries)) return false;
    for (const auto& entry : entries) {
        // The date shown is the last write in local time; tm counts years from 1900 and months
        // from 0.
        std::tm local{};
        std::time_t t = entry.lastWrite;
        localtime_r(&t, &local);
        LogFileInfo info;
        info.name = entry.name;
        info.year = local.tm_year + 1900;
        info.month = local.tm_mon + 1;
        info.day = local.tm_mday;
        info.size = entry.size;
        out->push_back(std::move(info));
    }
    return true;
}

std::string DisplayLine(const LogFileInfo& f) {
    char line[160];
    // The clamp keeps the string index within the twelve month names.
    const char* month = res::LoadText(res::IDS_MONTH_SHORT_JAN + std::clamp(f.month, 1, 12) - 1);
    std::snprintf(line, sizeof line, "%s\t%s %2d, %04d\t[%ld bytes]", f.name.c_str(), month, f.day,
                  f.year, static_cast<long>(f.size));
    return line;
}

// METER.LOG of 7 March 1995 becomes "150307-METER.LOG", the year counting from 1980. The prefix
// has 7 characters for years up to 2079, and FileNameOfOrderLine cuts off exactly that many.
std::string OrderLine(const LogFileInfo& f) {
    char line[160];
    std::snprintf(line, sizeof line, "%02d%02d%02d-%s", f.year - 1980, f.month, f.day,
                  f.name.c_str());
    return line;
}

std::string FileNameOfOrderLine(const std::string& line) {
    return line.size() > 7 ? line.substr(7) : std::string();
}

// Stops at the first control character, which is the tab DisplayLine puts after the name.
std::string FileNameOfDisplayLine(const std::string& line) {
    size_t end = 0;
    while (end < line.size() && static_cast<unsigned char>(line[end]) >= 0x20) ++end;
    return line.substr(0, end);
}

bool ListBoxLess(const std::string& a, const std::string& b) {
    return files::LessIgnoringCase(a, b);
}

bool ListLogFiles(LogDirectorySearch& search, const std::string& directory, LogListForm form,
                  std::vector<std::string>* lines) {
    lines->clear();
    std::vector<LogFileInfo> found;
    // An empty directory or a failed search leaves the list empty, and the function returns false.
    if (!directory.empty()) search.Search(directory, &found);
    for (const LogFileInfo& file : found) {
        std::string line = form == LogListForm::Display ? DisplayLine(file) : OrderLine(file);
        if (!line.empty()) lines->push_back(std::move(line));
    }
    std::stable_sort(lines->begin(), lines->end(), ListBoxLess);
    return !lines->empty();
}

}  // namespace qx::reports
