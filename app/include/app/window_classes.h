// The console's window classes, registered in this order at start-up. The window system has no
// registration of its own: a class is the set of attributes every window of it is opened with
// (WindowSpec), and at most one window of a class is open at a time.
#pragma once

#include <string>
#include <vector>

#include "ui/resource_catalog.h"
#include "ui/window.h"

namespace qx::app {

struct WindowClass {
    std::string name;  // "QuorumixApp"
    bool redrawOnResize;
    std::string procedure;  // the procedure's name, for the reader
    std::string icon;       // "" none
    ui::Color background;
    std::string menu;  // "" none
    bool arrowCursor;  // the toolbar and the busy bar have none
};

inline constexpr const char* kMainWindowClass = "QuorumixApp";

const std::vector<WindowClass>& WindowClasses();
const WindowClass* FindWindowClass(const std::string& name);

// Checks that every class's icon and menu exist in the resources; false (start-up ends) when
// one is missing.
bool RegisterWindowClasses(const ui::ResourceCatalog& resources);

// A window of the class: its menu, icon and background, with the caption and geometry given.
ui::WindowSpec WindowSpecOfClass(const std::string& className, const std::string& caption, int x,
                                 int y, int width, int height);

// NEWWINWNDPROC: a window procedure that answers create, destroy and command with nothing and
// leaves everything else to the window system's defaults.
class NewWinWindowProcedure final : public ui::WindowProcedure {};

}  // namespace qx::app
