#include "admin/misc_items.h"

#include "admin/admin_object.h"
#include "net/byte_order.h"

namespace qx::admin {

int16_t ReadMiscDays(net::ConsoleContext& context, MiscDaysField field) {
    const std::size_t at = static_cast<std::size_t>(field);
    net::Segment misc{};
    if (ReadAdminSegment(context, kMiscItemsProperty, misc))
        return static_cast<int16_t>(net::GetLE16(&misc[at]));
    WriteMiscDays(context, field, kDefaultReportDays);  // creates MISC_ITEMS with zeros first
    return kDefaultReportDays;
}

void WriteMiscDays(net::ConsoleContext& context, MiscDaysField field, int16_t days) {
    net::Segment misc = ReadMiscItems(context);
    net::PutLE16(&misc[static_cast<std::size_t>(field)], static_cast<uint16_t>(days));
    WriteMiscItems(context, misc);
}

}  // namespace qx::admin
