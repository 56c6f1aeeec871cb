// The items of a dialog's list control as a Qt item model, read straight from the dialog's list
// model. While the list's redraw is off the view keeps seeing the rows it had; turning redraw on
// resets it (Refresh).
#pragma once

#include <QAbstractListModel>

#include "ui/dialog.h"

namespace qx::ui::qt {

class ListItems : public QAbstractListModel {
public:
    ListItems(Dialog& d, int id) : dialog_(d), id_(id) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override;
    void Refresh();

private:
    Dialog& dialog_;
    int id_;
    int rows_ = 0;
};

}  // namespace qx::ui::qt
