/*
 * Sends clicks and keys to the dialog's model and leaves Qt's own selection unused. The list's
 * style is read once, in the constructor, to choose between uniform rows and a horizontally
 * scrolling list.
 */
#include "list_view.h"

#include <QKeyEvent>

#include <algorithm>

#include "list_item_delegate.h"
#include "list_items.h"
#include "widgets.h"

namespace qx::ui::qt {

ListView::ListView(DialogWidget& owner, int id, QWidget* parent)
    : QListView(parent), owner_(owner), id_(id) {
    items_ = new ListItems(owner.Model(), id);
    items_->setParent(this);  // a view does not own the model it shows
    setModel(items_);
    setItemDelegate(new ListItemDelegate(owner, id, this));
    // The delegate paints the selection from the dialog's model; a second one kept by Qt could
    // disagree with it.
    setSelectionMode(QAbstractItemView::NoSelection);
    const ControlState* state = owner.Model().State(id);
    const bool extent = state && (state->source->style & kHorizontalExtent);
    // Uniform sizes let Qt measure one row for the whole list, which would be wrong where the
    // widest item sets the width.
    setUniformItemSizes(!extent);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(extent ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    connect(this, &QListView::pressed, this,
            [this](const QModelIndex& i) { owner_.Model().UserSelectItem(id_, i.row()); });
    connect(this, &QListView::doubleClicked, this,
            [this](const QModelIndex& i) { owner_.Model().UserDoubleClickItem(id_, i.row()); });
}

void ListView::Refresh() { items_->Refresh(); }

void ListView::keyPressEvent(QKeyEvent* e) {
    Dialog& d = owner_.Model();
    const int count = d.ItemCount(id_);
    const int caret = d.CaretIndex(id_);
    int to = -1;
    switch (e->key()) {
        case Qt::Key_Up: to = std::max(0, caret - 1); break;
        case Qt::Key_Down: to = std::min(count - 1, caret + 1); break;
        case Qt::Key_Home: to = 0; break;
        case Qt::Key_End: to = count - 1; break;
        case Qt::Key_Space: to = caret; break;
        default: QListView::keyPressEvent(e); return;
    }
    // Catches an empty list, and space with a caret of -1. With 5 items and the caret at 4, Down
    // gives min(4, 5) = 4 and stays put.
    if (count == 0 || to < 0) return;
    const ListModel* list = d.List(id_);
    // In a multiple selection list, moving the caret leaves the selection alone and space acts on
    // the item; elsewhere, moving selects.
    if (list->MultipleSelection() && e->key() != Qt::Key_Space) {
        d.SetCaretIndex(id_, to);
    } else {
        d.UserSelectItem(id_, to);
    }
    scrollTo(model()->index(to, 0));
}

}  // namespace qx::ui::qt
