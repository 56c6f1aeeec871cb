// "Me&ssage to All": GET_SEND_ALL asks for the message (filled with "Fm:%s[%d] ", the console
// user's login name and connection), SHOW_SEND_ALL sends it to every live use of the profile in
// turn and lists each recipient's result. Nobody to message: "No Active Users Found.".
#pragma once

#include <string>

#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kSendAllEdit = 105;
inline constexpr int kSendAllResults = 101;

class SendAllTextDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "GET_SEND_ALL";
    SendAllTextDialog(Session& session, std::string profile)
        : session_(session), profile_(std::move(profile)) {}
    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;
    const std::string& Text() const { return text_; }

private:
    Session& session_;
    std::string profile_;
    std::string text_;
};

class SendAllResultsDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "SHOW_SEND_ALL";
    SendAllResultsDialog(Session& session, std::string profile, std::string text)
        : session_(session), profile_(std::move(profile)), text_(std::move(text)) {}
    void OnOpen(::qx::ui::Dialog& dialog) override;

private:
    Session& session_;
    std::string profile_;
    std::string text_;
};

void SendMessageToAll(Session& session, ::qx::ui::Dialog& owner, const std::string& profile);

}  // namespace qx::profiles::ui
