#include "profiles/profile_object.h"

#include <cstdio>

#include "net/directory_types.h"
#include "profiles/profile_codes.h"
#include "profiles/profile_messages.h"
#include "profiles/profile_segments.h"

namespace qx::profiles {

uint16_t RenameProfile(net::ConsoleContext& c, const std::string& newName,
                       const std::string& oldName, ::qx::ui::WindowId owner) {
    if (newName == oldName) return 0;
    const uint16_t code = c.store().RenameObject(c.state().CurrentConnection, oldName.c_str(),
                                                 newName.c_str(), net::kTypeLicenseProfile);
    CountProfileChange(c);
    if (NameTaken(c.state(), code)) {
        c.Show(kRenameNameInUseText, oldName, ui::MessageIcon::Error, ui::MessageButtons::Ok,
               owner);
    } else if (code != 0) {
        char text[64];
        std::snprintf(text, sizeof text, kRenameFailedText, code);
        c.Show(text, oldName, ui::MessageIcon::Error, ui::MessageButtons::Ok, owner);
    }
    return code;
}

uint16_t DeleteProfile(net::ConsoleContext& c, const std::string& name) {
    return c.store().DeleteObject(c.state().CurrentConnection, name.c_str(),
                                  net::kTypeLicenseProfile);
}

}  // namespace qx::profiles
