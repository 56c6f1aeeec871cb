#include "list_item_delegate.h"

#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <limits>

#include "ui/qt/picture_image.h"
#include "ui/qt/qt_canvas.h"
#include "widgets.h"

namespace qx::ui::qt {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kTextMargin = 3;  // left of the text, and between an icon and the text
constexpr int kIconSize = 16;

}  // namespace

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const int text = option.fontMetrics.height() + 4;
    int width = option.rect.width();
    if (Style() & kHorizontalExtent) {
        // Lists with a horizontal extent are as wide as their widest item, its parts at the
        // tab stops included.
        const QStringList parts = Parts(owner_.Model().ItemText(id_, index.row()));
        const std::vector<int> starts =
            PartStarts(parts, kTextMargin, kTextMargin + (Icons() ? kIconSize + kTextMargin : 0),
                       option.fontMetrics, std::numeric_limits<int>::max());
        width = starts.back() + option.fontMetrics.horizontalAdvance(parts[starts.size() - 1]) +
                kTextMargin + 2;
    }
    return QSize(width, Icons() ? std::max(text, 20) : text);
}

QStringList ListItemDelegate::Parts(const std::string& item) const {
    if (!(Style() & kTabStops)) return {Q(std::string(ListModel::VisiblePart(item)))};
    return Q(item).split('\t');
}

std::vector<int> ListItemDelegate::PartStarts(const QStringList& parts, int origin, int x,
                                              const QFontMetrics& metrics, int limit) const {
    // Each part after a tab starts at the first tab stop past the text before it (every 32
    // dialog units beyond the stops set); a part that would start at the limit or beyond it
    // is left out.
    const Dialog& d = owner_.Model();
    const auto& stops = d.List(id_)->TabStops();
    std::vector<int> starts = {x};
    int end = x + metrics.horizontalAdvance(parts.value(0));
    for (int i = 1; i < parts.size() && end < limit; ++i) {
        int sx = -1;
        for (int stop : stops)
            if (origin + d.UnitsToPixelsX(stop) > end) {
                sx = origin + d.UnitsToPixelsX(stop);
                break;
            }
        if (sx < 0) {
            const int step = std::max(1, d.UnitsToPixelsX(32));
            sx = origin + ((end - origin) / step + 1) * step;
        }
        if (sx >= limit) break;
        starts.push_back(sx);
        end = sx + metrics.horizontalAdvance(parts[i]);
    }
    return starts;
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
        p->save();
        bool drawn = false;
        {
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
    int x = r.left() + kTextMargin;
    if (Icons()) {
        const std::string icon = d.ItemIcon(id_, row);
        if (const Picture* pic = owner_.Resources().FindPicture(icon)) {
            p->drawImage(QRect(x, r.top() + (r.height() - kIconSize) / 2, kIconSize, kIconSize),
                         PictureImage(*pic, QSize(kIconSize, kIconSize)));
        }
        x += kIconSize + kTextMargin;
    }
    // What lies beyond the item's rectangle (the list's width, or its extent) stays unseen.
    const QStringList parts = Parts(text);
    const std::vector<int> starts =
        PartStarts(parts, r.left() + kTextMargin, x, option.fontMetrics, r.right());
    p->setClipRect(r);
    for (std::size_t i = 0; i < starts.size(); ++i)
        p->drawText(QRect(starts[i], r.top(), r.right() - starts[i], r.height()),
                    Qt::AlignVCenter | Qt::AlignLeft, parts[static_cast<int>(i)]);
    if (focused) {
        QPen dotted(selected ? pal.highlightedText().color() : pal.text().color(), 1, Qt::DotLine);
        p->setPen(dotted);
        p->setBrush(Qt::NoBrush);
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
