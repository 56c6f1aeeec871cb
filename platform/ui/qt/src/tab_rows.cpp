/*
 * Lays out and paints a dialog's tabs in rows, from the titles, the enabled flags and the current
 * index it keeps. Painting and clicks both go through TabRect, so a click lands on the tab that is
 * seen there. A click only calls the callback; the current tab moves when SetCurrent is called.
 */
#include "tab_rows.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace qx::ui::qt {

TabRows::TabRows(QWidget* parent, const QStringList& titles, int rows,
                 std::function<void(int)> chosen)
    : QWidget(parent),
      titles_(titles),
      enabled_(titles.size(), true),
      rows_(std::max(1, rows)),
      chosen_(std::move(chosen)) {
    setObjectName("tab-rows");
}

void TabRows::SetCurrent(int index) {
    current_ = index;
    update();
}

void TabRows::SetTabEnabled(int index, bool enabled) {
    if (index >= 0 && index < static_cast<int>(enabled_.size())) enabled_[index] = enabled;
    update();
}

void TabRows::SetTabText(int index, const QString& text) {
    if (index >= 0 && index < titles_.size()) titles_[index] = text;
    update();
}

int TabRows::RowHeight() const { return fontMetrics().height() + 10; }

// With 7 tabs in 3 rows PerRow is 3; if tab 4 is current, its row 1 is drawn at 2, row 0 stays at
// 0 and row 2 moves up to 1.
int TabRows::DrawnRow(int row) const {
    const int currentRow = current_ / PerRow();
    if (row == currentRow) return rows_ - 1;
    return row < currentRow ? row : row - 1;
}

QRect TabRows::TabRect(int index) const {
    const int perRow = PerRow();
    const int row = index / perRow, column = index % perRow;
    // Each edge is computed from the full width, so rounding leaves no gap: 3 columns in 100
    // pixels end at 33, 66 and 100.
    const int left = column * width() / perRow, right = (column + 1) * width() / perRow;
    const int top = DrawnRow(row) * RowHeight();
    return QRect(left, top, right - left, RowHeight());
}

void TabRows::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const int perRow = PerRow();
    for (int i = 0; i < titles_.size(); ++i) {
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.shape = QTabBar::RoundedNorth;
        tab.rect = TabRect(i);
        tab.text = titles_[i];
        const int column = i % perRow;
        tab.position = perRow == 1   ? QStyleOptionTab::OnlyOneTab
                       : column == 0 ? QStyleOptionTab::Beginning
                       : column == perRow - 1 || i == titles_.size() - 1 ? QStyleOptionTab::End
                                                                         : QStyleOptionTab::Middle;
        if (!enabled_[i]) tab.state &= ~QStyle::State_Enabled;
        if (i == current_)
            tab.state |= QStyle::State_Selected;
        else
            tab.rect.adjust(0, 2, 0, 0);
        painter.drawControl(QStyle::CE_TabBarTab, tab);
    }
}

void TabRows::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < titles_.size(); ++i)
        if (TabRect(i).contains(event->position().toPoint())) {
            // A disabled tab swallows the click.
            if (enabled_[i] && chosen_) chosen_(i);
            return;
        }
}

}  // namespace qx::ui::qt
