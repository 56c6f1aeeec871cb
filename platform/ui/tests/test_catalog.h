// A small resource catalog for the window system's own tests.
#pragma once

#include <map>
#include <string>

#include "ui/resource_catalog.h"

namespace qx::ui::testing {

// Keeps templates and pictures in maps by name, which a test fills before a host looks them up. A
// lookup answers a pointer into the map, or null for an unknown name.
class TestCatalog : public ResourceCatalog {
public:
    std::map<std::string, DialogTemplate> dialogs;
    std::map<std::string, MenuTemplate> menus;
    std::map<std::string, Picture> pictures;
    std::string helpDirectory;

    // The move is carried out by the assignment, after the name has served as key. Adding the same
    // name again replaces the earlier template.
    void Add(DialogTemplate t) { dialogs[t.name] = std::move(t); }
    void Add(MenuTemplate m) { menus[m.name] = std::move(m); }

    const DialogTemplate* FindDialog(const std::string& name) const override {
        auto it = dialogs.find(name);
        return it == dialogs.end() ? nullptr : &it->second;
    }
    const MenuTemplate* FindMenu(const std::string& name) const override {
        auto it = menus.find(name);
        return it == menus.end() ? nullptr : &it->second;
    }
    const Picture* FindPicture(const std::string& name) const override {
        auto it = pictures.find(name);
        return it == pictures.end() ? nullptr : &it->second;
    }
    std::string HelpDirectory() const override { return helpDirectory; }
};

}  // namespace qx::ui::testing
