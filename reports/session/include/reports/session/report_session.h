// ReportSession — one report run on the current server: where its log files are (METER_PATH,
// the volumes of the network), the license and user items as the definition dialog fills them,
// the output file name, the requesting user, and the directory answers the engine asks for (NDS
// names, OPTIONS). Whoever runs the report owns it for that run only (the definition dialog's OK,
// the listing, quorumix-report); it borrows the console's net::ConsoleContext. It is not a login
// session: the workstation's connections are the network's (network::WorkstationSession).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/volume_paths.h"
#include "net/console_context.h"
#include "reports/log_files.h"
#include "reports/log_path.h"
#include "reports/log_scan.h"
#include "reports/report_run.h"

namespace qx::reports::session {

// The log-path inputs of the current server for a METER_PATH value and a log choice.
LogPathInputs CurrentServerLogPath(const state::AppState& state,
                                   std::optional<std::string> meterPath, std::string currentChoice);
// The METER.LOG directory of the current server from the METER_PATH the server set-up read
// (AppState::MeterPathValue); empty when METER_PATH is not defined. The console's commands that
// need a log path are guarded by it.
std::string SetUpLogDirectory(const state::AppState& state, const std::string& currentChoice);

class ReportSession {
public:
    // `currentChoice`: the current log choice ("METER.LOG", a file name, or the marker).
    ReportSession(net::ConsoleContext& context, std::string currentChoice);

    net::ConsoleContext& Context() { return context_; }
    LogPathInputs LogPath() const;
    std::string BuildLogPath(int mode) const { return reports::BuildLogPath(mode, LogPath()); }
    const std::string& CurrentChoice() const { return choice_; }
    void SetCurrentChoice(std::string choice) { choice_ = std::move(choice); }

    // Console path -> file on this machine, on the volumes of the workstation's network.
    HostPathResolver Resolver() const;
    // ListLogFiles for the current server: the NetWare file search on NetWare servers, the
    // directory search on the share on NT servers.
    bool ListLogFiles(LogListForm form, std::vector<std::string>* lines);
    // The files of a scan over the current choice (all files in date order); false after
    // text 339 when there is no log path.
    bool CollectFiles(LogScanHost& host, std::vector<LogFile>* files);

    // FillReportProfileList and FillUserList (default form): every license profile and every
    // user of the current server, with their object IDs, none selected.
    ReportItems GatherItems();

    // "PREVIEW." and three hexadecimal digits in the log directory, or the typed name.
    std::string OutputFileName(bool preview, const std::string& typedName) const;
    // The login name of the console's own connection (NetWare) or the NT logon name.
    std::string RequestingUser() const;
    ReportServer Server() const;

private:
    net::ConsoleContext& context_;
    std::string choice_;
    std::unique_ptr<files::VolumeResolver> resolver_;
};

// The directory side of a run on the current server.
class StoreReportEnvironment : public ReportEnvironment {
public:
    explicit StoreReportEnvironment(net::ConsoleContext& context) : context_(context) {}
    std::optional<std::string> ResolveUserName(uint32_t userId) override;
    std::optional<CostOptions> ReadCostOptions(const std::string& license) override;
    uint16_t ProfileMaximum(const std::string& license) override;

private:
    net::ConsoleContext& context_;
};

// The NetWare file search (NW_FileSearchInitialize / NW_FileSearchContinue) for METER.*.
class NetWareLogDirectorySearch final : public LogDirectorySearch {
public:
    explicit NetWareLogDirectorySearch(net::ConsoleContext& context) : context_(context) {}
    bool Search(const std::string& directory, std::vector<LogFileInfo>* out) override;

private:
    net::ConsoleContext& context_;
};

}  // namespace qx::reports::session
