#include "profiles/ui/license_password_prompt.h"

#include <strings.h>

#include "net/directory_types.h"
#include "profiles/ui/profile_window_texts.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;
using ::qx::ui::Notify;

// The NT registry's answer for an object that never had a password.
constexpr uint16_t kNtNoPasswordYet = 0x89FF;
constexpr const char* kSupervisor = "Supervisor";
constexpr const char* kNdsSupervisor = ".[Supervisor]";
constexpr const char* kAdminPrefix = ".Admin";

bool Verify(net::ConsoleContext& c, const std::string& name, uint16_t type,
            const std::string& password) {
    return c.store().VerifyObjectPassword(c.state().CurrentConnection, name.c_str(), type,
                                          password.c_str()) == 0;
}

// NetWare 4: the logged-in user, when their distinguished name from the root begins with
// ".Admin" (in any case), may open every profile with their own password.
bool AdminUserPassword(net::ConsoleContext& c, const std::string& typed) {
    const net::NetWareEntries& nw = c.nw();
    const uint16_t conn = c.state().CurrentConnection;
    uint16_t station = 0;
    char user[net::kObjectNameField] = {};
    uint16_t type = 0;
    uint32_t id = 0;
    uint8_t loginTime[7] = {};
    if (!nw.NW_GetConnectionNumber || !nw.NW_GetConnectionInformation ||
        nw.NW_GetConnectionNumber(conn, &station) != 0 ||
        nw.NW_GetConnectionInformation(conn, station, user, &type, &id, loginTime) != 0)
        return false;
    std::string dn;
    if (c.nds().MapIdToDistinguishedName(conn, id, dn) != 0) return false;
    if (dn.size() < 6 || strncasecmp(dn.c_str(), kAdminPrefix, 6) != 0) return false;
    return Verify(c, dn, net::kTypeUser, typed);
}

}  // namespace

int PromptLicensePassword(Session& session, RegistryState& work, Dialog& owner,
                          const std::string& name) {
    net::ConsoleContext& c = session.context();
    const state::AppState& s = c.state();
    uint16_t code = c.store().VerifyObjectPassword(s.CurrentConnection, name.c_str(),
                                                   net::kTypeLicenseProfile, "");
    if (s.IsNT && code == kNtNoPasswordYet)
        code = c.store().ChangeObjectPassword(s.CurrentConnection, name.c_str(),
                                              net::kTypeLicenseProfile, "", "");
    if (code == 0 || code == net::kNoSuchProperty) {
        work.currentPassword.clear();
        return kAccessGranted;
    }

    work.currentPassword.clear();
    PasswordPromptDialog prompt(name);
    if (owner.RunChild(PasswordPromptDialog::kTemplate, prompt) != 1) return kPromptCancelled;
    const std::string typed = prompt.typed();
    work.currentPassword = typed;

    c.hooks().SetHourglass(true);
    const bool granted = Verify(c, name, net::kTypeLicenseProfile, typed) ||
                         Verify(c, s.IsNDS ? kNdsSupervisor : kSupervisor, net::kTypeUser, typed) ||
                         (s.IsNDS && AdminUserPassword(c, typed));
    c.hooks().SetHourglass(false);
    if (granted) return kAccessGranted;
    owner.MessageBox(kWrongPasswordText, name, ::qx::ui::MessageIcon::Error);
    return kWrongPassword;
}

void PasswordPromptDialog::OnOpen(Dialog& dialog) {
    dialog.SetCaption(profile_);
    dialog.SetFocus(kPasswordEdit);
}

void PasswordPromptDialog::OnCommand(Dialog& dialog, int id, Notify code) {
    // Kept before the base procedure handles the same click, since PromptLicensePassword reads it
    // once the dialog has ended.
    if (id == 1 && code == Notify::Clicked) typed_ = dialog.Text(kPasswordEdit);
    DialogProcedure::OnCommand(dialog, id, code);
}

}  // namespace qx::profiles::ui
