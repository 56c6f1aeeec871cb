/*
 * Turns a new count of live uses into at most one notice and stores it for the stations of the
 * users to be told. NotifySignificantUse picks the level from the profile's options and
 * NOTIFY_HOW, has UsageNoticeText word it, and passes it to KeepServerMessage, which adds a row to
 * broadcasts and trims the station's older ones. It keeps no memory of past notices: it relies on
 * being called with the count right after each grant.
 */
#include "metering_notify.h"

#include <cstdio>
#include <optional>

#include "metering_uses_internal.h"
#include "qxclock.h"
#include "session.h"
#include "session_internal.h"  // ProcessAlive

namespace qx::network {

using namespace metering_detail;

namespace {

constexpr size_t kAlertLevel = 4, kDoNotAlert = 12;
constexpr size_t kPrefixOffsets[] = {20, 40, 60};
constexpr size_t kPrefixSize = 20;

}  // namespace

std::string UsageNoticeText(UsageLevel level, const std::string& license, int inUse, int licensed) {
    // snprintf bounds the text to this buffer, so an overlong license name is cut, not written
    // past the end.
    char text[128];
    switch (level) {
        case UsageLevel::Full:
            std::snprintf(text, sizeof text, "License %s at 100%% (%d of %d)", license.c_str(),
                          inUse, licensed);
            break;
        case UsageLevel::Ninety:
            std::snprintf(text, sizeof text, "License %s at 90%% (%d of %d)", license.c_str(),
                          inUse, licensed);
            break;
        case UsageLevel::Overflow:
            std::snprintf(text, sizeof text, "License %s overflow (%d, alert %d)", license.c_str(),
                          inUse, licensed);
            break;
    }
    return text;
}

void KeepServerMessage(Database& db, uint16_t station, const std::string& text) {
    auto ins = db.Prepare(
        "INSERT INTO broadcasts(station, from_station, text, time) VALUES(?1, 0, ?2, ?3)");
    ins.Bind(1, int64_t(station)).Bind(2, text.substr(0, kBroadcastLength)).Bind(3, QxClock_Now());
    ins.Run();
    // Age is judged by id, the highest being the newest. The from_station = 0 condition in both
    // places keeps messages from other stations out of the count and out of the delete.
    auto trim = db.Prepare(
        "DELETE FROM broadcasts WHERE station = ?1 AND from_station = 0 AND id NOT IN "
        "(SELECT id FROM broadcasts WHERE station = ?1 AND from_station = 0 "
        "ORDER BY id DESC LIMIT ?2)");
    trim.Bind(1, int64_t(station)).Bind(2, int64_t(kMaxServerMessagesKept)).Run();
}

void LicenseUses::NotifySignificantUse(const Profile& p, int inUse) {
    const uint8_t* o = p.options.data();
    if ((o[kDoNotAlert] | o[kDoNotAlert + 1] << 8) == 0xFFFF) return;
    const int alert = o[kAlertLevel] | o[kAlertLevel + 1] << 8;
    // An alert level of 0 means none is set, and the profile's maximum counts instead.
    const int licensed = alert ? alert : p.maximum;
    if (licensed <= 0) return;

    Segment how;
    const bool haveHow = bindery_.ReadPropertyValue(Caller::Server(), kAdminName, kAdminType,
                                                    "NOTIFY_HOW", 1, &how) == 0;
    auto on = [&](UsageLevel level) {
        return haveHow ? how.data[size_t(level)] != 0 : level == UsageLevel::Overflow;
    };
    // The levels this grant reaches, highest first; the first switched on is told.
    std::optional<UsageLevel> level;
    // Nine tenths rounded up in whole numbers: 25 licenses give 234 / 10 = 23, and 5 give 54 / 10
    // = 5, the same as full.
    const int ninety = (licensed * 9 + 9) / 10;
    // The tests are for equality, so a count that has passed a level does not report it again.
    // With an alert level of 10, the 9th use reaches 90%, the 10th 100% and the 11th overflow. At
    // 5 of 5 both lower levels match, and 90% is told if 100% is switched off.
    for (auto [reached, which] : {std::pair{alert && inUse == alert + 1, UsageLevel::Overflow},
                                  std::pair{inUse == licensed, UsageLevel::Full},
                                  std::pair{inUse == ninety, UsageLevel::Ninety}})
        if (reached && on(which) && !level) level = which;
    if (!level) return;

    std::string text = UsageNoticeText(*level, p.name, inUse, licensed);
    if (haveHow) {
        std::string prefix = TextOf(how.data.data() + kPrefixOffsets[size_t(*level)], kPrefixSize);
        // The blank is added just when the prefix does not end in one. The length cut comes later,
        // in KeepServerMessage, so a prefix shortens the end of the text.
        if (!prefix.empty()) text = prefix + (prefix.back() == ' ' ? "" : " ") + text;
    }
    // Every station where a user of NOTIFY_USERS is logged in (stations are bounded by the
    // server's connections).
    auto st =
        store_.db->Prepare("SELECT station, object_id, pid FROM stations WHERE object_id != 0");
    // The stations are gathered first, so the query has run to its end before the messages are
    // written to the same database.
    std::vector<uint16_t> stations;
    while (st.Step()) {
        std::string name;
        uint16_t type = 0;
        // Rows whose process has ended, or whose user no longer exists in the bindery, are passed
        // over.
        if (!session_detail::ProcessAlive(st.Int(2)) ||
            !bindery_.Describe(uint32_t(st.Int(1)), &name, &type))
            continue;
        if (bindery_.IsObjectInSet(Caller::Server(), kAdminName, kAdminType, "NOTIFY_USERS", name,
                                   type) == 0)
            stations.push_back(uint16_t(st.Int(0)));
    }
    for (uint16_t station : stations) KeepServerMessage(*store_.db, station, text);
}

}  // namespace qx::network
