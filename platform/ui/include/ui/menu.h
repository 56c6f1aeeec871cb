// Menus: the template a window's menu bar is built from ("QuorumixApp"), and the live menu of a
// window whose items can be grayed, renamed, removed, inserted and right-aligned.
#pragma once

#include <string>
#include <vector>

namespace qx::ui {

enum MenuFlags : unsigned {
    kMenuNone = 0,
    kMenuGrayed = 1u << 0,
    kMenuSeparator = 1u << 1,
    kMenuRightAligned = 1u << 2,  // a bar item placed at the right end of the bar
};

// One item: a command (id != 0), a popup (children), or a separator.
struct MenuItem {
    std::string text;
    int id = 0;
    unsigned flags = kMenuNone;
    std::vector<MenuItem> children;

    bool IsPopup() const { return !children.empty(); }
    bool IsGrayed() const { return (flags & kMenuGrayed) != 0; }
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuItem> bar;  // the items of the menu bar, left to right
};

// The live menu of a window. Commands are addressed by id, popups of the bar by their text
// ("&Administration").
class Menu {
public:
    Menu() = default;
    explicit Menu(const MenuTemplate& t) : bar_(t.bar) {}

    // Grays (enabled = false) or enables a command; answers false when no item has this id.
    bool EnableItem(int id, bool enabled);
    // Grays or enables a whole popup of the bar.
    bool EnablePopup(const std::string& title, bool enabled);
    bool SetItemText(int id, const std::string& text);
    // Removes every item with this id.
    bool RemoveItem(int id);
    // Inserts a command before the item beforeId (in that item's popup).
    bool InsertItemBefore(int beforeId, MenuItem item);

    const MenuItem* FindItem(int id) const;
    const MenuItem* FindPopup(const std::string& title) const;
    bool IsEnabled(int id) const;  // false for a missing item
    // Whether a user can choose the command: it and the popup that holds it are not grayed.
    bool CanChoose(int id) const;
    std::string ItemText(int id) const;
    int CountItems(int id) const;  // how many items carry this id
    const std::vector<MenuItem>& Bar() const { return bar_; }

private:
    MenuItem* Find(int id);
    std::vector<MenuItem> bar_;
};

}  // namespace qx::ui
