#include "profiles/profile_passwords.h"

#include <cstdio>

#include "net/directory_types.h"
#include "profiles/profile_messages.h"

namespace qx::profiles {

uint16_t ChangeLicensePassword(net::ConsoleContext& c, const std::string& name,
                               const std::string& oldPassword, const std::string& newPassword,
                               ::qx::ui::WindowId owner) {
    const uint16_t conn = c.state().CurrentConnection;
    uint16_t code = c.store().ChangeObjectPassword(conn, name.c_str(), net::kTypeLicenseProfile,
                                                   oldPassword.c_str(), newPassword.c_str());
    if (code == 0) return 0;
    if (code == kPasswordNotUnique || code == kPasswordNotUniqueNds) {
        c.Show(kDuplicatePasswordText, name, ui::MessageIcon::Error, ui::MessageButtons::Ok, owner);
        return code;
    }
    if (c.state().IsNDS) {
        code = c.nds().GenerateObjectKeyPair(conn, name.c_str(), net::kTypeLicenseProfile,
                                             newPassword.c_str());
        if (code == 0) return 0;
    }
    char text[96];
    std::snprintf(text, sizeof text, kPasswordResetFailedText, code);
    c.Show(text, name, ui::MessageIcon::Error, ui::MessageButtons::Ok, owner);
    return code;
}

}  // namespace qx::profiles
