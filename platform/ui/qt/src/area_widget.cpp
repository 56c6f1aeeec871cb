/*
 * Draws an owner-drawn control off screen through the procedure's OnPaintArea and copies the
 * finished image to the widget, and reports mouse presses to the dialog model.
 */
#include "area_widget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "ui/qt/qt_canvas.h"
#include "widgets.h"

namespace qx::ui::qt {

void AreaWidget::paintEvent(QPaintEvent*) {
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(palette().window().color());
    {
        // The inner scope ends the painter before buffer is drawn below.
        QPainter p(&buffer);
        QtCanvas canvas(p, DeviceCaps{width(), height(), logicalDpiX(), logicalDpiY()},
                        &owner_.Resources(), &buffer);
        owner_.Model().Procedure().OnPaintArea(owner_.Model(), id_, canvas);
    }
    QPainter(this).drawImage(0, 0, buffer);
}

void AreaWidget::mousePressEvent(QMouseEvent* e) {
    // The model expects dialog coordinates, so a press at (3, 4) in an area placed at (100, 50)
    // arrives as (103, 54).
    const QPoint at = mapTo(&owner_, e->position().toPoint());
    owner_.Model().UserMouseDown(Point{at.x(), at.y()}, e->button() == Qt::RightButton
                                                            ? MouseButton::Right
                                                            : MouseButton::Left);
}

}  // namespace qx::ui::qt
