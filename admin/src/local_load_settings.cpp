/*
 * Moves the local metering settings between MISC_ITEMS and LocalLoadSettings, and parses typed
 * numbers. Saving reads the segment again just before writing, so the other settings in it go back
 * as they are now stored.
 */
#include "admin/local_load_settings.h"

#include "admin/admin_object.h"
#include "net/byte_order.h"

namespace qx::admin {

LocalLoadSettings ReadLocalLoadSettings(net::ConsoleContext& context) {
    const net::Segment misc = ReadMiscItems(context);
    LocalLoadSettings settings;
    settings.gracePeriod = static_cast<int16_t>(net::GetLE16(&misc[kGracePeriodOffset]));
    settings.actions = net::GetLE16(&misc[kViolationActionsOffset]);
    return settings;
}

void SaveLocalLoadSettings(net::ConsoleContext& context, const LocalLoadSettings& settings) {
    net::Segment misc = ReadMiscItems(context);
    net::PutLE16(&misc[kGracePeriodOffset], static_cast<uint16_t>(settings.gracePeriod));
    // Only the three known bits are stored: actions 0x000F becomes 0x0007.
    net::PutLE16(&misc[kViolationActionsOffset],
                 settings.actions & (kActionNotifyUsers | kActionWarnUser | kActionDisconnect));
    WriteMiscItems(context, misc);
}

// "12abc" gives 12 and " -5 min" gives -5; "- 5" gives 0, because blanks are skipped only before
// the sign.
long LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = (value * 10 + (text[i] - '0')) & 0xFFFFFFFFL;  // bounded like a 32-bit atol
    return negative ? -value : value;
}

}  // namespace qx::admin
