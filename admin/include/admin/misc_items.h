// MISC_ITEMS as a whole when it is new, and the day counts that the history graph and the
// global summaries keep as the default of their "Report for past" fields: bytes 10-11 (history)
// and 15-16 (global summaries, unaligned), int16. Whoever creates MISC_ITEMS — making a server
// current does, through the log choice — stores the defaults of every field in it, so that what
// a dialog shows on a fresh server is what is stored; every writer changes only its field.
#pragma once

#include <cstdint>

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::admin {

enum class MiscDaysField : std::size_t { History = 10, GlobalSummaries = 15 };
inline constexpr int16_t kDefaultReportDays = 45;

// A new MISC_ITEMS: 45 days in both day counts, the grace period of 10 minutes of the local
// metering settings (bytes 40-41), every other byte 0.
net::Segment NewMiscItems();

// The field's value (MISC_ITEMS created with its defaults when it cannot be read).
int16_t ReadMiscDays(net::ConsoleContext& context, MiscDaysField field);
// Reads MISC_ITEMS, stores `days` in the field and writes it back.
void WriteMiscDays(net::ConsoleContext& context, MiscDaysField field, int16_t days);

}  // namespace qx::admin
