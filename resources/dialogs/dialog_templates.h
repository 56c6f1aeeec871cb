// The console's dialog templates, found by resource name ("CSERVER"), ignoring case as
// Windows resource names do. Each dialog has a file of its own in this folder; dialog_list.inc
// lists them.
#pragma once

#include <string_view>
#include <vector>

#include "ui/dialog_template.h"

namespace qx::res {

const ui::DialogTemplate* FindDialogTemplate(std::string_view name);
const std::vector<const ui::DialogTemplate*>& AllDialogTemplates();

}  // namespace qx::res
