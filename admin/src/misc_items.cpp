/*
 * Supplies the first contents of MISC_ITEMS and gives access to its two day counts, each change
 * being a read, an edit and a write of the whole segment.
 */
#include "admin/misc_items.h"

#include "admin/admin_object.h"
#include "admin/local_load_settings.h"
#include "net/byte_order.h"

namespace qx::admin {

// ReadMiscItems calls this for its defaults, so it must not read MISC_ITEMS itself.
net::Segment NewMiscItems() {
    net::Segment misc{};
    for (MiscDaysField field : {MiscDaysField::History, MiscDaysField::GlobalSummaries})
        net::PutLE16(&misc[static_cast<std::size_t>(field)], kDefaultReportDays);
    net::PutLE16(&misc[kGracePeriodOffset], kDefaultGracePeriod);
    return misc;
}

int16_t ReadMiscDays(net::ConsoleContext& context, MiscDaysField field) {
    const net::Segment misc = ReadMiscItems(context);
    return static_cast<int16_t>(net::GetLE16(&misc[static_cast<std::size_t>(field)]));
}

void WriteMiscDays(net::ConsoleContext& context, MiscDaysField field, int16_t days) {
    net::Segment misc = ReadMiscItems(context);
    // Stored byte by byte because the global summaries count starts at the odd offset 15.
    net::PutLE16(&misc[static_cast<std::size_t>(field)], static_cast<uint16_t>(days));
    WriteMiscItems(context, misc);
}

}  // namespace qx::admin
