// A dialog built from a template, as its procedure sees it: every control's state by id
// (text, check, enabled, visible, focus, list items and selection) and the dialog's own
// operations (end with a result, run a child dialog or a message box, timers, paint).
//
// The state lives here, in one place for both hosts: the Qt host mirrors it onto widgets and
// feeds the user's input back through the User… calls; the headless host only keeps it. The
// User… calls apply what a user's action does to the controls (an auto check box toggles,
// Enter presses the default button) and then notify the procedure, exactly as on screen.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/colors.h"
#include "ui/dialog_procedure.h"
#include "ui/dialog_template.h"
#include "ui/geometry.h"
#include "ui/list_model.h"
#include "ui/list_subclass.h"
#include "ui/message_box.h"

namespace qx::ui {

class WindowSystem;

// What changed in a dialog, told to the host's view.
enum class Change {
    Text,
    Check,
    Enabled,
    Visible,
    Focus,
    Items,
    Selection,
    Top,
    Redraw,
    TextSelection,
    Limit,
    Caption,
    Page,
    PageState,
    DefaultButton,
    Invalidate,
    Colors,
    Ended,
    ShownNow,
};

// The host's side of a dialog: a view that shows the state. Items changes carry the item index
// (−1: the whole list changed).
class DialogView {
public:
    virtual ~DialogView() = default;
    virtual void Changed(int controlId, Change what, int index) = 0;
    // Dialog base units in pixels (average character width, character height).
    virtual Size BaseUnits() const = 0;
};

struct ControlState {
    const ControlTemplate* source = nullptr;
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    bool redraw = true;
    int limit = 0;
    int selectionStart = 0, selectionEnd = 0;
    ListModel list;
    ListSubclass* subclass = nullptr;  // the procedure that keeps the items, if any
};

class Dialog {
public:
    Dialog(const DialogTemplate& source, DialogProcedure& procedure, WindowSystem& system,
           WindowId id, WindowId owner);
    ~Dialog();  // stops the dialog's timers
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const DialogTemplate& Template() const { return *template_; }
    const std::string& Name() const { return template_->name; }
    WindowId Id() const { return id_; }
    WindowId Owner() const { return owner_; }
    WindowSystem& System() { return *system_; }
    DialogProcedure& Procedure() { return *procedure_; }

    // ---- the dialog
    void SetCaption(std::string_view caption);
    const std::string& Caption() const { return caption_; }
    // Ends a modal dialog: the host returns result from RunDialog once the handler returns.
    void End(int result);
    bool Ended() const { return ended_; }
    int Result() const { return result_; }
    // Shows and paints the dialog at once (ShowWindow + UpdateWindow), for work that runs from
    // OnOpen before the modal loop starts, such as a progress window's start command.
    void ShowNow();
    bool ShownNow() const { return shownNow_; }
    // Sends a command to the procedure as a control would (SendMessage WM_COMMAND).
    void SendCommand(int id, Notify code = Notify::Clicked);
    void Invalidate(int id = 0);  // 0: the whole dialog
    void SetDefaultButton(int id);
    int DefaultButton() const { return defaultButton_; }
    void SetColorScheme(const ColorScheme& scheme);
    const ColorScheme* Colors() const { return colors_ ? colors_.get() : nullptr; }
    // Dialog units → pixels with the host's font (a rectangle, or a horizontal/vertical length).
    Size BaseUnits() const;
    int UnitsToPixelsX(int units) const { return units * BaseUnits().width / 4; }
    int UnitsToPixelsY(int units) const { return units * BaseUnits().height / 8; }
    int PixelsToUnitsX(int pixels) const;
    // A control's size in pixels (its client area).
    Size ControlPixelSize(int id) const;

    // ---- children: modal dialogs and message boxes owned by this dialog
    int RunChild(const std::string& templateName, DialogProcedure& procedure);
    MessageAnswer MessageBox(const std::string& text, const std::string& caption,
                             MessageIcon icon = MessageIcon::None,
                             MessageButtons buttons = MessageButtons::Ok, bool systemModal = false);
    // Timers owned by this dialog; false when the window system has no timer left (32 at most).
    bool SetTimer(int timerId, unsigned milliseconds);
    void KillTimer(int timerId);

    // ---- controls by id (an unknown id does nothing and reads as empty)
    bool Has(int id) const { return controls_.count(id) != 0; }
    void SetText(int id, std::string_view text);
    std::string Text(int id) const;
    void SetInt(int id, long value);
    void SetLimit(int id, int maxChars);
    int Limit(int id) const;
    void SetCheck(int id, bool checked);
    bool IsChecked(int id) const;
    void Enable(int id, bool enabled);
    bool IsEnabled(int id) const;
    void Show(int id, bool visible);
    // Visible as the user sees it: shown, and on the page showing (or on the frame).
    bool IsVisible(int id) const;
    void SetFocus(int id);
    int Focus() const { return focus_; }
    // Tab order: template order over the controls that take the focus now (enabled, visible,
    // not kNoTabStop). The tab stop after (or before) `from`, wrapping; 0 when there is none.
    bool IsTabStop(int id) const;
    int NextTabStop(int from, bool forward) const;
    void SelectText(int id, int start, int end);  // end −1: to the end

    // ---- list and combo boxes
    void ResetList(int id);
    int AddItem(int id, std::string text);
    int InsertItem(int id, int index, std::string text);
    int DeleteItem(int id, int index);
    int ItemCount(int id) const;
    std::string ItemText(int id, int index) const;
    int FindPrefix(int id, int start, std::string_view prefix) const;
    int FindExact(int id, int start, std::string_view text) const;
    bool SelectItem(int id, int index);                      // single selection (−1 clears)
    bool SetItemSelected(int id, int index, bool selected);  // multiple selection (−1 all)
    bool IsItemSelected(int id, int index) const;
    int SelectedIndex(int id) const;  // −1 when none
    std::vector<int> SelectedIndexes(int id) const;
    int SelectedCount(int id) const;
    int CaretIndex(int id) const;
    void SetCaretIndex(int id, int index);
    int TopIndex(int id) const;
    void SetTopIndex(int id, int index);
    void SetTabStops(int id, std::vector<int> dialogUnits);
    void SetRedraw(int id, bool on);
    void SetItemIcon(int id, int index, std::string icon);
    // The icon the item is drawn with (asks the procedure's ItemIcon).
    std::string ItemIcon(int id, int index);
    const ListModel* List(int id) const;
    // Hands the items of list `id` to `subclass` (nullptr: back to the list itself), which must
    // outlive its installation; the list is emptied first.
    void SubclassList(int id, ListSubclass* subclass);

    // ---- tabbed dialogs (pages from 1)
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int CurrentPage() const { return page_; }
    void ShowPage(int page);
    void EnablePage(int page, bool enabled);
    bool IsPageEnabled(int page) const;
    void SetPageTitle(int page, std::string_view title);
    std::string PageTitle(int page) const;

    // ---- what a user does (hosts and tests call these)
    void Open();  // builds nothing new; runs OnOpen and focuses the first control
    void UserType(int id, std::string_view text);  // replaces the edit's text
    void UserClick(int id);
    void UserSelectItem(int id, int index);  // click on an item (multi: toggles it)
    void UserDoubleClickItem(int id, int index);
    void UserFocus(int id);
    void UserEscape();
    void UserEnter();
    void UserClose();
    void UserChoosePage(int page);
    void UserMouseDown(Point at, MouseButton button = MouseButton::Left);
    void Destroy();  // runs OnDestroy once

    void SetView(DialogView* view) { view_ = view; }
    const ControlState* State(int id) const;

private:
    ControlState* Find(int id);
    void Notify_(int id, Change what, int index = -1);
    void SetFlag(int id, bool ControlState::*flag, bool value, Change change);
    void ApplyTyped(ControlState& c, std::string_view text);

    const DialogTemplate* template_;
    DialogProcedure* procedure_;
    WindowSystem* system_;
    WindowId id_;
    WindowId owner_;
    DialogView* view_ = nullptr;
    std::string caption_;
    std::map<int, ControlState> controls_;
    std::vector<int> order_;  // template order
    struct Page {
        std::string title;
        bool enabled = true;
    };
    std::vector<Page> pages_;
    int page_ = 0;
    int focus_ = 0;
    int defaultButton_ = 0;
    bool ended_ = false;
    bool destroyed_ = false;
    bool shownNow_ = false;
    int result_ = 0;
    std::unique_ptr<ColorScheme> colors_;
};

}  // namespace qx::ui
