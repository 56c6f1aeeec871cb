// An owner-drawn control of a dialog: an area the procedure paints itself (OnPaintArea,
// back-buffered) and that hands mouse presses to the dialog in dialog coordinates.
#pragma once

#include <QWidget>

namespace qx::ui::qt {

class DialogWidget;

class AreaWidget : public QWidget {
public:
    AreaWidget(DialogWidget& owner, int id, QWidget* parent)
        : QWidget(parent), owner_(owner), id_(id) {}

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    DialogWidget& owner_;
    int id_;
};

}  // namespace qx::ui::qt
