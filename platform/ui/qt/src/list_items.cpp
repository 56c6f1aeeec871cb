/*
 * Answers the view's text requests from the dialog, and takes over a new row count inside a model
 * reset.
 */
#include "list_items.h"

namespace qx::ui::qt {

QVariant ListItems::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole) return {};
    return QString::fromStdString(dialog_.ItemText(id_, index.row()));
}

void ListItems::Refresh() {
    beginResetModel();
    rows_ = dialog_.ItemCount(id_);
    endResetModel();
}

}  // namespace qx::ui::qt
