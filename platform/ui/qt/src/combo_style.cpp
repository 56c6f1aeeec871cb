/*
 * Narrows a combo box's drop-down button and gives the freed width to the edit field. It answers
 * only those two rectangles itself and leaves other controls and parts to the base style.
 */
#include "combo_style.h"

#include <QApplication>
#include <QStyleOptionComboBox>

namespace qx::ui::qt {
namespace {

constexpr int kButtonWidth = 16;  // the drop-down button, as Windows' scroll-bar width
constexpr int kFrame = 2;

}  // namespace

// Naming the style makes a separate base instance, so the proxy does not take ownership of the
// application's own.
ComboStyle::ComboStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) {
    setParent(owner);
}

QRect ComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                 SubControl part, const QWidget* widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect r = combo->rect;
    // right() is the last pixel inside: at left 0 and width 100 the button starts at 99 + 1 - 16 =
    // 84.
    QRect button(r.right() + 1 - kButtonWidth, r.top(), kButtonWidth, r.height());
    switch (part) {
        case SC_ComboBoxArrow: return visualRect(combo->direction, r, button);
        case SC_ComboBoxEditField:
            return visualRect(
                combo->direction, r,
                QRect(r.left() + kFrame, r.top() + kFrame, r.width() - kButtonWidth - 2 * kFrame,
                      r.height() - 2 * kFrame));
        default: return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

}  // namespace qx::ui::qt
