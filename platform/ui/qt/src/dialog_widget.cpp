// A dialog on screen: one widget per control of the template, kept in step with the Dialog
// model; the user's input goes back to the model, which notifies the procedure.
#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>

#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_host.h"
#include "ui/qt/svg_renderer.h"
#include "widgets.h"

namespace qx::ui::qt {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The items of a list control, read straight from the dialog's list model. While the list's
// redraw is off the view keeps seeing the rows it had; turning redraw on resets it.
class ListItems : public QAbstractListModel {
public:
    ListItems(Dialog& d, int id) : dialog_(d), id_(id) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return Q(dialog_.ItemText(id_, index.row()));
    }
    void Refresh() {
        beginResetModel();
        rows_ = dialog_.ItemCount(id_);
        endResetModel();
    }

private:
    Dialog& dialog_;
    int id_;
    int rows_ = 0;
};

// Draws list items: selection from the model, the item's icon for icon lists, the text up to
// its first tab (and further tab-separated parts at the list's tab stops), or the procedure's
// own drawing for owner-drawn lists.
class ItemDelegate : public QStyledItemDelegate {
public:
    ItemDelegate(DialogWidget& owner, int id, QObject* parent) : QStyledItemDelegate(parent), owner_(owner), id_(id) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int text = option.fontMetrics.height() + 4;
        int width = option.rect.width();
        if (Style() & kHorizontalExtent) {
            // Lists with a horizontal extent are as wide as their widest item.
            const std::string item = owner_.Model().ItemText(id_, index.row());
            width = option.fontMetrics.horizontalAdvance(Q(std::string(ListModel::VisiblePart(item)))) + (Icons() ? 22 : 0) + 8;
        }
        return QSize(width, Icons() ? std::max(text, 20) : text);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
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
                QtCanvas canvas(*p, DeviceCaps{r.right() + 1, r.bottom() + 1, 96, 96}, &owner_.Resources());
                // The list's own font, as a list box hands its font to WM_DRAWITEM.
                canvas.SetFont(Font{"MS Sans Serif", -QFontInfo(option.font).pixelSize()});
                ListItemDraw item{id_, row, text, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, selected, focused};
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
                p->drawImage(QRect(x, r.top() + (r.height() - size) / 2, size, size), PictureImage(*pic, QSize(size, size)));
            }
            x += 16 + 3;
        }
        const QStringList parts = Q(text).split('\t');
        const auto& stops = d.List(id_)->TabStops();
        const bool useStops = (Style() & kTabStops) != 0;
        p->setClipRect(r);
        p->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, parts.value(0));
        if (useStops) {
            // Each part after a tab starts at the first tab stop past the text before it (every
            // 32 dialog units beyond the stops set); what lies beyond the list stays unseen.
            const int origin = r.left() + 3;
            int end = x + option.fontMetrics.horizontalAdvance(parts.value(0));
            for (int i = 1; i < parts.size() && end < r.right(); ++i) {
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
                if (sx >= r.right()) break;
                p->drawText(QRect(sx, r.top(), r.right() - sx, r.height()), Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
                end = sx + option.fontMetrics.horizontalAdvance(parts[i]);
            }
        }
        if (focused) {
            QPen dotted(selected ? pal.highlightedText().color() : pal.text().color(), 1, Qt::DotLine);
            p->setPen(dotted);
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    std::uint32_t Style() const {
        const ControlState* s = owner_.Model().State(id_);
        return s ? s->source->style : 0;
    }
    bool Icons() const { return (Style() & kOwnerDrawIcons) != 0; }
    DialogWidget& owner_;
    int id_;
};

class ListView : public QListView {
public:
    ListView(DialogWidget& owner, int id, QWidget* parent) : QListView(parent), owner_(owner), id_(id) {
        items_ = new ListItems(owner.Model(), id);
        items_->setParent(this);  // a view does not own the model it shows
        setModel(items_);
        setItemDelegate(new ItemDelegate(owner, id, this));
        setSelectionMode(QAbstractItemView::NoSelection);
        const ControlState* state = owner.Model().State(id);
        const bool extent = state && (state->source->style & kHorizontalExtent);
        setUniformItemSizes(!extent);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(extent ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        connect(this, &QListView::pressed, this, [this](const QModelIndex& i) { owner_.Model().UserSelectItem(id_, i.row()); });
        connect(this, &QListView::doubleClicked, this,
                [this](const QModelIndex& i) { owner_.Model().UserDoubleClickItem(id_, i.row()); });
    }
    void Refresh() { items_->Refresh(); }
    void Repaint() { viewport()->update(); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        Dialog& d = owner_.Model();
        const int count = d.ItemCount(id_);
        const int caret = d.CaretIndex(id_);
        int to = -1;
        switch (e->key()) {
        case Qt::Key_Up: to = std::max(0, caret - 1); break;
        case Qt::Key_Down: to = std::min(count - 1, caret + 1); break;
        case Qt::Key_Home: to = 0; break;
        case Qt::Key_End: to = count - 1; break;
        case Qt::Key_Space: to = caret; break;
        default: QListView::keyPressEvent(e); return;
        }
        if (count == 0 || to < 0) return;
        const ListModel* list = d.List(id_);
        if (list->MultipleSelection() && e->key() != Qt::Key_Space) {
            d.SetCaretIndex(id_, to);
        } else {
            d.UserSelectItem(id_, to);
        }
        scrollTo(model()->index(to, 0));
    }

private:
    DialogWidget& owner_;
    int id_;
    ListItems* items_;
};

// An area the procedure paints itself.
class AreaWidget : public QWidget {
public:
    AreaWidget(DialogWidget& owner, int id, QWidget* parent) : QWidget(parent), owner_(owner), id_(id) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QImage buffer(size(), QImage::Format_RGB32);
        buffer.fill(palette().window().color());
        {
            QPainter p(&buffer);
            QtCanvas canvas(p, DeviceCaps{width(), height(), logicalDpiX(), logicalDpiY()}, &owner_.Resources(), &buffer);
            owner_.Model().Procedure().OnPaintArea(owner_.Model(), id_, canvas);
        }
        QPainter(this).drawImage(0, 0, buffer);
    }
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint at = mapTo(&owner_, e->position().toPoint());
        owner_.Model().UserMouseDown(Point{at.x(), at.y()},
                                     e->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left);
    }

private:
    DialogWidget& owner_;
    int id_;
};

QPalette::ColorRole TextRole(ControlKind k) {
    switch (k) {
    case ControlKind::Edit:
    case ControlKind::ListBox:
    case ControlKind::ComboBox: return QPalette::Text;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: return QPalette::ButtonText;
    default: return QPalette::WindowText;
    }
}

ControlClass ClassOf(ControlKind k) {
    switch (k) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Icon: return ControlClass::Static;
    case ControlKind::Edit: return ControlClass::Edit;
    case ControlKind::ListBox:
    case ControlKind::ComboBox: return ControlClass::ListBox;
    case ControlKind::OwnerDrawn: return ControlClass::Other;
    default: return ControlClass::Button;
    }
}

}  // namespace

DialogWidget::DialogWidget(QtHost& host, Dialog& dialog, QWidget* parent)
    : QDialog(parent), host_(host), dialog_(dialog) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont f = QApplication::font();
    if (dialog.Template().fontPoints > 8) f.setPointSizeF(f.pointSizeF() + (dialog.Template().fontPoints - 8));
    setFont(f);
    const QFontMetrics m(f);
    base_ = Size{(m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2, m.height()};
    dialog_.SetView(this);
    Build();
    host_.Register(dialog_.Id(), this);
}

DialogWidget::~DialogWidget() {
    dialog_.SetView(nullptr);
    host_.Unregister(dialog_.Id());
}

const ResourceCatalog& DialogWidget::Resources() const { return host_.Resources(); }

QWidget* DialogWidget::ControlWidget(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void DialogWidget::Build() {
    const DialogTemplate& t = dialog_.Template();
    setWindowTitle(Q(dialog_.Caption()));
    setFixedSize(dialog_.UnitsToPixelsX(t.width), dialog_.UnitsToPixelsY(t.height));
    if (!t.pages.empty()) {
        tabs_ = new QTabWidget(this);
        tabs_->setGeometry(dialog_.UnitsToPixelsX(t.tabX), dialog_.UnitsToPixelsY(t.tabY),
                           dialog_.UnitsToPixelsX(t.tabWidth), dialog_.UnitsToPixelsY(t.tabHeight));
        for (const auto& p : t.pages) tabs_->addTab(new QWidget, Q(p.title));
        tabs_->setFocusPolicy(Qt::TabFocus);
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
            if (syncing_) return;
            dialog_.UserChoosePage(index + 1);
            syncing_ = true;
            tabs_->setCurrentIndex(dialog_.CurrentPage() - 1);
            syncing_ = false;
            SyncVisibility();
        });
    }
    std::vector<QWidget*> groups;
    QLabel* pendingBuddy = nullptr;
    for (const auto& c : t.controls) {
        QWidget* w = MakeControl(c);
        w->setGeometry(dialog_.UnitsToPixelsX(c.x), dialog_.UnitsToPixelsY(c.y), dialog_.UnitsToPixelsX(c.width),
                       dialog_.UnitsToPixelsY(c.height));
        if (c.kind == ControlKind::GroupBox) groups.push_back(w);
        if (c.id != -1) {
            w->setObjectName(QString("control-%1").arg(c.id));
            controls_[c.id] = w;
            ids_[w] = c.id;
            w->installEventFilter(this);
        }
        // A label's mnemonic focuses the control that follows it, as on Windows.
        if (pendingBuddy && w->focusPolicy() != Qt::NoFocus) {
            pendingBuddy->setBuddy(w);
            pendingBuddy = nullptr;
        }
        if (c.kind == ControlKind::Static && c.text.find('&') != std::string::npos) pendingBuddy = static_cast<QLabel*>(w);
    }
    for (QWidget* g : groups) g->lower();
    if (tabs_) tabs_->lower();
    for (const auto& c : t.controls)
        if (controls_.count(c.id)) Sync(c.id);
    SyncVisibility();
    ApplyColors();
}

QWidget* DialogWidget::MakeControl(const ControlTemplate& c) {
    const int id = c.id;
    switch (c.kind) {
    case ControlKind::Static: {
        auto* l = new QLabel(Q(c.text), this);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(c.height > 10);
        Qt::Alignment a = (c.style & kAlignRight) ? Qt::AlignRight : (c.style & kAlignCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
        l->setAlignment(a | Qt::AlignTop);
        if (c.style & kBorder) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return l;
    }
    case ControlKind::GroupBox: return new QGroupBox(Q(c.text), this);
    case ControlKind::Edit: {
        if (c.style & kMultiLine) {
            auto* e = new QPlainTextEdit(this);
            e->setReadOnly(c.style & kReadOnly);
            connect(e, &QPlainTextEdit::textChanged, this, [this, id, e] {
                if (!syncing_) dialog_.UserType(id, e->toPlainText().toStdString());
            });
            return e;
        }
        auto* e = new QLineEdit(this);
        if (c.style & kPassword) e->setEchoMode(QLineEdit::Password);
        e->setReadOnly(c.style & kReadOnly);
        connect(e, &QLineEdit::textEdited, this, [this, id](const QString& text) { dialog_.UserType(id, text.toStdString()); });
        return e;
    }
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* b = new QPushButton(Q(c.text), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, id] { dialog_.UserClick(id); });
        return b;
    }
    case ControlKind::CheckBox: {
        auto* b = new QCheckBox(Q(c.text), this);
        connect(b, &QCheckBox::clicked, this, [this, id] {
            dialog_.UserClick(id);
            Sync(id);
        });
        return b;
    }
    case ControlKind::RadioButton: {
        auto* b = new QRadioButton(Q(c.text), this);
        b->setAutoExclusive(false);
        connect(b, &QRadioButton::clicked, this, [this, id] {
            dialog_.UserClick(id);
            Sync(id);
        });
        return b;
    }
    case ControlKind::ListBox: return new ListView(*this, id, this);
    case ControlKind::ComboBox: {
        auto* b = new QComboBox(this);
        b->setEditable(c.style & kEditable);
        connect(b, &QComboBox::activated, this, [this, id](int index) { dialog_.UserSelectItem(id, index); });
        if (b->lineEdit())
            connect(b->lineEdit(), &QLineEdit::textEdited, this,
                    [this, id](const QString& text) { dialog_.UserType(id, text.toStdString()); });
        return b;
    }
    case ControlKind::Icon: {
        auto* l = new QLabel(this);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        ShowPicture(*l, c.text);
        return l;
    }
    case ControlKind::OwnerDrawn: return new AreaWidget(*this, id, this);
    }
    return new QWidget(this);
}

void DialogWidget::ShowPicture(QLabel& label, const std::string& name) {
    if (const Picture* p = Resources().FindPicture(name)) {
        QImage image = PictureImage(*p, QSize(p->width * devicePixelRatio(), p->height * devicePixelRatio()));
        image.setDevicePixelRatio(devicePixelRatio());
        label.setPixmap(QPixmap::fromImage(image));
    } else {
        label.clear();
    }
}

void DialogWidget::Sync(int id) {
    QWidget* w = ControlWidget(id);
    const ControlState* s = dialog_.State(id);
    if (!w || !s) return;
    syncing_ = true;
    w->setEnabled(s->enabled);
    switch (s->source->kind) {
    case ControlKind::Static: static_cast<QLabel*>(w)->setText(Q(s->text)); break;
    case ControlKind::GroupBox: static_cast<QGroupBox*>(w)->setTitle(Q(s->text)); break;
    case ControlKind::Edit:
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setMaxLength(s->limit > 0 ? s->limit : 32767);
            if (e->text() != Q(s->text)) {
                const int cursor = e->cursorPosition();
                e->setText(Q(s->text));
                e->setCursorPosition(std::min(cursor, static_cast<int>(e->text().size())));
            }
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            if (m->toPlainText() != Q(s->text)) m->setPlainText(Q(s->text));
        }
        break;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* b = static_cast<QPushButton*>(w);
        b->setText(Q(s->text));
        b->setDefault(dialog_.DefaultButton() == id);
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        auto* b = static_cast<QAbstractButton*>(w);
        b->setText(Q(s->text));
        b->setChecked(s->checked);
        break;
    }
    case ControlKind::ListBox: {
        auto* v = static_cast<ListView*>(w);
        if (s->redraw) v->Refresh();
        break;
    }
    case ControlKind::ComboBox: {
        auto* b = static_cast<QComboBox*>(w);
        if (s->redraw) {
            b->clear();
            for (int i = 0; i < s->list.Count(); ++i) b->addItem(Q(std::string(ListModel::VisiblePart(s->list.Text(i)))));
            b->setCurrentIndex(s->list.Selected());
            if (b->isEditable()) b->setEditText(Q(s->text));
        }
        break;
    }
    case ControlKind::Icon: ShowPicture(*static_cast<QLabel*>(w), s->text); break;
    case ControlKind::OwnerDrawn: w->update(); break;
    }
    syncing_ = false;
}

void DialogWidget::SyncVisibility() {
    for (const auto& [id, w] : controls_) {
        w->setVisible(dialog_.IsVisible(id));
        if (tabs_ && dialog_.State(id)->source->page != 0) w->raise();
    }
}

void DialogWidget::ApplyColors() {
    const ColorScheme* scheme = dialog_.Colors();
    if (!scheme) return;
    QPalette pal = palette();
    if (scheme->dialog.background) {
        pal.setColor(QPalette::Window, ToQColor(*scheme->dialog.background));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    for (const auto& [id, w] : controls_) {
        const ControlState* s = dialog_.State(id);
        const ControlColors& c = scheme->For(ClassOf(s->source->kind));
        QPalette wp = w->palette();
        if (c.text) wp.setColor(TextRole(s->source->kind), ToQColor(*c.text));
        const ControlClass cls = ClassOf(s->source->kind);
        if (c.background && (cls == ControlClass::Edit || cls == ControlClass::ListBox))
            wp.setColor(QPalette::Base, ToQColor(c.textBackground ? *c.textBackground : *c.background));
        if (c.background && cls == ControlClass::Button) wp.setColor(QPalette::Window, ToQColor(*c.background));
        // Opaque labels and owner-drawn areas paint their own background.
        const std::optional<Color> behind = c.textBackground ? c.textBackground : c.background;
        const bool ownBackground = (cls == ControlClass::Static && !c.transparentText && c.textBackground) ||
                                   (cls == ControlClass::Other && behind);
        if (ownBackground) {
            wp.setColor(QPalette::Window, ToQColor(*behind));
            w->setAutoFillBackground(true);
        }
        w->setPalette(wp);
    }
}

void DialogWidget::Changed(int id, Change what, int) {
    switch (what) {
    case Change::Caption: setWindowTitle(Q(dialog_.Caption())); break;
    case Change::Ended:
        if (isVisible()) done(dialog_.Result());
        break;
    case Change::Visible: SyncVisibility(); break;
    case Change::Page:
        if (tabs_) {
            syncing_ = true;
            tabs_->setCurrentIndex(dialog_.CurrentPage() - 1);
            syncing_ = false;
        }
        SyncVisibility();
        break;
    case Change::PageState:
        if (tabs_)
            for (int p = 1; p <= dialog_.PageCount(); ++p) {
                tabs_->setTabEnabled(p - 1, dialog_.IsPageEnabled(p));
                tabs_->setTabText(p - 1, Q(dialog_.PageTitle(p)));
            }
        break;
    case Change::Focus:
        if (QWidget* w = ControlWidget(id); w && !w->hasFocus()) {
            syncing_ = true;
            w->setFocus(Qt::OtherFocusReason);
            syncing_ = false;
        }
        break;
    case Change::TextSelection:
        if (auto* e = qobject_cast<QLineEdit*>(ControlWidget(id))) {
            const ControlState* s = dialog_.State(id);
            e->setSelection(s->selectionStart, s->selectionEnd - s->selectionStart);
        }
        break;
    case Change::Selection:
    case Change::Invalidate:
        if (id == 0) {
            update();
        } else if (auto* v = dynamic_cast<ListView*>(ControlWidget(id))) {
            v->Repaint();
            if (what == Change::Selection) {
                const int caret = dialog_.CaretIndex(id);
                if (caret >= 0 && caret < v->model()->rowCount()) v->scrollTo(v->model()->index(caret, 0));
            }
        } else if (auto* b = qobject_cast<QComboBox*>(ControlWidget(id))) {
            syncing_ = true;
            b->setCurrentIndex(dialog_.SelectedIndex(id));
            syncing_ = false;
        } else if (QWidget* w = ControlWidget(id)) {
            w->update();
        }
        break;
    case Change::Top:
        if (auto* v = dynamic_cast<ListView*>(ControlWidget(id))) {
            const int top = dialog_.TopIndex(id);
            if (top >= 0 && top < v->model()->rowCount()) v->scrollTo(v->model()->index(top, 0), QAbstractItemView::PositionAtTop);
        }
        break;
    case Change::DefaultButton:
    case Change::Text:
    case Change::Check:
    case Change::Enabled:
    case Change::Items:
    case Change::Redraw:
    case Change::Limit: Sync(id); break;
    case Change::Colors: ApplyColors(); break;
    case Change::ShownNow:
        show();
        raise();
        repaint();
        break;
    }
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !syncing_) {
        if (auto it = ids_.find(watched); it != ids_.end()) dialog_.UserFocus(it->second);
    }
    return QDialog::eventFilter(watched, event);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: dialog_.UserEscape(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!qobject_cast<QPlainTextEdit*>(focusWidget())) {
            dialog_.UserEnter();
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

void DialogWidget::reject() { dialog_.UserEscape(); }

void DialogWidget::closeEvent(QCloseEvent* event) {
    if (dialog_.Ended()) {
        event->accept();
        return;
    }
    event->ignore();
    dialog_.UserClose();
}

void DialogWidget::paintEvent(QPaintEvent*) {
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(palette().window().color());
    {
        QPainter p(&buffer);
        QtCanvas canvas(p, DeviceCaps{width(), height(), logicalDpiX(), logicalDpiY()}, &Resources(), &buffer);
        dialog_.Procedure().OnPaint(dialog_, canvas);
    }
    QPainter(this).drawImage(0, 0, buffer);
}

void DialogWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    dialog_.UserMouseDown(Point{at.x(), at.y()}, event->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left);
}

}  // namespace qx::ui::qt
