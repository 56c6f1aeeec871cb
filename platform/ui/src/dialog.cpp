/*
 * Holds the state of one dialog apart from its widgets: the texts, flags, lists, pages and focus,
 * built from a template. Calls from the procedure change that state and then tell the view through
 * Notify_; the User… methods take the user's input, check that the control may receive it, change
 * the state, tell the view and only then call the procedure. The procedure may call back into the
 * dialog at that point, move the focus or end the dialog, so the code looks at ended_ and focus_
 * again after such calls. Ending only records a result; Destroy stops the timers and tells the
 * procedure.
 */
#include "ui/dialog.h"

#include <algorithm>
#include <cctype>

#include "ui/window_system.h"

namespace qx::ui {
namespace {

// A combo box counts both as edit-like and as list-like, so the text and the list methods accept
// it alike. Typing needs the kEditable style as well, which UserType checks.
bool IsEditLike(ControlKind k) { return k == ControlKind::Edit || k == ControlKind::ComboBox; }
bool IsListLike(ControlKind k) { return k == ControlKind::ListBox || k == ControlKind::ComboBox; }
bool IsPush(ControlKind k) {
    return k == ControlKind::PushButton || k == ControlKind::DefPushButton;
}
bool IsButton(ControlKind k) {
    return IsPush(k) || k == ControlKind::CheckBox || k == ControlKind::RadioButton;
}
// Controls that tell the procedure when they gain or lose the focus (edits, lists, combos).
bool NotifiesFocus(ControlKind k) { return k == ControlKind::Edit || IsListLike(k); }
// Asked on the user's routes, Tab order and UserFocus. SetFocus itself does not ask it, so code
// can focus a control that the user cannot reach.
bool TakesFocus(ControlKind k) {
    return k != ControlKind::Static && k != ControlKind::GroupBox && k != ControlKind::Icon &&
           k != ControlKind::OwnerDrawn;
}

}  // namespace

// The dialog keeps a pointer to the template and each control state points at its entry in
// source.controls. The template must therefore outlive the dialog, and its control list must not
// change meanwhile.
Dialog::Dialog(const DialogTemplate& source, DialogProcedure& procedure, WindowSystem& system,
               WindowId id, WindowId owner)
    : template_(&source),
      procedure_(&procedure),
      system_(&system),
      id_(id),
      owner_(owner),
      caption_(source.caption) {
    for (const auto& c : source.controls) {
        // Without a state such a control is unknown to Find and missing from order_, so it takes
        // no part in Tab order or in the radio groups of UserClick.
        if (c.id == -1) continue;  // labels and pictures nobody addresses
        ControlState s;
        s.source = &c;
        s.text = c.text;
        s.enabled = (c.style & kDisabled) == 0;
        s.visible = (c.style & kHidden) == 0;
        s.limit = c.maxLength;
        s.list = ListModel((c.style & kSorted) != 0, (c.style & kMultipleSelection) != 0);
        if (c.kind == ControlKind::ListBox)
            s.text.clear();  // a list box's template text is no item
        // The first default button of the template wins; 0 means that there is none, and UserEnter
        // then falls back to id 1.
        if (c.kind == ControlKind::DefPushButton && defaultButton_ == 0) defaultButton_ = c.id;
        controls_.emplace(c.id, std::move(s));
        // order_ keeps the template order, on which Tab order and radio groups depend.
        order_.push_back(c.id);
    }
    // Pages are numbered from 1 while pages_ counts from 0, hence the page - 1 further down. The
    // number 0 is kept for a dialog without pages and, in a control, for one that shows on every
    // page.
    for (const auto& p : source.pages) pages_.push_back(Page{p.title, true});
    page_ = pages_.empty() ? 0 : 1;
}

// The timer callbacks hold a pointer to this dialog, so none may stay behind when it goes.
Dialog::~Dialog() { system_->Timers().KillAll(id_); }

// Null for an id the dialog does not have; nearly every method takes that as a call to ignore or
// answers with an empty value.
ControlState* Dialog::Find(int id) {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

const ControlState* Dialog::State(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

void Dialog::Notify_(int id, Change what, int index) {
    // Without a view the message is dropped, but the state has already changed by then, so a view
    // attached later has to read the state. For lists, index is the place of a new item, or -1
    // when the list changed in another way.
    if (view_) view_->Changed(id, what, index);
}

// ---- the dialog

void Dialog::SetCaption(std::string_view caption) {
    caption_ = caption;
    Notify_(0, Change::Caption);
}

void Dialog::End(int result) {
    // The first result stands: End(1) followed by End(2) leaves 1. Handlers still running go on
    // after this call, which is why callers test ended_ once the procedure returns.
    if (ended_) return;
    ended_ = true;
    result_ = result;
    Notify_(0, Change::Ended);
}

void Dialog::ShowNow() {
    shownNow_ = true;
    Notify_(0, Change::ShownNow);
}

void Dialog::SendCommand(int id, Notify code) { procedure_->OnCommand(*this, id, code); }

void Dialog::Invalidate(int id) { Notify_(id, Change::Invalidate); }

void Dialog::SetDefaultButton(int id) {
    if (defaultButton_ == id) return;
    const int old = defaultButton_;
    defaultButton_ = id;
    // Both buttons change their look, the old one losing the mark and the new one gaining it, so
    // the view hears of each.
    Notify_(old, Change::DefaultButton);
    Notify_(id, Change::DefaultButton);
}

void Dialog::SetColorScheme(const ColorScheme& scheme) {
    colors_ = std::make_unique<ColorScheme>(scheme);
    Notify_(0, Change::Colors);
}

// Measured by the view once there is one, by the system before that, so a conversion made before
// the view is attached can differ from a later one.
Size Dialog::BaseUnits() const { return view_ ? view_->BaseUnits() : system_->DialogBaseUnits(); }

int Dialog::PixelsToUnitsX(int pixels) const {
    // Four horizontal units make one base width, and the division drops the rest: with a base of
    // 6, 10 pixels give 40 / 6 = 6 units. The lower bound of 1 keeps a zero width from dividing by
    // zero.
    const int base = std::max(1, BaseUnits().width);
    return pixels * 4 / base;
}

Size Dialog::ControlPixelSize(int id) const {
    const ControlState* c = State(id);
    // An unknown control has an empty size. Otherwise the size comes from the template's units,
    // not from the widget on screen.
    if (!c) return {};
    return Size{UnitsToPixelsX(c->source->width), UnitsToPixelsY(c->source->height)};
}

int Dialog::RunChild(const std::string& templateName, DialogProcedure& procedure) {
    return system_->RunDialog(templateName, procedure, id_);
}

MessageAnswer Dialog::MessageBox(const std::string& text, const std::string& caption,
                                 MessageIcon icon, MessageButtons buttons, bool systemModal) {
    return system_->Show(MessageBoxRequest{id_, text, caption, icon, buttons, systemModal});
}

bool Dialog::SetTimer(int timerId, unsigned milliseconds) {
    return system_->SetTimer(id_, timerId, milliseconds, [this, timerId] {
        // A timer runs on after End until it is killed, so a tick that arrives in between is
        // dropped here.
        if (!ended_) procedure_->OnTimer(*this, timerId);
    });
}

void Dialog::KillTimer(int timerId) { system_->KillTimer(id_, timerId); }

// ---- controls

void Dialog::SetText(int id, std::string_view text) {
    ControlState* c = Find(id);
    // A list box has items and no text of its own. For the others the text is taken as given: the
    // limit and the upper-case style act on typed text only, in ApplyTyped, and the procedure gets
    // no EditChanged.
    if (!c || c->source->kind == ControlKind::ListBox) return;
    c->text = text;
    Notify_(id, Change::Text);
}

std::string Dialog::Text(int id) const {
    const ControlState* c = State(id);
    return c ? c->text : std::string{};
}

// Sets one of a control's on/off states and tells the view when it changed.
void Dialog::SetFlag(int id, bool ControlState::*flag, bool value, Change change) {
    ControlState* c = Find(id);
    // Setting the value a control already has tells the view nothing. SetCheck, Enable and Show
    // all rely on this, and none of them calls the procedure.
    if (!c || c->*flag == value) return;
    c->*flag = value;
    Notify_(id, change);
}

void Dialog::SetInt(int id, long value) { SetText(id, std::to_string(value)); }

void Dialog::SetLimit(int id, int maxChars) {
    if (ControlState* c = Find(id)) {
        c->limit = maxChars;
        Notify_(id, Change::Limit);
    }
}

int Dialog::Limit(int id) const {
    const ControlState* c = State(id);
    return c ? c->limit : 0;
}

void Dialog::SetCheck(int id, bool checked) {
    SetFlag(id, &ControlState::checked, checked, Change::Check);
}

bool Dialog::IsChecked(int id) const {
    const ControlState* c = State(id);
    return c && c->checked;
}

void Dialog::Enable(int id, bool enabled) {
    SetFlag(id, &ControlState::enabled, enabled, Change::Enabled);
}

bool Dialog::IsEnabled(int id) const {
    const ControlState* c = State(id);
    return c && c->enabled;
}

void Dialog::Show(int id, bool visible) {
    SetFlag(id, &ControlState::visible, visible, Change::Visible);
}

bool Dialog::IsVisible(int id) const {
    const ControlState* c = State(id);
    // The control's own flag and its page both count: a control of page 2 with visible set is
    // still not visible while page 1 is shown. Show changes the flag alone.
    if (!c || !c->visible) return false;
    return c->source->page == 0 || c->source->page == page_;
}

void Dialog::SetFocus(int id) {
    // Focusing the control that already has the focus ends here, so its reports are not repeated.
    if (id == focus_ || !Has(id)) return;
    const int old = focus_;
    // Set before the reports below, so a procedure handling FocusLost already finds the new
    // control as the focused one.
    focus_ = id;
    Notify_(id, Change::Focus);
    // As on Windows, the control that loses the focus reports it, then the one that gains it.
    if (const ControlState* o = State(old); o && NotifiesFocus(o->source->kind))
        procedure_->OnCommand(*this, old, Notify::FocusLost);
    // The handler of FocusLost may have moved the focus again. If 10 loses it to 11 and the
    // handler puts it back on 10, the inner call has made its own reports, and 11 must not report
    // a gain it no longer has.
    if (focus_ == id)
        if (const ControlState* n = State(id); n && NotifiesFocus(n->source->kind))
            procedure_->OnCommand(*this, id, Notify::FocusGained);
}

void Dialog::SelectText(int id, int start, int end) {
    ControlState* c = Find(id);
    if (!c) return;
    // Positions count bytes of the text. The end is clamped against the clamped start, so it never
    // lies before it: in a text of 5, start 3 and end 1 give an empty selection at 3, while a
    // negative end reaches to 5.
    const int length = static_cast<int>(c->text.size());
    c->selectionStart = std::clamp(start, 0, length);
    c->selectionEnd = end < 0 ? length : std::clamp(end, c->selectionStart, length);
    Notify_(id, Change::TextSelection);
}

// ---- lists

const ListModel* Dialog::List(int id) const {
    const ControlState* c = State(id);
    // Null for a control that is no list, which the readers below turn into 0, kError or an empty
    // value.
    return c && IsListLike(c->source->kind) ? &c->list : nullptr;
}

void Dialog::ResetList(int id) {
    ControlState* c = Find(id);
    if (!c || !IsListLike(c->source->kind)) return;
    c->list.Reset();
    // The subclass holds the texts and the list their places, so both must be emptied together.
    if (c->subclass) c->subclass->Reset();
    Notify_(id, Change::Items, -1);
}

void Dialog::SubclassList(int id, ListSubclass* subclass) {
    ControlState* c = Find(id);
    if (!c || !IsListLike(c->source->kind)) return;
    // The list and the old subclass start over, but the new subclass is not reset: items it
    // already holds would have no places in the list. It is kept as a plain pointer and must stay
    // alive while attached; null detaches it.
    c->list.Reset();
    if (c->subclass) c->subclass->Reset();
    c->subclass = subclass;
    if (subclass) subclass->SetTabStops(c->list.TabStops());
    Notify_(id, Change::Items, -1);
}

int Dialog::AddItem(int id, std::string text) {
    ControlState* c = Find(id);
    if (!c || !IsListLike(c->source->kind)) return ListModel::kError;
    if (c->subclass) {
        // The subclass keeps the text and says where the item goes; the list keeps its place.
        const int at = c->subclass->AddItem(text);
        if (at < 0) return ListModel::kError;
        // The empty entry keeps the indexes of both sides equal: count, selection and caret come
        // from the list, the text from the subclass.
        c->list.Insert(at, std::string());
        Notify_(id, Change::Items, at);
        return at;
    }
    const int index = c->list.Add(std::move(text));
    Notify_(id, Change::Items, index);
    return index;
}

int Dialog::InsertItem(int id, int index, std::string text) {
    ControlState* c = Find(id);
    if (!c || !IsListLike(c->source->kind)) return ListModel::kError;
    const int at = c->list.Insert(index, std::move(text));
    if (at >= 0) Notify_(id, Change::Items, at);
    return at;
}

int Dialog::DeleteItem(int id, int index) {
    ControlState* c = Find(id);
    if (!c || !IsListLike(c->source->kind)) return ListModel::kError;
    // The subclass deletes first; if it refuses, the list is left alone and the two still match.
    if (c->subclass && c->subclass->DeleteItem(index) < 0) return ListModel::kError;
    const int left = c->list.Delete(index);
    if (left >= 0) Notify_(id, Change::Items, -1);
    return left;
}

int Dialog::ItemCount(int id) const {
    const ListModel* l = List(id);
    return l ? l->Count() : 0;
}

std::string Dialog::ItemText(int id, int index) const {
    const ControlState* c = State(id);
    // The index is checked against the list's places before the subclass is asked, so it is never
    // asked for an item outside them.
    if (c && c->subclass)
        return c->list.Valid(index) ? c->subclass->ItemText(index) : std::string{};
    const ListModel* l = List(id);
    return l ? l->Text(index) : std::string{};
}

int Dialog::FindPrefix(int id, int start, std::string_view prefix) const {
    const ControlState* c = State(id);
    if (c && c->subclass) return c->subclass->FindPrefix(start, prefix);
    const ListModel* l = List(id);
    return l ? l->FindPrefix(start, prefix) : ListModel::kError;
}

int Dialog::FindExact(int id, int start, std::string_view text) const {
    const ControlState* c = State(id);
    if (c && c->subclass) {
        const int count = c->list.Count();
        // The search begins after start, wraps round and ends on start itself: with 4 items and
        // start 2 it visits 3, 0, 1, 2. A start out of range becomes -1, which visits 0 to 3. An
        // empty list never enters the loop, so there is no division by zero.
        if (start < -1 || start >= count) start = -1;
        for (int n = 0; n < count; ++n) {
            const int index = (start + 1 + n + count) % count;
            const std::string item = c->subclass->ItemText(index);
            // The lengths are compared first because std::equal gets no end for text and would
            // read past a shorter one. Case is ignored byte by byte; the cast keeps bytes above
            // 127 from reaching tolower as negative numbers.
            if (item.size() == text.size() &&
                std::equal(item.begin(), item.end(), text.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                }))
                return index;
        }
        return ListModel::kError;
    }
    const ListModel* l = List(id);
    return l ? l->FindExact(start, text) : ListModel::kError;
}

bool Dialog::SelectItem(int id, int index) {
    ControlState* c = Find(id);
    if (!c || !IsListLike(c->source->kind) || !c->list.Select(index)) return false;
    // A combo shows its chosen item as its text, so both change together; a negative index that
    // the list accepts empties the text. The procedure is not told, unlike in UserSelectItem.
    if (c->source->kind == ControlKind::ComboBox) c->text = index >= 0 ? c->list.Text(index) : "";
    Notify_(id, Change::Selection);
    return true;
}

bool Dialog::SetItemSelected(int id, int index, bool selected) {
    ControlState* c = Find(id);
    if (!c || !IsListLike(c->source->kind) || !c->list.SetSelected(index, selected)) return false;
    Notify_(id, Change::Selection);
    return true;
}

bool Dialog::IsItemSelected(int id, int index) const {
    const ListModel* l = List(id);
    return l && l->IsSelected(index);
}

int Dialog::SelectedIndex(int id) const {
    const ListModel* l = List(id);
    return l ? l->Selected() : ListModel::kError;
}

std::vector<int> Dialog::SelectedIndexes(int id) const {
    const ListModel* l = List(id);
    return l ? l->SelectedIndexes() : std::vector<int>{};
}

int Dialog::SelectedCount(int id) const {
    const ListModel* l = List(id);
    return l ? l->SelectedCount() : 0;
}

int Dialog::CaretIndex(int id) const {
    const ListModel* l = List(id);
    return l ? l->Caret() : ListModel::kError;
}

void Dialog::SetCaretIndex(int id, int index) {
    if (ControlState* c = Find(id)) {
        c->list.SetCaret(index);
        Notify_(id, Change::Selection);
    }
}

int Dialog::TopIndex(int id) const {
    const ListModel* l = List(id);
    return l ? l->Top() : ListModel::kError;
}

void Dialog::SetTopIndex(int id, int index) {
    if (ControlState* c = Find(id)) {
        c->list.SetTop(index);
        Notify_(id, Change::Top);
    }
}

void Dialog::SetTabStops(int id, std::vector<int> dialogUnits) {
    if (ControlState* c = Find(id)) {
        // The subclass must get the stops before the next line moves them away.
        if (c->subclass) c->subclass->SetTabStops(dialogUnits);
        c->list.SetTabStops(std::move(dialogUnits));
        Notify_(id, Change::Items, -1);
    }
}

void Dialog::SetRedraw(int id, bool on) {
    ControlState* c = Find(id);
    // Only the flag is kept here. Notify_ does not look at it, so changes made while it is off
    // still reach the view.
    if (!c || c->redraw == on) return;
    c->redraw = on;
    Notify_(id, Change::Redraw);
}

void Dialog::SetItemIcon(int id, int index, std::string icon) {
    if (ControlState* c = Find(id)) {
        c->list.SetIcon(index, std::move(icon));
        Notify_(id, Change::Invalidate);
    }
}

std::string Dialog::ItemIcon(int id, int index) {
    const ListModel* l = List(id);
    if (!l || !l->Valid(index)) return {};
    // The procedure is asked first and may choose the icon by the item's text; its default answers
    // with the one set by SetItemIcon.
    return procedure_->ItemIcon(*this, id, index, l->Text(index));
}

// ---- pages

void Dialog::ShowPage(int page) {
    // Whether the page is enabled is not asked, so code can show a disabled page while the user
    // cannot choose it. The procedure gets no OnPageChange from here.
    if (page < 1 || page > PageCount() || page == page_) return;
    page_ = page;
    Notify_(0, Change::Page, page);
}

void Dialog::EnablePage(int page, bool enabled) {
    if (page < 1 || page > PageCount()) return;
    // Disabling the page on show does not turn to another one; page_ stays as it is.
    pages_[page - 1].enabled = enabled;
    Notify_(0, Change::PageState, page);
}

bool Dialog::IsPageEnabled(int page) const {
    return page >= 1 && page <= PageCount() && pages_[page - 1].enabled;
}

void Dialog::SetPageTitle(int page, std::string_view title) {
    if (page < 1 || page > PageCount()) return;
    pages_[page - 1].title = title;
    Notify_(0, Change::PageState, page);
}

std::string Dialog::PageTitle(int page) const {
    return page >= 1 && page <= PageCount() ? pages_[page - 1].title : std::string{};
}

// ---- the user

void Dialog::Open() {
    // The procedure runs first, as it may fill, hide or disable controls, set the focus or end the
    // dialog, all of which decide what is left to do here.
    procedure_->OnOpen(*this);
    if (focus_ != 0 || ended_) return;
    if (const int first = NextTabStop(0, true)) {
        // Set directly and not through SetFocus, so the first control gets the focus without a
        // FocusGained command to the procedure.
        focus_ = first;
        Notify_(first, Change::Focus);
    }
}

namespace {

// The bytes the first `characters` characters of UTF-8 `text` take: an edit's limit counts
// characters, as the Qt host's edits do, so a typed text is never cut inside one.
std::size_t BytesOfCharacters(const std::string& text, int characters) {
    // Each round takes one leading byte and the continuation bytes (10xxxxxx) after it. For "aéb"
    // and 2 characters, a ends at 1 and é at 3, so the result is 3. It never exceeds the text's
    // size, so resizing to it only shortens.
    std::size_t at = 0;
    for (int n = 0; n < characters && at < text.size(); ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

}  // namespace

bool Dialog::IsTabStop(int id) const {
    const ControlState* c = State(id);
    // Unlike a check for focus alone, this also leaves out controls with kNoTabStop, which a click
    // can still focus.
    return c && TakesFocus(c->source->kind) && c->enabled && IsVisible(id) &&
           !(c->source->style & kNoTabStop);
}

int Dialog::NextTabStop(int from, bool forward) const {
    const int count = static_cast<int>(order_.size());
    const auto at = std::find(order_.begin(), order_.end(), from);
    // From a control not in the order (0: none) the walk starts at the top, or at the bottom.
    const int start =
        at == order_.end() ? (forward ? -1 : count) : static_cast<int>(at - order_.begin());
    for (int step = 1; step <= count; ++step) {
        // Adding count before the second remainder brings a negative index back into range: among
        // 5 controls, one step back from 0 gives -1 and then 4. The last step returns to the
        // starting control, so a lone tab stop finds itself; 0 means there is none.
        const int index = ((start + (forward ? step : -step)) % count + count) % count;
        if (IsTabStop(order_[index])) return order_[index];
    }
    return 0;
}

void Dialog::ApplyTyped(ControlState& c, std::string_view text) {
    std::string t(text);
    if (c.source->style & kUpperCase)
        for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // A limit of 0 or less means no limit. Upper-casing goes byte by byte and keeps the length, so
    // "abcd" with limit 3 becomes "ABC".
    if (c.limit > 0) t.resize(BytesOfCharacters(t, c.limit));
    c.text = std::move(t);
}

void Dialog::UserType(int id, std::string_view text) {
    ControlState* c = Find(id);
    if (!c || !IsEditLike(c->source->kind) || !c->enabled || !IsVisible(id) ||
        (c->source->style & kReadOnly))
        return;
    // Without kEditable a combo's text changes for the user only by choosing an item.
    if (c->source->kind == ControlKind::ComboBox && !(c->source->style & kEditable)) return;
    UserFocus(id);
    // Moving the focus can run the procedure twice, for the loss and the gain. If it ended the
    // dialog or sent the focus elsewhere, the typed text is dropped.
    if (ended_ || focus_ != id) return;
    ApplyTyped(*c, text);
    Notify_(id, Change::Text);
    procedure_->OnCommand(*this, id, Notify::EditChanged);
}

void Dialog::UserClick(int id) {
    ControlState* c = Find(id);
    if (!c || !IsButton(c->source->kind) || !c->enabled || !IsVisible(id)) return;
    UserFocus(id);
    if (ended_) return;
    // The box is flipped before the command is sent, so the procedure reads the new state. With
    // kManualCheck the state is left to the procedure.
    if (c->source->kind == ControlKind::CheckBox && !(c->source->style & kManualCheck)) {
        c->checked = !c->checked;
        Notify_(id, Change::Check);
    } else if (c->source->kind == ControlKind::RadioButton && (c->source->style & kAutoRadio)) {
        // The radios of a group are the run of radio buttons around this one in template order.
        auto at = std::find(order_.begin(), order_.end(), id);
        // With 5 a group box, 10 to 12 radios and 20 a push button, a click on 11 finds the run 10
        // to 12. Only a control in order_ can part two groups: a label with id -1 between them
        // does not, and the runs would join.
        auto first = at, last = at;
        while (first != order_.begin() &&
               controls_.at(*(first - 1)).source->kind == ControlKind::RadioButton)
            --first;
        while (last + 1 != order_.end() &&
               controls_.at(*(last + 1)).source->kind == ControlKind::RadioButton)
            ++last;
        // SetCheck skips the radios that keep their state, so the view hears only of those that
        // change.
        for (auto it = first; it <= last; ++it) SetCheck(*it, *it == id);
    }
    procedure_->OnCommand(*this, id, Notify::Clicked);
}

void Dialog::UserSelectItem(int id, int index) {
    ControlState* c = Find(id);
    if (!c || !IsListLike(c->source->kind) || !c->enabled || !IsVisible(id) ||
        !c->list.Valid(index))
        return;
    UserFocus(id);
    if (ended_) return;
    // In a multiple-selection list a click toggles the item and leaves the others to the list;
    // otherwise it selects. SelectionChanged follows even when the same item is chosen again.
    if (c->list.MultipleSelection())
        c->list.SetSelected(index, !c->list.IsSelected(index));
    else
        c->list.Select(index);
    if (c->source->kind == ControlKind::ComboBox) c->text = c->list.Text(index);
    Notify_(id, Change::Selection);
    procedure_->OnCommand(*this, id, Notify::SelectionChanged);
}

void Dialog::UserDoubleClickItem(int id, int index) {
    ControlState* c = Find(id);
    if (!c || !IsListLike(c->source->kind) || !c->list.Valid(index)) return;
    // Selecting an item that is already selected would toggle it off in a multiple-selection list,
    // so this is done only when needed.
    if (!c->list.IsSelected(index)) UserSelectItem(id, index);
    if (ended_) return;
    procedure_->OnCommand(*this, id, Notify::DoubleClicked);
}

void Dialog::UserFocus(int id) {
    const ControlState* c = State(id);
    // The user can focus only an enabled, visible control of a kind that takes the focus; SetFocus
    // asks none of this.
    if (!c || !c->enabled || !IsVisible(id) || !TakesFocus(c->source->kind)) return;
    SetFocus(id);
}

void Dialog::UserEscape() { procedure_->OnEscape(*this); }

void Dialog::UserEnter() {
    // A focused push button goes before the default button, and the default before id 1. With the
    // focus in an edit and 7 as default, Enter presses 7.
    int target = defaultButton_ != 0 ? defaultButton_ : 1;
    if (const ControlState* f = State(focus_); f && IsPush(f->source->kind)) target = focus_;
    const ControlState* t = State(target);
    // A disabled or hidden target swallows the key. A target the dialog does not have gets past
    // this test, so its command still reaches the procedure.
    if (t && (!t->enabled || !IsVisible(target))) return;
    // Pressed as a click presses it: the focus moves to the button first, so the edit being
    // typed in reports its focus loss (and whatever the procedure reads from it then) before
    // the command. A procedure that keeps the focus there (a refused value) stops the press.
    if (t && focus_ != target) {
        SetFocus(target);
        if (ended_ || focus_ != target) return;
    }
    procedure_->OnCommand(*this, target, Notify::Clicked);
}

void Dialog::UserClose() { procedure_->OnCloseRequest(*this); }

void Dialog::UserChoosePage(int page) {
    if (!IsPageEnabled(page) || page == page_) return;
    // The page turns before the procedure hears of it, so it already finds the controls of the new
    // page visible.
    ShowPage(page);
    procedure_->OnPageChange(*this, page);
}

void Dialog::UserMouseDown(Point at, MouseButton button) {
    procedure_->OnMouseDown(*this, at, button);
}

void Dialog::Destroy() {
    if (destroyed_) return;
    // Set before OnDestroy, so a call from inside that handler returns at once. The timers stop
    // first, so a procedure that is clearing up is not handed the old ticks.
    destroyed_ = true;
    system_->Timers().KillAll(id_);
    procedure_->OnDestroy(*this);
}

// ---- procedure defaults

void DialogProcedure::OnCommand(Dialog& dialog, int id, Notify code) {
    // Ids 1 and 2 end the dialog with their own number as the result; other ids and codes do
    // nothing.
    if (code != Notify::Clicked) return;
    if (id == 1)
        dialog.End(1);
    else if (id == 2)
        dialog.End(2);
}

std::string DialogProcedure::ItemIcon(Dialog& dialog, int listId, int index, const std::string&) {
    const ListModel* l = dialog.List(listId);
    return l ? l->Icon(index) : std::string{};
}

// Escape acts as a click on control 2, whether or not the dialog has one and without asking if it
// is enabled. A close request below does the same.
void DialogProcedure::OnEscape(Dialog& dialog) { OnCommand(dialog, 2, Notify::Clicked); }

void DialogProcedure::OnCloseRequest(Dialog& dialog) { OnCommand(dialog, 2, Notify::Clicked); }

}  // namespace qx::ui
