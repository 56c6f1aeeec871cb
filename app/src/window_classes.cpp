/*
 * Holds the table of the console's window classes and answers questions from it.
 * RegisterWindowClasses checks at start-up that the pictures and menus named in the table exist,
 * and WindowSpecOfClass later copies a class's menu, icon and background into the description of a
 * window to open.
 */
#include "app/window_classes.h"

#include "ui/resource_catalog.h"

namespace qx::app {
namespace {

const ui::Color kWindowColour = ui::Rgb(255, 255, 255);
const ui::Color kLightGrey = ui::Rgb(192, 192, 192);

}  // namespace

const std::vector<WindowClass>& WindowClasses() {
    static const std::vector<WindowClass> classes = {
        {"QuorumixApp", false, "main window", "QuorumixApp", kWindowColour, "QuorumixApp", true},
        {"ToolbarClass", true, "TOOLBARPROC", "", kLightGrey, "", false},
        {"BusybarClass", true, "BUSYBARPROC", "", kWindowColour, "", false},
        {"PrintPreviewClass", true, "print preview", "PrintPreico", kWindowColour,
         "PrintPreviewMenu", true},
        {"GLSViewClass", false, "online global license view", "FileServerOne", kWindowColour,
         "GLSViewMenu", true},
        {"HistoryViewClass", true, "history graph", "HistoryGraph", kWindowColour,
         "HistoryGraphMenu", true},
        {"Graph1ViewClass", true, "daily graph", "Graph48", kLightGrey, "Graph1ViewMenu", true},
    };
    return classes;
}

// Names are compared exactly, including case; an unknown name gives null.
const WindowClass* FindWindowClass(const std::string& name) {
    for (const WindowClass& c : WindowClasses())
        if (c.name == name) return &c;
    return nullptr;
}

// Nothing is stored here: the result only tells whether the resources are complete. An empty icon
// or menu name means the class has none and is skipped, as for ToolbarClass. OpenConsole ends the
// program on false.
bool RegisterWindowClasses(const ui::ResourceCatalog& resources) {
    for (const WindowClass& c : WindowClasses()) {
        if (!c.icon.empty() && !resources.FindPicture(c.icon)) return false;
        if (!c.menu.empty() && !resources.FindMenu(c.menu)) return false;
    }
    return true;
}

ui::WindowSpec WindowSpecOfClass(const std::string& className, const std::string& caption, int x,
                                 int y, int width, int height) {
    ui::WindowSpec spec;
    spec.className = className;
    spec.caption = caption;
    spec.x = x;
    spec.y = y;
    spec.width = width;
    spec.height = height;
    // For an unknown class the menu, icon and background keep the defaults of WindowSpec.
    if (const WindowClass* c = FindWindowClass(className)) {
        spec.menuName = c->menu;
        spec.iconName = c->icon;
        spec.background = c->background;
    }
    return spec;
}

}  // namespace qx::app
