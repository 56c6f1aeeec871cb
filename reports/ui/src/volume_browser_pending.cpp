// Stands in for the server volume browser until it joins the build: no path is chosen.
#include "console/helpers/volume_browser.h"

namespace qx::app::helpers {

std::string BrowseForFile(ConsoleContext&, ui::Window*, const std::string&) { return {}; }

}  // namespace qx::app::helpers
