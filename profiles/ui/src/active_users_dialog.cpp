#include "profiles/ui/active_users_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "console/helpers/list_fillers.h"
#include "profiles/check_out.h"
#include "profiles/ui/check_out_dialog.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::MessageIcon;
using ::qx::ui::Notify;
namespace res = ::qx::res;

constexpr int kListTabStop = 10;  // dialog units
// Four columns of number and one tab, as ConnectionPrefix writes them, put the name at index 5.
// The two have to change together.
constexpr std::size_t kNameAt = 5;

bool IsCheckedOutLine(const std::string& line) { return line.rfind(kCheckedOutPrefix, 0) == 0; }

// The connection number a line begins with (0 for a checked-out line or none).
uint16_t LineConnection(const std::string& line) {
    // Tested before parsing, so a checked-out line gives 0 whatever digits it may contain.
    if (IsCheckedOutLine(line)) return 0;
    const long n = std::strtol(line.c_str(), nullptr, 10);
    // The range is checked while the value is still a long; 65537 cast straight to 16 bits would
    // pass as connection 1. Text without a number parses as 0 and stays 0.
    return n >= 1 && n <= kMaxConnectionNumber ? static_cast<uint16_t>(n) : 0;
}

// Connection 7 gives three spaces, "7" and a tab. Refresh searches for live lines by this prefix,
// so their text has to begin in exactly this form.
std::string ConnectionPrefix(uint16_t connection) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%4d\t", connection);
    return prefix;
}

// The selection follows its line when a line is added at `index` or removed from it.
void AfterInsert(int index, int* selected) {
    if (*selected >= 0 && *selected >= index) ++*selected;
}
void AfterDelete(int index, int* selected) {
    if (*selected >= 0 && *selected >= index && *selected > 0) --*selected;
}

}  // namespace

NtUserNames ActiveUsersDialog::NtNames(Dialog& dialog) {
    return [&dialog](uint32_t objectId) {
        const std::string id = console::helpers::ObjectIdText(objectId);
        const int at = dialog.FindPrefix(kUsersNtList, -1, id);
        if (at < 0) return std::string(res::LoadText(res::IDS_ERROR_GETTING_NAME));
        return dialog.ItemText(kUsersNtList, at).substr(id.size());
    };
}

std::vector<LiveUse> ActiveUsersDialog::Uses() {
    net::ConsoleContext& context = session_.context();
    return view_ == UsersView::Active ? ListLiveUses(context, profile_, NtNames(*dialog_))
                                      : ListQueued(context, profile_, NtNames(*dialog_));
}

void ActiveUsersDialog::Remember(const LiveUse& use) {
    loginTimes_[use.connection] = use.loginTime;
    sinceTimes_[use.connection] = use.since;
    loginYear_ = use.facts.loginTime[0];
    // An empty workstation name does not overwrite one learned earlier for the same connection.
    if (!use.facts.workstation.empty()) workstations_[use.connection] = use.facts.workstation;
}

void ActiveUsersDialog::UpdateCaption(Dialog& dialog, std::size_t total) {
    // A long profile name is cut to fit the buffer. The string table's formats must match the
    // arguments: a string and an unsigned number for active users, a string alone for queued ones.
    char caption[160];
    if (view_ == UsersView::Active)
        std::snprintf(caption, sizeof caption, res::LoadText(res::IDS_ACTIVE_USERS_CAPTION),
                      profile_.c_str(), static_cast<unsigned>(total));
    else
        std::snprintf(caption, sizeof caption, res::LoadText(res::IDS_QUEUED_USERS_CAPTION),
                      profile_.c_str());
    dialog.SetCaption(caption);
}

void ActiveUsersDialog::OnOpen(Dialog& dialog) {
    dialog_ = &dialog;
    state::AppState& s = session_.state();
    dialog.SetText(kUsersSinceLabel,
                   res::LoadText(view_ == UsersView::Active ? res::IDS_ACTIVE_START_TIME_LABEL
                                                            : res::IDS_ACTIVE_QUEUED_TIME_LABEL));
    dialog.SetText(kUsersFullNameLabel, res::LoadText(s.IsNT ? res::IDS_ACTIVE_COMPUTER_LABEL
                                                             : res::IDS_ACTIVE_FULL_NAME_LABEL));
    dialog.SetTabStops(kUsersList, {kListTabStop});
    timerRunning_ = dialog.SetTimer(kUsersTimer, kUsersTickMs);
    if (!timerRunning_) {
        ::qx::ui::MessageBoxRequest box;
        box.text = res::LoadText(res::IDS_ACTIVE_NO_TIMERS);
        box.caption = s.Caption;
        box.icon = MessageIcon::Information;
        ++childrenOpen_;
        dialog.System().Show(box);
        --childrenOpen_;
    }
    nextRefresh_ = ::qx::ui::WindowSystem::TickCount() + kUsersRefreshMs;
    if (s.IsNT)
        console::helpers::FillUserList(session_.context(), {dialog, kUsersNtList},
                                       console::helpers::kUserNtForm);
    Fill(dialog);
    if (view_ == UsersView::Queued) {
        // Check-out and check-in concern the active users only.
        dialog.Enable(kUsersCheckOut, false);
        dialog.Enable(kUsersCheckIn, false);
    }
}

// Fills the list from scratch: the live entries, then (active users) the checked-out ones.
void ActiveUsersDialog::Fill(Dialog& dialog) {
    ::qx::ui::HourglassCursor hourglass(dialog.System());
    // A full fill drops the details of earlier connections, while the merge for active users only
    // adds to these tables or overwrites entries.
    loginTimes_ = {};
    sinceTimes_ = {};
    workstations_.clear();
    dialog.SetRedraw(kUsersList, false);
    dialog.ResetList(kUsersList);
    std::size_t total = 0;
    for (const LiveUse& use : Uses()) {
        Remember(use);
        dialog.AddItem(kUsersList, use.line);
        ++total;
    }
    bool checkedOut = false;
    if (view_ == UsersView::Active)
        for (const CheckedOutUse& out : ListCheckedOut(session_.context(), profile_)) {
            dialog.AddItem(kUsersList, out.line);
            checkedOut = true;
            ++total;
        }
    dialog.SetRedraw(kUsersList, true);
    UpdateCaption(dialog, total);
    if (dialog.ItemCount(kUsersList) > 0) dialog.SelectItem(kUsersList, 0);
    ShowDetails(dialog);
    if (view_ == UsersView::Active) {
        // Checking in needs at least one checked-out line to work on.
        dialog.Enable(kUsersCheckIn, checkedOut);
        dialog.Enable(kUsersCheckOut, true);
    }
}

void ActiveUsersDialog::Refresh(Dialog& dialog) {
    if (view_ == UsersView::Queued) return RefillQueued(dialog);
    int selected = dialog.SelectedIndex(kUsersList);
    // 1. Every listed connection is unconfirmed until a live entry names it.
    std::set<uint16_t> unconfirmed;
    for (int i = 0; i < dialog.ItemCount(kUsersList); ++i)
        if (uint16_t c = LineConnection(dialog.ItemText(kUsersList, i))) unconfirmed.insert(c);
    // 2. The live entries: new lines added, changed lines replaced, the same left.
    std::size_t total = 0;
    for (const LiveUse& use : Uses()) {
        ++total;
        unconfirmed.erase(use.connection);
        Remember(use);
        const int at = dialog.FindPrefix(kUsersList, -1, ConnectionPrefix(use.connection));
        if (at >= 0 && dialog.ItemText(kUsersList, at) == use.line) continue;
        if (at >= 0) {
            dialog.DeleteItem(kUsersList, at);
            AfterDelete(at, &selected);
        }
        AfterInsert(dialog.AddItem(kUsersList, use.line), &selected);
    }
    // 3. Licenses newly checked out.
    std::set<std::string> checkedOutLines;
    for (const CheckedOutUse& out : ListCheckedOut(session_.context(), profile_)) {
        ++total;
        checkedOutLines.insert(out.line);
        if (dialog.FindExact(kUsersList, -1, out.line) < 0)
            AfterInsert(dialog.AddItem(kUsersList, out.line), &selected);
    }
    const bool checkedOut = !checkedOutLines.empty();
    // 4.
    dialog.Enable(kUsersCheckIn, checkedOut);
    UpdateCaption(dialog, total);
    // 5. The uses that ended, and the licenses checked in meanwhile (from this console or
    // another): each remaining line examined once.
    for (int i = 0; i < dialog.ItemCount(kUsersList);) {
        const std::string line = dialog.ItemText(kUsersList, i);
        const uint16_t c = LineConnection(line);
        const bool ended = IsCheckedOutLine(line) ? checkedOutLines.count(line) == 0
                                                  : c != 0 && unconfirmed.count(c) != 0;
        if (!ended) {
            ++i;
            continue;
        }
        dialog.DeleteItem(kUsersList, i);
        AfterDelete(i, &selected);
    }
    const int count = dialog.ItemCount(kUsersList);
    if (selected >= count) selected = count - 1;
    if (selected >= 0) dialog.SelectItem(kUsersList, selected);
    ShowDetails(dialog);
}

// The queued view's refresh fills the list anew; the selection stays with the user it was on
// (the same line: connection and user), and goes when that user has left the queue, so that
// "&Send" never reaches another user.
void ActiveUsersDialog::RefillQueued(Dialog& dialog) {
    const int selected = dialog.SelectedIndex(kUsersList);
    const std::string user = selected < 0 ? std::string() : dialog.ItemText(kUsersList, selected);
    Fill(dialog);
    if (selected < 0) return;
    dialog.SelectItem(kUsersList, dialog.FindExact(kUsersList, -1, user));
    ShowDetails(dialog);
}

void ActiveUsersDialog::OnTimer(Dialog& dialog, int timerId) {
    if (timerId != kUsersTimer || childrenOpen_ > 0 || nextRefresh_ == kRefreshRunning) return;
    const uint32_t now = ::qx::ui::WindowSystem::TickCount();
    // The signed difference stays right when the tick counter wraps: with the deadline at
    // 0xFFFFFFF0 and now at 5 it is 21, so the refresh is due. A plain comparison would wait for
    // almost a whole further cycle.
    if (static_cast<int32_t>(now - nextRefresh_) < 0) return;
    // This marker makes OnTimer return at once if a tick arrives while Refresh is still running.
    nextRefresh_ = kRefreshRunning;
    Refresh(dialog);
    // Counted from the end of the refresh, so a slow one is still followed by a full pause.
    nextRefresh_ = ::qx::ui::WindowSystem::TickCount() + kUsersRefreshMs;
}

void ActiveUsersDialog::ShowDetails(Dialog& dialog) {
    const int selected = dialog.SelectedIndex(kUsersList);
    if (selected < 0) {
        for (int id : {kUsersFullName, kUsersLoginTime, kUsersSinceTime}) dialog.SetText(id, "");
        return;
    }
    const std::string line = dialog.ItemText(kUsersList, selected);
    net::ConsoleContext& context = session_.context();
    if (IsCheckedOutLine(line)) {
        const std::size_t userAt = std::string(kCheckedOutPrefix).size();
        const std::string user = line.substr(userAt, line.find('\t', userAt) - userAt);
        dialog.SetText(kUsersFullName, FullNameOf(context, user));
        dialog.SetText(kUsersLoginTime, res::LoadText(res::IDS_LICENSE_CHECKED_OUT_OFFLINE));
        dialog.SetText(kUsersSinceTime, line.substr(line.rfind('\t') + 1));
        return;
    }
    const uint16_t c = LineConnection(line);
    const std::string rest = line.size() > kNameAt ? line.substr(kNameAt) : std::string();
    const std::string name = rest.substr(0, rest.find(' '));
    if (session_.state().IsNT) {
        auto w = workstations_.find(c);
        dialog.SetText(kUsersFullName, w == workstations_.end() ? std::string() : w->second);
    } else {
        dialog.SetText(kUsersFullName, FullNameOf(context, name));
    }
    const auto& login = loginTimes_[c];
    const auto& since = sinceTimes_[c];
    dialog.SetText(kUsersLoginTime, TimeText(loginYear_, login[0], login[1], login[2], login[3]));
    dialog.SetText(kUsersSinceTime, TimeText(loginYear_, since[0], since[1], since[2], since[3]));
}

// A message box goes on dispatching timer ticks, so the counter is raised around it to keep
// OnTimer from refreshing meanwhile.
void ActiveUsersDialog::Tell(Dialog& dialog, int textId) {
    ++childrenOpen_;
    dialog.MessageBox(res::LoadText(textId), session_.state().Caption, MessageIcon::Information);
    --childrenOpen_;
}

void ActiveUsersDialog::Send(Dialog& dialog) {
    const int selected = dialog.SelectedIndex(kUsersList);
    if (selected < 0) return;
    const std::string line = dialog.ItemText(kUsersList, selected);
    // A checked-out line carries no connection number, so there is nowhere to send the message.
    if (IsCheckedOutLine(line)) return Tell(dialog, res::IDS_UNABLE_SEND_CHECKED_OUT);
    const std::string text = dialog.Text(kUsersMessage);
    if (text.empty()) return Tell(dialog, res::IDS_NO_MESSAGE_TO_SEND);
    const uint16_t c = LineConnection(line);
    auto w = workstations_.find(c);
    const bool sent = SendToConnection(session_.context(), c, text,
                                       w == workstations_.end() ? std::string() : w->second);
    Tell(dialog, sent ? res::IDS_MESSAGE_SENT : res::IDS_MESSAGE_NOT_SENT);
}

// The list is not touched here; licenses checked out in the child dialog appear with the next
// refresh. The name lookup passed to the child refers to this dialog, which stays open beneath it.
void ActiveUsersDialog::CheckOut(Dialog& dialog) {
    CheckOutDialog choose(session_, profile_, NtNames(dialog));
    ++childrenOpen_;
    dialog.RunChild(CheckOutDialog::kTemplate, choose);
    --childrenOpen_;
}

// "&Delete": a checked-out line is checked in first; a check-in the server refuses is told with
// its code and the line stays.
void ActiveUsersDialog::CheckIn(Dialog& dialog) {
    const int selected = dialog.SelectedIndex(kUsersList);
    if (selected < 0) return;
    const std::string line = dialog.ItemText(kUsersList, selected);
    if (IsCheckedOutLine(line))
        if (const uint16_t code = CheckInLicense(session_.context(), profile_, line); code != 0) {
            ++childrenOpen_;
            const std::optional<CheckedOutLineParts> parts =
                ParseCheckedOutLine(line, session_.state().IsNT);
            dialog.MessageBox(
                res::FormatText(res::IDS_CHECK_IN_REFUSED, profile_.c_str(),
                                parts ? parts->user.c_str() : "", static_cast<unsigned>(code)),
                session_.state().Caption, MessageIcon::Error);
            --childrenOpen_;
            return;
        }
    dialog.DeleteItem(kUsersList, selected);
    bool checkedOut = false;
    for (int i = 0; i < dialog.ItemCount(kUsersList); ++i)
        checkedOut = checkedOut || IsCheckedOutLine(dialog.ItemText(kUsersList, i));
    dialog.Enable(kUsersCheckIn, checkedOut);
    const int count = dialog.ItemCount(kUsersList);
    if (count > 0) dialog.SelectItem(kUsersList, std::min(selected, count - 1));
    ShowDetails(dialog);
}

void ActiveUsersDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    // Handled ahead of the filter below, which lets only clicks through.
    if (id == kUsersList && code == Notify::SelectionChanged) return ShowDetails(dialog);
    if (code != Notify::Clicked) return;
    switch (id) {
        case kUsersSend: return Send(dialog);
        case kUsersCheckOut:
            if (view_ == UsersView::Active) CheckOut(dialog);
            return;
        case kUsersCheckIn:
            if (view_ == UsersView::Active) CheckIn(dialog);
            return;
        default: DialogProcedure::OnCommand(dialog, id, code);
    }
}

// The timer is stopped only if it was started, and dialog_ is cleared so that no pointer to the
// destroyed dialog remains.
void ActiveUsersDialog::OnDestroy(Dialog& dialog) {
    if (timerRunning_) dialog.KillTimer(kUsersTimer);
    timerRunning_ = false;
    dialog_ = nullptr;
}

void ShowActiveUsers(Session& session, Dialog& owner, const std::string& profile) {
    // The dialog object lives on the stack, so RunChild must not return before the dialog has
    // closed.
    ActiveUsersDialog users(session, profile, UsersView::Active);
    owner.RunChild(ActiveUsersDialog::kTemplate, users);
}

void ShowQueuedUsers(Session& session, Dialog& owner, const std::string& profile) {
    ActiveUsersDialog users(session, profile, UsersView::Queued);
    owner.RunChild(ActiveUsersDialog::kTemplate, users);
}

}  // namespace qx::profiles::ui
