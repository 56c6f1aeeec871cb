// Renaming and deleting the license profile object. Creation (CreateProfile) is in
// profile_record.h, the copy of its properties in profile_copy.h.
#pragma once

#include <cstdint>
#include <string>

#include "net/console_context.h"
#include "ui/message_box.h"

namespace qx::profiles {

// Nothing happens when the names are equal. Otherwise RenameObject, counting a profile change
// whatever the result; an existing name shows "The name entered is already in use by another
// License Profile.", another failure "Failure to rename License, code [%X]." (caption: the old
// name). Answers the completion code.
uint16_t RenameProfile(net::ConsoleContext& context, const std::string& newName,
                       const std::string& oldName, ::qx::ui::WindowId owner = 0);

// DeleteObject of the profile; answers its completion code.
uint16_t DeleteProfile(net::ConsoleContext& context, const std::string& name);

}  // namespace qx::profiles
