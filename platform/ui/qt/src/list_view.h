// A dialog's list control on screen: a QListView over the dialog's list model (ListItems) drawn
// by ListItemDelegate. Clicks, double clicks and the arrow, Home, End and space keys go to the
// model, which keeps the selection and the caret.
#pragma once

#include <QListView>

namespace qx::ui::qt {

class DialogWidget;
class ListItems;

class ListView : public QListView {
public:
    ListView(DialogWidget& owner, int id, QWidget* parent);
    void Refresh();
    void Repaint() { viewport()->update(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    DialogWidget& owner_;
    int id_;
    ListItems* items_;
};

}  // namespace qx::ui::qt
