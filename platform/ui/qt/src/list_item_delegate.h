// Draws the items of a dialog's list control: selection from the model, the item's icon for
// icon lists (16 pixels), the text up to its first tab (and further tab-separated parts at the
// list's tab stops), or the procedure's own drawing for owner-drawn lists (OnDrawItem).
#pragma once

#include <QStyledItemDelegate>

#include <cstdint>

namespace qx::ui::qt {

class DialogWidget;

class ListItemDelegate : public QStyledItemDelegate {
public:
    ListItemDelegate(DialogWidget& owner, int id, QObject* parent)
        : QStyledItemDelegate(parent), owner_(owner), id_(id) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    std::uint32_t Style() const;
    bool Icons() const;
    DialogWidget& owner_;
    int id_;
};

}  // namespace qx::ui::qt
