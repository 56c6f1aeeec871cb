// The license password that guards every profile: PromptLicensePassword and its dialog
// PROMPT_PWD. A profile without a password opens without a prompt; otherwise the typed text
// must be the profile's password, the supervisor's, or on NetWare 4 servers the password of a
// user whose distinguished name begins with ".Admin".
#pragma once

#include <string>

#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kAccessGranted = 0;
inline constexpr int kPromptCancelled = 100;
inline constexpr int kWrongPassword = 101;

inline constexpr int kPasswordEdit = 991;

// 0 access granted, 100 the user cancelled, 101 wrong password (the message was shown).
int PromptLicensePassword(Session& session, RegistryState& work, ::qx::ui::Dialog& owner,
                          const std::string& name);

// PROMPT_PWD: captioned with the profile name; OK keeps the typed text.
class PasswordPromptDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "PROMPT_PWD";

    explicit PasswordPromptDialog(std::string profile) : profile_(std::move(profile)) {}
    const std::string& typed() const { return typed_; }

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;

private:
    std::string profile_;
    std::string typed_;
};

}  // namespace qx::profiles::ui
