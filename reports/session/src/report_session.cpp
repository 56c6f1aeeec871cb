/*
 * Ties a report run to the current server: finds the logs, gathers the licenses and users to
 * choose from, and answers the engine's directory questions. LogPath supplies the inputs from
 * which BuildLogPath makes a console path, and the function from Resolver maps such a path to this
 * machine. CollectFiles builds on both and, for all files, on the order from ListLogFiles. Several
 * methods branch on the server kind because NT, NDS and other NetWare servers are asked for names,
 * IDs and files in different ways.
 */
#include "reports/session/report_session.h"

#include <cstdio>
#include <cstring>

#include "admin/admin_object.h"
#include "files/name_case.h"
#include "files/network_location.h"
#include "net/byte_order.h"
#include "profiles/profile_record.h"

namespace qx::reports::session {

// Finding no network directory does not fail the construction: resolver_ stays null, Resolver's
// function then answers an empty path each time, and ListLogFiles fails on NT servers.
ReportSession::ReportSession(net::ConsoleContext& context, std::string currentChoice)
    : context_(context), choice_(std::move(currentChoice)) {
    std::string error;
    if (auto network = files::FindNetworkDirectory(&error))
        resolver_ = std::make_unique<files::VolumeResolver>(*network);
}

LogPathInputs CurrentServerLogPath(const state::AppState& s, std::optional<std::string> meterPath,
                                   std::string currentChoice) {
    LogPathInputs in;
    in.meterPath = std::move(meterPath);
    in.isNT = s.IsNT;
    in.serverName = s.ServerName;
    in.uncPathsNeeded = s.UncPathsNeeded || s.RunningUnderOS2 || s.RunningOnWindowsNT;
    in.currentChoice = std::move(currentChoice);
    return in;
}

std::string SetUpLogDirectory(const state::AppState& s, const std::string& currentChoice) {
    const char* value = reinterpret_cast<const char*>(s.MeterPathValue.data());
    // strnlen stops at the size of the field, so a value that fills it without a terminator is not
    // read past its end.
    const std::string meterPath(value, strnlen(value, s.MeterPathValue.size()));
    return BuildLogPath(kLogPathDirectory, CurrentServerLogPath(s, meterPath, currentChoice));
}

LogPathInputs ReportSession::LogPath() const {
    return CurrentServerLogPath(context_.state(), admin::ReadMeterPath(context_), choice_);
}

// The returned function holds a bare pointer to the session's resolver and must not be called
// after the session is gone. The server name is copied, so a later change of server does not reach
// it.
HostPathResolver ReportSession::Resolver() const {
    const files::VolumeResolver* resolver = resolver_.get();
    std::string server = context_.state().ServerName;
    return [resolver, server](const std::string& consolePath) -> std::filesystem::path {
        if (!resolver) return {};
        files::ResolvedPath r = resolver->Resolve(consolePath, server);
        return r.ok ? r.hostPath : std::filesystem::path();
    };
}

bool ReportSession::ListLogFiles(LogListForm form, std::vector<std::string>* lines) {
    net::HourglassScope hourglass(context_.hooks());
    const std::string directory = BuildLogPath(kLogPathDirectory);
    if (context_.state().IsNT) {
        // The share search cannot work without the resolver; the list is emptied so that no lines
        // from an earlier call remain.
        if (!resolver_) {
            lines->clear();
            return false;
        }
        VolumeLogDirectorySearch search(*resolver_, context_.state().ServerName);
        return reports::ListLogFiles(search, directory, form, lines);
    }
    NetWareLogDirectorySearch search(context_);
    return reports::ListLogFiles(search, directory, form, lines);
}

bool ReportSession::CollectFiles(LogScanHost& host, std::vector<LogFile>* files) {
    std::vector<std::string> order;
    // A single-file choice needs no order, so the list stays empty for it.
    if (IsAllFilesChoice(choice_)) ListLogFiles(LogListForm::Order, &order);
    return CollectLogFiles(LogPath(), order, Resolver(), host, files);
}

ReportItems ReportSession::GatherItems() {
    net::HourglassScope hourglass(context_.hooks());
    ReportItems items;
    state::AppState& s = context_.state();
    net::ObjectStore& store = context_.store();
    const uint16_t conn = s.CurrentConnection;
    const bool mappedIds = s.IsNDS || s.IsNT;

    uint32_t id = net::kScanStart;
    net::ScannedObject found;
    while (store.ScanObject(conn, "*", net::kTypeLicenseProfile, &id, &found) == 0) {
        // A copy, because id is also the position of the scan: storing the looked-up ID there
        // would make the next ScanObject continue from the wrong place.
        uint32_t objectId = id;
        if (mappedIds) store.GetObjectID(conn, found.name, net::kTypeLicenseProfile, &objectId);
        items.licenses.push_back({found.name, objectId, false, {}});
    }
    SortLicenseItems(&items.licenses);

    if (s.IsNDS) items.users.push_back({"Supervisor", 0x01000000u, false, false, {}});
    if (s.IsNT) {
        uint32_t sequence = net::kScanStart;
        net::ScannedProperty property;
        // On NT servers the users are properties of the one object Users: the property name is the
        // user name, and the value begins with the ID, low byte first.
        while (store.ScanProperty(conn, "Users", net::kTypeAdminObject, "*", &sequence,
                                  &property) == 0) {
            std::string name = property.name;
            // A name starting with a small letter is changed as a whole, so bob becomes BOB while
            // Bob stays. The value below is still read under the stored name.
            if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name = files::UpperAscii(name);
            net::Segment segment{};
            store.ReadPropertyValue(conn, "Users", net::kTypeAdminObject, property.name, 1,
                                    segment.data(), nullptr, nullptr);
            uint32_t userId = net::GetLE32(segment.data());
            items.users.push_back({name, userId, false, false, {}});
        }
    } else {
        id = net::kScanStart;
        while (store.ScanObject(conn, "*", net::kTypeUser, &id, &found) == 0) {
            uint32_t objectId = id;
            if (s.IsNDS) store.GetObjectID(conn, found.name, net::kTypeUser, &objectId);
            items.users.push_back({found.name, objectId, false, false, {}});
        }
    }
    SortUserItems(&items.users);
    return items;
}

std::string ReportSession::OutputFileName(bool preview, const std::string& typedName) const {
    if (!preview) return typedName;
    const state::AppState& s = context_.state();
    unsigned number = 0;
    if (s.IsNT) {
        number = static_cast<unsigned>(s.Instance);
    } else {
        uint16_t station = 0;
        context_.nw().NW_GetConnectionNumber(s.CurrentConnection, &station);
        number = station;
    }
    char digits[16];
    // Pads to three hexadecimal digits, and the return line keeps the first three: 26 gives 01a,
    // 300 gives 12c, and 4660, hexadecimal 1234, gives 123.
    std::snprintf(digits, sizeof digits, "%03x", number);
    std::string directory = LogDirectoryOf(BuildLogPath(kLogPathWithChoice), choice_);
    return directory + "PREVIEW." + std::string(digits).substr(0, 3);
}

// On NetWare the server is asked twice, for the connection's number and then for the name logged
// in on it; if either call fails, the login name held in the state is used.
std::string ReportSession::RequestingUser() const {
    const state::AppState& s = context_.state();
    if (s.IsNT) return s.NtLoginName;
    uint16_t station = 0;
    if (context_.nw().NW_GetConnectionNumber(s.CurrentConnection, &station) != 0)
        return s.LoginName;
    char name[net::kObjectNameField] = {};
    uint16_t type = 0;
    uint32_t id = 0;
    uint8_t loginTime[7] = {};
    if (context_.nw().NW_GetConnectionInformation(s.CurrentConnection, station, name, &type, &id,
                                                  loginTime) != 0)
        return s.LoginName;
    name[sizeof name - 1] = '\0';
    return name;
}

ReportServer ReportSession::Server() const {
    const state::AppState& s = context_.state();
    ReportServer server;
    server.isNDS = s.IsNDS;
    // The same split as mappedIds in GatherItems. ID 42 is 2A 00 00 00 with the least significant
    // byte first and 00 00 00 2A the other way.
    server.licenseIdOrder = (s.IsNDS || s.IsNT) ? LicenseIdOrder::LeastSignificantFirst
                                                : LicenseIdOrder::MostSignificantFirst;
    return server;
}

std::optional<std::string> StoreReportEnvironment::ResolveUserName(uint32_t userId) {
    char name[net::kObjectNameField] = {};
    uint16_t type = net::kTypeUser;
    // The NDS road looks non-profile objects up from "[Root]" and restores the name context.
    if (context_.store().GetObjectName(context_.state().CurrentConnection, userId, name, &type) !=
        0)
        return std::nullopt;
    name[sizeof name - 1] = '\0';
    return std::string(name);
}

std::optional<CostOptions> StoreReportEnvironment::ReadCostOptions(const std::string& license) {
    auto options = profiles::ReadProfileOptions(context_, license);
    if (!options) return std::nullopt;
    CostOptions cost;
    // Both values are 16-bit with the low byte first, so 2C 01 is 300.
    cost.owned = net::GetLE16(options->data() + profiles::kOptionsOwnedOffset);
    cost.costPerLicense = net::GetLE16(options->data() + profiles::kOptionsCostOffset);
    return cost;
}

uint16_t StoreReportEnvironment::ProfileMaximum(const std::string& license) {
    return profiles::GetProfileMaximum(context_, license);
}

// False means that the search could not be started; a directory without a match gives true and an
// empty list.
bool NetWareLogDirectorySearch::Search(const std::string& directory,
                                       std::vector<LogFileInfo>* out) {
    out->clear();
    const net::NetWareEntries& nw = context_.nw();
    const uint16_t conn = context_.state().CurrentConnection;
    uint8_t volume = 0, rights = 0;
    uint16_t dirId = 0, sequence = 0xFFFF;
    if (nw.NW_FileSearchInitialize(conn, 0, directory.c_str(), &volume, &dirId, &sequence,
                                   &rights) != 0)
        return false;
    NWFileEntry entry;
    while (true) {
        std::memset(&entry, 0, sizeof entry);
        // sequence carries the position from one file to the next. Any answer other than 0 ends
        // the loop, and the files found so far are kept.
        if (nw.NW_FileSearchContinue(conn, volume, dirId, &sequence, 0xA9, "METER.*", &entry) != 0)
            break;
        entry.name[sizeof entry.name - 1] = '\0';
        LogFileInfo info;
        info.name = entry.name;
        // The date is packed the DOS way: years since 1980 in the top seven bits, the month in the
        // next four, the day in the low five. 0x2345 gives 1980 + 17, month 10, day 5.
        info.year = 1980 + (entry.lastWriteDate >> 9);
        info.month = (entry.lastWriteDate >> 5) & 0x0F;
        info.day = entry.lastWriteDate & 0x1F;
        info.size = entry.size;
        out->push_back(std::move(info));
    }
    return true;
}

}  // namespace qx::reports::session
