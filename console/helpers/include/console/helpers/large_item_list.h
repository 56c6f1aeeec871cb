// The large-item list box: an owner-drawn list box whose items are handles of movable memory
// blocks, each holding one zero-terminated item text, so that the texts together may exceed
// what the list box itself can store. LargeItemListBox answers the list-box messages the
// subclassed procedure handles (add, delete, get text, find, tab stops); DrawLargeItem paints
// one item. All large-item list boxes share one set of tab stops for drawing.
// LargeItemListControl installs such a box on a list control of a dialog (the subclassing),
// so the dialog's list calls and the hosts' drawing reach its blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/canvas.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"
#include "ui/list_subclass.h"

namespace qx::console::helpers {

// Movable memory blocks by handle (GlobalAlloc / GlobalLock / GlobalFree).
class MemoryBlocks {
public:
    using Handle = uint32_t;  // 0: none
    // A zero-filled block; 0 when the allocation would pass the limit.
    Handle Allocate(std::size_t bytes);
    // The block's bytes, or nullptr for a handle that is not (or no longer) allocated.
    char* Lock(Handle handle);
    void Free(Handle handle);
    std::size_t BytesInUse() const { return inUse_; }
    std::size_t BlockCount() const { return blocks_.size(); }
    // At most this many bytes at once (0: no limit).
    void SetLimit(std::size_t bytes) { limit_ = bytes; }

private:
    std::unordered_map<Handle, std::pair<std::unique_ptr<char[]>, std::size_t>> blocks_;
    Handle last_ = 0;
    std::size_t inUse_ = 0;
    std::size_t limit_ = 0;
};

class LargeItemListBox {
public:
    static constexpr int kError = -1;              // LB_ERR
    static constexpr int kAllocationFailed = 255;  // add string without memory
    static constexpr int kRawHandle = 0x8000;      // bit 15 of a get-text index

    explicit LargeItemListBox(MemoryBlocks& blocks) : blocks_(blocks) {}
    ~LargeItemListBox();
    LargeItemListBox(const LargeItemListBox&) = delete;
    LargeItemListBox& operator=(const LargeItemListBox&) = delete;

    // Add string: the text in a block of its own, the handle as the item; the item's index, or
    // 255 when no block could be allocated.
    int AddString(std::string_view text);
    // The same at a given place (index −1 or past the end: at the end).
    int InsertString(int index, std::string_view text);
    // Delete string: frees the item's block, then deletes the item; the items left or −1.
    int DeleteString(int index);
    // Get text: the item's text into buffer (and the shared scratch buffer) answering 1, −1
    // when the block cannot be locked or the index is bad. With bit 15 of the index set, answers
    // the raw handle instead.
    long GetText(int index, std::string* buffer) const;
    // Find string: from start (−1: 0), the first item whose text begins with text ignoring
    // case, wrapping once over the end; −1 when none.
    int FindString(int start, std::string_view text) const;
    // Set tab stops: kept for DrawLargeItem (shared by every such box); answers 1.
    int SetTabStops(std::vector<int> stops);
    void ResetContent();

    int Count() const { return static_cast<int>(items_.size()); }
    static const std::vector<int>& TabStops() { return tabStops_; }
    static const std::string& Scratch() { return scratch_; }

private:
    MemoryBlocks& blocks_;
    std::vector<MemoryBlocks::Handle> items_;
    // One set of tab stops and one scratch buffer serve every large-item list box.
    static std::vector<int> tabStops_;
    static std::string scratch_;
};

// The large-item list box on list `listId` of a dialog: items added through the dialog go into
// memory blocks of `blocks`, placed in the order of `compare` (the dialog's comparison of two
// item texts, negative when the first goes first; none: appended). Uninstall (the dialog's
// closing) hands the list back and frees every block.
class LargeItemListControl : public ui::ListSubclass {
public:
    using Compare = std::function<int(std::string_view, std::string_view)>;
    LargeItemListControl(MemoryBlocks& blocks, Compare compare = {})
        : box_(blocks), compare_(std::move(compare)) {}
    void Install(ui::Dialog& dialog, int listId);
    void Uninstall();
    LargeItemListBox& Box() { return box_; }

    int AddItem(std::string_view text) override;
    int DeleteItem(int index) override { return box_.DeleteString(index); }
    std::string ItemText(int index) const override;
    int FindPrefix(int start, std::string_view prefix) const override {
        return box_.FindString(start, prefix);
    }
    void SetTabStops(const std::vector<int>& dialogUnits) override {
        box_.SetTabStops(dialogUnits);
    }
    void Reset() override { box_.ResetContent(); }

private:
    LargeItemListBox box_;
    Compare compare_;
    ui::Dialog* dialog_ = nullptr;
    int listId_ = 0;
};

// Paints one item: the text up to its first tab at the item's top left; a selected item white
// on black, any other in the current text colour on white.
void DrawLargeItem(ui::Canvas& canvas, LargeItemListBox& list, const ui::ListItemDraw& item);

}  // namespace qx::console::helpers
