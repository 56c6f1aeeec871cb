// Saving a graph's picture comes with the history graph window; until then nothing is saved.
#include "graphs/ui/graph_picture_save.h"

namespace qx::graphs::ui {

bool SaveGraphPicture(app::windows::ConsoleSession& console, ::qx::ui::WindowId owner,
                      const std::string& title, ::qx::ui::Size pixels,
                      const std::function<void(::qx::ui::Canvas&, ::qx::ui::DeviceCaps)>& draw) {
    (void)console;
    (void)owner;
    (void)title;
    (void)pixels;
    (void)draw;
    return false;
}

}  // namespace qx::graphs::ui
