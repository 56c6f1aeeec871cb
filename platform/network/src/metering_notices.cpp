// The metering service's notices of its license uses: the server's clock (the time zone of
// NLM_GRID), the status messages to the station (CUSTOM_LS_MSGS or the built-in texts) and the
// records of METER.LOG.
#include <cstdio>

#include "metering_log_file.h"
#include "metering_notify.h"
#include "metering_uses_internal.h"
#include "qxclock.h"

namespace qx::network {

using namespace metering_detail;

std::tm LicenseUses::ServerTime(int64_t at) { return clock_.At(at); }

std::string LicenseUses::StatusText(int number, const std::string& license, int64_t heldUntil) {
    std::string text;
    Segment seg;
    // Segments are read in order until one yields a text. A missing property or the last segment
    // ends the search, and an empty custom text counts as none.
    for (int n = 1; n <= kMaxSegments && text.empty(); ++n) {
        if (bindery_.ReadPropertyValue(Caller::Server(), kAdminName, kAdminType, "CUSTOM_LS_MSGS",
                                       uint8_t(n), &seg) != 0)
            break;
        // A slot starts with its message number, low byte first, and the text follows directly.
        for (size_t slot : kCustomSlots)
            if ((seg.data[slot] | seg.data[slot + 1] << 8) == number)
                text = TextOf(seg.data.data() + slot + 2, kCustomTextSize);
        if (seg.more == 0) break;
    }
    // The message number counts from 1 and is not checked here, so callers must pass one that has
    // a built-in text.
    if (text.empty()) text = kBuiltInText[number - 1];
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // %s becomes the license and %t the time; any other percent sign, also one at the very
        // end, is copied as it stands. Inserted text goes straight to the output, so a %t inside a
        // license name is not expanded.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 't')) {
            if (text[i + 1] == 's') {
                out += license;
            } else {
                std::tm t = ServerTime(heldUntil);
                char clock[16];
                // Twelve-hour time: 0:05 gives 12:05am, 12:05 gives 12:05pm and 13:05 gives
                // 1:05pm.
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
    // The cut comes after the replacements, so a long license name takes its room from the end of
    // the message.
    return out.substr(0, kBroadcastLength);
}

void LicenseUses::SendStatus(uint16_t station, int number, const std::string& license,
                             int64_t heldUntil) {
    KeepServerMessage(*store_.db, station, StatusText(number, license, heldUntil));
}

// Appends one record to METER.LOG in the directory METER_PATH names (metering_log_file.h).
void LicenseUses::AppendRecord(const Profile& p, uint16_t code, const Use& use, int64_t at,
                               int inUse) {
    loggen::MeterEvent e;
    e.code = code;
    e.licenseId = p.id;
    e.userId = use.objectId;
    std::tm out = ServerTime(at);
    e.yearByte = loggen::YearByteOf(out.tm_year + 1900);
    e.in = Stamp(ServerTime(use.since));
    // The out time is set for these two codes alone. A rejected or queued request has had no use
    // yet, so the moment of the event replaces the start time set above.
    if (code == kRecordUse || code == kRecordPurged) e.out = Stamp(out);
    if (code == kRecordRejected || code == kRecordQueued) e.in = Stamp(out);
    e.network = use.from.network;
    e.node = use.from.node;
    e.inUse = int16_t(inUse);
    // The byte order of the IDs in the record follows the kind of server the log belongs to.
    const bool bindery = store_.description.kind == ServerKind::NetWare2 ||
                         store_.description.kind == ServerKind::NetWare3;
    std::vector<uint8_t> bytes;
    loggen::AppendRecord(
        e, bindery ? loggen::IdOrder::MostSignificantFirst : loggen::IdOrder::LeastSignificantFirst,
        &bytes);
    MeterLog(store_, bindery_, clock_).Append(bytes, at);
}

}  // namespace qx::network
