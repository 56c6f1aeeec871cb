// The keyboard of a dialog on screen, as Windows' dialog manager and the tabbed-dialog kit
// handle it before the control with the focus sees a key: Tab and Shift+Tab walk the dialog's
// tab order (template order, the page showing and the frame around it) and wrap; Ctrl+Tab and
// Ctrl+PgDn go to the next enabled page, Ctrl+Shift+Tab and Ctrl+PgUp to the one before, from
// whichever control has the focus.
#include <QKeyEvent>

#include "widgets.h"

namespace qx::ui::qt {

// The page keys must reach the dialog before the control: a list would take Ctrl+PgDn for its
// own scrolling. Every widget of the dialog (a combo's edit, a list's viewport) is watched.
void DialogWidget::WatchKeysOfEveryChild() {
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Called by Qt for Tab and Shift+Tab from any widget of the dialog that does not keep them.
bool DialogWidget::focusNextPrevChild(bool next) {
    const int target = dialog_.NextTabStop(dialog_.Focus(), next);
    if (target == 0) return false;
    FocusControl(target);
    return true;
}

bool DialogWidget::TurnPageByKey(const QKeyEvent& event) {
    if (!tabs_ || !(event.modifiers() & Qt::ControlModifier)) return false;
    switch (event.key()) {
        case Qt::Key_Tab: TurnPage(event.modifiers() & Qt::ShiftModifier ? -1 : 1); return true;
        case Qt::Key_Backtab:
        case Qt::Key_PageUp: TurnPage(-1); return true;
        case Qt::Key_PageDown: TurnPage(1); return true;
        default: return false;
    }
}

// The next enabled page in the direction of `step`, round the end; the focus goes to the first
// tab stop of the new page, so the keyboard works there at once.
void DialogWidget::TurnPage(int step) {
    const int count = dialog_.PageCount();
    int page = dialog_.CurrentPage();
    for (int tried = 1; tried < count; ++tried) {
        page = (page - 1 + step + count) % count + 1;
        if (dialog_.IsPageEnabled(page)) break;
    }
    if (page == dialog_.CurrentPage() || !dialog_.IsPageEnabled(page)) return;
    dialog_.UserChoosePage(page);
    if (dialog_.Ended()) return;
    for (const ControlTemplate& c : dialog_.Template().controls)
        if (c.page == dialog_.CurrentPage() && dialog_.IsTabStop(c.id)) {
            FocusControl(c.id);
            return;
        }
    if (dialog_.IsTabStop(dialog_.Focus()))
        FocusControl(dialog_.Focus());
    else if (const int next = dialog_.NextTabStop(0, true))
        FocusControl(next);
}

// Moves the focus as the user does; the model hears of it from the widget's focus event, or
// here when the widget hands its focus to an inner one (a combo's edit).
void DialogWidget::FocusControl(int id) {
    if (QWidget* w = ControlWidget(id)) w->setFocus(Qt::TabFocusReason);
    if (dialog_.Focus() != id) dialog_.UserFocus(id);
}

}  // namespace qx::ui::qt
