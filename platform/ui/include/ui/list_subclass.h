// A procedure that takes over the item messages of one list control of a dialog (a subclassed
// list box): adding, deleting, reading, finding and clearing items go to it, while the dialog
// keeps only each item's selection, caret and drawing. Installed with Dialog::SubclassList.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::ui {

class ListSubclass {
public:
    virtual ~ListSubclass() = default;
    // Keeps the item; answers the index where the list shows it, or −1 when it was not kept.
    virtual int AddItem(std::string_view text) = 0;
    // Forgets the item; answers the items left, or −1 for a bad index.
    virtual int DeleteItem(int index) = 0;
    virtual std::string ItemText(int index) const = 0;
    // The first item from start (−1: 0) whose text begins with prefix, ignoring case, wrapping
    // once over the end; −1 when none.
    virtual int FindPrefix(int start, std::string_view prefix) const = 0;
    virtual void SetTabStops(const std::vector<int>& dialogUnits) = 0;
    virtual void Reset() = 0;
};

}  // namespace qx::ui
