// Where the log files of the current server are: the METER_PATH setting turned into the
// directory or file path through which the console reads them.
#pragma once

#include <optional>
#include <string>

namespace qx::reports {

inline constexpr int kLogPathWithChoice = 0;  // directory + the current log choice
inline constexpr int kLogPathDirectory = 1;   // the directory alone, ending in a backslash
inline constexpr int kLogPathAsStored = 88;   // METER_PATH exactly as stored

// "*All METER.??? Files Selected*" is recognised by its first character.
inline bool IsAllFilesChoice(const std::string& choice) {
    return !choice.empty() && choice[0] == '*';
}

struct LogPathInputs {
    std::optional<std::string> meterPath;  // segment 1 of METER_PATH; nullopt when unreadable
    bool isNT = false;
    std::string serverName;
    // UncPathsNeeded, RunningUnderOS2 or RunningOnWindowsNT: NetWare paths as UNC names.
    bool uncPathsNeeded = false;
    std::string currentChoice = "METER.LOG";
};

// The log directory or file path in the given mode; empty when METER_PATH is unreadable or
// empty.
std::string BuildLogPath(int mode, const LogPathInputs& inputs);

// Mode-0 path with an all-files choice cut off again: the directory.
std::string LogDirectoryOf(const std::string& modeZeroPath, const std::string& choice);

}  // namespace qx::reports
