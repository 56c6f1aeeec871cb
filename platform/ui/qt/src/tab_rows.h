// The tabs of a tabbed dialog in several rows, as Windows draws a tab control with many tabs:
// every row as wide as the tab control, the row that holds the current tab next to the page,
// the others above it in their order. Drawn with the style's tab shapes; a click on an
// enabled tab asks for its page.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace qx::ui::qt {

class TabRows : public QWidget {
public:
    TabRows(QWidget* parent, const QStringList& titles, int rows, std::function<void(int)> chosen);

    void SetCurrent(int index);
    void SetTabEnabled(int index, bool enabled);
    void SetTabText(int index, const QString& text);
    int RowHeight() const;
    int Rows() const { return rows_; }
    // The rectangle of a tab as drawn now (for tests and clicks).
    QRect TabRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int PerRow() const { return (static_cast<int>(titles_.size()) + rows_ - 1) / rows_; }
    // Where a row of tabs is drawn: 0 the top; the current tab's row is the last.
    int DrawnRow(int row) const;

    QStringList titles_;
    std::vector<bool> enabled_;
    int rows_;
    int current_ = 0;
    std::function<void(int)> chosen_;
};

}  // namespace qx::ui::qt
