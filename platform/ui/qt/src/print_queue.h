// Whether the print system took the last job this thread handed it. Qt's printing on CUPS
// hands the rendered document to the queue only as the painter ends, and does not say whether
// the queue accepted it; libcups keeps the scheduler's answer for the thread that asked.
#pragma once

namespace qx::ui::qt {

// True when the print system's answer to the last request of this thread was a success: the
// job reached the queue. False when the queue refused it (not accepting jobs, gone, …).
bool LastJobReachedQueue();

}  // namespace qx::ui::qt
