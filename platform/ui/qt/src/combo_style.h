// The look of a dialog's combo boxes: the host's style with a drop-down button as narrow as a
// Windows combo box's, so that the closed combo's text has the room its template gave it
// ("midnight" in a combo 44 dialog units wide).
#pragma once

#include <QProxyStyle>

namespace qx::ui::qt {

class ComboStyle : public QProxyStyle {
public:
    // Styles the widgets of `owner`'s combos; owned by it.
    explicit ComboStyle(QObject* owner);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
};

}  // namespace qx::ui::qt
