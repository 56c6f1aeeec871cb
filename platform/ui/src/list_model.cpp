/*
 * Keeps the items of a list box with their selection, a caret and a top position, apart from any
 * drawing. Additions go through one insertion step that keeps the caret on its item, and searches
 * share one wrapping loop. Positions count from 0; a bad position is refused or ignored, or reads
 * as empty text, so callers need not check first.
 */
#include "ui/list_model.h"

#include <algorithm>
#include <cctype>

#include "ui/text_case.h"

namespace qx::ui {
namespace {

// Text and Icon return references, so a bad index needs an object that outlives the call.
const std::string kEmpty;

}  // namespace

// The order of a Windows list box (lstrcmpi): blanks and punctuation before digits, digits
// before letters, letters without regard to case; bytes beyond ASCII after all of them.
static int SortKey(unsigned char c) {
    if (std::isalpha(c)) return 0x300 + std::tolower(c);
    if (std::isdigit(c)) return 0x200 + c;
    if (c < 0x80) return 0x100 + c;
    return 0x400 + c;
}

// The first differing key decides; if one text is a prefix of the other, the shorter comes first.
// "abc" and "ABC" compare equal, "a1" sorts before "ab".
int CompareListText(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d =
            SortKey(static_cast<unsigned char>(a[i])) - SortKey(static_cast<unsigned char>(b[i]));
        if (d != 0) return d < 0 ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

void ListModel::Reset() {
    items_.clear();
    caret_ = 0;
    top_ = 0;
}

void ListModel::InsertAt(int index, std::string text) {
    items_.insert(items_.begin() + index, Item{std::move(text), false, {}});
    // The caret stays on the item it was on: caret 2 becomes 3 after an insertion at 1. The count
    // already includes the new item, so the first item of an empty list leaves the caret at 0.
    if (caret_ >= index && Count() > 1) ++caret_;
}

int ListModel::Add(std::string text) {
    int index = Count();
    if (sorted_) {
        // After the last item that does not sort after the new one: equal items keep the order
        // in which they came, as a Windows list box keeps them.
        auto it = std::upper_bound(items_.begin(), items_.end(), text,
                                   [](const std::string& t, const Item& item) {
                                       return CompareListText(t, item.text) < 0;
                                   });
        index = static_cast<int>(it - items_.begin());
    }
    InsertAt(index, std::move(text));
    return index;
}

int ListModel::Insert(int index, std::string text) {
    // Here -1 means append, and the given position is used whether or not the list is sorted.
    if (index == -1) index = Count();
    if (index < 0 || index > Count()) return kError;
    InsertAt(index, std::move(text));
    return index;
}

int ListModel::Delete(int index) {
    if (!Valid(index)) return kError;
    items_.erase(items_.begin() + index);
    // With the caret at 3, deleting item 1 moves it to 2. Deleting the last item while the caret
    // is on it moves the caret to the new last one, or to 0 when the list is now empty.
    if (caret_ > index || caret_ >= Count()) caret_ = std::max(0, caret_ - 1);
    if (top_ >= Count()) top_ = std::max(0, Count() - 1);
    return Count();
}

const std::string& ListModel::Text(int index) const {
    return Valid(index) ? items_[index].text : kEmpty;
}

bool ListModel::SetText(int index, std::string text) {
    if (!Valid(index)) return false;
    items_[index].text = std::move(text);
    return true;
}

// Begins after start and wraps, testing start itself last: with 4 items and start 2 the order is
// 3, 0, 1, 2. A start of -1 or out of range searches from item 0.
template <typename Match>
int ListModel::FindAfter(int start, Match matches) const {
    const int n = Count();
    if (n == 0) return kError;
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (matches(items_[i].text)) return i;
    }
    return kError;
}

int ListModel::FindPrefix(int start, std::string_view prefix) const {
    return FindAfter(start,
                     [&](const std::string& text) { return StartsWithNoCase(text, prefix); });
}

int ListModel::FindExact(int start, std::string_view text) const {
    return FindAfter(start, [&](const std::string& item) { return EqualsNoCase(item, text); });
}

// Leaves at most one item selected. A bad index is refused before anything is cleared, and -1
// clears the selection but leaves the caret where it is.
bool ListModel::Select(int index) {
    if (index != -1 && !Valid(index)) return false;
    for (auto& item : items_) item.selected = false;
    if (index >= 0) {
        items_[index].selected = true;
        caret_ = index;
    }
    return true;
}

bool ListModel::SetSelected(int index, bool selected) {
    if (!multiple_) return false;
    if (index == -1) {
        for (auto& item : items_) item.selected = selected;
        return true;
    }
    if (!Valid(index)) return false;
    items_[index].selected = selected;
    // The caret follows single changes, deselection included, while the -1 form above leaves it
    // alone.
    caret_ = index;
    return true;
}

bool ListModel::IsSelected(int index) const { return Valid(index) && items_[index].selected; }

int ListModel::Selected() const {
    // With several items selected, the one under the caret takes precedence over the first in the
    // list.
    if (multiple_ && IsSelected(caret_)) return caret_;
    for (int i = 0; i < Count(); ++i)
        if (items_[i].selected) return i;
    return kError;
}

std::vector<int> ListModel::SelectedIndexes() const {
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i)
        if (items_[i].selected) out.push_back(i);
    return out;
}

int ListModel::SelectedCount() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; }));
}

void ListModel::SetCaret(int index) {
    if (Valid(index)) caret_ = index;
}

void ListModel::SetTop(int index) {
    if (Valid(index)) top_ = index;
}

// Splits at the first tab: "Name\tkey" gives "Name" here and "key" from HiddenData. Both results
// are views into the caller's text and must not outlive it.
std::string_view ListModel::VisiblePart(std::string_view text) {
    const auto tab = text.find('\t');
    return tab == std::string_view::npos ? text : text.substr(0, tab);
}

std::string_view ListModel::HiddenData(std::string_view text) {
    const auto tab = text.find('\t');
    return tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);
}

void ListModel::SetIcon(int index, std::string icon) {
    if (Valid(index)) items_[index].icon = std::move(icon);
}

const std::string& ListModel::Icon(int index) const {
    return Valid(index) ? items_[index].icon : kEmpty;
}

}  // namespace qx::ui
