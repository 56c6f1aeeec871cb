// The metering service's notices of its license uses: the server's clock (the time zone of
// NLM_GRID), the status messages to the station (CUSTOM_LS_MSGS or the built-in texts) and the
// records of METER.LOG.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "metering_uses_internal.h"
#include "network/volume_path.h"
#include "qxclock.h"

namespace qx::network {

using namespace metering_detail;

std::tm LicenseUses::ServerTime(int64_t at) {
    if (!zoneRead_) {
        Segment grid;
        zoneRead_ = true;
        if (bindery_.ReadPropertyValue(Caller::Server(), kAdminName, kAdminType, "NLM_GRID", 1,
                                       &grid) == 0 &&
            grid.data[32] != 0) {
            int hours = static_cast<int8_t>(grid.data[40]);
            zoneBehindUtc_ = grid.data[36] ? -hours : hours;
        }
    }
    std::tm t{};
    time_t tt = time_t(at);
    if (zoneBehindUtc_) {
        tt -= time_t(*zoneBehindUtc_) * 3600;
        gmtime_r(&tt, &t);
        return t;
    }
    localtime_r(&tt, &t);
    return t;
}

std::string LicenseUses::StatusText(int number, const std::string& license, int64_t heldUntil) {
    std::string text;
    Segment seg;
    for (int n = 1; n <= kMaxSegments && text.empty(); ++n) {
        if (bindery_.ReadPropertyValue(Caller::Server(), kAdminName, kAdminType, "CUSTOM_LS_MSGS",
                                       uint8_t(n), &seg) != 0)
            break;
        for (size_t slot : kCustomSlots)
            if ((seg.data[slot] | seg.data[slot + 1] << 8) == number)
                text = TextOf(seg.data.data() + slot + 2, kCustomTextSize);
        if (seg.more == 0) break;
    }
    if (text.empty()) text = kBuiltInText[number - 1];
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 't')) {
            if (text[i + 1] == 's') {
                out += license;
            } else {
                std::tm t = ServerTime(heldUntil);
                char clock[16];
                std::snprintf(clock, sizeof clock, "%d:%02d%s",
                              t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, t.tm_min,
                              t.tm_hour < 12 ? "am" : "pm");
                out += clock;
            }
            ++i;
            continue;
        }
        out += text[i];
    }
    return out.substr(0, kBroadcastLength);
}

void LicenseUses::SendStatus(uint16_t station, int number, const std::string& license,
                             int64_t heldUntil) {
    auto st = store_.db->Prepare(
        "INSERT INTO broadcasts(station, from_station, text, time) VALUES(?1, 0, ?2, ?3)");
    st.Bind(1, int64_t(station))
        .Bind(2, StatusText(number, license, heldUntil))
        .Bind(3, QxClock_Now())
        .Run();
}

// Appends one record to METER.LOG in the directory METER_PATH names; nothing when it names none.
void LicenseUses::AppendRecord(const Profile& p, uint16_t code, const Use& use, int64_t at,
                               int inUse) {
    Segment seg;
    if (bindery_.ReadPropertyValue(Caller::Server(), kAdminName, kAdminType, "METER_PATH", 1,
                                   &seg) != 0)
        return;
    std::string dir = TextOf(seg.data.data(), kSegmentSize);
    if (dir.empty()) return;
    if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
    std::filesystem::path file;
    const std::string networkDir = store_.folder.parent_path().parent_path().string();
    Code resolved;
    if (store_.description.kind == ServerKind::NT) {
        size_t cut = dir.find_first_of("\\/");
        resolved = ResolveSharePath(networkDir, store_.description.name, dir.substr(0, cut),
                                    dir.substr(cut + 1) + "METER.LOG", &file);
    } else {
        resolved = ResolveVolumePath(networkDir, store_.description.name, dir + "METER.LOG", &file);
    }
    if (resolved != 0) return;

    loggen::MeterEvent e;
    e.code = code;
    e.licenseId = p.id;
    e.userId = use.objectId;
    std::tm out = ServerTime(at);
    e.yearByte = loggen::YearByteOf(out.tm_year + 1900);
    e.in = Stamp(ServerTime(use.since));
    if (code == kRecordUse || code == kRecordPurged) e.out = Stamp(out);
    if (code == kRecordRejected || code == kRecordQueued) e.in = Stamp(out);
    e.network = use.from.network;
    e.node = use.from.node;
    e.inUse = int16_t(inUse);
    const bool bindery = store_.description.kind == ServerKind::NetWare2 ||
                         store_.description.kind == ServerKind::NetWare3;
    std::vector<uint8_t> bytes;
    loggen::AppendRecord(
        e, bindery ? loggen::IdOrder::MostSignificantFirst : loggen::IdOrder::LeastSignificantFirst,
        &bytes);
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // One write per record: appends of several workstations never interleave within a record.
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    (void)written;
    ::close(fd);
}

}  // namespace qx::network
