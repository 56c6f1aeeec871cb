// The items of a list box or combo box with the behaviour of a Windows list box: sorted
// insertion comparing case-insensitively, prefix and exact search from an index with wrap,
// single or multiple selection, caret and top index, tab stops. Every host keeps its lists in
// this model, so the behaviour is the same on screen and in tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::ui {

// Compares as a Windows list box orders sorted items: case-insensitively, then by the text.
int CompareListText(std::string_view a, std::string_view b);

class ListModel {
public:
    static constexpr int kError = -1;  // LB_ERR

    ListModel(bool sorted = false, bool multipleSelection = false)
        : sorted_(sorted), multiple_(multipleSelection) {}

    bool Sorted() const { return sorted_; }
    bool MultipleSelection() const { return multiple_; }

    void Reset();
    // Adds an item (in order when sorted, else at the end); answers its index.
    int Add(std::string text);
    // Inserts at index (−1: at the end), never sorting; answers the index or kError.
    int Insert(int index, std::string text);
    // Deletes the item; answers the number of items left or kError.
    int Delete(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    // The item's whole text (hidden data after the tab included); empty for a bad index.
    const std::string& Text(int index) const;
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    // Replaces an item's text in place (keeps selection).
    bool SetText(int index, std::string text);

    // The first item after start (start −1: from the beginning) whose text begins with prefix,
    // ignoring case, wrapping once over the end; kError when none.
    int FindPrefix(int start, std::string_view prefix) const;
    // The same for an item whose whole text equals text, ignoring case.
    int FindExact(int start, std::string_view text) const;

    // Single selection: selects index (−1 clears). Multiple: selects only index.
    bool Select(int index);
    // Multiple selection: sets or clears one item (index −1: every item).
    bool SetSelected(int index, bool selected);
    bool IsSelected(int index) const;
    // Single: the selected index or kError. Multiple: the caret item if selected, else the first.
    int Selected() const;
    std::vector<int> SelectedIndexes() const;
    int SelectedCount() const;

    int Caret() const { return caret_; }
    void SetCaret(int index);
    int Top() const { return top_; }
    void SetTop(int index);

    // Tab stops in dialog units; the visible text of an item ends at its first tab unless the
    // list honours tab stops, and what follows the first tab is its hidden data.
    void SetTabStops(std::vector<int> stops) { tabStops_ = std::move(stops); }
    const std::vector<int>& TabStops() const { return tabStops_; }
    static std::string_view VisiblePart(std::string_view text);
    static std::string_view HiddenData(std::string_view text);

    // Per-item picture name for lists drawn with icons.
    void SetIcon(int index, std::string icon);
    const std::string& Icon(int index) const;

private:
    struct Item {
        std::string text;
        bool selected = false;
        std::string icon;
    };
    void InsertAt(int index, std::string text);
    // The first item after start, wrapping once over the end, whose text matches; kError when none.
    template <typename Match>
    int FindAfter(int start, Match matches) const;

    bool sorted_;
    bool multiple_;
    std::vector<Item> items_;
    int caret_ = 0;
    int top_ = 0;
    std::vector<int> tabStops_;
};

}  // namespace qx::ui
