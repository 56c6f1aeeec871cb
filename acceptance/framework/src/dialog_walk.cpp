#include "acceptance/dialog_walk.h"

#include <algorithm>

namespace qx::acceptance {
namespace {

using ui::ControlKind;

bool TakesFocus(ControlKind kind) {
    return kind != ControlKind::Static && kind != ControlKind::GroupBox &&
           kind != ControlKind::Icon && kind != ControlKind::OwnerDrawn;
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool ShowsNoFocusMark(const DialogOnScreen& dialog, int id) {
    const ControlKind kind = dialog.Control(id).kind;
    return kind == ControlKind::DefPushButton || kind == ControlKind::ListBox;
}

// How long a key that moves the focus between two controls showing no mark of it is given to
// change anything: the picture stays as it was.
constexpr std::chrono::milliseconds kNoMarkWait{1500};

// The stop after (or before) `id` in the ring of stops.
int Neighbour(const std::vector<int>& stops, int id, bool forward) {
    const auto at = std::find(stops.begin(), stops.end(), id);
    if (at == stops.end()) return -1;
    const size_t i = static_cast<size_t>(at - stops.begin());
    return stops[(i + (forward ? 1 : stops.size() - 1)) % stops.size()];
}

}  // namespace

std::vector<int> TemplateTabStops(const DialogOnScreen& dialog, int page,
                                  const std::vector<int>& notStops) {
    std::vector<int> stops;
    for (const ui::ControlTemplate& c : dialog.layout->controls) {
        if (c.page != 0 && c.page != page) continue;
        if (c.id == -1 || !TakesFocus(c.kind) || Contains(notStops, c.id)) continue;
        if (c.style & (ui::kHidden | ui::kDisabled | ui::kNoTabStop)) continue;
        stops.push_back(c.id);
    }
    return stops;
}

bool DialogWalk::Changed(const DialogOnScreen& dialog, int id, const Picture& before,
                         const Picture& after) const {
    const Rect r = dialog.ControlRect(id);
    // A caret is a column of about a line's height, two pixels at most.
    return before.Crop(r).DifferingPixels(after.Crop(r)) > 2 * dialog.baseY;
}

bool DialogWalk::SameButForACaret(const DialogOnScreen& dialog, const Picture& a,
                                  const Picture& b) const {
    return a.DifferingPixels(b) <= 2 * dialog.baseY;
}

int DialogWalk::MappedWindowCount() {
    int count = 0;
    for (const WindowInfo& w : screen().Windows()) count += w.mapped && !w.overrideRedirect;
    return count;
}

int DialogWalk::FocusAfter(const DialogOnScreen& dialog, const std::string& key, int had,
                           const std::vector<int>& stops, bool forward) {
    const Rect whole = dialog.window.client;
    const Picture before = Capture(whole);
    Key(key);
    // The controls that changed, once that set holds still (the focus leaving one control and
    // entering the next are painted together, but maybe over more than one poll). When nothing
    // changes at all, the focus went between two controls that show no mark of it.
    std::vector<int> changed, last;
    int steady = 0;
    const Deadline noMark = After(kNoMarkWait);
    WaitUntil(
        [&] {
            const Picture now = Capture(whole);
            changed.clear();
            for (int id : stops)
                if (Changed(dialog, id, before, now)) changed.push_back(id);
            steady = !changed.empty() && changed == last ? steady + 1 : 0;
            last = changed;
            return steady >= Screen::kSteadyPolls || (changed.empty() && Clock::now() > noMark);
        },
        After(kReactionWait));
    std::vector<int> others;
    for (int id : changed)
        if (id != had) others.push_back(id);
    if (others.size() == 1) return others.front();
    if (others.size() == 2) {
        if (Neighbour(stops, others[0], forward) == others[1]) return others[1];
        if (Neighbour(stops, others[1], forward) == others[0]) return others[0];
    }
    // Only the one that had the focus changed, or none: the focus is on a control that shows
    // no mark of it — the style draws the default button with the focus as without it, and a
    // list without a current item shows none — and only the next in the ring can be it.
    const int next = had == -1 ? -1 : Neighbour(stops, had, forward);
    if (others.empty() && next != -1 && ShowsNoFocusMark(dialog, next)) return next;
    return -1;
}

void DialogWalk::ExpectTabOrder(const DialogOnScreen& dialog, const std::vector<int>& stops) {
    if (stops.size() < 2) return;  // Tab has nowhere to go
    MovePointerAway();
    // The dialog gives the focus to its first tab stop when it opens (unless its procedure
    // puts it elsewhere: then the first Tab shows where it was).
    int had = stops.front();
    for (const bool forward : {true, false}) {
        const std::string key = forward ? "Tab" : "shift+Tab";
        SCOPED_TRACE(key);
        std::vector<int> met;
        for (size_t i = 0; i < stops.size() + 2; ++i) {
            const int now = FocusAfter(dialog, key, had, stops, forward);
            if (now < 0) {
                ADD_FAILURE() << key << " number " << i + 1 << " after control " << had
                              << ": no one control took the focus";
                return;
            }
            met.push_back(now);
            had = now;
            if (std::count(met.begin(), met.end(), now) == 2) break;
        }
        // Once round, from where the walk entered the ring back to that control.
        std::vector<int> expected = stops;
        if (!forward) std::reverse(expected.begin(), expected.end());
        const auto start = std::find(expected.begin(), expected.end(), met.front());
        ASSERT_NE(start, expected.end());
        std::rotate(expected.begin(), start, expected.end());
        expected.push_back(expected.front());
        EXPECT_EQ(met, expected) << "the order in which " << key << " met the controls";
    }
}

void DialogWalk::ExpectPageKeys(const DialogOnScreen& dialog) {
    const std::pair<const char*, const char*> kPairs[] = {{"ctrl+Tab", "ctrl+shift+Tab"},
                                                          {"ctrl+Page_Down", "ctrl+Page_Up"}};
    MovePointerAway();
    const Picture first = Capture(dialog.TabRect());
    for (const auto& [next, previous] : kPairs) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(Key(next));
        EXPECT_TRUE(RegionChanged(first)) << next << " did not change the page";
        ASSERT_TRUE(Key(previous));
        EXPECT_TRUE(RegionSame(first)) << previous << " did not come back to the first page";
    }
}

void DialogWalk::ExpectControlsReact(const DialogOnScreen& dialog, const std::vector<int>& ids) {
    const int windows = MappedWindowCount();
    // Clicks the control and answers its box's picture (or the edit's) once it holds still.
    auto clickAndLook = [&](int id, Rect region) {
        Click(dialog, id);
        MovePointerAway();
        return Capture(region);
    };
    // The first radio button of a run of them met one after the other, when its click changed
    // nothing (it was chosen already).
    int unchangedFirst = 0;
    bool inRun = false;
    auto endRun = [&] {
        if (unchangedFirst) {
            // Clicked once more, after the others of its run, it changes.
            const Rect box = dialog.IndicatorRect(unchangedFirst);
            const Picture before = Capture(box);
            EXPECT_TRUE(clickAndLook(unchangedFirst, box) != before)
                << "radio button " << unchangedFirst << " did not change when chosen again";
        }
        unchangedFirst = 0;
        inRun = false;
    };
    for (int id : ids) {
        const ui::ControlTemplate& c = dialog.Control(id);
        if (c.kind != ControlKind::RadioButton) endRun();
        SCOPED_TRACE("control " + std::to_string(c.id) + " \"" + c.text + "\"");
        MovePointerAway();
        switch (c.kind) {
            case ControlKind::CheckBox: {
                const Rect box = dialog.IndicatorRect(c.id);
                const Picture before = Capture(box);
                const Picture once = clickAndLook(c.id, box);
                EXPECT_TRUE(once != before) << "its box did not change on a click";
                EXPECT_TRUE(clickAndLook(c.id, box) != once)
                    << "its box did not change on a second click";
                break;
            }
            case ControlKind::RadioButton: {
                const Rect box = dialog.IndicatorRect(c.id);
                const Picture before = Capture(box);
                const bool changed = clickAndLook(c.id, box) != before;
                // The first of a run may have been chosen already: endRun clicks it again.
                if (!inRun && !changed) unchangedFirst = c.id;
                if (inRun) EXPECT_TRUE(changed) << "its box did not change on a click";
                inRun = true;
                break;
            }
            case ControlKind::Edit: {
                if (c.style & ui::kReadOnly) break;
                const Rect edit = dialog.ControlRect(c.id);
                const Picture before = clickAndLook(c.id, edit);
                Key("End");
                Type("7");
                EXPECT_TRUE(RegionChanged(before, 2 * dialog.baseY))
                    << "a character typed after a click does not show";
                break;
            }
            default: break;
        }
        ASSERT_EQ(MappedWindowCount(), windows) << "a window came up";
    }
    endRun();
}

}  // namespace qx::acceptance
