#include "profiles/ui/profile_windows.h"

namespace qx::profiles::ui {

void RegisterProfileWindows(app::windows::ConsoleSession& session) {
    (void)session;
}

}  // namespace qx::profiles::ui
