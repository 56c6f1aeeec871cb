/*
 * Searches and edits a tree of menu items. Commands are matched by id and popups by title, so a
 * popup that carries the same id as a command is passed over. Lookups and changes go depth first
 * through the whole tree, except for the title searches and CanChoose, which stay near the bar.
 */
#include "ui/menu.h"

namespace qx::ui {
namespace {

// Visits a parent before its children. The callback must not add or remove items, since that would
// invalidate the iterators of the loops in progress.
template <typename Items, typename Fn>
void Walk(Items& items, Fn&& fn) {
    for (auto& item : items) {
        fn(item);
        Walk(item.children, fn);
    }
}

bool RemoveFrom(std::vector<MenuItem>& items, int id) {
    bool removed = false;
    for (auto it = items.begin(); it != items.end();) {
        if (it->id == id && !it->IsPopup()) {
            // Erasing returns the next item, so the iterator advances only in the other branch and
            // no neighbour is skipped.
            it = items.erase(it);
            removed = true;
        } else {
            removed |= RemoveFrom(it->children, id);
            ++it;
        }
    }
    return removed;
}

// The item is passed by reference through the recursion and moved from only at the match. The
// insertion invalidates the iterator, so the function returns at once.
bool InsertInto(std::vector<MenuItem>& items, int beforeId, MenuItem& item) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->id == beforeId && !it->IsPopup()) {
            items.insert(it, std::move(item));
            return true;
        }
        if (InsertInto(it->children, beforeId, item)) return true;
    }
    return false;
}

void SetGrayed(MenuItem& item, bool enabled) {
    if (enabled)
        item.flags &= ~kMenuGrayed;
    else
        item.flags |= kMenuGrayed;
}

}  // namespace

MenuItem* Menu::Find(int id) {
    MenuItem* found = nullptr;
    Walk(bar_, [&](MenuItem& item) {
        // The first match in menu order wins. Id 0 never matches here, nor in EnableItem and
        // SetItemText.
        if (!found && item.id == id && id != 0 && !item.IsPopup()) found = &item;
    });
    return found;
}

const MenuItem* Menu::FindItem(int id) const { return const_cast<Menu*>(this)->Find(id); }

const MenuItem* Menu::FindPopup(const std::string& title) const {
    for (const auto& item : bar_)
        if (item.IsPopup() && item.text == title) return &item;
    return nullptr;
}

// Changes all commands with this id, not just the first, and reports whether there was one.
bool Menu::EnableItem(int id, bool enabled) {
    bool any = false;
    Walk(bar_, [&](MenuItem& item) {
        if (item.id == id && id != 0 && !item.IsPopup()) {
            SetGrayed(item, enabled);
            any = true;
        }
    });
    return any;
}

bool Menu::EnablePopup(const std::string& title, bool enabled) {
    for (auto& item : bar_)
        if (item.IsPopup() && item.text == title) {
            SetGrayed(item, enabled);
            return true;
        }
    return false;
}

bool Menu::SetItemText(int id, const std::string& text) {
    bool any = false;
    Walk(bar_, [&](MenuItem& item) {
        if (item.id == id && id != 0 && !item.IsPopup()) {
            item.text = text;
            any = true;
        }
    });
    return any;
}

bool Menu::RemoveItem(int id) { return RemoveFrom(bar_, id); }

bool Menu::InsertItemBefore(int beforeId, MenuItem item) {
    return InsertInto(bar_, beforeId, item);
}

// Looks at the item's own flag only; CanChoose also takes the popup above it into account.
bool Menu::IsEnabled(int id) const {
    const MenuItem* item = FindItem(id);
    return item && !item->IsGrayed();
}

bool Menu::CanChoose(int id) const {
    for (const auto& top : bar_) {
        if (!top.IsPopup()) {
            if (top.id == id) return !top.IsGrayed();
            continue;
        }
        // A command in a grayed popup cannot be chosen even if it is enabled itself. The first
        // match settles the answer.
        for (const auto& child : top.children)
            if (child.id == id && !child.IsPopup()) return !top.IsGrayed() && !child.IsGrayed();
    }
    return false;
}

std::string Menu::ItemText(int id) const {
    const MenuItem* item = FindItem(id);
    return item ? item->text : std::string{};
}

int Menu::CountItems(int id) const {
    int n = 0;
    Walk(const_cast<std::vector<MenuItem>&>(bar_), [&](MenuItem& item) {
        if (item.id == id && !item.IsPopup()) ++n;
    });
    return n;
}

}  // namespace qx::ui
