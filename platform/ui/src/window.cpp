/*
 * Carries a window's state and stands between the program's WindowProcedure and the view that
 * displays it. Setters store a value and then report the kind of change through Tell, while the
 * User... methods bring input in and hand it to the procedure. Close sets closed_, after which
 * input, painting and timer callbacks no longer reach the procedure. The procedure and system are
 * held by pointer, so both must outlive the window.
 */
#include "ui/window.h"

#include <algorithm>

#include "ui/window_system.h"

namespace qx::ui {

Window::Window(const WindowSpec& spec, WindowProcedure& procedure, WindowSystem& system,
               WindowId id, Menu menu)
    : spec_(spec),
      procedure_(&procedure),
      system_(&system),
      id_(id),
      menu_(std::move(menu)),
      caption_(spec.caption),
      client_{spec.width, spec.height},
      visible_(!spec.hidden),
      scrollVisible_(spec.verticalScrollBar) {}

// A timer callback holds a raw this, so timers still registered must go before the object does.
Window::~Window() { system_->Timers().KillAll(id_); }

void Window::Tell(WindowChange what) {
    if (view_) view_->Changed(what);
}

void Window::SetCaption(std::string_view caption) {
    caption_ = caption;
    Tell(WindowChange::Caption);
}

void Window::Invalidate() { Tell(WindowChange::Invalidate); }

void Window::Update() {
    if (!closed_) Tell(WindowChange::Update);
}

void Window::Show(bool visible) {
    visible_ = visible;
    Tell(WindowChange::Visible);
}

void Window::Activate() { Tell(WindowChange::Activate); }

void Window::Close() {
    if (closed_) return;
    // Set before OnDestroy runs, so a handler that calls Close again returns at once and OnDestroy
    // isn't repeated. The view hears of the closing last.
    closed_ = true;
    system_->Timers().KillAll(id_);
    procedure_->OnDestroy(*this);
    Tell(WindowChange::Closed);
}

void Window::MenuChanged() { Tell(WindowChange::Menu); }

void Window::SetScrollRange(int minimum, int maximum) {
    scrollMin_ = minimum;
    // std::clamp needs its lower bound not above its upper one, so a reversed range such as 5 to 3
    // becomes 5 to 5. Narrowing 0 to 100 down to 0 to 50 pulls a position of 80 back to 50.
    scrollMax_ = std::max(minimum, maximum);
    scrollPos_ = std::clamp(scrollPos_, scrollMin_, scrollMax_);
    Tell(WindowChange::Scroll);
}

void Window::SetScrollPosition(int position) {
    scrollPos_ = std::clamp(position, scrollMin_, scrollMax_);
    Tell(WindowChange::Scroll);
}

void Window::ShowScrollBar(bool visible) {
    scrollVisible_ = visible;
    Tell(WindowChange::Scroll);
}

void Window::AddButton(int id, std::string text, Rect rect) {
    buttons_.push_back(ChildButton{id, std::move(text), rect, true, true});
    Tell(WindowChange::Buttons);
}

void Window::EnableButton(int id, bool enabled) {
    for (auto& b : buttons_)
        if (b.id == id) b.enabled = enabled;
    Tell(WindowChange::Buttons);
}

void Window::ShowButton(int id, bool visible) {
    for (auto& b : buttons_)
        if (b.id == id) b.visible = visible;
    Tell(WindowChange::Buttons);
}

bool Window::SetTimer(int timerId, unsigned milliseconds) {
    return system_->SetTimer(id_, timerId, milliseconds, [this, timerId] {
        if (!closed_) procedure_->OnTimer(*this, timerId);
    });
}

void Window::KillTimer(int timerId) { system_->KillTimer(id_, timerId); }

MessageAnswer Window::MessageBox(const std::string& text, const std::string& caption,
                                 MessageIcon icon, MessageButtons buttons, bool systemModal) {
    return system_->Show(MessageBoxRequest{id_, text, caption, icon, buttons, systemModal});
}

int Window::RunDialog(const std::string& templateName, DialogProcedure& procedure) {
    return system_->RunDialog(templateName, procedure, id_);
}

void Window::Create() { procedure_->OnCreate(*this); }

void Window::Paint(Canvas& canvas) {
    if (!closed_) procedure_->OnPaint(*this, canvas);
}

void Window::UserCommand(int id) {
    if (closed_) return;
    const bool isButton = std::any_of(buttons_.begin(), buttons_.end(),
                                      [&](const ChildButton& b) { return b.id == id; });
    // A button's id takes precedence over a menu item with the same id: if a matching button is
    // disabled or hidden, the command is dropped without asking the menu.
    if (isButton) {
        for (const auto& b : buttons_)
            if (b.id == id && (!b.enabled || !b.visible)) return;
    } else if (!menu_.CanChoose(id)) {
        return;
    }
    procedure_->OnCommand(*this, id);
}

void Window::UserMouseDown(Point at, MouseButton button) {
    if (!closed_) procedure_->OnMouseDown(*this, at, button);
}

void Window::UserMouseMove(Point at) {
    if (!closed_) procedure_->OnMouseMove(*this, at);
}

void Window::UserMouseUp(Point at, MouseButton button) {
    if (!closed_) procedure_->OnMouseUp(*this, at, button);
}

void Window::UserResize(Size client) {
    if (closed_) return;
    // Stored first, so the window already has its new size when OnSize runs.
    client_ = client;
    procedure_->OnSize(*this, client);
}

// Leaves scrollPos_ as it was; a procedure that wants the bar to follow must call
// SetScrollPosition.
void Window::UserScroll(ScrollAction action, int position) {
    if (!closed_) procedure_->OnScroll(*this, action, position);
}

void Window::UserFocus(bool gained) {
    if (!closed_) procedure_->OnFocus(*this, gained);
}

void Window::UserClose() {
    if (!closed_ && procedure_->OnCloseRequest(*this)) Close();
}

}  // namespace qx::ui
