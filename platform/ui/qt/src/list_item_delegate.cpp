/*
 * Measures and paints list rows straight from the dialog's model, keeping no row state of its own,
 * so a repaint is enough to show a changed selection or caret. A row first goes to the dialog's
 * procedure if the list has the owner-draw text style; when that declines, the standard drawing
 * below takes over. The widths added in sizeHint mirror the margins paint uses, so the two must
 * change together.
 */
#include "list_item_delegate.h"

#include <QFontInfo>
#include <QPainter>

#include <algorithm>

#include "ui/qt/picture_image.h"
#include "ui/qt/qt_canvas.h"
#include "widgets.h"

namespace qx::ui::qt {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const int text = option.fontMetrics.height() + 4;
    int width = option.rect.width();
    if (Style() & kHorizontalExtent) {
        // Lists with a horizontal extent are as wide as their widest item.
        const std::string item = owner_.Model().ItemText(id_, index.row());
        // The 22 is paint's left margin of 3, the icon's 16 and the gap of 3; the 8 is spare room.
        // Text 100 pixels wide thus asks for 130 with icons and 108 without.
        width = option.fontMetrics.horizontalAdvance(Q(std::string(ListModel::VisiblePart(item)))) +
                (Icons() ? 22 : 0) + 8;
    }
    // An icon row is at least 20 high, which leaves 2 pixels above and below the 16 pixel icon.
    return QSize(width, Icons() ? std::max(text, 20) : text);
}

void ListItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    Dialog& d = owner_.Model();
    const int row = index.row();
    const std::string text = d.ItemText(id_, row);
    const bool selected = d.IsItemSelected(id_, row);
    const bool focused = d.Focus() == id_ && d.CaretIndex(id_) == row;
    const QRect r = option.rect;
    if (Style() & kOwnerDrawText) {
        // The canvas changes the painter's transform, pen, brush and font, so the view's painter
        // state is saved around it.
        p->save();
        bool drawn = false;
        {
            // QRect's right() and bottom() are the last pixels inside, while Rect's edges lie just
            // outside, hence the + 1: a row 100 wide from 0 has right() 99 and passes 100.
            QtCanvas canvas(*p, DeviceCaps{r.right() + 1, r.bottom() + 1, 96, 96},
                            &owner_.Resources());
            // The list's own font, as a list box hands its font to WM_DRAWITEM.
            canvas.SetFont(Font{"MS Sans Serif", -QFontInfo(option.font).pixelSize()});
            ListItemDraw item{id_,      row,
                              text,     Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                              selected, focused};
            drawn = d.Procedure().OnDrawItem(d, canvas, item);
        }
        p->restore();
        if (drawn) return;
    }
    const QPalette& pal = option.palette;
    p->save();
    p->fillRect(r, selected ? pal.highlight() : pal.base());
    p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    int x = r.left() + 3;
    if (Icons()) {
        const std::string icon = d.ItemIcon(id_, row);
        if (const Picture* pic = owner_.Resources().FindPicture(icon)) {
            const int size = 16;
            p->drawImage(QRect(x, r.top() + (r.height() - size) / 2, size, size),
                         PictureImage(*pic, QSize(size, size)));
        }
        // The text moves over even when no picture was found, so it stays in line with the other
        // rows.
        x += 16 + 3;
    }
    // Without the tab stop style, nothing after the first tab is drawn.
    const QStringList parts = Q(text).split('\t');
    const auto& stops = d.List(id_)->TabStops();
    const bool useStops = (Style() & kTabStops) != 0;
    p->setClipRect(r);
    p->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                parts.value(0));
    if (useStops) {
        // Each part after a tab starts at the first tab stop past the text before it (every
        // 32 dialog units beyond the stops set); what lies beyond the list stays unseen.
        const int origin = r.left() + 3;
        int end = x + option.fontMetrics.horizontalAdvance(parts.value(0));
        for (int i = 1; i < parts.size() && end < r.right(); ++i) {
            int sx = -1;
            // Takes the first stop in list order that lies strictly past the text, so the stops
            // are expected in ascending order.
            for (int stop : stops)
                if (origin + d.UnitsToPixelsX(stop) > end) {
                    sx = origin + d.UnitsToPixelsX(stop);
                    break;
                }
            if (sx < 0) {
                const int step = std::max(1, d.UnitsToPixelsX(32));
                // Default stops are multiples of step counted from the origin, not from the last
                // set stop. With step 56 and text ending 60 past the origin, 60 / 56 + 1 = 2 gives
                // 112. The max above keeps the division from being by zero.
                sx = origin + ((end - origin) / step + 1) * step;
            }
            if (sx >= r.right()) break;
            p->drawText(QRect(sx, r.top(), r.right() - sx, r.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
            end = sx + option.fontMetrics.horizontalAdvance(parts[i]);
        }
    }
    if (focused) {
        QPen dotted(selected ? pal.highlightedText().color() : pal.text().color(), 1, Qt::DotLine);
        p->setPen(dotted);
        p->setBrush(Qt::NoBrush);
        // A one pixel outline reaches one pixel beyond its QRect at the right and bottom, so the
        // rectangle is shrunk to stay within the row.
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

// A control without state counts as having no style bits, which turns off every option tested
// here.
std::uint32_t ListItemDelegate::Style() const {
    const ControlState* s = owner_.Model().State(id_);
    return s ? s->source->style : 0;
}

bool ListItemDelegate::Icons() const { return (Style() & kOwnerDrawIcons) != 0; }

}  // namespace qx::ui::qt
