// Where the window system finds the console's resources by name: dialog templates, menus and
// pictures (icons and bitmaps as SVG text), and the folder of the help pages. The console's
// resources library provides one (qx::res::ConsoleResources); tests may provide their own.
#pragma once

#include <string>

#include "ui/dialog_template.h"
#include "ui/menu.h"

namespace qx::ui {

struct Picture {
    std::string name;  // "NLMup", "QuorumixBMP"
    std::string svg;   // the drawing, SVG text (the subset resources/README.md describes)
    int width = 0;     // natural size in pixels
    int height = 0;
};

class ResourceCatalog {
public:
    virtual ~ResourceCatalog() = default;
    virtual const DialogTemplate* FindDialog(const std::string& name) const = 0;
    virtual const MenuTemplate* FindMenu(const std::string& name) const = 0;
    virtual const Picture* FindPicture(const std::string& name) const = 0;
    // The folder that holds the help files (QUORUMIX.HLP and its pages).
    virtual std::string HelpDirectory() const = 0;
};

}  // namespace qx::ui
