// The day counts of MISC_ITEMS that the history graph and the global summaries keep as the
// default of their "Report for past" fields: bytes 10-11 (history) and 15-16 (global
// summaries, unaligned), int16. The dialog that finds MISC_ITEMS missing creates it and writes
// 45 into its own field; every writer changes only its field.
#pragma once

#include <cstdint>

#include "net/console_context.h"

namespace qx::admin {

enum class MiscDaysField : std::size_t { History = 10, GlobalSummaries = 15 };
inline constexpr int16_t kDefaultReportDays = 45;

// The field's value; when MISC_ITEMS cannot be read it is created with zeros and 45 is written
// into the field (and answered).
int16_t ReadMiscDays(net::ConsoleContext& context, MiscDaysField field);
// Reads MISC_ITEMS, stores `days` in the field and writes it back.
void WriteMiscDays(net::ConsoleContext& context, MiscDaysField field, int16_t days);

}  // namespace qx::admin
