/*
 * Reads libcups' last status; its success codes sort below the errors.
 */
#include "print_queue.h"

#include <cups/cups.h>

namespace qx::ui::qt {

bool LastJobReachedQueue() { return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE; }

}  // namespace qx::ui::qt
