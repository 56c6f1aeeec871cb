// The console's icons and bitmaps by resource name ("NLMup", "QuorumixBMP"), ignoring case.
// Each is an SVG file of this folder, compiled in; the file name is the resource name.
#pragma once

#include <string_view>
#include <vector>

#include "ui/resource_catalog.h"

namespace qx::res {

const ui::Picture* FindPicture(std::string_view name);
const std::vector<ui::Picture>& AllPictures();

}  // namespace qx::res
