// Draws the items of a dialog's list control: selection from the model, the item's icon for
// icon lists (16 pixels), the text up to its first tab (and further tab-separated parts at the
// list's tab stops), or the procedure's own drawing for owner-drawn lists (OnDrawItem).
#pragma once

#include <QStyledItemDelegate>

#include <cstdint>
#include <string>
#include <vector>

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
    // The parts of an item's text that are drawn: all its tab-separated parts in a list that
    // honours tab stops, else the text up to its first tab.
    QStringList Parts(const std::string& item) const;
    // Where each part starts: the first at x, each next one at the list's next tab stop from
    // origin past the text before it; those that would start at limit or beyond are left out.
    std::vector<int> PartStarts(const QStringList& parts, int origin, int x,
                                const QFontMetrics& metrics, int limit) const;
    DialogWidget& owner_;
    int id_;
};

}  // namespace qx::ui::qt
