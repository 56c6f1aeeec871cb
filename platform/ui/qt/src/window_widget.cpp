// A modeless window on screen: a QMainWindow with the window's menu bar (right-aligned items in
// the bar's corner), a client area the procedure paints through the canvas, an optional
// vertical scroll bar (which the wheel and the keys move as well) and child push buttons.
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <cstdlib>
#include <optional>

#include "ui/qt/picture_image.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_host.h"
#include "widgets.h"

namespace qx::ui::qt {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Any button but the right one counts as the left, the middle one included.
MouseButton ButtonOf(const QMouseEvent* e) {
    return e->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
}

}  // namespace

class WindowWidget::Client : public QWidget {
public:
    Client(WindowWidget& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setObjectName("client");
        setMouseTracking(false);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        Window& w = owner_.window_;
        QImage buffer(size(), QImage::Format_RGB32);
        buffer.fill(ToQColor(w.Spec().background));
        {
            QPainter p(&buffer);
            QtCanvas canvas(p, DeviceCaps{width(), height(), logicalDpiX(), logicalDpiY()},
                            &owner_.host_.Resources(), &buffer);
            w.Paint(canvas);
        }
        QPainter(this).drawImage(0, 0, buffer);
    }
    void mousePressEvent(QMouseEvent* e) override {
        owner_.window_.UserMouseDown(
            Point{e->position().toPoint().x(), e->position().toPoint().y()}, ButtonOf(e));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        owner_.window_.UserMouseMove(
            Point{e->position().toPoint().x(), e->position().toPoint().y()});
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        owner_.window_.UserMouseUp(Point{e->position().toPoint().x(), e->position().toPoint().y()},
                                   ButtonOf(e));
    }
    void resizeEvent(QResizeEvent*) override { owner_.window_.UserResize(Size{width(), height()}); }
    // While the window shows its scroll bar, the wheel and the keys scroll the client area
    // as the bar does: a notch of the wheel the desktop's lines, the arrows a line, PgUp/PgDn
    // a page, Ctrl+Home/Ctrl+End to the top and the bottom.
    void wheelEvent(QWheelEvent* e) override {
        if (!owner_.window_.ScrollBarVisible()) return QWidget::wheelEvent(e);
        wheelAngle_ += e->angleDelta().y();
        const int notches = wheelAngle_ / QWheelEvent::DefaultDeltasPerStep;
        wheelAngle_ -= notches * QWheelEvent::DefaultDeltasPerStep;
        const ScrollAction action = notches > 0 ? ScrollAction::LineUp : ScrollAction::LineDown;
        for (int i = 0; i < std::abs(notches) * QApplication::wheelScrollLines(); ++i)
            owner_.Scroll(action);
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        const std::optional<ScrollAction> action = ScrollKey(*e);
        if (!owner_.window_.ScrollBarVisible() || !action) return QWidget::keyPressEvent(e);
        owner_.Scroll(*action);
        e->accept();
    }

private:
    static std::optional<ScrollAction> ScrollKey(const QKeyEvent& e) {
        const bool control = e.modifiers() & Qt::ControlModifier;
        switch (e.key()) {
            case Qt::Key_Up: return ScrollAction::LineUp;
            case Qt::Key_Down: return ScrollAction::LineDown;
            case Qt::Key_PageUp: return ScrollAction::PageUp;
            case Qt::Key_PageDown: return ScrollAction::PageDown;
            case Qt::Key_Home: return control ? std::optional(ScrollAction::Top) : std::nullopt;
            case Qt::Key_End: return control ? std::optional(ScrollAction::Bottom) : std::nullopt;
            default: return std::nullopt;
        }
    }

    WindowWidget& owner_;
    int wheelAngle_ = 0;  // the part of a notch turned so far (fine-grained wheels)
};

WindowWidget::WindowWidget(QtHost& host, Window& window) : host_(host), window_(window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new Client(*this, central);
    scroll_ = new QScrollBar(Qt::Vertical, central);
    layout->addWidget(client_, 1);
    layout->addWidget(scroll_);
    setCentralWidget(central);
    menuBar()->setNativeMenuBar(false);
    connect(scroll_, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: Scroll(ScrollAction::LineDown); break;
            case QAbstractSlider::SliderSingleStepSub: Scroll(ScrollAction::LineUp); break;
            case QAbstractSlider::SliderPageStepAdd: Scroll(ScrollAction::PageDown); break;
            case QAbstractSlider::SliderPageStepSub: Scroll(ScrollAction::PageUp); break;
            case QAbstractSlider::SliderToMinimum: Scroll(ScrollAction::Top); break;
            case QAbstractSlider::SliderToMaximum: Scroll(ScrollAction::Bottom); break;
            case QAbstractSlider::SliderMove:
                Scroll(ScrollAction::ThumbPosition, scroll_->sliderPosition());
                break;
            default: SyncScroll(); break;
        }
    });
    setWindowTitle(Q(window_.Caption()));
    if (const Picture* icon = host_.Resources().FindPicture(window_.Spec().iconName); icon)
        setWindowIcon(QIcon(QPixmap::fromImage(PictureImage(*icon, QSize(32, 32)))));
    BuildMenu();
    SelectMenuBarOnF10();
    SyncScroll();
    SyncButtons();
    const WindowSpec& spec = window_.Spec();
    resize(spec.width, spec.height);
    if (spec.x >= 0 && spec.y >= 0) move(spec.x, spec.y);
    window_.SetView(this);
    host_.Register(window_.Id(), this);
}

// Detaches from the window and the host, so that neither keeps a pointer to a dead view.
WindowWidget::~WindowWidget() {
    window_.SetView(nullptr);
    host_.Unregister(window_.Id());
}

// Rebuilds the whole bar from the model, at the start and on each menu change. Top-level items
// with the right-aligned flag go to a second bar in the corner; both kinds can be a popup or a
// plain command.
void WindowWidget::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->clear();
    // The right-aligned items of the last build go with their bar: left as a child of the menu
    // bar, it would stand over the left end once it is no longer the corner widget. Deleted
    // later, as BuildMenu may run from one of its own items.
    if (QWidget* oldRight = bar->cornerWidget(Qt::TopRightCorner)) {
        bar->setCornerWidget(nullptr, Qt::TopRightCorner);
        oldRight->hide();
        oldRight->deleteLater();
    }
    // Made at the first right-aligned item; if there is none it stays null, which leaves the
    // corner empty.
    QMenuBar* right = nullptr;
    for (const MenuItem& item : window_.MenuBar().Bar()) {
        QMenuBar* target = bar;
        if (item.flags & kMenuRightAligned) {
            if (!right) {
                right = new QMenuBar(bar);
                right->setNativeMenuBar(false);
            }
            target = right;
        }
        if (item.IsPopup()) {
            QMenu* menu = target->addMenu(Q(item.text));
            menu->menuAction()->setEnabled(!item.IsGrayed());
            for (const MenuItem& child : item.children) {
                if (child.flags & kMenuSeparator) {
                    menu->addSeparator();
                    continue;
                }
                QAction* a = menu->addAction(Q(child.text));
                a->setEnabled(!child.IsGrayed());
                // The id is copied into the handler, which then doesn't depend on the menu item
                // still existing when it is triggered.
                const int id = child.id;
                connect(a, &QAction::triggered, this, [this, id] { window_.UserCommand(id); });
            }
        } else {
            QAction* a = target->addAction(Q(item.text));
            a->setEnabled(!item.IsGrayed());
            const int id = item.id;
            connect(a, &QAction::triggered, this, [this, id] { window_.UserCommand(id); });
        }
    }
    bar->setCornerWidget(right, Qt::TopRightCorner);
    if (right) right->show();  // a child made after its window is shown stays hidden unasked
    // An empty menu hides the bar, which gives its height to the client area.
    bar->setVisible(!window_.MenuBar().Bar().empty());
}

void WindowWidget::Scroll(ScrollAction action, int position) {
    window_.UserScroll(action, position);
    SyncScroll();  // the window decides where the thumb stands
}

// Shown, and active when no window of the console is: the first window shown takes the
// keyboard (its menus' access keys work at once), as Windows activates a window it shows. A
// window manager would do it too; the console also runs on a display without one, where X
// gives the keys to the window under the pointer but Qt would not know it as the active window.
void WindowWidget::ShowWindow() {
    show();
    if (!QApplication::activeWindow()) activateWindow();
}

// F10 selects the menu bar as on Windows: its first menu opens. (Alt pressed alone does the
// same through Qt's menu bar.)
void WindowWidget::SelectMenuBarOnF10() {
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        for (QAction* menu : menuBar()->actions())
            if (menu->isEnabled() && menu->isVisible() && !menu->isSeparator()) {
                menuBar()->setActiveAction(menu);
                return;
            }
    });
}

// Copies the scroll state from the window to the bar with the bar's signals blocked. The range
// goes first, because setValue clamps to the range in force. A page is a tenth of the range but at
// least 1: 0 to 250 gives 25, 0 to 5 gives 1.
void WindowWidget::SyncScroll() {
    const QSignalBlocker block(scroll_);
    scroll_->setRange(window_.ScrollMin(), window_.ScrollMax());
    scroll_->setValue(window_.ScrollPosition());
    scroll_->setPageStep(std::max(1, (window_.ScrollMax() - window_.ScrollMin()) / 10));
    scroll_->setVisible(window_.ScrollBarVisible());
}

// Makes a push button for an id seen for the first time and otherwise updates the one it has. The
// QPointer turns null if Qt deletes the widget, and the button is then made anew.
void WindowWidget::SyncButtons() {
    for (const ChildButton& b : window_.Buttons()) {
        QPointer<QWidget>& w = buttons_[b.id];
        if (!w) {
            auto* button = new QPushButton(Q(b.text), client_);
            const int id = b.id;
            connect(button, &QPushButton::clicked, this, [this, id] { window_.UserCommand(id); });
            w = button;
        }
        w->setGeometry(b.rect.left, b.rect.top, b.rect.Width(), b.rect.Height());
        w->setEnabled(b.enabled);
        w->setVisible(b.visible);
    }
}

void WindowWidget::Changed(WindowChange what) {
    switch (what) {
        case WindowChange::Caption: setWindowTitle(Q(window_.Caption())); break;
        case WindowChange::Menu: BuildMenu(); break;
        case WindowChange::Scroll: SyncScroll(); break;
        case WindowChange::Buttons: SyncButtons(); break;
        case WindowChange::Invalidate: client_->update(); break;
        case WindowChange::Update: client_->repaint(); break;
        case WindowChange::Visible:
            if (window_.IsVisible())
                ShowWindow();
            else
                hide();
            break;
        case WindowChange::Geometry: break;
        case WindowChange::Activate:
            show();
            raise();
            activateWindow();
            break;
        case WindowChange::Closed:
            closing_ = true;
            hide();
            host_.WindowClosed(&window_);
            break;
    }
}

// A close by the user is only a request: the event is refused and the window is asked. The widget
// goes away when the window answers with the Closed change.
void WindowWidget::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    event->ignore();
    window_.UserClose();
}

void WindowWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) window_.UserFocus(isActiveWindow());
    QMainWindow::changeEvent(event);
}

}  // namespace qx::ui::qt
