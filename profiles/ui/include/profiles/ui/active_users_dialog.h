// ACTIVE_USERS: the active users of a license profile (its live DEPTH entries and the licenses
// checked out of it) or its queued users, refreshed every 10 s by a 1000 ms timer while the
// dialog is the active window; the details of the selected line, "&Send" to its connection,
// "&Insert" (QLS_CHECKOUT: check a license out) and "&Delete" (check a license in).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "profiles/connections.h"
#include "profiles/live_uses.h"
#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kUsersList = 101;
inline constexpr int kUsersFullName = 102;
inline constexpr int kUsersLoginTime = 103;
inline constexpr int kUsersSinceTime = 104;
inline constexpr int kUsersMessage = 112;
inline constexpr int kUsersSend = 122;
inline constexpr int kUsersCheckOut = 411;  // "&Insert"
inline constexpr int kUsersCheckIn = 410;   // "&Delete"
inline constexpr int kUsersNtList = 331;    // hidden: the NT users, "%08lx%s"
inline constexpr int kUsersFullNameLabel = 883;
inline constexpr int kUsersSinceLabel = 425;
inline constexpr int kUsersTimer = 1;
inline constexpr unsigned kUsersTickMs = 1000;
inline constexpr uint32_t kUsersRefreshMs = 10000;
// The refresh guard's value while a refresh runs.
inline constexpr uint32_t kRefreshRunning = 1;

enum class UsersView { Active, Queued };

class ActiveUsersDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "ACTIVE_USERS";

    ActiveUsersDialog(Session& session, std::string profile, UsersView view)
        : session_(session), profile_(std::move(profile)), view_(view) {}

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;
    void OnTimer(::qx::ui::Dialog& dialog, int timerId) override;
    void OnDestroy(::qx::ui::Dialog& dialog) override;

    // The refresh of the list that keeps the selection where it is (the timer's work).
    void Refresh(::qx::ui::Dialog& dialog);
    bool TimerRunning() const { return timerRunning_; }
    uint32_t NextRefresh() const { return nextRefresh_; }

private:
    void Fill(::qx::ui::Dialog& dialog);
    void RefillQueued(::qx::ui::Dialog& dialog);
    void Remember(const LiveUse& use);
    void UpdateCaption(::qx::ui::Dialog& dialog, std::size_t total);
    void ShowDetails(::qx::ui::Dialog& dialog);
    void Send(::qx::ui::Dialog& dialog);
    void CheckOut(::qx::ui::Dialog& dialog);
    void CheckIn(::qx::ui::Dialog& dialog);
    void Tell(::qx::ui::Dialog& dialog, int textId);
    std::vector<LiveUse> Uses();
    NtUserNames NtNames(::qx::ui::Dialog& dialog);

    Session& session_;
    std::string profile_;
    UsersView view_;
    bool timerRunning_ = false;
    uint32_t nextRefresh_ = 0;
    // Modal children (message boxes, QLS_CHECKOUT) open: the dialog is not the active window.
    int childrenOpen_ = 0;
    ::qx::ui::Dialog* dialog_ = nullptr;
    // Per connection: the login time and the start (or queued) time of the last entry listed
    // (month, day, hour, minute), the workstation (NT); the login year of the last connection.
    std::array<std::array<uint8_t, 4>, kMaxConnectionNumber + 1> loginTimes_{};
    std::array<std::array<uint8_t, 4>, kMaxConnectionNumber + 1> sinceTimes_{};
    std::map<uint16_t, std::string> workstations_;
    uint8_t loginYear_ = 0;
};

// The editor's buttons: the dialog for the current profile, owned by the editor.
void ShowActiveUsers(Session& session, ::qx::ui::Dialog& owner, const std::string& profile);
void ShowQueuedUsers(Session& session, ::qx::ui::Dialog& owner, const std::string& profile);

}  // namespace qx::profiles::ui
