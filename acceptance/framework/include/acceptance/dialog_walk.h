// DialogWalk: a fixture that walks any dialog of the console from its template, as a user tries
// a dialog out: Tab and Shift+Tab over its controls, a click on every check box and radio
// button, a few characters typed into every edit, Ctrl+Tab and Ctrl+PgDn on a tabbed dialog.
// The focus is seen from outside: the control whose picture changes when a key moves the focus
// (its focus frame, its caret, its selected text), the one that had it changing back.
#pragma once

#include <string>
#include <vector>

#include "acceptance/console_on_display.h"

namespace qx::acceptance {

// The controls of a dialog that a user reaches with Tab, in template order: the frame's and
// those of `page` (tabbed dialogs) that take the focus, are neither hidden nor disabled in the
// template and are not marked kNoTabStop, less `notStops` (those the dialog's procedure
// disables or hides when it opens).
std::vector<int> TemplateTabStops(const DialogOnScreen& dialog, int page,
                                  const std::vector<int>& notStops);

class DialogWalk : public ConsoleOnDemoNetwork {
protected:
    // Tab from wherever the focus is goes once round `stops` in their order and comes back to
    // the control it started from; Shift+Tab goes round the other way.
    void ExpectTabOrder(const DialogOnScreen& dialog, const std::vector<int>& stops);
    // Ctrl+Tab and Ctrl+PgDn show another page (the tab bar's picture changes), Ctrl+Shift+Tab
    // and Ctrl+PgUp the first one again.
    void ExpectPageKeys(const DialogOnScreen& dialog);
    // In the order of `ids`: every check box changes its box on a click and again on a second;
    // every radio button is chosen by a click (in a run of radio buttons one after the other,
    // each after the first changes its box; the first, when its click changed nothing as it was
    // chosen already, changes when it is clicked once more after the others); every edit shows
    // a character typed after a click into it. Other controls are left alone; no window comes
    // up on the way.
    void ExpectControlsReact(const DialogOnScreen& dialog, const std::vector<int>& ids);

    // Whether two pictures of a dialog agree but for a caret (whose blinking is not the
    // dialog's state).
    bool SameButForACaret(const DialogOnScreen& dialog, const Picture& a, const Picture& b) const;

private:
    // Presses the key and answers which of `stops` took the focus: the one whose picture
    // changed besides the one that had it (`had`, -1 when not known: then of two that changed,
    // the one after the other in the walk's direction); the default button when only the one
    // that had it changed (the style draws the default button with the focus as without it);
    // -1 when nothing changed or no one control can be told.
    int FocusAfter(const DialogOnScreen& dialog, const std::string& key, int had,
                   const std::vector<int>& stops, bool forward);
    // More pixels differ in the control's rectangle than a caret takes.
    bool Changed(const DialogOnScreen& dialog, int id, const Picture& before,
                 const Picture& after) const;
    int MappedWindowCount();
};

}  // namespace qx::acceptance
