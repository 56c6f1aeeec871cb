#include "console/helpers/large_item_list.h"

#include <cctype>
#include <cstring>

namespace qx::console::helpers {

// Static, so tab stops set through one list apply to all, and each text read overwrites the same
// scratch string.
std::vector<int> LargeItemListBox::tabStops_;
std::string LargeItemListBox::scratch_;

MemoryBlocks::Handle MemoryBlocks::Allocate(std::size_t bytes) {
    // A limit of 0 means no limit. With a limit of 100 and 90 bytes in use, 10 more fit and 11 are
    // refused with handle 0.
    if (limit_ != 0 && inUse_ + bytes > limit_) return 0;
    const Handle handle = ++last_;
    blocks_[handle] = {std::make_unique<char[]>(bytes), bytes};  // value-initialised: zero-filled
    inUse_ += bytes;
    return handle;
}

// The pointer stays good until Free is called for the handle; nothing counts locks. An unknown
// handle gives null.
char* MemoryBlocks::Lock(Handle handle) {
    auto it = blocks_.find(handle);
    return it == blocks_.end() ? nullptr : it->second.first.get();
}

void MemoryBlocks::Free(Handle handle) {
    auto it = blocks_.find(handle);
    if (it == blocks_.end()) return;
    inUse_ -= it->second.second;
    blocks_.erase(it);
}

LargeItemListBox::~LargeItemListBox() { ResetContent(); }

void LargeItemListBox::ResetContent() {
    for (MemoryBlocks::Handle handle : items_) blocks_.Free(handle);
    items_.clear();
}

int LargeItemListBox::AddString(std::string_view text) { return InsertString(-1, text); }

int LargeItemListBox::InsertString(int index, std::string_view text) {
    // The extra byte is never written: blocks start zero-filled, so it ends the text for the
    // readers that expect a C string.
    const MemoryBlocks::Handle handle = blocks_.Allocate(text.size() + 1);
    char* block = handle ? blocks_.Lock(handle) : nullptr;
    if (!block) return kAllocationFailed;
    std::memcpy(block, text.data(), text.size());
    // A negative index, or one past the end, appends.
    if (index < 0 || index > Count()) index = Count();
    items_.insert(items_.begin() + index, handle);
    return index;
}

int LargeItemListBox::DeleteString(int index) {
    // The raw flag makes GetText answer the handle instead of the text, after the same range
    // check, so a bad index ends in kError before anything is freed.
    const long handle = GetText(index | kRawHandle, nullptr);
    if (handle <= 0) return kError;
    blocks_.Free(static_cast<MemoryBlocks::Handle>(handle));
    items_.erase(items_.begin() + index);
    return Count();
}

long LargeItemListBox::GetText(int index, std::string* buffer) const {
    const bool raw = (index & kRawHandle) != 0;
    index &= ~kRawHandle;
    if (index < 0 || index >= Count()) return kError;
    if (raw) return static_cast<long>(items_[index]);
    const char* block = blocks_.Lock(items_[index]);
    if (!block) return kError;
    scratch_ = block;
    if (buffer) *buffer = scratch_;
    return 1;
}

// Finds the first item that begins with the text, ignoring case. The search includes the start
// item and wraps round: with 5 items and start 3 the order is 3, 4, 0, 1, 2. An empty text matches
// the first item looked at.
int LargeItemListBox::FindString(int start, std::string_view text) const {
    if (Count() == 0) return kError;
    if (start < 0 || start >= Count()) start = 0;
    auto matches = [&](int index) {
        const char* block = blocks_.Lock(items_[index]);
        if (!block || std::strlen(block) < text.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(block[i])) !=
                std::toupper(static_cast<unsigned char>(text[i])))
                return false;
        return true;
    };
    for (int n = 0; n < Count(); ++n) {
        const int index = (start + n) % Count();
        if (matches(index)) return index;
    }
    return kError;
}

int LargeItemListBox::SetTabStops(std::vector<int> stops) {
    tabStops_ = std::move(stops);
    return 1;
}

void LargeItemListControl::Install(ui::Dialog& dialog, int listId) {
    dialog_ = &dialog;
    listId_ = listId;
    dialog.SubclassList(listId, this);
}

void LargeItemListControl::Uninstall() {
    // The list is detached before its items go, so the dialog no longer reaches this control while
    // it is being emptied.
    if (dialog_) dialog_->SubclassList(listId_, nullptr);
    dialog_ = nullptr;
    box_.ResetContent();
}

int LargeItemListControl::AddItem(std::string_view text) {
    int at = box_.Count();
    if (compare_) {
        // The first item that goes after the new one (a binary search, as a sorted list box).
        int low = 0, high = box_.Count();
        std::string item;
        // Needs items already sorted by the same comparison. Equal items go after the existing
        // ones: adding C to A, C, E moves low to 2, then high to 2, so the new C lands at index 2.
        while (low < high) {
            const int middle = (low + high) / 2;
            box_.GetText(middle, &item);
            if (compare_(text, item) < 0)
                high = middle;
            else
                low = middle + 1;
        }
        at = low;
    }
    const int count = box_.Count();
    const int index = box_.InsertString(at, text);
    // Failure is recognised by the unchanged count, whatever error value InsertString gave.
    return box_.Count() == count ? -1 : index;  // no block: not added
}

std::string LargeItemListControl::ItemText(int index) const {
    std::string text;
    return box_.GetText(index, &text) == 1 ? text : std::string();
}

void DrawLargeItem(ui::Canvas& canvas, LargeItemListBox& list, const ui::ListItemDraw& item) {
    std::string text;
    // The row's own text stands in when the list has no such item.
    if (list.GetText(item.index, &text) != 1) text = item.text;
    // Only the part before the first tab is shown: "Ann", tab, "0001" draws "Ann". Without a tab
    // the whole text remains.
    text = text.substr(0, text.find('\t'));
    if (item.selected) {
        canvas.FillRect(item.rect, ui::Brush::Solid(ui::Rgb(0, 0, 0)));
        canvas.SetTextColor(ui::Rgb(255, 255, 255));
        canvas.SetBackgroundColor(ui::Rgb(0, 0, 0));
    } else {
        canvas.FillRect(item.rect, ui::Brush::Solid(ui::Rgb(255, 255, 255)));
    }
    canvas.TextOut(item.rect.left, item.rect.top, text);
}

}  // namespace qx::console::helpers
