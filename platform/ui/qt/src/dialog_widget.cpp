// A dialog on screen: one widget per control of the template, kept in step with the Dialog
// model; the user's input goes back to the model, which notifies the procedure.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "area_widget.h"
#include "combo_style.h"
#include "list_view.h"
#include "tab_rows.h"
#include "ui/qt/picture_image.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_host.h"
#include "widgets.h"

namespace qx::ui::qt {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The palette role in which a widget of this kind draws its text. ApplyColors must set the
// scheme's text color under this role, or the widget would go on using its old one.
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

// Groups the kinds as a color scheme does: a combo box takes the list box colors, and check boxes
// and radio buttons fall to the default with the push buttons.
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

// A check box or radio button that never changes its own check: a click goes to the model,
// which sets the check (an automatic box before the procedure hears of the click, as
// BS_AUTOCHECKBOX does) or leaves it to the procedure, and the widget shows the model's state.
// So a confirmation the procedure asks for shows the box as it still is.
template <typename Button>
class ModelCheckedButton : public Button {
public:
    using Button::Button;

protected:
    void nextCheckState() override {}
};

// A closed drop-down combo is one edit line high; the rest of the template's height is the
// list that drops down.
int ClosedComboHeight(const QComboBox& combo) { return combo.sizeHint().height(); }

}  // namespace

// The width is the average of the 52 letters, rounded to the nearest pixel: dividing by 26 gives
// twice the average, and adding 1 before halving rounds it. Letters measuring 338 pixels give 13,
// then 14 / 2 = 7; 312 pixels give 12, then 13 / 2 = 6.
Size DialogBaseUnitsOf(const QFont& font) {
    const QFontMetrics m(font);
    return Size{
        (m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2,
        m.height()};
}

DialogWidget::DialogWidget(QtHost& host, Dialog& dialog, QWidget* parent)
    : QDialog(parent), host_(host), dialog_(dialog) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The template's face at its points (the same map as every canvas font), so that dialog
    // units, and with them every control's place, measure the same on every machine.
    const QFont f =
        MakePointFont(dialog.Template().fontFace, dialog.Template().fontPoints, logicalDpiY());
    // Set before Build, because the child widgets inherit this font and the closed height of a
    // combo is measured from it.
    setFont(f);
    base_ = DialogBaseUnitsOf(f);
    dialog_.SetView(this);
    Build();
    // The host learns of the widget last, when its controls exist and show the model's state.
    host_.Register(dialog_.Id(), this);
}

// The model is held by reference and may outlive the widget, so both it and the host must drop
// their pointers here.
DialogWidget::~DialogWidget() {
    dialog_.SetView(nullptr);
    host_.Unregister(dialog_.Id());
}

const ResourceCatalog& DialogWidget::Resources() const { return host_.Resources(); }

// Null for an id without a widget, such as 0 for the dialog itself; callers test for it.
QWidget* DialogWidget::ControlWidget(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Makes the widgets in template order, then settles stacking, state, visibility and colors, which
// need all of them to exist. Controls are children of the dialog even when they belong to a page,
// so their template coordinates need no shift.
void DialogWidget::Build() {
    const DialogTemplate& t = dialog_.Template();
    setWindowTitle(Q(dialog_.Caption()));
    setFixedSize(dialog_.UnitsToPixelsX(t.width), dialog_.UnitsToPixelsY(t.height));
    if (!t.pages.empty()) {
        tabs_ = new QTabWidget(this);
        tabs_->setGeometry(dialog_.UnitsToPixelsX(t.tabX), dialog_.UnitsToPixelsY(t.tabY),
                           dialog_.UnitsToPixelsX(t.tabWidth), dialog_.UnitsToPixelsY(t.tabHeight));
        // The pages are empty widgets that only give the tab control its frame. The controls lie
        // over it, and SyncVisibility shows those of the current page.
        for (const auto& p : t.pages) tabs_->addTab(new QWidget, Q(p.title));
        tabs_->setFocusPolicy(Qt::TabFocus);
        // Connected after the tabs are added: adding the first one already changes the current
        // index, which would reach the model as a choice by the user.
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
            if (syncing_) return;
            // Qt counts pages from 0 and the model from 1. The model may keep its page, so the tab
            // is set back to what the model says: a click on index 2 asks for page 3, and if the
            // model stays on page 1 the index returns to 0.
            dialog_.UserChoosePage(index + 1);
            syncing_ = true;
            tabs_->setCurrentIndex(dialog_.CurrentPage() - 1);
            syncing_ = false;
            SyncVisibility();
        });
        if (t.tabRows > 1) {
            // Several rows of tabs: drawn by TabRows above the page, whose own bar is hidden.
            QStringList titles;
            for (const auto& p : t.pages) titles << Q(p.title);
            tabRows_ = new TabRows(this, titles, t.tabRows,
                                   [this](int index) { dialog_.UserChoosePage(index + 1); });
            if (QTabBar* bar = tabs_->findChild<QTabBar*>()) bar->hide();
            const QRect area = tabs_->geometry();
            const int rowsHeight = tabRows_->RowHeight() * t.tabRows;
            tabRows_->setGeometry(area.left(), area.top(), area.width(), rowsHeight);
            // The page overlaps the rows by one pixel and keeps its bottom edge. With two rows of
            // 20 pixels it starts 39 below the old top and is 39 shorter.
            tabs_->setGeometry(area.left(), area.top() + rowsHeight - 1, area.width(),
                               area.height() - rowsHeight + 1);
            // With no current page in the model, CurrentPage() - 1 would be -1, so the first tab
            // is marked.
            tabRows_->SetCurrent(std::max(0, dialog_.CurrentPage() - 1));
        }
    }
    std::vector<QWidget*> groups;
    QLabel* pendingBuddy = nullptr;
    for (const auto& c : t.controls) {
        QWidget* w = MakeControl(c);
        const auto* combo = qobject_cast<const QComboBox*>(w);
        w->setGeometry(dialog_.UnitsToPixelsX(c.x), dialog_.UnitsToPixelsY(c.y),
                       dialog_.UnitsToPixelsX(c.width),
                       combo ? ClosedComboHeight(*combo) : dialog_.UnitsToPixelsY(c.height));
        // Labels and group boxes take no clicks, as on Windows: a page's are raised with it
        // (SyncVisibility), which can put them above the controls they name or frame, and a
        // click there belongs to the control below.
        if (c.kind == ControlKind::Static || c.kind == ControlKind::GroupBox)
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (c.kind == ControlKind::GroupBox) groups.push_back(w);
        // Controls with id -1 cannot be told apart by id, so they stay out of controls_ and ids_
        // and get no Sync. Those on a page are kept in pageStatics_ to appear and vanish with it;
        // those on page 0 need no record.
        if (c.id != -1) {
            w->setObjectName(QString("control-%1").arg(c.id));
            controls_[c.id] = w;
            ids_[w] = c.id;
            w->installEventFilter(this);
        } else if (c.page != 0) {
            pageStatics_.emplace_back(w, c.page);
        }
        // A label's mnemonic focuses the control that follows it, as on Windows.
        if (pendingBuddy && w->focusPolicy() != Qt::NoFocus) {
            // Tested before this control can become the pending label itself, so a label is not
            // its own buddy. Controls that take no focus are passed over, and a later label with a
            // mnemonic replaces one still waiting.
            pendingBuddy->setBuddy(w);
            pendingBuddy = nullptr;
        }
        if (c.kind == ControlKind::Static && c.text.find('&') != std::string::npos)
            pendingBuddy = static_cast<QLabel*>(w);
    }
    // Each lower() puts a widget beneath all its siblings, so the tab control, lowered last, ends
    // up under the group boxes, and these under the controls they frame.
    for (QWidget* g : groups) g->lower();
    if (tabs_) tabs_->lower();
    for (const auto& c : t.controls)
        if (controls_.count(c.id)) Sync(c.id);
    SyncVisibility();
    ApplyColors();
    // Comes last because it watches the children that exist at this moment; a widget made later
    // would keep the page keys for itself.
    WatchKeysOfEveryChild();
}

// Makes the widget and connects its user input to the model. The dialog is the Qt parent and owns
// it. Text and styles come from the template here; checks, items and enabled states follow in
// Sync.
QWidget* DialogWidget::MakeControl(const ControlTemplate& c) {
    const int id = c.id;
    switch (c.kind) {
        case ControlKind::Static: {
            auto* l = new QLabel(Q(c.text), this);
            l->setTextFormat(Qt::PlainText);
            // Only a label taller than 10 dialog units has room for a second line: one of 8 units
            // stays on one line, one of 16 wraps.
            l->setWordWrap(c.height > 10);
            // Right alignment wins when a template sets both flags.
            Qt::Alignment a = (c.style & kAlignRight)    ? Qt::AlignRight
                              : (c.style & kAlignCenter) ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
            l->setAlignment(a | Qt::AlignTop);
            if (c.style & kBorder) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            return l;
        }
        case ControlKind::GroupBox: return new QGroupBox(Q(c.text), this);
        case ControlKind::Edit: {
            if (c.style & kMultiLine) {
                auto* e = new QPlainTextEdit(this);
                e->setReadOnly(c.style & kReadOnly);
                // textChanged also fires when Sync sets the text, so the guard is needed to keep
                // the model's own text from coming back as typing. The single-line edit below uses
                // textEdited, which fires for the user's edits alone.
                connect(e, &QPlainTextEdit::textChanged, this, [this, id, e] {
                    if (!syncing_) dialog_.UserType(id, e->toPlainText().toStdString());
                });
                return e;
            }
            auto* e = new QLineEdit(this);
            if (c.style & kPassword) e->setEchoMode(QLineEdit::Password);
            e->setReadOnly(c.style & kReadOnly);
            connect(e, &QLineEdit::textEdited, this,
                    [this, id](const QString& text) { dialog_.UserType(id, text.toStdString()); });
            return e;
        }
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* b = new QPushButton(Q(c.text), this);
            // Otherwise Qt would make a button in a dialog the default one as it gets the focus.
            // Here the model names the default button, and Sync marks it.
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, id] { dialog_.UserClick(id); });
            return b;
        }
        case ControlKind::CheckBox: {
            auto* b = new ModelCheckedButton<QCheckBox>(Q(c.text), this);
            // The widget does not change its own check, so Sync must follow the click to show what
            // the model decided, even if that is no change.
            connect(b, &QCheckBox::clicked, this, [this, id] {
                dialog_.UserClick(id);
                Sync(id);
            });
            return b;
        }
        case ControlKind::RadioButton: {
            auto* b = new ModelCheckedButton<QRadioButton>(Q(c.text), this);
            // The radio buttons of the dialog share one parent, so Qt would treat them as a single
            // group and uncheck across groups. Which ones are cleared is left to the model.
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
            // One style serves all combos of the dialog. setStyle does not take ownership, so the
            // style is made a child of the dialog.
            if (!comboStyle_) comboStyle_ = new ComboStyle(this);
            b->setStyle(comboStyle_);
            b->setEditable(c.style & kEditable);
            // activated fires for a choice by the user, also of the item already selected, and not
            // for setCurrentIndex, so no syncing_ guard is needed.
            connect(b, &QComboBox::activated, this,
                    [this, id](int index) { dialog_.UserSelectItem(id, index); });
            // Null unless the combo is editable.
            if (b->lineEdit())
                connect(
                    b->lineEdit(), &QLineEdit::textEdited, this,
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
    // Reached only by a value outside the kinds above; Build can then still place a widget.
    return new QWidget(this);
}

// The picture is made at device pixels and marked with the ratio, so it stays sharp without
// growing: 32 by 32 at ratio 2 becomes 64 by 64 pixels and still covers 32 by 32 in the layout. An
// unknown name empties the label.
void DialogWidget::ShowPicture(QLabel& label, const std::string& name) {
    if (const Picture* p = Resources().FindPicture(name)) {
        QImage image =
            PictureImage(*p, QSize(p->width * devicePixelRatio(), p->height * devicePixelRatio()));
        image.setDevicePixelRatio(devicePixelRatio());
        label.setPixmap(QPixmap::fromImage(image));
    } else {
        label.clear();
    }
}

// Copies the model's whole state of one control into its widget. While syncing_ is set, the
// handlers that test it ignore the signals this causes. It is a flag and not a count, so guarded
// sections must not nest: the inner one would end the guard of the outer.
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
                // A limit of 0 or less means none was set, and 32767 is QLineEdit's own default.
                // It goes before the text, since QLineEdit cuts text to the limit in force.
                e->setMaxLength(s->limit > 0 ? s->limit : 32767);
                // Setting equal text would still move the cursor and drop the selection while the
                // user types. When the text does differ, the cursor stays where it was as far as
                // the new length allows: from 6 it goes to 4 in a text of four characters.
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
            // While the model has redraw off, the list keeps its old look; the same holds for the
            // combo below. Many changes in a row then cost one refresh.
            if (s->redraw) v->Refresh();
            break;
        }
        case ControlKind::ComboBox: {
            auto* b = static_cast<QComboBox*>(w);
            if (s->redraw) {
                // Clearing also loses the selection and the edit text, so both are put back. The
                // edit text goes last, because setCurrentIndex writes the selected item's text
                // into the edit.
                b->clear();
                for (int i = 0; i < s->list.Count(); ++i)
                    b->addItem(Q(std::string(ListModel::VisiblePart(s->list.Text(i)))));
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

// Shows what the model says is visible and raises the controls of pages, which would otherwise lie
// under the tab control. Controls on page 0 keep their place in the stack. Each id in controls_
// must have a state in the model.
void DialogWidget::SyncVisibility() {
    for (const auto& [id, w] : controls_) {
        w->setVisible(dialog_.IsVisible(id));
        if (tabs_ && dialog_.State(id)->source->page != 0) w->raise();
    }
    for (const auto& [w, page] : pageStatics_) {
        w->setVisible(page == dialog_.CurrentPage());
        if (tabs_) w->raise();
    }
}

void DialogWidget::ApplyColors() {
    const ColorScheme* scheme = dialog_.Colors();
    // Without a scheme nothing is touched, so palettes set earlier stay as they are.
    if (!scheme) return;
    QPalette pal = palette();
    if (scheme->dialog.background) {
        pal.setColor(QPalette::Window, ToQColor(*scheme->dialog.background));
        // Set before the controls' palettes are read below, because they inherit from it.
        setPalette(pal);
        setAutoFillBackground(true);
    }
    for (const auto& [id, w] : controls_) {
        const ControlState* s = dialog_.State(id);
        const ControlColors& c = scheme->For(ClassOf(s->source->kind));
        QPalette wp = w->palette();
        if (c.text) wp.setColor(TextRole(s->source->kind), ToQColor(*c.text));
        const ControlClass cls = ClassOf(s->source->kind);
        // Edits and lists fill their field with Base, the background behind the text; the text
        // background goes first when the scheme has both.
        if (c.background && (cls == ControlClass::Edit || cls == ControlClass::ListBox))
            wp.setColor(QPalette::Base,
                        ToQColor(c.textBackground ? *c.textBackground : *c.background));
        if (c.background && cls == ControlClass::Button)
            wp.setColor(QPalette::Window, ToQColor(*c.background));
        // Opaque labels and owner-drawn areas paint their own background.
        const std::optional<Color> behind = c.textBackground ? c.textBackground : c.background;
        // A label is filled only when it has a text background and is not transparent; a plain
        // background alone leaves the dialog showing through. An owner-drawn area is filled with
        // either color.
        const bool ownBackground =
            (cls == ControlClass::Static && !c.transparentText && c.textBackground) ||
            (cls == ControlClass::Other && behind);
        if (ownBackground) {
            wp.setColor(QPalette::Window, ToQColor(*behind));
            w->setAutoFillBackground(true);
        }
        w->setPalette(wp);
    }
}

// Brings a change in the model to the screen. Where a widget would signal the change back,
// syncing_ is set around the call, or the model would take it for input. The last argument is not
// used.
void DialogWidget::Changed(int id, Change what, int) {
    switch (what) {
        case Change::Caption: setWindowTitle(Q(dialog_.Caption())); break;
        case Change::Ended:
            // A dialog that is not on screen has nothing to close; its result stays in the model.
            if (isVisible()) done(dialog_.Result());
            break;
        case Change::Visible: SyncVisibility(); break;
        case Change::Page:
            if (tabs_) {
                syncing_ = true;
                tabs_->setCurrentIndex(dialog_.CurrentPage() - 1);
                syncing_ = false;
            }
            if (tabRows_) tabRows_->SetCurrent(dialog_.CurrentPage() - 1);
            SyncVisibility();
            break;
        case Change::PageState:
            // The page is not named in the change, so all of them are refreshed, in the tab
            // control and in the separate rows when there are any.
            if (tabs_)
                for (int p = 1; p <= dialog_.PageCount(); ++p) {
                    tabs_->setTabEnabled(p - 1, dialog_.IsPageEnabled(p));
                    tabs_->setTabText(p - 1, Q(dialog_.PageTitle(p)));
                    if (tabRows_) {
                        tabRows_->SetTabEnabled(p - 1, dialog_.IsPageEnabled(p));
                        tabRows_->SetTabText(p - 1, Q(dialog_.PageTitle(p)));
                    }
                }
            break;
        case Change::Focus:
            // The guard keeps eventFilter from reporting this focus to the model as a move by the
            // user.
            if (QWidget* w = ControlWidget(id); w && !w->hasFocus()) {
                syncing_ = true;
                w->setFocus(Qt::OtherFocusReason);
                syncing_ = false;
            }
            break;
        case Change::TextSelection:
            if (auto* e = qobject_cast<QLineEdit*>(ControlWidget(id))) {
                const ControlState* s = dialog_.State(id);
                // Qt takes a start and a length, the model a start and an end: 2 to 5 becomes
                // start 2, length 3.
                e->setSelection(s->selectionStart, s->selectionEnd - s->selectionStart);
            }
            break;
        case Change::Selection:
        case Change::Invalidate:
            // Id 0 stands for the dialog itself, whose own painting is then repeated.
            if (id == 0) {
                update();
            } else if (auto* v = dynamic_cast<ListView*>(ControlWidget(id))) {
                v->Repaint();
                if (what == Change::Selection) {
                    const int caret = dialog_.CaretIndex(id);
                    // The caret can be negative or past the rows the view has, and then nothing
                    // scrolls. Without a hint, scrollTo moves only as far as needed to show the
                    // row, whereas Change::Top below puts its row at the top.
                    if (caret >= 0 && caret < v->model()->rowCount())
                        v->scrollTo(v->model()->index(caret, 0));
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
                if (top >= 0 && top < v->model()->rowCount())
                    v->scrollTo(v->model()->index(top, 0), QAbstractItemView::PositionAtTop);
            }
            break;
        // Sync copies the control's whole state, so these changes need no code of their own.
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
            // Paints at once instead of on return to the event loop, so the dialog can be seen
            // even if the caller goes on working.
            repaint();
            break;
    }
}

// Sees the events of the watched widgets before they do. Returning true for a page key keeps it
// from the control.
bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && TurnPageByKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::FocusIn && !syncing_) {
        // Inner widgets, such as a combo's edit, are watched but not in ids_, so their focus is
        // not reported from here.
        if (auto it = ids_.find(watched); it != ids_.end()) dialog_.UserFocus(it->second);
    }
    return QDialog::eventFilter(watched, event);
}

// Gets the keys that the focused control left unhandled. Escape and Enter go to the model and not
// to QDialog, which would close the dialog or press a button by itself. In a multi-line edit Enter
// is not taken as the dialog's.
void DialogWidget::keyPressEvent(QKeyEvent* event) {
    if (TurnPageByKey(*event)) return;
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

// Qt's own way of dismissing a dialog becomes a request to the model; the widget closes when the
// model answers with Change::Ended.
void DialogWidget::reject() { dialog_.UserEscape(); }

void DialogWidget::closeEvent(QCloseEvent* event) {
    if (dialog_.Ended()) {
        event->accept();
        return;
    }
    // The window stays open until the model ends the dialog, so the procedure can refuse. Once it
    // has ended, the branch above lets the close through.
    event->ignore();
    dialog_.UserClose();
}

// The procedure paints into an image that then goes to the screen in one step, so no half-painted
// state shows. The fill uses the window color, which ApplyColors may have set.
void DialogWidget::paintEvent(QPaintEvent*) {
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(palette().window().color());
    {
        // The block ends the painter before the image is drawn below; an image should not be used
        // while a painter is still active on it.
        QPainter p(&buffer);
        QtCanvas canvas(p, DeviceCaps{width(), height(), logicalDpiX(), logicalDpiY()},
                        &Resources(), &buffer);
        dialog_.Procedure().OnPaint(dialog_, canvas);
    }
    QPainter(this).drawImage(0, 0, buffer);
}

void DialogWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Any button other than the right one counts as the left.
    dialog_.UserMouseDown(Point{at.x(), at.y()}, event->button() == Qt::RightButton
                                                     ? MouseButton::Right
                                                     : MouseButton::Left);
}

}  // namespace qx::ui::qt
