// A home of a test's own whose fontconfig would rather give other families than the console's:
// DejaVu Sans Mono for "Courier New", "monospace" and even "Liberation Mono", DejaVu Sans for
// "Arial", "MS Sans Serif" and "sans-serif", DejaVu Serif for the serif faces, with full
// hinting. DejaVu comes from fonts-dejavu-core, which scripts/install-deps.sh installs, so the
// test depends on nothing else being installed. Text measured there must still measure as the
// console's faces do everywhere.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace qx::testing {

enum class FontsHome {
    // The user's own fonts.conf (XDG_CONFIG_HOME/fontconfig/fonts.conf) over the system's
    // configuration: every installed font is still known, the preferences are the user's.
    UserPrefersOthers,
    // FONTCONFIG_FILE names a configuration of its own that knows the DejaVu folder only: the
    // Liberation families are not among fontconfig's fonts at all.
    ConfigKnowsOnlyDejaVu,
};

// Its name in test output.
void PrintTo(FontsHome kind, std::ostream* out);

// Writes the home under `home` and answers the environment that makes a program use it (for
// RunProgram's options, or to set in this process before Qt starts).
std::map<std::string, std::string> MakeFontsHome(const std::filesystem::path& home, FontsHome kind);

// Sets the environment of MakeFontsHome in this process (before any font is used: fontconfig
// reads its configuration once).
void UseFontsHome(const std::filesystem::path& home, FontsHome kind);

}  // namespace qx::testing
