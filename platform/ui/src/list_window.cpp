/*
 * Offers a dialog's list through a plain handle with a function pointer. The handle stores this
 * adapter's address, so the adapter must outlive its use and not move.
 */
#include "ui/list_window.h"

namespace qx::ui {

ListWindowAdapter::ListWindowAdapter(Dialog& dialog, int listId)
    : dialog_(&dialog), listId_(listId) {
    handle_.magic = QXLIST_MAGIC;
    handle_.context = this;
    handle_.addString = &ListWindowAdapter::AddString;
}

int ListWindowAdapter::AddString(void* context, const char* text) {
    auto* self = static_cast<ListWindowAdapter*>(context);
    if (!self || !text) return -1;
    const int index = self->dialog_->AddItem(self->listId_, text);
    if (index >= 0) ++self->added_;
    return index;
}

}  // namespace qx::ui
